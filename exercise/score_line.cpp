#include "exercise/score_line.h"

#include "core/display_profile.h"
#include "core/key_wait.h"
#include "core/state.h"
#include "services/services.h"

namespace {

void pickColours() {
    if (kProfile.scoreColours == ScoreColourScheme::Foreground) {
        // A text colour of 0 would hide the header, the counters and the
        // hint: draw again until it is not.
        int colour;
        do {
            colour = cintToInt(randomNumber() * 128);
        } while (colour == 0);
        setColours(colour);
    } else {
        const int background = cintToInt(randomNumber() * 2);
        const int palette = cintToInt(randomNumber() * 16);
        setColours(background, palette);
    }
}

// Rows of circle groups begin every 7 pixels from y = 135; from the 11th
// row on a group lies wholly below the screen (its circles reach 6 pixels
// up), so the groups after the 230th are not drawn at all. A score line
// costs the same however many words have been done.
constexpr int kGroupsThatCanShow = 11 * 21 - 1;

void drawWordCircles(const ScoreTotals& totals) {
    const int done = totals.wordsDone;
    const int groups = done >= kGroupsThatCanShow ? kGroupsThatCanShow : done;
    float x = 0, y = 0;
    for (int i = 1; i <= groups; ++i) {
        if (i % 21 == 0) {
            y += 7;
            x = 0;
        }
        for (int r = 1; r <= 3; ++r) drawCircle(x + 10, y + 135, 2.0f * r, r);
        x += 15;
    }
}

}  // namespace

void showScoreLine(Lesson& lesson) {
    const ExerciseSettings& s = lesson.settings;
    pickColours();
    drawBox(0, 10, 319, 165, kProfile.scoreFrame.number(s.drawColour));
    drawBox(1, 11, 318, 163, kProfile.scoreInnerFrame.number(s.drawColour));
    drawBox(0, 165, 319, 199, kProfile.scoreBottomFrame.number(s.drawColour));
    locate(1, 1);
    printLine(kShortHeader);

    const ScoreTotals& t = lesson.totals;
    // In single precision, whose rounding the counter row shows.
    const float rangeSize = static_cast<float>(s.lastWord) - static_cast<float>(s.firstWord) + 1;
    locate(kTimeTotalRow, 2);
    printNumber(static_cast<float>(t.wordsDone), false);
    printText("/");
    printNumber(rangeSize, false);
    printText(" Er:");
    printNumber(static_cast<float>(t.wrongKeys), false);
    printText(" Tg:");
    printNumber(static_cast<float>(t.rightKeys), false);
    printText(" Tmp:");
    markTimeTotal(lesson);
    printNumber(intPart(t.elapsedSeconds), true);

    drawWordCircles(t);
}
