// The table of the PC keys that type no text.
#include "services/pc_keys.h"

#include <cstddef>

#include "services/backend.h"

namespace {

constexpr bool kControl = false;
constexpr bool kExtended = true;

// The keypad with Num Lock off sends the keys of the arrows and the rest
// (the window maps it so; a browser names them so itself).
// clang-format off
constexpr PcKeyRow kPcKeys[] = {
    {PcKey::Enter, "Enter", "Enter", kControl, 13},
    {PcKey::Esc, "Esc", "Escape", kControl, 27},
    {PcKey::Space, "Space", nullptr, kControl, 32},
    {PcKey::Backspace, "Backspace", "Backspace", kControl, 8},
    {PcKey::Tab, "Tab", "Tab", kControl, 9},
    {PcKey::BackTab, nullptr, "Shift+Tab", kExtended, 15},  // Shift+Tab
    {PcKey::F1, "F1", "F1", kExtended, kF1ScanCode},
    {PcKey::F2, "F2", "F2", kExtended, kF1ScanCode + 1},
    {PcKey::F3, "F3", "F3", kExtended, kF1ScanCode + 2},
    {PcKey::F4, "F4", "F4", kExtended, kF1ScanCode + 3},
    {PcKey::F5, "F5", "F5", kExtended, kF1ScanCode + 4},
    {PcKey::F6, "F6", "F6", kExtended, kF1ScanCode + 5},
    {PcKey::F7, "F7", "F7", kExtended, kF1ScanCode + 6},
    {PcKey::F8, "F8", "F8", kExtended, kF1ScanCode + 7},
    {PcKey::F9, "F9", "F9", kExtended, kF1ScanCode + 8},
    {PcKey::F10, "F10", "F10", kExtended, kF1ScanCode + 9},
    {PcKey::F11, "F11", "F11", kExtended, 133},
    {PcKey::F12, "F12", "F12", kExtended, 134},
    {PcKey::Up, "Up", "ArrowUp", kExtended, 72},
    {PcKey::Down, "Down", "ArrowDown", kExtended, 80},
    {PcKey::Left, "Left", "ArrowLeft", kExtended, 75},
    {PcKey::Right, "Right", "ArrowRight", kExtended, 77},
    {PcKey::Home, "Home", "Home", kExtended, 71},
    {PcKey::End, "End", "End", kExtended, 79},
    {PcKey::PgUp, "PgUp", "PageUp", kExtended, 73},
    {PcKey::PgDn, "PgDn", "PageDown", kExtended, 81},
    {PcKey::Ins, "Ins", "Insert", kExtended, 82},
    {PcKey::Del, "Del", "Delete", kExtended, 83},
};
// clang-format on
constexpr std::size_t kRows = sizeof kPcKeys / sizeof kPcKeys[0];

constexpr bool inKeyOrder() {
    for (std::size_t i = 0; i < kRows; ++i)
        if (static_cast<std::size_t>(kPcKeys[i].key) != i) return false;
    return true;
}
static_assert(inKeyOrder(), "the rows of kPcKeys follow the order of PcKey");
static_assert(kPcKeys[kRows - 1].key == PcKey::Del, "every PcKey has its row");

}  // namespace

PcKeyTable pcKeys() { return {kPcKeys, kRows}; }

const PcKeyRow& pcKeyRow(PcKey key) { return kPcKeys[static_cast<std::size_t>(key)]; }

std::string pcKeyBytes(PcKey key) {
    const PcKeyRow& row = pcKeyRow(key);
    return row.extended ? extendedKey(row.code) : std::string(1, static_cast<char>(row.code));
}
