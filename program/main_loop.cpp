// The main loop alternates between a word pass, which practises one word,
// and a restart pass, which puts the word list reader back in place. Every
// word pass ends with the restart marker set: the end-of-word step sets it,
// or a function-key screen did during the pass.
#include "program/main_loop.h"

#include "core/state.h"
#include "core/word_log.h"
#include "exercise/phases.h"
#include "exercise/score_line.h"
#include "program/end_of_word.h"
#include "program/lesson_hooks.h"
#include "services/services.h"
#include "words/word_list.h"

LessonHooks lessonHooks;

// A word just read has no gap yet.
void readNextWord(Lesson& lesson) {
    lesson.run.currentWord = readItem();
    lesson.missing.gapPosition = 0;
}

void repositionWordList(Lesson& lesson) {
    rewindWordList();
    // Past the end of the list every read gives the empty text, so a
    // position beyond it reads one item more than the list holds and stops.
    const double skip = double(lesson.run.wordIndex) - 1;
    const double most = double(listItems().size()) + 1;
    const long long reads = skip > most ? static_cast<long long>(most) : skip >= 1 ? toInt(skip) : 0;
    for (long long i = 1; i <= reads; ++i) readNextWord(lesson);
}

namespace {

// The phases in their order.
struct PhaseRow {
    Phase phase;
    void (*run)(Lesson& lesson);
};

// clang-format off
const PhaseRow kPhaseRows[] = {
    {Phase::Copy,          copyPhase},
    {Phase::ReverseCopy,   reverseCopyPhase},
    {Phase::MissingLetter, missingLetterPhase},
    {Phase::SelfDictation, selfDictationPhase},
    {Phase::CashMachine,   cashMachinePhase},
};
// clang-format on

bool isPhase(Phase phase) {
    for (const PhaseRow& row : kPhaseRows)
        if (row.phase == phase) return true;
    return false;
}

// Whether `next` runs after `first`: every phase up to lastPhase. From the
// self-dictation phase the cash machine follows only when lastPhase is 5
// itself, from the others whenever lastPhase is past 4; the two differ only
// for a lastPhase past 5, which only a test's `set` gives, and each keeps
// its own rule (tests/replay/vga/phase_dispatcher_past_last.replay).
bool follows(Phase first, Phase next, Phase lastPhase) {
    if (first == Phase::SelfDictation) return lastPhase == next;
    return lastPhase >= next;
}

}  // namespace

void phaseDispatcher(Lesson& lesson) {
    if (lesson.run.restartMarker) return;
    ExerciseSettings& s = lesson.settings;
    // A firstPhase that is no phase (only a test sets one) starts the word
    // from the copy phase, and stays so.
    if (!isPhase(s.firstPhase)) s.firstPhase = Phase::Copy;
    const Phase first = s.firstPhase;
    for (const PhaseRow& row : kPhaseRows)
        if (row.phase == first || (row.phase > first && follows(first, row.phase, s.lastPhase))) row.run(lesson);
    // The banner shows the word as the phases left it, its gap included.
    lesson.run.bannerText = wordAsShown(lesson);
}

void perWordStep(Lesson& lesson) {
    if (lesson.run.restartMarker) {
        // A phase entered with the marker already set still draws its first
        // frame; clear it away so it does not linger into the next word.
        clearScreen();
        lesson.run.restartMarker = false;
        if (lesson.run.wordIndex > 1) lesson.run.wordIndex -= 1;
        lesson.totals.wordsDone -= 1;
        repositionWordList(lesson);
        return;
    }
    readNextWord(lesson);
    startWordLog(lesson.wordLog, lesson.run.currentWord, lesson.run.wordIndex);
    showScoreLine(lesson);
    if (lessonHooks.wordShown) lessonHooks.wordShown(lesson);
    phaseDispatcher(lesson);
    // Handed on before the melody, so that a word finished is kept even if
    // the program ends while it plays.
    if (lessonHooks.wordOver) lessonHooks.wordOver(lesson, !lesson.run.restartMarker);
    endOfWordStep(lesson);
}

void mainLoopWord(Lesson& lesson) {
    perWordStep(lesson);
    lesson.run.wordIndex += 1;
    if (lesson.run.wordIndex > lesson.settings.lastWord && !(lessonHooks.rangeOver && lessonHooks.rangeOver(lesson))) {
        lesson.run.wordIndex = lesson.settings.firstWord;
        repositionWordList(lesson);
    }
    lesson.totals.wordsDone += 1;
}

void mainLoop(Lesson& lesson) {
    for (;;) mainLoopWord(lesson);
}
