// F2: what every function key does. Only Esc leaves it.
#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"

void mainMenu(Lesson& lesson) {
    // No entry guard: opened while the restart marker is set (F2 pressed
    // again on this menu), it shows itself and leaves with its leaving steps
    // at once, so the word index steps back once more.
    const bool openedOnRestartMarker = lesson.run.restartMarker;
    openMenuScreen();
    writeTexts({
        {1, 1, kShortHeader},
        {3, 30, " MENU PRINCIPALE "},
        {4, 14, "(Per ottenere questa pagina premere il tasto >F2<)"},
        {6, 1, "   I TASTI FUNZIONE CORRISPONDONO ALLE SEGUENTI OPERAZIONE"},
        {8, 1, " >ESC...Per uscire da questo men\x97"},
        {10, 1, " >F1... Per avere informazioni sul programma"},
        {11, 1, " >F2... Per questo men\x97"},
        {12, 1, " >F3... Per impostare le fasi dell'esercizio"},
        {13, 1, " >F4... Scegliere un altro gruppo di parole"},
        {14, 1, " >F5... Impostare un diverso numero di parole"},
        {15, 1, " >F6... Vedere o azzerare i punteggi"},
        {16, 1, " >F7... Mettere/togliere i suoni"},
        {17, 1, " >F8... Cambiare la melodia"},
        {18, 1, " >f10.. Terminare il programma"},
    });
    drawFrame(lesson, 2, 9, 629, 199);
    for (;;) {
        sharedKeyWait(lesson);
        if (lesson.run.restartMarker) {
            if (openedOnRestartMarker) break;
            return;  // a screen opened over this one has ended
        }
        if (keyCode(lesson) == kEscCode) break;
    }
    leaveScreen(lesson);
}
