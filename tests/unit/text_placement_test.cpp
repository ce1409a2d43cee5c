// Where text lands: the cursor after printText and printLine, the move to
// the next row of a text that does not fit, the pending wrap of a text that
// exactly fills its row, the scroll of rows 1 to 24, and the cells as the
// font draws them. Positions are read back from the pixels.
//
// What a cell should show comes from the font table the printer draws from
// (cellShows): the glyphs are the program's own drawing, with no table
// outside the code to take them from. So these tests guard where text
// lands and that a cell holds exactly its glyph's dots, rows in order and
// the leftmost dot from bit 7, not the glyphs' shapes; font_test.cpp checks
// that the font is complete and that no two glyphs look alike.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

bool cellBlank(int row, int column) { return cellShows(row, column, ' '); }

bool rowBlank(int row, int columns) {
    for (int c = 1; c <= columns; ++c)
        if (!cellBlank(row, c)) return false;
    return true;
}

// The text of a row as far as it shows printable ASCII; '?' for a cell that
// is none of them.
std::string rowText(int row, int columns) {
    std::string out;
    for (int c = 1; c <= columns; ++c) {
        char found = '?';
        for (int ch = 32; ch < 127; ++ch)
            if (cellShows(row, c, static_cast<unsigned char>(ch))) {
                found = static_cast<char>(ch);
                break;
            }
        out += found;
    }
    const auto end = out.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : out.substr(0, end + 1);
}

int columnsOf(VideoMode mode) { return mode == VideoMode::Menu ? 80 : 40; }

// ---------------------------------------------------------------------------
// Placement of one print: where its first character lands, and where the
// next print ("#") starts.

struct PlacementCase {
    const char* name;
    VideoMode mode;
    int row, column;  // locate
    std::string text;
    bool line;  // printLine rather than printText
    int firstRow, firstColumn;
    int nextRow, nextColumn;
};

