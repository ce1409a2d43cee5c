// The keys of the window as the PC keyboard reports them: the bytes readKey
// gives for a key that types no text. The platform's keys are mapped here to
// the PC keys of services/pc_keys.h, whose table holds their codes. Apart
// from the window backend so that the mapping can be checked without a
// window.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <string>

#include "services/pc_keys.h"

struct WindowPcKey {
    SDL_Scancode code;
    PcKey key;
};

// The keys that arrive as a zero byte and a scan code, by the place of the
// key on the keyboard.
// clang-format off
constexpr WindowPcKey kWindowExtendedKeys[] = {
    {SDL_SCANCODE_F1, PcKey::F1},     {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},     {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},     {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},     {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},     {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_F11, PcKey::F11},   {SDL_SCANCODE_F12, PcKey::F12},
    {SDL_SCANCODE_UP, PcKey::Up},     {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_LEFT, PcKey::Left}, {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_HOME, PcKey::Home}, {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_PAGEUP, PcKey::PgUp}, {SDL_SCANCODE_PAGEDOWN, PcKey::PgDn},
    {SDL_SCANCODE_INSERT, PcKey::Ins}, {SDL_SCANCODE_DELETE, PcKey::Del},
};
// clang-format on

// The keypad with Num Lock off; with it on the keypad types digits, which
// come as text.
// clang-format off
constexpr WindowPcKey kWindowKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, PcKey::Up},     {SDL_SCANCODE_KP_2, PcKey::Down},
    {SDL_SCANCODE_KP_4, PcKey::Left},   {SDL_SCANCODE_KP_6, PcKey::Right},
    {SDL_SCANCODE_KP_7, PcKey::Home},   {SDL_SCANCODE_KP_1, PcKey::End},
    {SDL_SCANCODE_KP_9, PcKey::PgUp},   {SDL_SCANCODE_KP_3, PcKey::PgDn},
    {SDL_SCANCODE_KP_0, PcKey::Ins},    {SDL_SCANCODE_KP_PERIOD, PcKey::Del},
};
// clang-format on

// The bytes of a pressed key that types no text, or an empty string for a
// key that does (printable keys come as text events, composed with any dead
// key before them) or stands for nothing on the PC. Alt+Enter and Ctrl+C
// are the window's own and are taken before this.
inline std::string pcKey(SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return pcKeyBytes(PcKey::Enter);
        case SDLK_ESCAPE: return pcKeyBytes(PcKey::Esc);
        case SDLK_BACKSPACE: return pcKeyBytes(PcKey::Backspace);
        case SDLK_TAB: return pcKeyBytes((mod & KMOD_SHIFT) ? PcKey::BackTab : PcKey::Tab);
        default: break;
    }
    for (const WindowPcKey& k : kWindowExtendedKeys)
        if (k.code == code) return pcKeyBytes(k.key);
    if ((mod & KMOD_NUM) == 0)
        for (const WindowPcKey& k : kWindowKeypadKeys)
            if (k.code == code) return pcKeyBytes(k.key);
    return std::string();
}
