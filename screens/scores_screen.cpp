// F6: the totals and the scores worked out from them, and the offer to
// reset them. Only the answer N leaves; S resets and asks again.
#include "core/score_formulas.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

void writeScores(const Lesson& lesson) {
    clearScreen();
    writeTexts({
        {1, 1, kLongHeaderSecond},
        {3, 30, " MENU PUNTEGGI"},
        {4, 1, "                     (Per questo men\x97 premere >F6)"},
        {7, 20, "Ecco i punteggi realizzati finora:"},
    });
    // Whose work is being recorded, where the screen has room, so that a
    // wrong pick on the class screen is seen; nothing when no one is named.
    if (!lesson.pupilShown.empty()) writeAt(5, 20, "Nome: " + lesson.pupilShown);
    locate(9, 1);
    for (const ScoreFormula& score : kScoreFormulas) {
        printText(score.label);
        printNumber(score.value(lesson.totals), true);
    }
    writeTexts({
        {19, 1, "E' MEGLIO AZZERARE I PUNTEGGI DOPO AVER MODIFICATO LE FASI O LE PAROLE"},
        {22, 5, "SI CONSIGLIA DI PRENDERE NOTA. DEVO AZZERARE I PUNTEGGI? (S/N)"},
        {23, 1, "                  (PER USCIRE RISPONDERE >N<)"},
    });
}

void resetScores(Lesson& lesson) {
    lesson.totals.wordsDone = 0;
    lesson.totals.wrongKeys = 0;
    lesson.totals.elapsedSeconds = 1;
    lesson.totals.rightKeys = 0;
}

}  // namespace

void scoresScreen(Lesson& lesson) {
    if (entryGuardStops(lesson)) return;
    setMode(VideoMode::Menu);
    for (;;) {
        writeScores(lesson);
        const YesNoAnswer answer = yesNoPrompt(lesson);
        if (answer == YesNoAnswer::No) break;
        // A screen opened over this one has ended: the totals stay.
        if (answer == YesNoAnswer::RestartMarker) return;
        resetScores(lesson);
        beepIfSoundOn(lesson);
    }
    leaveScreen(lesson);
}
