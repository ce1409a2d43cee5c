// F4: the five disks of the series, this one the fifth. Any key leaves.
#include "core/key_wait.h"
#include "core/sound_switch.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"

void diskListScreen(Lesson& lesson) {
    if (entryGuardStops(lesson)) return;
    openMenuScreen();
    writeTexts({
        {1, 1, kLongHeaderSecond},
        {3, 30, " MENU CAMBIO PAROLE (Per questo men\x97 >f4<)"},
        {5, 1, "ECCO, IN SINTESI, L'ELENCO DEI DISCHI FINORA DISPONIBILI:"},
        {7, 1, "1) PRIME PAROLE CON IL DISEGNO"},
        {8, 1, "Parole brevi e semplici, di due sillabe, ognuna con il suo disegno"},
        {9, 1, "2) PAROLE PIU' LUNGHE CON IL DISEGNO"},
        {10, 1, "Parole di tre e quattro sillabe senza gruppi difficili, con il disegno"},
        {11, 1, "3) GRUPPI DI CONSONANTI CON IL DISEGNO"},
        {12, 1, "Parole disegnate con gruppi di consonanti (ST, MB, PR, TR...) e doppie"},
        {13, 1, "4) SUONI DIFFICILI CON IL DISEGNO"},
        {14, 1, "Parole disegnate con SC, GL, GN, QU, CQU e con C e G dolci e dure"},
        {15, 1, "5)PAROLE E FRASI SENZA DISEGNO (QUESTO DISCO)"},
        {16, 1, "Per i pi\x97 esperti ecco un esercizio di rinforzo - approfondimento"},
        {17, 1, "Il disco contiene centinaia di parole e frasi. Ormai il meccanismo della"},
        {18, 1, "lettura dovrebbe essere acquisito, i disegni, quindi diventano superflui"},
        {19, 1, "E' possibile personalizzare l'esercizio rispetto alle difficolt\x85"},
        {20, 1, "ortografiche o alla lunghezza delle frasi (TASTO >F5<)"},
        {22, 1, "                     PREMERE UN TASTO PER USCIRE"},
    });
    beepIfSoundOn(lesson);
    // Any key leaves, Esc included. A wait that a screen opened over this
    // one ended leaves the same way, so the word index steps back again.
    sharedKeyWait(lesson);
    leaveScreen(lesson);
}
