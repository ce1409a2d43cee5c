// F3: which phases run for each word, from the first to the last marker.
// Enter moves the first marker down, the space bar the last one up; a
// marker moved past the other drags it along, with a beep.
#include <string>

#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/sound_switch.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

// The longest marker, "unica fase>", takes 11 characters and so fills columns 4 to 14, which the
// phase names leave blank with their leading spaces.
constexpr int kMarkerColumn = 4;

// The screen row of phase p is p + 7.
int phaseRow(Phase phase) { return phaseNumber(phase) + 7; }

void drawPhaseSettings(const Lesson& lesson) {
    openMenuScreen();
    writeTexts({
        {1, 1, kLongHeaderFirst},
        {3, 30, " MENU MODIFICA FASI"},
        {4, 29, " (Per questo men\x97 >f3<)"},
        {6, 1, "               IMPOSTAZIONE ATTUALE:"},
        {8, 1, "              Copia (analisi)"},
        {9, 1, "              Copia alla rovescia (altra analisi)"},
        {10, 1, "              Manca una lettera (sintesi facilitata)"},
        {11, 1, "              Autodettato (sintesi)"},
        {12, 1, "              BANCOMAT (sintesi2)"},
        {15, 1, "       IL TASTO >ENTER< SPOSTA LA PRIMA FASE"},
        {16, 1, "       LA BARRA SPAZIATRICE SPOSTA L' ULTIMA FASE"},
        {18, 1, "       PREMERE >ESC< PER TORNARE AL MENU' INIZIALE"},
    });
    drawFrame(lesson, 2, 9, 619, 199);
    drawFrame(lesson, 10, 33, 550, 100);
}

void writeMarkers(const Lesson& lesson) {
    const ExerciseSettings& s = lesson.settings;
    // Old markers must be wiped first: "prima>" written over "unica fase>" would read
    // "prima>fase>".
    for (int row = 7; row <= 12; ++row) writeAt(row, kMarkerColumn, std::string(11, ' '));
    if (s.firstPhase == s.lastPhase) {
        writeAt(phaseRow(s.firstPhase), kMarkerColumn, "unica fase>");
    } else {
        writeAt(phaseRow(s.firstPhase), kMarkerColumn, "prima>");
        writeAt(phaseRow(s.lastPhase), kMarkerColumn, "ultima>");
    }
}

// Keeps the first phase from passing the last. With both on phase 3, Enter moves the first to 4
// and the last follows to 4.
void moveFirstPhase(Lesson& lesson) {
    ExerciseSettings& s = lesson.settings;
    s.firstPhase = phaseOfNumber(phaseNumber(s.firstPhase) + 1);
    // Wrapping comes before the comparison: from phase 5 the marker returns to 1, and the last
    // phase is not dragged to a number past the end.
    if (s.firstPhase > Phase::CashMachine) s.firstPhase = Phase::Copy;
    if (s.firstPhase > s.lastPhase) {
        beepIfSoundOn(lesson);
        s.lastPhase = s.firstPhase;
    }
}

// The mirror of moveFirstPhase: with both on phase 2, the space bar takes both to 1; from 1 the
// last phase wraps to 5 and the first stays.
void moveLastPhase(Lesson& lesson) {
    ExerciseSettings& s = lesson.settings;
    s.lastPhase = phaseOfNumber(phaseNumber(s.lastPhase) - 1);
    if (s.lastPhase < Phase::Copy) s.lastPhase = Phase::CashMachine;
    if (s.lastPhase < s.firstPhase) {
        beepIfSoundOn(lesson);
        s.firstPhase = s.lastPhase;
    }
}

}  // namespace

// A screen opened over this one ends it: the phases chosen so far stay.
void phaseSettingsScreen(Lesson& lesson) {
    if (entryGuardStops(lesson)) return;
    drawPhaseSettings(lesson);
    for (;;) {
        // Only the markers are redrawn on each pass; the fixed text and the frames are drawn once.
        writeMarkers(lesson);
        sharedKeyWait(lesson);
        // The marker is tested before the key, and this way out skips leaveScreen.
        if (lesson.run.restartMarker) return;
        upperCaseKeyText(lesson);
        const int code = keyCode(lesson);
        if (code == kEnterCode) {
            moveFirstPhase(lesson);
        } else if (code == kSpaceBarCode) {
            moveLastPhase(lesson);
        } else if (code == kEscCode) {
            writeAt(23, 10, "VA BENE? (S/N)");
            const YesNoAnswer answer = yesNoPrompt(lesson);
            // Nothing is left to store, since each move has already changed lesson.settings.
            if (answer == YesNoAnswer::Yes) {
                leaveScreen(lesson);
                return;
            }
            if (answer == YesNoAnswer::RestartMarker) return;
            // Wipes the question from row 23 before the loop goes on.
            writeAt(23, 10, std::string(51, ' '));
            beepIfSoundOn(lesson);
            // Answering no does not bring back the phases found on entry: it selects all five, and
            // the screen stays open.
            lesson.settings.firstPhase = Phase::Copy;
            lesson.settings.lastPhase = Phase::CashMachine;
        }
    }
}
