// The table of the PC keys that type no text, which every backend reads:
// each key gives the bytes the PC keyboard gives, no two keys are the same
// and each name stands for one key.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "services/backend.h"
#include "services/pc_keys.h"
#include "services/replay/replay_backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

TEST(PcKeyTable, EveryKeyHasItsRowAndDistinctBytes) {
    std::set<std::string> bytes;
    int rows = 0;
    for (const PcKeyRow& row : pcKeys()) {
        EXPECT_EQ(&pcKeyRow(row.key), &row);
        const std::string b = pcKeyBytes(row.key);
        if (row.extended) {
            EXPECT_EQ(b, std::string(1, '\0') + static_cast<char>(row.code));
        } else {
            EXPECT_EQ(b, std::string(1, static_cast<char>(row.code)));
            EXPECT_TRUE(row.code < 32 || row.code == ' ') << row.code;
        }
        EXPECT_TRUE(bytes.insert(b).second) << "two keys give the same bytes: " << row.code;
        ++rows;
    }
    EXPECT_EQ(rows, static_cast<int>(PcKey::Del) + 1);
}

TEST(PcKeyTable, NamesStandForOneKeyEach) {
    std::set<std::string> scriptNames;
    std::set<std::string> pageNames;
    for (const PcKeyRow& row : pcKeys()) {
        if (row.scriptName) {
            EXPECT_TRUE(scriptNames.insert(row.scriptName).second) << row.scriptName;
        }
        if (row.pageName) {
            EXPECT_TRUE(pageNames.insert(row.pageName).second) << row.pageName;
        }
    }
}

TEST(PcKeyTable, TheFunctionKeysAreF1ToF10) {
    const PcKey keys[] = {PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4, PcKey::F5,
                          PcKey::F6, PcKey::F7, PcKey::F8, PcKey::F9, PcKey::F10};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(functionKeyNumber(pcKeyBytes(keys[n - 1])), n) << "F" << n;
    EXPECT_EQ(functionKeyNumber(pcKeyBytes(PcKey::F11)), 0);
    EXPECT_EQ(functionKeyNumber(pcKeyBytes(PcKey::Enter)), 0);
}

// The PC's own codes, written out here apart from the table.
TEST(PcKeyTable, GivesThePcCodes) {
    // clang-format off
    const std::map<PcKey, std::string> expected = {
        {PcKey::Enter, "\r"}, {PcKey::Esc, "\x1b"}, {PcKey::Space, " "},
        {PcKey::Backspace, "\b"}, {PcKey::Tab, "\t"}, {PcKey::BackTab, extendedKey(15)},
        {PcKey::F1, extendedKey(59)}, {PcKey::F10, extendedKey(68)},
        {PcKey::F11, extendedKey(133)}, {PcKey::F12, extendedKey(134)},
        {PcKey::Up, extendedKey(72)}, {PcKey::Down, extendedKey(80)},
        {PcKey::Left, extendedKey(75)}, {PcKey::Right, extendedKey(77)},
        {PcKey::Home, extendedKey(71)}, {PcKey::End, extendedKey(79)},
        {PcKey::PgUp, extendedKey(73)}, {PcKey::PgDn, extendedKey(81)},
        {PcKey::Ins, extendedKey(82)}, {PcKey::Del, extendedKey(83)},
    };
    // clang-format on
    for (const auto& [key, bytes] : expected) EXPECT_EQ(pcKeyBytes(key), bytes) << static_cast<int>(key);
}

// The replay tool's names are the table's script names: 27 of them, the
// back tab has none.
TEST(PcKeyTable, TheReplayToolNamesTheKeysOfTheTable) {
    const auto& named = namedKeys();
    EXPECT_EQ(named.size(), 27u);
    for (const PcKeyRow& row : pcKeys()) {
        if (!row.scriptName) continue;
        ASSERT_EQ(named.count(row.scriptName), 1u) << row.scriptName;
        EXPECT_EQ(named.at(row.scriptName), pcKeyBytes(row.key));
    }
}

struct TypedCase {
    const char* name;
    int byte;
    bool isKey;
};

class TypedCharacters : public ::testing::TestWithParam<TypedCase> {};

// A control character typed on a keyboard would read as a control key:
// only the PC's own keys give those bytes.
TEST_P(TypedCharacters, AreKeysUnlessTheyReadAsControlKeys) {
    const TypedCase& c = GetParam();
    unitTestBackend();
    while (keyPending()) readKey();
    EXPECT_EQ(pressTypedCharacter(c.byte), c.isKey);
    ASSERT_EQ(keyPending(), c.isKey);
    if (c.isKey) {
        EXPECT_EQ(readKey(), std::string(1, static_cast<char>(c.byte)));
    }
    EXPECT_FALSE(keyPending());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TypedCharacters, ::testing::Values(
    TypedCase{"ZeroByte", 0, false},
    TypedCase{"ControlC", 3, false},
    TypedCase{"Return", 13, false},
    TypedCase{"Escape", 27, false},
    TypedCase{"LastControl", 31, false},
    TypedCase{"Delete", 127, false},
    TypedCase{"NotInTheCodePage", -1, false},
    TypedCase{"Blank", 32, true},
    TypedCase{"Letter", 'a', true},
    TypedCase{"Tilde", 126, true},
    TypedCase{"AGrave", 0x85, true},
    TypedCase{"LastByte", 255, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
