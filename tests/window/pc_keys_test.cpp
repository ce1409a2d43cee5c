// The window's keys that type no text, as the PC reports them: a control
// byte, or a zero byte and the PC scan code. Printable keys come as text
// and give nothing here.
#include <gtest/gtest.h>

#include <string>

#include "services/backend.h"
#include "services/window/pc_keys.h"

namespace {

struct WindowKey {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode code;
    Uint16 mod;
    std::string bytes;
};

class PcKeys : public ::testing::TestWithParam<WindowKey> {};

TEST_P(PcKeys, GiveThePcBytes) {
    const WindowKey& k = GetParam();
    EXPECT_EQ(pcKey(k.sym, k.code, k.mod), k.bytes);
}

std::string pc(int scanCode) { return extendedKey(scanCode); }

// A keypad key with Num Lock off, as the keypad sends it.
WindowKey pad(const char* name, SDL_Scancode code, SDL_Keycode sym, int scanCode) {
    return {name, sym, code, KMOD_NONE, pc(scanCode)};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, PcKeys, ::testing::Values(
    WindowKey{"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
    WindowKey{"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r"},
    WindowKey{"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
    WindowKey{"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
    WindowKey{"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t"},
    WindowKey{"ShiftTab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, pc(15)},
    WindowKey{"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, pc(59)},
    WindowKey{"F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, pc(63)},
    WindowKey{"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, pc(68)},
    WindowKey{"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, pc(133)},
    WindowKey{"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, pc(134)},
    WindowKey{"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, pc(72)},
    WindowKey{"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, pc(80)},
    WindowKey{"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, pc(75)},
    WindowKey{"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, pc(77)},
    WindowKey{"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, pc(71)},
    WindowKey{"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, pc(79)},
    WindowKey{"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, pc(73)},
    WindowKey{"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, pc(81)},
    WindowKey{"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, pc(82)},
    WindowKey{"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, pc(83)},
    WindowKey{"UpWithNumLock", SDLK_UP, SDL_SCANCODE_UP, KMOD_NUM, pc(72)},
    pad("Keypad8", SDL_SCANCODE_KP_8, SDLK_KP_8, 72), pad("Keypad2", SDL_SCANCODE_KP_2, SDLK_KP_2, 80),
    pad("Keypad4", SDL_SCANCODE_KP_4, SDLK_KP_4, 75), pad("Keypad6", SDL_SCANCODE_KP_6, SDLK_KP_6, 77),
    pad("Keypad7", SDL_SCANCODE_KP_7, SDLK_KP_7, 71), pad("Keypad1", SDL_SCANCODE_KP_1, SDLK_KP_1, 79),
    pad("Keypad9", SDL_SCANCODE_KP_9, SDLK_KP_9, 73), pad("Keypad3", SDL_SCANCODE_KP_3, SDLK_KP_3, 81),
    pad("Keypad0", SDL_SCANCODE_KP_0, SDLK_KP_0, 82),
    pad("KeypadPeriod", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 83),
    // With Num Lock on the keypad types digits, which arrive as text.
    WindowKey{"Keypad8WithNumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, ""},
    WindowKey{"KeypadPeriodWithNumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, ""},
    // Printable keys and keys the PC program never sees.
    WindowKey{"Letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, ""},
    WindowKey{"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, ""},
    WindowKey{"Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, ""},
    WindowKey{"F13", SDLK_F13, SDL_SCANCODE_F13, KMOD_NONE, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
