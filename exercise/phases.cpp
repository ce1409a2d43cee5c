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

int wordLength(const Lesson& lesson) { return static_cast<int>(lesson.run.currentWord.size()); }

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
bool askUntilRight(Lesson& lesson, const AnswerRules& rules, int p, void (*drawFrame)(const Lesson&)) {
    for (;;) {
        std::optional<float> timeTaken;
        if (drawFrame) {
            drawFrame(lesson);
            writeTitleRow();
        }
        // The reverse copy takes the answer time before the wait, so each of
        // its answers adds the waiting time a second time.
        if (rules.timeBeforeWait) timeTaken = clockSeconds();
        switch (answerCheck(lesson, rules, p, timeTaken)) {
            case Answer::Right: return true;
            case Answer::Restart: return false;
            case Answer::PhaseOver: clearWordArea(lesson); return false;
            case Answer::Wrong: onWrongKey(lesson); break;
        }
    }
}

}  // namespace

void copyPhase(Lesson& lesson) {
    // Only the phases that set expectedLetter may hint; a stale one left by
    // an earlier phase would hint a letter this phase is not asking for.
    lesson.hint.expectedLetter.clear();
    drawWord(lesson, lesson.run.currentWord);
    const int n = wordLength(lesson);
    for (int p = 1; p <= n; ++p) {
        if (!askUntilRight(lesson, kCopyRules, p, drawCopyFrame)) return;
        drawTypedLetter(lesson);
        onRightKey(lesson);
    }
    clearWordArea(lesson);
}

void reverseCopyPhase(Lesson& lesson) {
    lesson.hint.expectedLetter.clear();
    drawWord(lesson, lesson.run.currentWord);
    lesson.layout.slotColumn = 10 * wordLength(lesson);
    const int n = wordLength(lesson);
    for (int p = n; p >= 1; --p) {
        if (!askUntilRight(lesson, kReverseCopyRules, p, drawReverseCopyFrame)) return;
        drawTypedLetterBack(lesson);
        onRightKey(lesson);
    }
    clearWordArea(lesson);
}

void missingLetterPhase(Lesson& lesson) {
    MissingLetter& missing = lesson.missing;
    missing.position = 0;
    int previous = 0;
    const std::string word = lesson.run.currentWord;
    const int n = static_cast<int>(word.size());
    const int turns = n > 5 ? 5 : n;
    for (int turn = 1; turn <= turns; ++turn) {
        // A text with no other character to take out would draw for ever.
        if (!gapPossible(word, previous)) break;
        int gap;
        do {
            gap = toInt(intPart(randomNumber() * static_cast<float>(n)) + 1);
        } while (gap == previous || word[gap - 1] == ' ');
        missing.position = gap;
        previous = gap;
        lesson.hint.expectedLetter = word.substr(gap - 1, 1);
        missing.gapPosition = gap;
        clearWordArea(lesson);
        drawWord(lesson, wordAsShown(lesson));
        // On a restart the gap stays open until the word is read again.
        if (!askUntilRight(lesson, kMissingLetterRules, gap, nullptr)) return;
        // The letter is back: the word is whole again, the phase's own
        // (a test may have set another meanwhile).
        lesson.run.currentWord = word;
        missing.gapPosition = 0;
        drawMissingLetter(lesson, word);
        onRightKey(lesson);
    }
    clearWordArea(lesson);
}

void selfDictationPhase(Lesson& lesson) {
    const int n = wordLength(lesson);
    lesson.layout.characterCount = n;
    if (n < 1) return;
    layOutWord(lesson.layout);  // the layout drawWord would use, with nothing drawn
    for (int p = 1; p <= n; ++p) {
        if (!askUntilRight(lesson, kSelfDictationRules, p, drawSelfDictationFrame)) return;
        drawTypedLetter(lesson);
        onRightKey(lesson);
    }
    clearWordArea(lesson);
}

void cashMachinePhase(Lesson& lesson) {
    drawWord(lesson, std::string(lesson.run.currentWord.size(), '+'));
    const int n = wordLength(lesson);
    for (int p = 1; p <= n; ++p) {
        if (!askUntilRight(lesson, kCashMachineRules, p, nullptr)) return;
        lesson.run.keyText = "*";
        drawTypedLetter(lesson);
        onRightKey(lesson);
    }
    clearWordArea(lesson);
}
