// The magnifier and the word drawings, on the VGA profile.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "exercise/word_display.h"
#include "services/services.h"

namespace {

// The tests share one screen, so every check for a pixel of 0 relies on setMode in SetUp giving an
// empty picture. The lesson is a member and therefore new for each test.
class WordDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        setMode(VideoMode::Exercise);
        lesson.settings.drawColour = 1;
        lesson.run.restartMarker = false;
        lesson.layout = LetterLayout{};
    }
    void TearDown() override { lesson.run.restartMarker = false; }
    Lesson lesson;

    // Rows and columns count from 1, pixels from 0: cell (1, 4) is x 24 to 31, y 0 to 7. One lit
    // pixel of the 64 is enough to make it not blank.
    static bool cellBlank(int row, int column) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (readPixel((column - 1) * 8 + x, (row - 1) * 8 + y) != 0) return false;
        return true;
    }
};

const std::string kWord = "UVA";

// "UVA": dotWidth 31.25 / 3, dotHeight 13.25, topOffset 2. The top-left dot
// of the first slot spans x 10-20, y 12-25; of the second slot x 114-125.
constexpr int kFirstSlotX = 15, kSecondSlotX = 119, kTopDotY = 18;

// 65 - 4 * 13.25 is 12, so y 11 must still be dark and y 12 lit. The width is a third of 31.25,
// which a float cannot hold exactly, hence the looser comparison for it alone.
TEST_F(WordDisplay, WordGeometryOfAThreeLetterWord) {
    drawWord(lesson, kWord);
    EXPECT_EQ(lesson.layout.characterCount, 3);
    EXPECT_FLOAT_EQ(lesson.layout.dotWidth, 10.416667f);
    EXPECT_EQ(lesson.layout.dotHeight, 13.25f);
    EXPECT_EQ(lesson.layout.topOffset, 2);
    EXPECT_EQ(lesson.layout.slotColumn, 0);
    // The glyph rows run from 65 - 4 * dotHeight to 65 + 4 * dotHeight.
    EXPECT_EQ(readPixel(kFirstSlotX, 11), 0);
    EXPECT_EQ(readPixel(kFirstSlotX, 12), 121);
}

TEST_F(WordDisplay, LongPhraseHasDotsOnePixelHigh) {
    drawWord(lesson, "SCIALACQUA IL PATRIMONIO");
    EXPECT_EQ(lesson.layout.dotHeight, 1);
    EXPECT_EQ(lesson.layout.topOffset, 51);
}

TEST_F(WordDisplay, WordIsDrawnInItsColourAndLeavesTheProbeCellBlank) {
    drawWord(lesson, kWord);
    EXPECT_EQ(readPixel(kFirstSlotX, kTopDotY), 121);
    EXPECT_EQ(readPixel(kSecondSlotX, kTopDotY), 121);
    // Dots are 10.42 wide and the first starts one dot in, so x 36 lies in the third dot column of
    // the U, between its two strokes.
    EXPECT_EQ(readPixel(36, kTopDotY), 0);  // the dark middle of the U
    EXPECT_TRUE(cellBlank(1, 1));
}

TEST_F(WordDisplay, TextColourZeroDoesNotHideTheWord) {
    setColours(0);
    drawWord(lesson, kWord);
    EXPECT_EQ(readPixel(kFirstSlotX, kTopDotY), 121);
}

// The two points read here are the ones that WordIsDrawnInItsColourAndLeavesTheProbeCellBlank and
// BannerOfTheTitle find lit, so a 0 shows that the marker stopped both drawings.
TEST_F(WordDisplay, NothingIsDrawnWhileTheRestartMarkerIsSet) {
    lesson.run.restartMarker = true;
    lesson.run.bannerText = "Tirlo";
    drawWord(lesson, kWord);
    drawBanner(lesson);
    EXPECT_EQ(readPixel(kFirstSlotX, kTopDotY), 0);
    EXPECT_EQ(readPixel(20, 25), 0);
}

