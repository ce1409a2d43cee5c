// The main loop alternates between a word pass, which practises one word,
// and a restart pass, which puts the word list reader back in place. Every
// word pass ends with the restart marker set: the end-of-word step sets it,
// or a function-key screen did during the pass.
#include "program/main_loop.h"

#include "core/state.h"
#include "core/word_log.h"
#include "exercise/phases.h"
#include "exercise/score_line.h"
#include "music/end_of_word.h"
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

void phaseDispatcher(Lesson& lesson) {
    if (lesson.run.restartMarker) return;
    ExerciseSettings& s = lesson.settings;
    for (;;) {
        const Phase first = s.firstPhase;
        if (first == Phase::Copy) {
            copyPhase(lesson);
            if (s.lastPhase > Phase::Copy) reverseCopyPhase(lesson);
            if (s.lastPhase > Phase::ReverseCopy) missingLetterPhase(lesson);
            if (s.lastPhase > Phase::MissingLetter) selfDictationPhase(lesson);
            if (s.lastPhase > Phase::SelfDictation) cashMachinePhase(lesson);
        } else if (first == Phase::ReverseCopy) {
            reverseCopyPhase(lesson);
            if (s.lastPhase > Phase::ReverseCopy) missingLetterPhase(lesson);
            if (s.lastPhase > Phase::MissingLetter) selfDictationPhase(lesson);
            if (s.lastPhase > Phase::SelfDictation) cashMachinePhase(lesson);
        } else if (first == Phase::MissingLetter) {
            missingLetterPhase(lesson);
            if (s.lastPhase > Phase::MissingLetter) selfDictationPhase(lesson);
            if (s.lastPhase > Phase::SelfDictation) cashMachinePhase(lesson);
        } else if (first == Phase::SelfDictation) {
            selfDictationPhase(lesson);
            if (s.lastPhase == Phase::CashMachine) cashMachinePhase(lesson);
        } else if (first == Phase::CashMachine) {
            cashMachinePhase(lesson);
        } else {
            s.firstPhase = Phase::Copy;
            if (lesson.run.restartMarker) return;
            continue;
        }
        break;
    }
    // The banner shows the word as the phases left it, its gap included.
    lesson.run.bannerText = wordShown(lesson);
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
    if (lesson.run.wordIndex > lesson.settings.lastWord) {
        lesson.run.wordIndex = lesson.settings.firstWord;
        repositionWordList(lesson);
    }
    lesson.totals.wordsDone += 1;
}

void mainLoop(Lesson& lesson) {
    for (;;) mainLoopWord(lesson);
}
