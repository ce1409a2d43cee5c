// The five phases. Each asks for one character at a time through the
// answer check; a phase returns as soon as it finds the restart marker set
// after a wait, and never looks at the marker before its first wait.
#include "exercise/phases.h"

#include <optional>
#include <string>

#include "core/state.h"
#include "exercise/cursor_frames.h"
#include "exercise/key_check.h"
#include "exercise/word_display.h"
#include "services/services.h"

namespace {

void writeTitleRow() {
    locate(1, 1);
    printLine(kShortHeader);
}

int wordLength() { return static_cast<int>(runState.currentWord.size()); }

// A gap for the missing-letter phase: never the previous one, never a blank.
bool gapPossible(const std::string& word, int previous) {
    for (int i = 1; i <= static_cast<int>(word.size()); ++i)
        if (i != previous && word[i - 1] != ' ') return true;
    return false;
}

// Asks for position p until a right key answers it; a wrong key sounds,
// counts and the phase asks again, with its cursor frame and title row
// drawn again before each wait where it has them. False when the phase is
// over: the restart marker was found set (the screen is left as it is), or
// the accent shortcut ended it (the word area is cleared).
bool askUntilRight(const AnswerRules& rules, int p, void (*drawFrame)()) {
    for (;;) {
        std::optional<float> timeTaken;
        if (drawFrame) {
            drawFrame();
            writeTitleRow();
        }
        // The reverse copy takes the answer time before the wait, so each of
        // its answers adds the waiting time a second time.
        if (rules.timeBeforeWait) timeTaken = clockSeconds();
        switch (answerCheck(rules, p, timeTaken)) {
            case Answer::Right: return true;
            case Answer::Restart: return false;
            case Answer::PhaseOver: clearWordArea(); return false;
            case Answer::Wrong: onWrongKey(); break;
        }
    }
}

}  // namespace

void copyPhase() {
    // Only the phases that set expectedLetter may hint; a stale one left by
    // an earlier phase would hint a letter this phase is not asking for.
    expectedLetter.clear();
    drawWord(runState.currentWord);
    const int n = wordLength();
    for (int p = 1; p <= n; ++p) {
        if (!askUntilRight(kCopyRules, p, drawCopyFrame)) return;
        drawTypedLetter();
        onRightKey();
    }
    clearWordArea();
}

void reverseCopyPhase() {
    expectedLetter.clear();
    drawWord(runState.currentWord);
    letterLayout.slotColumn = 10 * wordLength();
    const int n = wordLength();
    for (int p = n; p >= 1; --p) {
        if (!askUntilRight(kReverseCopyRules, p, drawReverseCopyFrame)) return;
        drawTypedLetterBack();
        onRightKey();
    }
    clearWordArea();
}

void missingLetterPhase() {
    missingPosition = 0;
    int previous = 0;
    const std::string word = runState.currentWord;
    const int n = static_cast<int>(word.size());
    const int turns = n > 5 ? 5 : n;
    for (int turn = 1; turn <= turns; ++turn) {
        // A text with no other character to take out would draw for ever.
        if (!gapPossible(word, previous)) break;
        int gap;
        do {
            gap = toInt(intPart(randomNumber() * static_cast<float>(n)) + 1);
        } while (gap == previous || word[gap - 1] == ' ');
        missingPosition = gap;
        previous = gap;
        expectedLetter = word.substr(gap - 1, 1);
        gapPosition = gap;
        clearWordArea();
        drawWord(wordShown());
        // On a restart the gap stays open until the word is read again.
        if (!askUntilRight(kMissingLetterRules, gap, nullptr)) return;
        // The letter is back: the word is whole again, the phase's own
        // (a test may have set another meanwhile).
        runState.currentWord = word;
        gapPosition = 0;
        drawMissingLetter(word);
        onRightKey();
    }
    clearWordArea();
}

void selfDictationPhase() {
    const int n = wordLength();
    letterLayout.characterCount = n;
    if (n < 1) return;
    layOutWord();  // the layout drawWord would use, with nothing drawn
    for (int p = 1; p <= n; ++p) {
        if (!askUntilRight(kSelfDictationRules, p, drawSelfDictationFrame)) return;
        drawTypedLetter();
        onRightKey();
    }
    clearWordArea();
}

void cashMachinePhase() {
    drawWord(std::string(runState.currentWord.size(), '+'));
    const int n = wordLength();
    for (int p = 1; p <= n; ++p) {
        if (!askUntilRight(kCashMachineRules, p, nullptr)) return;
        runState.keyText = "*";
        drawTypedLetter();
        onRightKey();
    }
    clearWordArea();
}
