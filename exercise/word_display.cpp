// The program has no large font: each big character is the 8 x 8 text glyph
// with every lit dot drawn as one filled rectangle.
#include "exercise/word_display.h"

#include <string>

#include "core/display_profile.h"
#include "core/state.h"
#include "services/services.h"

namespace {

enum class Geometry { Word, Banner };

// Prints the character in the probe cell (row 1, column 1) and draws its
// dots magnified in the slot at slotColumn. The dots come from the font
// itself rather than from the probe cell's pixels, so a text colour of 0
// cannot make the word invisible; the probe cell is still written, and the
// callers blank it where they must.
void magnify(unsigned char c, Geometry geometry, int colour) {
    locate(1, 1);
    printLine(std::string(1, static_cast<char>(c)));
    if (c == ' ') return;
    const std::array<std::uint8_t, 8> dots = glyphDots(c);
    const float s = static_cast<float>(letterLayout.slotColumn), w = letterLayout.dotWidth;
    const float h = letterLayout.dotHeight, top = letterLayout.topOffset;
    const auto lit = [&](int k, int r) { return (dots[r] & (0x80 >> k)) != 0; };
    if (geometry == Geometry::Word) {
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (lit(k, r))
                    fillBox((s + k) * w + 10, r * h + top + 10, (s + k + 1) * w + 10, (r + 1) * h + top + 10, colour);
    } else {
        for (int k = 0; k < 8; ++k)
            for (int r = 0; r < 8; ++r)
                if (lit(k, r)) fillBox((s + k) * w + 8, r * h + top, (s + k + 1) * w + 8, (r + 1) * h + top, colour);
    }
}

void blankProbeCell() {
    locate(1, 1);
    printLine(" ");
}

// A letter of the word: magnified, then the probe cell blanked again (a
// blank has already left it blank).
void magnifyLetter(unsigned char c, int colour) {
    magnify(c, Geometry::Word, colour);
    if (c != ' ') blankProbeCell();
}

// The typed key as one character; an empty key draws like a blank.
unsigned char typedCharacter() {
    return runState.keyText.empty() ? ' ' : static_cast<unsigned char>(runState.keyText[0]);
}

int colourOf(const ColourRule& rule) { return rule.number(exerciseSettings.drawColour); }

}  // namespace

void layOutWord() {
    const float n = static_cast<float>(letterLayout.characterCount);
    letterLayout.dotWidth = 31.25f / n;
    letterLayout.dotHeight = (130 - 8 * n) / 8;
    if (letterLayout.dotHeight < 1) letterLayout.dotHeight = 1;
    letterLayout.topOffset = (110 - 8 * letterLayout.dotHeight) / 2;
    letterLayout.slotColumn = 0;
}

void drawWord(const std::string& text) {
    if (runState.restartMarker) return;
    letterLayout.characterCount = static_cast<int>(text.size());
    if (letterLayout.characterCount < 1) return;
    layOutWord();
    for (unsigned char c : text) {
        magnifyLetter(c, colourOf(kProfile.word));
        letterLayout.slotColumn += 10;
    }
    letterLayout.slotColumn = 0;
}

void drawTypedLetter() {
    if (letterLayout.characterCount < 1) return;
    magnifyLetter(typedCharacter(), colourOf(kProfile.typedLetter));
    letterLayout.slotColumn += 10;
}

void drawTypedLetterBack() {
    letterLayout.slotColumn -= 10;
    if (letterLayout.characterCount < 1) return;
    magnify(typedCharacter(), Geometry::Word, colourOf(kProfile.reverseLetter));
    // Blanks the first three cells of the title row; the reverse-copy phase
    // writes the row again before each of its waits.
    locate(1, 1);
    printLine("   ");
}

void drawMissingLetter(const std::string& word) {
    letterLayout.characterCount = static_cast<int>(word.size());
    if (letterLayout.characterCount < 1) return;
    layOutWord();
    // Worked out in single precision, as the slot's place always was.
    letterLayout.slotColumn = static_cast<int>(10 * static_cast<float>(missingPosition) - 10);
    const int position = missingPosition;
    const unsigned char c = position >= 1 && position <= static_cast<int>(word.size()) ? word[position - 1] : ' ';
    magnifyLetter(c, colourOf(kProfile.restoredLetter));
    letterLayout.slotColumn = 0;
}

void drawBanner() {
    if (runState.bannerText.empty() || runState.restartMarker) return;
    const std::string text = runState.bannerText;
    const float n = static_cast<float>(text.size());
    letterLayout.characterCount = static_cast<int>(text.size());
    letterLayout.dotWidth = 40 / n;
    letterLayout.dotHeight = (180 - 8 * n) / 8;
    if (letterLayout.dotHeight < 1) letterLayout.dotHeight = 1;
    letterLayout.topOffset = (180 - 8 * letterLayout.dotHeight) / 2;
    letterLayout.slotColumn = 0;
    for (unsigned char c : text) {
        magnify(c, Geometry::Banner, colourOf(kProfile.banner));
        letterLayout.slotColumn += 8;
    }
    blankProbeCell();
}

void clearWordArea() {
    // Each line of 80 blanks fills two 40-column rows: rows 2 to 16 end up blank.
    const std::string blanks(80, ' ');
    for (int row = 2; row <= 15; ++row) {
        locate(row, 1);
        printLine(blanks);
    }
    drawBox(1, 10, 319, 165, colourOf(kProfile.clearFrame1));
    drawBox(2, 11, 320, 125, colourOf(kProfile.clearFrame2));
}
