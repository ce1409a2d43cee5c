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
void magnify(const LetterLayout& layout, unsigned char c, Geometry geometry, int colour) {
    locate(1, 1);
    printLine(std::string(1, static_cast<char>(c)));
    if (c == ' ') return;
    const std::array<std::uint8_t, 8> dots = glyphDots(c);
    const float s = static_cast<float>(layout.slotColumn), w = layout.dotWidth;
    const float h = layout.dotHeight, top = layout.topOffset;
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
void magnifyLetter(const LetterLayout& layout, unsigned char c, int colour) {
    magnify(layout, c, Geometry::Word, colour);
    if (c != ' ') blankProbeCell();
}

// The typed key as one character; an empty key draws like a blank.
unsigned char typedCharacter(const Lesson& lesson) {
    const std::string& key = lesson.run.keyText;
    return key.empty() ? ' ' : static_cast<unsigned char>(key[0]);
}

int colourOf(const Lesson& lesson, const ColourRule& rule) { return rule.number(lesson.settings.drawColour); }

}  // namespace

void layOutWord(LetterLayout& layout) {
    const float n = static_cast<float>(layout.characterCount);
    layout.dotWidth = 31.25f / n;
    layout.dotHeight = (130 - 8 * n) / 8;
    if (layout.dotHeight < 1) layout.dotHeight = 1;
    layout.topOffset = (110 - 8 * layout.dotHeight) / 2;
    layout.slotColumn = 0;
}

void drawWord(Lesson& lesson, const std::string& text) {
    if (lesson.run.restartMarker) return;
    LetterLayout& layout = lesson.layout;
    layout.characterCount = static_cast<int>(text.size());
    if (layout.characterCount < 1) return;
    layOutWord(layout);
    for (unsigned char c : text) {
        magnifyLetter(layout, c, colourOf(lesson, kProfile.word));
        layout.slotColumn += 10;
    }
    layout.slotColumn = 0;
}

void drawTypedLetter(Lesson& lesson) {
    LetterLayout& layout = lesson.layout;
    if (layout.characterCount < 1) return;
    magnifyLetter(layout, typedCharacter(lesson), colourOf(lesson, kProfile.typedLetter));
    layout.slotColumn += 10;
}

void drawTypedLetterBack(Lesson& lesson) {
    LetterLayout& layout = lesson.layout;
    layout.slotColumn -= 10;
    if (layout.characterCount < 1) return;
    magnify(layout, typedCharacter(lesson), Geometry::Word, colourOf(lesson, kProfile.reverseLetter));
    // Blanks the first three cells of the title row; the reverse-copy phase
    // writes the row again before each of its waits.
    locate(1, 1);
    printLine("   ");
}

void drawMissingLetter(Lesson& lesson, const std::string& word) {
    LetterLayout& layout = lesson.layout;
    layout.characterCount = static_cast<int>(word.size());
    if (layout.characterCount < 1) return;
    layOutWord(layout);
    const int position = lesson.missing.position;
    // Worked out in single precision, as the magnifier places every dot.
    layout.slotColumn = static_cast<int>(10 * static_cast<float>(position) - 10);
    const unsigned char c = position >= 1 && position <= static_cast<int>(word.size()) ? word[position - 1] : ' ';
    magnifyLetter(layout, c, colourOf(lesson, kProfile.restoredLetter));
    layout.slotColumn = 0;
}

void drawBanner(Lesson& lesson) {
    const std::string text = lesson.run.bannerText;
    if (text.empty() || lesson.run.restartMarker) return;
    LetterLayout& layout = lesson.layout;
    const float n = static_cast<float>(text.size());
    layout.characterCount = static_cast<int>(text.size());
    layout.dotWidth = 40 / n;
    layout.dotHeight = (180 - 8 * n) / 8;
    if (layout.dotHeight < 1) layout.dotHeight = 1;
    layout.topOffset = (180 - 8 * layout.dotHeight) / 2;
    layout.slotColumn = 0;
    for (unsigned char c : text) {
        magnify(layout, c, Geometry::Banner, colourOf(lesson, kProfile.banner));
        layout.slotColumn += 8;
    }
    blankProbeCell();
}

void clearWordArea(const Lesson& lesson) {
    // Each line of 80 blanks fills two 40-column rows: rows 2 to 16 end up blank.
    const std::string blanks(80, ' ');
    for (int row = 2; row <= 15; ++row) {
        locate(row, 1);
        printLine(blanks);
    }
    drawBox(1, 10, 319, 165, colourOf(lesson, kProfile.clearFrame1));
    drawBox(2, 11, 320, 125, colourOf(lesson, kProfile.clearFrame2));
}