std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class TextPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TextPlacement, FirstCharacterAndNextPrint) {
    const PlacementCase& c = GetParam();
    setMode(c.mode);
    locate(c.row, c.column);
    if (c.line)
        printLine(c.text);
    else
        printText(c.text);
    printText("#");
    EXPECT_TRUE(cellShows(c.firstRow, c.firstColumn, static_cast<unsigned char>(c.text[0])))
        << "row " << c.firstRow << ": " << rowText(c.firstRow, columnsOf(c.mode));
    EXPECT_TRUE(cellShows(c.nextRow, c.nextColumn, '#'))
        << "row " << c.nextRow << ": " << rowText(c.nextRow, columnsOf(c.mode));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPlacement,
    ::testing::Values(
        PlacementCase{"TextLeavesCursorAfterIt", VideoMode::Exercise, 3, 5, "ABC", false, 3, 5, 3, 8},
        PlacementCase{"LineMovesToColumnOneOfNextRow", VideoMode::Exercise, 3, 5, "ABC", true, 3, 5, 4, 1},
        PlacementCase{"TooLongForRestStartsOnNextRow", VideoMode::Exercise, 5, 35, letters(8), false, 6, 1, 6, 9},
        PlacementCase{"FitsRestExactlyStaysOnRow", VideoMode::Exercise, 5, 31, letters(10), false, 5, 31, 6, 1},
        PlacementCase{"LongerThanRowFromColumnOneContinues", VideoMode::Exercise, 5, 1, letters(45), false, 5, 1, 6, 6},
        PlacementCase{"MenuModeHasEightyColumns", VideoMode::Menu, 5, 35, letters(8), false, 5, 35, 5, 43},
        PlacementCase{"MenuModeTooLongForRest", VideoMode::Menu, 5, 75, letters(8), false, 6, 1, 6, 9},
        // 800 characters are ten full rows: 7 to 16; the line end lands on 17.
        PlacementCase{"EightHundredCharactersInEightyColumns", VideoMode::Menu, 7, 1, letters(800), true, 7, 1, 17, 1}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TextPlacementRows, EightHundredCharactersEndOnRowSixteen) {
    setMode(VideoMode::Menu);
    locate(7, 1);
    const std::string text = letters(800);
    printLine(text);
    EXPECT_TRUE(rowBlank(6, 80));
    EXPECT_EQ(rowText(7, 80), text.substr(0, 80));
    EXPECT_EQ(rowText(16, 80), text.substr(720));
    EXPECT_TRUE(rowBlank(17, 80));
}

// The 80 blanks fill rows r and r+1 exactly: what was there is wiped, and
// the pending wrap plus the line end make only one move, to r+2.
TEST(TextPlacementRows, EightyBlanksFillTwoRowsInFortyColumns) {
    setMode(VideoMode::Exercise);
    for (int row = 3; row <= 5; ++row) {
        locate(row, 1);
        printText(std::string(40, 'X'));
    }
    locate(3, 1);
    printLine(std::string(80, ' '));
    printText("#");
    EXPECT_TRUE(rowBlank(3, 40));
    EXPECT_TRUE(cellShows(5, 1, '#')) << rowText(5, 40);
    EXPECT_EQ(rowText(5, 40), "#" + std::string(39, 'X'));
}

// A text that exactly fills its row leaves the cursor at its end: a line end
// then moves on once, not twice.
TEST(TextPlacementRows, PendingWrapMovesOnOnlyOnce) {
    setMode(VideoMode::Exercise);
    locate(5, 31);
    printText(letters(10));
    printLine("");
    printText("#");
    EXPECT_TRUE(cellShows(6, 1, '#')) << rowText(6, 40);
    EXPECT_TRUE(rowBlank(7, 40));
}

// ---------------------------------------------------------------------------
// Scrolling.

class Scrolling : public ::testing::Test {
  protected:
    // Marks rows 3 and 25, so that a scroll shows where they went.
    void markRows(VideoMode mode) {
        setMode(mode);
        locate(3, 1);
        printText("ROW3");
        locate(25, 1);
        printText("FOOT");
    }
};

// 59 characters at row 23, column 13 of 40: they start on row 24, the 41st
// scrolls, the line end scrolls again.
TEST_F(Scrolling, LineThatWrapsOffRowTwentyFourScrollsTwice) {
    markRows(VideoMode::Exercise);
    locate(23, 13);
    printLine("NO" + std::string(57, ' '));
    printText("#");
    EXPECT_EQ(rowText(22, 40), "NO");
    EXPECT_EQ(rowText(1, 40), "ROW3");
    EXPECT_TRUE(rowBlank(3, 40));
    EXPECT_TRUE(cellShows(24, 1, '#')) << rowText(24, 40);
    EXPECT_EQ(rowText(25, 40), "FOOT");
}

TEST_F(Scrolling, SameLineFitsInEightyColumnsAndNothingScrolls) {
    markRows(VideoMode::Menu);
    locate(23, 13);
    printLine("NO" + std::string(57, ' '));
    printText("#");
    EXPECT_EQ(rowText(23, 80), std::string(12, ' ') + "NO");
    EXPECT_EQ(rowText(3, 80), "ROW3");
    EXPECT_TRUE(cellShows(24, 1, '#')) << rowText(24, 80);
    EXPECT_EQ(rowText(25, 80), "FOOT");
}

class PromptScroll : public ::testing::TestWithParam<VideoMode> {};

TEST_P(PromptScroll, PromptOnRowTwentyFourEndsOnRowTwentyThree) {
    setMode(GetParam());
    const int columns = columnsOf(GetParam());
    locate(25, 1);
    printText("FOOT");
    locate(16, 25);
    printText("P");
    locate(24, 15);
    printLine("UN TASTO, PREGO");
    EXPECT_EQ(rowText(23, columns), std::string(14, ' ') + "UN TASTO, PREGO");
    EXPECT_TRUE(rowBlank(24, columns));
    EXPECT_TRUE(cellShows(15, 25, 'P'));
    EXPECT_EQ(rowText(25, columns), "FOOT");
    printText("#");
    EXPECT_TRUE(cellShows(24, 1, '#'));
}

INSTANTIATE_TEST_SUITE_P(BothModes, PromptScroll, ::testing::Values(VideoMode::Exercise, VideoMode::Menu));

// A line end on row 25 scrolls rows 1 to 24 and puts the cursor on row 24;
// row 25 keeps its text.
TEST_F(Scrolling, LineEndOnRowTwentyFiveScrollsAboveIt) {
    markRows(VideoMode::Exercise);
    locate(25, 10);
    printLine("END");
    printText("#");
    EXPECT_EQ(rowText(25, 40), "FOOT     END");
    EXPECT_EQ(rowText(2, 40), "ROW3");
    EXPECT_TRUE(cellShows(24, 1, '#')) << rowText(24, 40);
}

// The scroll moves the whole picture by 8 pixel rows, clears row 24 and
// leaves row 25 alone.
TEST_F(Scrolling, PictureMovesWithTheText) {
    setMode(VideoMode::Exercise);
    fillBox(5, 20, 5, 20, 9);    // text row 3
    fillBox(6, 190, 6, 190, 9);  // text row 24
    fillBox(7, 195, 7, 195, 9);  // text row 25
    fillBox(8, 3, 8, 3, 9);      // text row 1: scrolls away
    locate(24, 1);
    printLine("");
    EXPECT_EQ(readPixel(5, 12), 9);
    EXPECT_EQ(readPixel(5, 20), 0);
    EXPECT_EQ(readPixel(6, 182), 9);
    for (int y = 184; y < 192; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(readPixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(readPixel(7, 195), 9);
    EXPECT_EQ(readPixel(8, 3), 0);
}

// ---------------------------------------------------------------------------
// Numbers.

struct NumberCase {
    float value;
    std::string shown;
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, SignDigitsAndOneBlank) {
    setMode(VideoMode::Exercise);
    locate(2, 1);
    printText(std::string(10, 'X'));
    locate(2, 1);
    printNumber(GetParam().value, false);
    printText("#");
    EXPECT_EQ(rowText(2, 40), GetParam().shown + "#" + std::string(9 - GetParam().shown.size(), 'X'));
}

INSTANTIATE_TEST_SUITE_P(Cases, Numbers,
                         ::testing::Values(NumberCase{0, " 0 "}, NumberCase{-12, "-12 "}, NumberCase{499, " 499 "},
                                           NumberCase{7, " 7 "}));

// " 499 " does not fit in the last three columns: it starts on the next row.
TEST(NumberLine, PlacedLikeText) {
    setMode(VideoMode::Exercise);
    locate(4, 38);
    printNumber(499, false);
    printText("#");
    EXPECT_TRUE(rowBlank(4, 40));
    EXPECT_EQ(rowText(5, 40), " 499 #");
}

TEST(NumberLine, EndLineMovesToNextRow) {
    setMode(VideoMode::Exercise);
    locate(2, 30);
    printNumber(5, true);
    printText("#");
    EXPECT_EQ(rowText(2, 40), std::string(29, ' ') + " 5");
    EXPECT_TRUE(cellShows(3, 1, '#'));
}

// ---------------------------------------------------------------------------
// Cells.

// Written over another character, a cell shows only the new one's dots.
TEST(Cells, TextOverTextReplacesTheCell) {
    for (VideoMode mode : {VideoMode::Exercise, VideoMode::Menu}) {
        setMode(mode);
        fillBox(0, 0, 23, 7, 1);  // every dot of cells 1 to 3 lit
        locate(1, 1);
        printText("#W");
        locate(1, 1);
        printText("I ");
        EXPECT_TRUE(cellShows(1, 1, 'I'));
        EXPECT_TRUE(cellBlank(1, 2));
        locate(1, 3);
        printText(".");
        EXPECT_TRUE(cellShows(1, 3, '.'));
    }
}

// readPixel gives back the very dots of the font: the printer copies the
// table's rows and bits into the cell unchanged, in both modes. A glyph
// drawn wrong in the table itself passes here.
TEST(Cells, PrintedCellEqualsGlyphDots) {
    const unsigned char characters[] = {'A', 'M', 'g', '\'', '0', 0x85, 0x8A, 0x97, 0xDB};
    for (VideoMode mode : {VideoMode::Exercise, VideoMode::Menu}) {
        setMode(mode);
        int column = 1;
        for (unsigned char ch : characters) {
            locate(10, column);
            printText(std::string(1, static_cast<char>(ch)));
            EXPECT_TRUE(cellShows(10, column, ch)) << "character " << int(ch);
            ++column;
        }
    }
}

// The last column of each mode is at the right edge of the screen, and a
// text that reaches it leaves nothing on the next row.
TEST(Cells, LastColumnIsAtTheRightEdge) {
    for (VideoMode mode : {VideoMode::Exercise, VideoMode::Menu}) {
        setMode(mode);
        const int columns = columnsOf(mode);
        locate(4, columns - 1);
        printText("MW");
        EXPECT_TRUE(cellShows(4, columns - 1, 'M'));
        EXPECT_TRUE(cellShows(4, columns, 'W'));
        EXPECT_TRUE(rowBlank(5, columns));
    }
}

}  // namespace
