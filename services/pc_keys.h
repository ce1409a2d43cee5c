// The keys of the PC keyboard that type no text, as readKey gives them: a
// control byte, or a zero byte and the PC scan code. This is the one table of
// their codes; every backend reads it: the replay tool for the names its
// scripts give keys, the window for the keys it maps from the platform's,
// and the browser page (handed the table at start) for the names the
// browser gives keys.
#pragma once

#include <cstddef>
#include <string>

enum class PcKey {
    Enter,
    Esc,
    Space,
    Backspace,
    Tab,
    BackTab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
};

struct PcKeyRow {
    PcKey key;
    const char* scriptName;  // as a replay script names it; nullptr: it has no name there
    // KeyboardEvent.key as a browser names it ("Shift+" before it: with
    // Shift held); nullptr: the page gets it as typed text.
    const char* pageName;
    bool extended;  // a zero byte and the scan code `code`; else the control byte `code`
    int code;
};

// Every row, in the order of PcKey.
struct PcKeyTable {
    const PcKeyRow* rows;
    std::size_t count;
    const PcKeyRow* begin() const { return rows; }
    const PcKeyRow* end() const { return rows + count; }
};
PcKeyTable pcKeys();

const PcKeyRow& pcKeyRow(PcKey key);

// The bytes readKey gives for the key.
std::string pcKeyBytes(PcKey key);
