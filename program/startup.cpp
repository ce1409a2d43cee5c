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

void showPictureScreen(Lesson& lesson) {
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
    beepIfSoundOn(lesson);
}

void showProgramTitle(Lesson& lesson) {
    drawBanner(lesson);
    locate(19, 2);
    printLine("(Quinta parte: parole e frasi)");
    locate(22, 15);
    printLine("UN TASTO, PREGO");
    // The key that ended the picture screen is still pending; without this
    // the wait below would end before anyone saw the title.
    if (kProfile.pictureScreen) discardPendingKeys();
    waitSeconds(0);
    beepIfSoundOn(lesson);
    clearScreen();
}

}  // namespace

void showTitleScreens(Lesson& lesson) {
    if (kProfile.pictureScreen) {
        showPictureScreen(lesson);
        setMode(VideoMode::Exercise);
        clearScreen();
    } else {
        setMode(VideoMode::Exercise);
        clearScreen();
        beepIfSoundOn(lesson);
        clearScreen();
    }
    showProgramTitle(lesson);
}

void startUp(Lesson& lesson) {
    buildNoteTable();

    ExerciseSettings& s = lesson.settings;
    s.drawColour = 1;
    s.typeFirstWord = 1;
    s.typeLastWord = listWordCount();
    s.melodyIndex = 5;
    lesson.run.keyText = "D";
    s.firstPhase = Phase::Copy;
    s.lastPhase = Phase::CashMachine;
    s.firstWord = 2;
    s.lastWord = startLastWord();
    lesson.totals.elapsedSeconds = 1;
    lesson.totals.rightKeys = 0;
    lesson.run.bannerText = "Tirlo";

    // Locked, no function key does anything from the very start.
    lockIfAsked();
    bindFunctionKeys(lesson);
    setMusicForeground();
    showTitleScreens(lesson);

    s.firstPhase = Phase::MissingLetter;
    s.lastPhase = Phase::SelfDictation;
    applyLessonSetup(lesson);
    lesson.run.wordIndex = s.firstWord;
    if (lessonHooks.startUpOver) lessonHooks.startUpOver(lesson);
}
