// F1: eight pages about the program, shown one after another. Any key turns
// to the next page, Esc leaves; after the last page any key leaves.
#include <string>
#include <vector>

#include "core/key_wait.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

const char* const kPagesTitle = " MENU INFORMAZIONI SUL PROGRAMMA (Per questo men\x97 >f1<)";
const char* const kPagingPrompt = "     Un tasto per la prossima pagina - >ESC< per uscire";
const char* const kClosingLine = "       PREMERE UN TASTO PER USCIRE";

struct InformationPage {
    const char* title;
    // The rows below the title's empty row, one line each; "" is an empty
    // row. The prompt follows one empty row below the last.
    std::vector<const char*> body;
};

// Texts are code page 437: \x8A is è, \x85 à, \x97 ù, \x95 ò, \x8D ì, \x82 é.
const InformationPage kPages[8] = {
    {"DESCRIZIONE",
     {
         "@@ 7",
         "@@ 8",
         "@@ 9",
         "Per ogni parola viene proposto un esercizio che si articola in cinque fasi:",
         "",
         "1) PERCEZIONE - COPIA (Copiare la parola)",
         "2) ANALISI 1 (Copia alla rovescia)",
         "3) ANALISI 2 (Manca una lettera a caso)",
         "4) SINTESI 1 (Ricostruire la parola scrivendola)",
         "5) SINTESI 2 (Una specie di  >BANCOMAT<)",
         "",
         "IL TASTO F3 PERMETTE DI IMPOSTARE UN MINOR NUMERO DI FASI PER PERSONALIZZARE",
         "IL PROGRAMMA IN BASE ALLE CAPACITA' DI CHI LO USA",
     }},
    {"I PUNTEGGI",
     {
         "Nella parte bassa dello schermo appaiono i punteggi relativi all' esercizio",
         "",
         "PAROLE  = Numero di parole scritte",
         "ERRORI  = Tasti sbaglliati",
         "TEMPO   = Il numero indica il tempo trascorso tra domande e risposte",
         "L.GIUSTE= Tasti giusti",
         "PUNTI   = Il numero tiene conto di parole, tempi e singoli tasti",
         "",
         "Oltre ai punteggi, che hanno valore indicativo, sotto le parole appaiono",
         "Tanti cerchietti quante sono le risposte giuste.",
         "",
         "@@ 18",
         "@@ 19",
         "@@ 20",
     }},
    {"SUONI E MUSICHE",
     {
         "Il tasto >F7< permette di attivare/disattivare i suoni e le musiche",
         "Il tasto >F8< cambia la melodia in uso",
         "",
         "Un suono avverte degli errori, un altro segnala il tasto giusto",
         "@@ 11",
         "@@ 12",
         "@@ 13",
         "",
         "@@ 15",
         "@@ 16",
         "@@ 17",
         "@@ 18",
         "@@ 19",
         "@@ 20",
     }},
    {"PREMESSE METODOLOGICHE:",
     {
         "EVITARE L'APPRENDIMENTO DELL'ERRORE",
         "Non \x8A possibile far apparire sullo schermo parole che contengono errori",
         "",
         "GRADUALITA'",
         "@@ 11",
         "@@ 12",
         "@@ 13",
         "",
         "INDIVIDUALIZZAZIONE",
         "@@ 16",
         "@@ 17",
         "",
         "APPRENDIMENTO",
         "@@ 20",
         "@@ 21",
     }},
    {"PREMESSE METODOLOGICHE (Continua):",
     {
         "CREATIVITA', FANTASIA, INTELLIGENZA",
         "@@ 8",
         "@@ 9",
         "@@ 10",
         "",
         "INTERESSE E MOTIVAZIONE",
         "@@ 13",
         "@@ 14",
         "@@ 15",
         "@@ 16",
     }},
    {"OBBIETTIVI",
     {
         "@@ 7",
         "@@ 8",
         "@@ 9",
         "",
         "PER CHI NON SA LEGGERE:",
         "@@ 12",
         "@@ 13",
         "@@ 14",
         "@@ 15",
         "@@ 16",
         "@@ 17",
         "@@ 18",
         "@@ 19",
     }},
    {"OBBIETTIVI (Continua)",
     {
         "PER CHI SA GIA' LEGGERE UN PO'",
         "@@ 8",
         "@@ 9",
         "@@ 10",
         "@@ 11",
         "@@ 12",
         "@@ 13",
         "",
         "PER CHI LEGGE BENE",
         "@@ 16",
         "@@ 17",
         "",
     }},
    {"CONSIGLI PEDAGOGICI",
     {
         "@@ 5", "@@ 6", "@@ 7", "@@ 8", "@@ 9", "@@ 10", "@@ 11", "@@ 12", "@@ 13",
         "@@ 14", "@@ 15", "@@ 16", "@@ 17", "@@ 18", "@@ 19", "@@ 20", "@@ 21",
     }},
};

// Pages 1 to 7 have the title on row 5; the last page is one row shorter
// at the top and ends with the closing line instead of the paging prompt.
void writePage(int number) {
    const InformationPage& page = kPages[number - 1];
    const bool last = number == 8;
    clearScreen();
    printLine(kShortHeader);
    if (!last) printLine("");
    printLine(kPagesTitle);
    printLine("");
    printLine(page.title);
    if (!last) printLine("");
    for (const char* line : page.body) printLine(line);
    printLine("");
    printLine(last ? kClosingLine : kPagingPrompt);
}

}  // namespace

void informationPages() {
    if (entryGuardStops()) return;
    setMode(VideoMode::Menu);
    for (int page = 1; page <= 8; ++page) {
        writePage(page);
        sharedKeyWait();
        if (restartMarkerSet()) {
            leaveOnRestartMarker();
            return;
        }
        if (keyCode() == 27) break;
    }
    leaveScreen();
}
