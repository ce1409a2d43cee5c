#include "program/startup.h"

#include "core/display_profile.h"
#include "core/key_wait.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "exercise/word_display.h"
#include "music/note_table.h"
#include "program/function_keys.h"
#include "program/lesson_setup.h"
#include "program/lesson_hooks.h"
#include "services/services.h"
#include "words/word_list.h"

namespace {

void showPictureScreen() {
    setMode(VideoMode::Menu);
    clearScreen();
    clearScreen();
    loadPicture("1.pic");
    locate(16, 25);
    printLine("PRESENTA...");
    // The line end on row 24 scrolls the screen: the prompt ends on row 23.
    locate(24, 15);
    printLine("UN TASTO, PREGO");
    waitSeconds(0);
    beepIfSoundOn();
}

void showProgramTitle() {
    drawBanner();
    locate(19, 2);
    printLine("(Quinta parte: parole e frasi)");
    locate(22, 15);
    printLine("UN TASTO, PREGO");
    // The key that ended the picture screen is still pending; without this
    // the wait below would end before anyone saw the title.
    if (kProfile.pictureScreen) discardPendingKeys();
    waitSeconds(0);
    beepIfSoundOn();
    clearScreen();
}

}  // namespace

void showTitleScreens() {
    if (kProfile.pictureScreen) {
        showPictureScreen();
        setMode(VideoMode::Exercise);
        clearScreen();
    } else {
        setMode(VideoMode::Exercise);
        clearScreen();
        beepIfSoundOn();
        clearScreen();
    }
    showProgramTitle();
}

void startUp() {
    buildNoteTable();

    ExerciseSettings& s = exerciseSettings;
    s.drawColour = 1;
    s.typeFirstWord = 1;
    s.typeLastWord = listWordCount();
    s.melodyIndex = 5;
    runState.keyText = "D";
    s.firstPhase = Phase::Copy;
    s.lastPhase = Phase::CashMachine;
    s.firstWord = 2;
    s.lastWord = startLastWord();
    scoreTotals.elapsedSeconds = 1;
    scoreTotals.rightKeys = 0;
    runState.bannerText = "Tirlo";

    // Locked, no function key does anything from the very start.
    lockIfAsked();
    bindFunctionKeys();
    setMusicForeground();
    showTitleScreens();

    s.firstPhase = Phase::MissingLetter;
    s.lastPhase = Phase::SelfDictation;
    applyLessonSetup();
    runState.wordIndex = s.firstWord;
    if (lessonHooks.startUpOver) lessonHooks.startUpOver();
}
