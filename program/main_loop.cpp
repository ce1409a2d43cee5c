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
void readNextWord() {
    runState.currentWord = readItem();
    gapPosition = 0;
}

void repositionWordList() {
    rewindWordList();
    // Past the end of the list every read gives the empty text, so a
    // position beyond it reads one item more than the list holds and stops.
    const double skip = double(runState.wordIndex) - 1;
    const double most = double(listItems().size()) + 1;
    const long long reads = skip > most ? static_cast<long long>(most) : skip >= 1 ? toInt(skip) : 0;
    for (long long i = 1; i <= reads; ++i) readNextWord();
}

void phaseDispatcher() {
    if (runState.restartMarker) return;
    ExerciseSettings& s = exerciseSettings;
    for (;;) {
        const Phase first = s.firstPhase;
        if (first == Phase::Copy) {
            copyPhase();
            if (s.lastPhase > Phase::Copy) reverseCopyPhase();
            if (s.lastPhase > Phase::ReverseCopy) missingLetterPhase();
            if (s.lastPhase > Phase::MissingLetter) selfDictationPhase();
            if (s.lastPhase > Phase::SelfDictation) cashMachinePhase();
        } else if (first == Phase::ReverseCopy) {
            reverseCopyPhase();
            if (s.lastPhase > Phase::ReverseCopy) missingLetterPhase();
            if (s.lastPhase > Phase::MissingLetter) selfDictationPhase();
            if (s.lastPhase > Phase::SelfDictation) cashMachinePhase();
        } else if (first == Phase::MissingLetter) {
            missingLetterPhase();
            if (s.lastPhase > Phase::MissingLetter) selfDictationPhase();
            if (s.lastPhase > Phase::SelfDictation) cashMachinePhase();
        } else if (first == Phase::SelfDictation) {
            selfDictationPhase();
            if (s.lastPhase == Phase::CashMachine) cashMachinePhase();
        } else if (first == Phase::CashMachine) {
            cashMachinePhase();
        } else {
            s.firstPhase = Phase::Copy;
            if (runState.restartMarker) return;
            continue;
        }
        break;
    }
    // The banner shows the word as the phases left it, its gap included.
    runState.bannerText = wordShown();
}

void perWordStep() {
    if (runState.restartMarker) {
        // A phase entered with the marker already set still draws its first
        // frame; clear it away so it does not linger into the next word.
        clearScreen();
        runState.restartMarker = false;
        if (runState.wordIndex > 1) runState.wordIndex -= 1;
        scoreTotals.wordsDone -= 1;
        repositionWordList();
        return;
    }
    readNextWord();
    startWordLog(runState.currentWord, runState.wordIndex);
    showScoreLine();
    if (lessonHooks.wordShown) lessonHooks.wordShown();
    phaseDispatcher();
    // Handed on before the melody, so that a word finished is kept even if
    // the program ends while it plays.
    if (lessonHooks.wordOver) lessonHooks.wordOver(wordLog, !runState.restartMarker);
    endOfWordStep();
}

void mainLoopWord() {
    perWordStep();
    runState.wordIndex += 1;
    if (runState.wordIndex > exerciseSettings.lastWord) {
        runState.wordIndex = exerciseSettings.firstWord;
        repositionWordList();
    }
    scoreTotals.wordsDone += 1;
}

void mainLoop() {
    for (;;) mainLoopWord();
}
