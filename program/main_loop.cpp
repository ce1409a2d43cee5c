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

void readNextWord() { runState.currentWord = readItem(); }

void repositionWordList() {
    rewindWordList();
    // Past the end of the list every read gives the empty text, so a
    // position beyond it reads one item more than the list holds and stops.
    const double skip = double(runState.wordIndex) - 1;
    const double most = double(listItems().size()) + 1;
    const long long reads = skip > most ? static_cast<long long>(most) : skip >= 1 ? toInt(skip) : 0;
    for (long long i = 1; i <= reads; ++i) runState.currentWord = readItem();
}

void phaseDispatcher() {
    if (restartMarkerSet()) return;
    ExerciseSettings& s = exerciseSettings;
    for (;;) {
        const float first = s.firstPhase;
        if (first == 1) {
            copyPhase();
            if (s.lastPhase > 1) reverseCopyPhase();
            if (s.lastPhase > 2) missingLetterPhase();
            if (s.lastPhase > 3) selfDictationPhase();
            if (s.lastPhase > 4) cashMachinePhase();
        } else if (first == 2) {
            reverseCopyPhase();
            if (s.lastPhase > 2) missingLetterPhase();
            if (s.lastPhase > 3) selfDictationPhase();
            if (s.lastPhase > 4) cashMachinePhase();
        } else if (first == 3) {
            missingLetterPhase();
            if (s.lastPhase > 3) selfDictationPhase();
            if (s.lastPhase > 4) cashMachinePhase();
        } else if (first == 4) {
            selfDictationPhase();
            if (s.lastPhase == 5) cashMachinePhase();
        } else if (first == 5) {
            cashMachinePhase();
        } else {
            s.firstPhase = 1;
            if (restartMarkerSet()) return;
            continue;
        }
        break;
    }
    runState.bannerText = runState.currentWord;
}

void perWordStep() {
    if (restartMarkerSet()) {
        // A phase entered with the marker already set still draws its first
        // frame; clear it away so it does not linger into the next word.
        clearScreen();
        runState.restartMarker.clear();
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
    if (lessonHooks.wordOver) lessonHooks.wordOver(wordLog, !restartMarkerSet());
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
