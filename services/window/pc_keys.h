// The keys of the window as the PC keyboard reports them: the bytes readKey
// gives for a key that types no text. Apart from the window backend so that
// the table can be checked without a window.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <string>

#include "services/backend.h"

// The PC scan code of a key that arrives as a zero byte and its code, or 0.
inline int pcScanCode(SDL_Scancode code, bool numLock) {
    switch (code) {
    case SDL_SCANCODE_F1: return 59;
    case SDL_SCANCODE_F2: return 60;
    case SDL_SCANCODE_F3: return 61;
    case SDL_SCANCODE_F4: return 62;
    case SDL_SCANCODE_F5: return 63;
    case SDL_SCANCODE_F6: return 64;
    case SDL_SCANCODE_F7: return 65;
    case SDL_SCANCODE_F8: return 66;
    case SDL_SCANCODE_F9: return 67;
    case SDL_SCANCODE_F10: return 68;
    case SDL_SCANCODE_F11: return 133;
    case SDL_SCANCODE_F12: return 134;
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    default: break;
    }
    // With Num Lock on the keypad types digits, which come as text.
    if (numLock) return 0;
    switch (code) {
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    default: return 0;
    }
}

// The bytes of a pressed key that types no text, or an empty string for a
// key that does (printable keys come as text events, composed with any dead
// key before them) or stands for nothing on the PC. Alt+Enter and Ctrl+C
// are the window's own and are taken before this.
inline std::string pcKey(SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return "\r";
    case SDLK_ESCAPE:
        return std::string(1, '\x1b');
    case SDLK_BACKSPACE:
        return std::string(1, '\b');
    case SDLK_TAB:
        // Shift+Tab is the PC's back tab.
        return (mod & KMOD_SHIFT) ? extendedKey(15) : std::string(1, '\t');
    default:
        break;
    }
    const int scanCode = pcScanCode(code, (mod & KMOD_NUM) != 0);
    return scanCode != 0 ? extendedKey(scanCode) : std::string();
}