TEST_F(WordDisplay, MissingLetterComesBackAloneInTheRestoredColour) {
    // The position counts from 1: 2 is the V, in the second slot. The dark first slot shows that
    // the U was not drawn along with it.
    lesson.missing.position = 2;
    drawMissingLetter(lesson, kWord);
    EXPECT_EQ(readPixel(kSecondSlotX, kTopDotY), 101);
    EXPECT_EQ(readPixel(kFirstSlotX, kTopDotY), 0);
    EXPECT_EQ(lesson.layout.slotColumn, 0);
    EXPECT_TRUE(cellBlank(1, 1));
}

TEST_F(WordDisplay, TypedLetterGoesIntoItsSlotAndMovesOn) {
    lesson.layout.characterCount = 3;
    // No drawWord runs here, so the dot sizes must be laid out from the character count before a
    // letter is drawn.
    layOutWord(lesson.layout);
    lesson.run.keyText = "V";
    // A slot is ten dot columns wide: 10 is the second slot, which starts at 10 * 10.42, about x
    // 104, with its first dot at 114.
    lesson.layout.slotColumn = 10;
    drawTypedLetter(lesson);
    EXPECT_EQ(readPixel(kSecondSlotX, kTopDotY), 1);
    EXPECT_EQ(lesson.layout.slotColumn, 20);
    lesson.run.keyText = " ";  // a blank draws nothing and still moves on
    drawTypedLetter(lesson);
    EXPECT_EQ(lesson.layout.slotColumn, 30);
}

// The step back from 20 to 10 comes before the drawing, so the V lands in the second slot. The W
// in cell 4 must survive, which pins the blanking to three cells.
TEST_F(WordDisplay, ReverseLetterMovesBackThenBlanksThreeTitleCells) {
    locate(1, 1);
    printText("XYZW");
    lesson.layout.characterCount = 3;
    layOutWord(lesson.layout);
    lesson.layout.slotColumn = 20;
    lesson.run.keyText = "V";
    drawTypedLetterBack(lesson);
    EXPECT_EQ(lesson.layout.slotColumn, 10);
    EXPECT_EQ(readPixel(kSecondSlotX, kTopDotY), 61);
    EXPECT_TRUE(cellBlank(1, 1));
    EXPECT_TRUE(cellBlank(1, 3));
    EXPECT_FALSE(cellBlank(1, 4));
}

TEST_F(WordDisplay, BannerOfTheTitle) {
    lesson.run.bannerText = "Tirlo";
    drawBanner(lesson);
    EXPECT_EQ(lesson.layout.dotWidth, 8);
    EXPECT_EQ(lesson.layout.dotHeight, 17.5f);
    EXPECT_EQ(lesson.layout.slotColumn, 40);
    EXPECT_EQ(readPixel(20, 25), 31);  // the top bar of the T
    EXPECT_TRUE(cellBlank(1, 1));
}

// Row 16 covers y 120 to 127 and HINT covers x 120 to 151, the area scanned below. Row 17 starts
// at y 128 and must keep its text.
TEST_F(WordDisplay, ClearWordAreaBlanksRowsTwoToSixteenAndDrawsTwoFrames) {
    locate(16, 16);
    printText("HINT");
    locate(17, 1);
    printText("KEEP");
    drawWord(lesson, kWord);
    clearWordArea(lesson);
    EXPECT_EQ(readPixel(kFirstSlotX, kTopDotY), 0);
    // The hint on row 16 is gone; only the second frame's bottom (y 125)
    // crosses that row.
    for (int y = 120; y <= 127; ++y)
        for (int x = 120; x < 152; ++x)
            if (y != 125) {
                EXPECT_EQ(readPixel(x, y), 0) << x << "," << y;
            }
    EXPECT_FALSE(cellBlank(17, 1));
    EXPECT_EQ(readPixel(1, 50), 1);     // first frame, left side
    EXPECT_EQ(readPixel(200, 165), 1);  // first frame, bottom
    EXPECT_EQ(readPixel(2, 50), 2);     // second frame, colour drawColour * 2
    EXPECT_EQ(readPixel(200, 125), 2);
}

}  // namespace
