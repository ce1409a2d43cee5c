// F6: the totals and the scores worked out from them, and the offer to
// reset them. Only the answer N leaves; S resets and asks again.
#include "core/score_formulas.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

void writeScores() {
    clearScreen();
    writeTexts({
        {1, 1, kLongHeaderSecond},
        {3, 30, " MENU PUNTEGGI"},
        {4, 1, "                     (Per questo men\x97 premere >F6)"},
        {7, 20, "Ecco i punteggi realizzati finora:"},
    });
    // Whose work is being recorded, where the screen has room, so that a
    // wrong pick on the class screen is seen; nothing when no one is named.
    if (!pupilShown.empty()) writeAt(5, 20, "Nome: " + pupilShown);
    locate(9, 1);
    for (const ScoreFormula& score : kScoreFormulas) {
        printText(score.label);
        printNumber(score.value(scoreTotals), true);
    }
    writeTexts({
        {19, 1, "E' MEGLIO AZZERARE I PUNTEGGI DOPO AVER MODIFICATO LE FASI O LE PAROLE"},
        {22, 5, "SI CONSIGLIA DI PRENDERE NOTA. DEVO AZZERARE I PUNTEGGI? (S/N)"},
        {23, 1, "                  (PER USCIRE RISPONDERE >N<)"},
    });
}

void resetScores() {
    scoreTotals.wordsDone = 0;
    scoreTotals.wrongKeys = 0;
    scoreTotals.elapsedSeconds = 1;
    scoreTotals.rightKeys = 0;
}

}  // namespace

void scoresScreen() {
    if (entryGuardStops()) return;
    setMode(VideoMode::Menu);
    for (;;) {
        writeScores();
        const YesNoAnswer answer = yesNoPrompt();
        if (answer == YesNoAnswer::No) break;
        // A screen opened over this one has ended: the totals stay.
        if (answer == YesNoAnswer::RestartMarker) return;
        resetScores();
        beepIfSoundOn();
    }
    leaveScreen();
}
