// Every key typed right at the program's input points: which phase runs
// follows from the right keys of the current word so far, the phase's own
// state names the character it asks for. A wrong key, or a phase asking for
// something else than the keys counted say, ends the benchmark at once.
#include "bench/typing_right.h"

#include <cstdio>
#include <cstdlib>

#include "bench/bench_backend.h"
#include "core/state.h"
#include "program/main_loop.h"
#include "services/backend.h"
#include "services/services.h"

Lesson& typingLesson() {
    static Lesson lesson;
    return lesson;
}

namespace {

// Turns of the missing-letter phase: one per character, at most five.
int missingLetterTurns(int n) { return n > 5 ? 5 : n; }

[[noreturn]] void typingWentWrong(const char* what) {
    const Lesson& lesson = typingLesson();
    std::fprintf(stderr, "word pass: %s (word \"%s\", position %d, right keys %d)\n", what, wordAsShown(lesson).c_str(),
                 lesson.run.wordIndex, lesson.totals.rightKeys);
    std::abort();
}

// rightKeys when the current word pass began.
int rightKeysBeforeWord = 0;

void pressCharacter(char c) { pressKey(std::string(1, c)); }

// The slot a phase frames next must be the one the count of keys says.
void expectSlot(int slot) {
    const Lesson& lesson = typingLesson();
    if (lesson.layout.slotColumn != 10 * slot)
        typingWentWrong("the phase asks for another slot than the keys counted so far say");
}

// At every input point of a word pass: the right key for what the running
// phase asks now: the slot at slotColumn in phases 1, 2, 4 and 5, the
// letter taken out in phase 3. After the last key the end-of-word step
// waits its two quiet seconds.
void typeRightKey() {
    const Lesson& lesson = typingLesson();
    // A wrong key would have the phase ask again for the same character.
    if (lesson.totals.wrongKeys != 0) typingWentWrong("a wrong key was counted");
    // As the exercise shows it: the missing-letter phase's word has its gap.
    const std::string word = wordAsShown(lesson);
    const int n = static_cast<int>(word.size());
    const int turns = missingLetterTurns(n);
    const int k = lesson.totals.rightKeys - rightKeysBeforeWord;
    const bool hintLetterSet = !lesson.hint.expectedLetter.empty();
    // The word pass of item i runs with wordIndex = i + 1.
    const int item = lesson.run.wordIndex - 1;
    if (item < 1 || item > kWordCount) typingWentWrong("a word pass outside the list");
    const std::string& listed = storedItems()[static_cast<std::size_t>(item - 1)];
    const bool inGapTurn = k >= 2 * n && k < 2 * n + turns;
    if (!inGapTurn && word != listed) typingWentWrong("the word is not the item being practised");
    if (k < n) {  // copy: left to right
        expectSlot(k);
        if (hintLetterSet) typingWentWrong("the copy phase has a letter to hint");
        pressCharacter(word[k]);
    } else if (k < 2 * n) {  // reverse copy: right to left, slotColumn after the slot
        const int p = 2 * n - k;
        expectSlot(p);
        if (hintLetterSet) typingWentWrong("the reverse-copy phase has a letter to hint");
        pressCharacter(word[p - 1]);
    } else if (k < 2 * n + turns) {  // missing letter
        const int gap = lesson.missing.position;
        if (lesson.hint.expectedLetter.size() != 1 || gap < 1 || gap > n || word[gap - 1] != ' ' ||
            lesson.hint.expectedLetter[0] != listed[static_cast<std::size_t>(gap - 1)])
            typingWentWrong("no gap in the missing-letter phase");
        pressKey(lesson.hint.expectedLetter);
    } else if (k < 4 * n + turns) {  // self-dictation, then the cash machine
        const int p = (k - 2 * n - turns) % n + 1;
        expectSlot(p - 1);
        if (hintLetterSet) typingWentWrong("a letter to hint before the key");
        pressCharacter(word[p - 1]);
    } else if (k == 4 * n + turns) {
        benchBackend().startWait(2);
    } else {
        typingWentWrong("more right keys than the word has");
    }
}

}  // namespace

int keysOfWord(const std::string& word) {
    const int n = static_cast<int>(word.size());
    return 4 * n + missingLetterTurns(n);
}

bool startWholeListTypedRight() {
    Lesson& lesson = typingLesson();
    ExerciseSettings& s = lesson.settings;
    if (s.soundOn) return false;
    s.firstPhase = Phase::Copy;
    s.lastPhase = Phase::CashMachine;
    s.firstWord = kFirstPosition;
    s.lastWord = kLastPosition;
    lesson.run.restartMarker = false;
    lesson.run.wordIndex = kFirstPosition;
    rewindWordList();
    setMode(VideoMode::Exercise);
    clearScreen();
    setInputPoint(typeRightKey);
    return true;
}

void mainLoopStep() {
    Lesson& lesson = typingLesson();
    if (!lesson.run.restartMarker) rightKeysBeforeWord = lesson.totals.rightKeys;
    mainLoopWord(lesson);
}
