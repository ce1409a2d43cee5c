// The texts of F7 and F8 go over whatever is on the screen and then leave
// the text cursor where it was, so that a text they interrupted between its
// locate and its print goes on in its own place.
#include <gtest/gtest.h>

#include <string>

#include "core/status_text.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

struct CursorCase {
    const char* name;
    VideoMode mode;
    int row, column;          // locate before the status text
    std::string before;       // printText after the locate
    int nextRow, nextColumn;  // where the next character lands
};

class StatusText : public ::testing::TestWithParam<CursorCase> {};

TEST_P(StatusText, NextCharacterLandsWhereItWouldHave) {
    const CursorCase& c = GetParam();
    setMode(c.mode);
    locate(c.row, c.column);
    printText(c.before);
    writeStatusText(23, 13, "SI'");
    printText("#");
    EXPECT_TRUE(cellShows(c.nextRow, c.nextColumn, '#'));
    EXPECT_TRUE(cellShows(23, 13, 'S'));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cursor, StatusText, ::testing::Values(
    CursorCase{"AfterLocate", VideoMode::Exercise, 5, 10, "", 5, 10},
    CursorCase{"MidRow", VideoMode::Menu, 7, 3, "abc", 7, 6},
    // A text that filled its row exactly: the next character starts the
    // next row, not the last column again.
    CursorCase{"FullRow", VideoMode::Exercise, 3, 1, std::string(40, '='), 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// In the 40 columns of the exercise screen the 59 characters of the "NO"
// text start on row 24 and scroll the screen up twice; the cursor still
// goes back to its row and column.
TEST(StatusTextScroll, LongTextScrollsAndTheCursorStays) {
    setMode(VideoMode::Exercise);
    locate(10, 1);
    printText("A");
    locate(12, 5);
    writeStatusText(23, 13, "NO" + std::string(57, ' '));
    EXPECT_TRUE(cellShows(8, 1, 'A'));  // two rows up
    EXPECT_TRUE(cellShows(22, 1, 'N'));
    EXPECT_EQ(cursorRow(), 12);
    EXPECT_EQ(cursorColumn(), 5);
}

}  // namespace
