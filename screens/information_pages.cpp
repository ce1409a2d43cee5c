// F1: eight pages about the program, shown one after another. Any key turns
// to the next page, Esc leaves; after the last page any key leaves.
#include <string>
#include <vector>

#include "core/key_codes.h"
#include "core/key_wait.h"
#include "core/state.h"
#include "screens/screen_frame.h"
#include "screens/screens.h"
#include "services/services.h"

namespace {

// In C++ a hex escape runs on for as long as hex digits follow, so the space after \x97 is what
// ends it here and in the page texts below. An accented letter with a to f or a digit right after
// it needs the literal split in two at that point.
const char* const kPagesTitle = " MENU INFORMAZIONI SUL PROGRAMMA (Per questo men\x97 >f1<)";
// Printed under pages 1 to 7, where Esc and the other keys do different things.
const char* const kPagingPrompt = "     Un tasto per la prossima pagina - >ESC< per uscire";
// Printed under page 8 only. It names no special key because Esc and any other key both end in
// leaveScreen there.
const char* const kClosingLine = "       PREMERE UN TASTO PER USCIRE";

// One page of text, held as pointers that own nothing. They point at string literals, which last
// as long as the program; text built at run time would have to be kept alive elsewhere. The number
// of body lines may differ from page to page, and writePage lets the prompt follow wherever the
// body ends.
struct InformationPage {
    // Printed on a row of its own above the body. A subject that takes two pages repeats its name
    // here with "(Continua)"; nothing in the code ties the two pages together.
    const char* title;
    // The rows below the title's empty row, one line each; "" is an empty
    // row. The prompt follows one empty row below the last.
    std::vector<const char*> body;
};

// Texts are code page 437: \x8A is è, \x85 à, \x97 ù, \x95 ò, \x8D ì, \x82 é.
// clang-format off
const InformationPage kPages[8] = {
    {"DESCRIZIONE",
     {
         "Il programma si compone di cinque dischi. I primi quattro contengono gruppi",
         "di 35 parole illustrate da un disegno; il quinto contiene circa trecento",
         "parole e semplici frasi, senza disegni.",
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
         "Non \x8A necessario trascrivere ogni volta tutti i punteggi, ma annotarne",
         "qualcuno di tanto in tanto permette di avere una misura oggettiva dei",
         "progressi compiuti.",
     }},
    {"SUONI E MUSICHE",
     {
         "Il tasto >F7< permette di attivare/disattivare i suoni e le musiche",
         "Il tasto >F8< cambia la melodia in uso",
         "",
         "Un suono avverte degli errori, un altro segnala il tasto giusto",
         "Dopo un po' di tempo il suono dell'errore viene sentito come sgradevole,",
         "mentre quello del tasto giusto diventa piacevole: in questo modo i suoni",
         "agiscono come rinforzo durante l'esercizio.",
         "",
         "Alla fine di ogni parola viene suonato un tratto di una melodia, in",
         "proporzione alla parte dell'esercizio gi\x85 svolta; il titolo e l'autore",
         "del brano compaiono in fondo allo schermo dell'esercizio.",
         "Con il tasto >F5< si pu\x95 impostare un numero di parole adatto alle",
         "capacit\x85 di ciascuno: cos\x8D ogni allievo, completando l'esercizio, riesce",
         "ad ascoltare ogni volta la melodia per intero.",
     }},
    {"PREMESSE METODOLOGICHE:",
     {
         "EVITARE L'APPRENDIMENTO DELL'ERRORE",
         "Non \x8A possibile far apparire sullo schermo parole che contengono errori",
         "",
         "GRADUALITA'",
         "L'esercizio procede dal facile al difficile e dal noto al nuovo: si parte",
         "da parole semplici e conosciute per arrivare a quelle pi\x97 complesse.",
         "Per questo pu\x95 essere usato anche da chi non sa ancora leggere.",
         "",
         "INDIVIDUALIZZAZIONE",
         "I tasti funzione (vedi il men\x97 del tasto >F2<) permettono di adattare",
         "l'esercizio alle capacit\x85 e ai ritmi di chi lo usa.",
         "",
         "APPRENDIMENTO",
         "L'esercizio segue le tappe dell'apprendimento: dalla percezione della",
         "parola si passa alla sua analisi, lettera per lettera, e infine alla sintesi.",
     }},
    {"PREMESSE METODOLOGICHE (Continua):",
     {
         "CREATIVITA', FANTASIA, INTELLIGENZA",
         "I disegni della serie sono volutamente semplici e talvolta ambigui: in",
         "questo modo invitano chi li guarda a cercare collegamenti e ad associare",
         "i simboli tra loro, usando la fantasia e l'intelligenza.",
         "",
         "INTERESSE E MOTIVAZIONE",
         "La ricompensa \x8A imparare a leggere. A differenza di molti videogiochi, il",
         "programma non ammette errori e non assegna premi: i soli rinforzi sono i",
         "suoni e le musiche, che accompagnano le risposte giuste e la fine di ogni",
         "parola.",
     }},
    {"OBBIETTIVI",
     {
         "(Il primo obbiettivo \x8A lasciare che ognuno scopra da s\x82, usandolo, come",
         " funziona il programma e a che cosa serve, senza bisogno di spiegazioni",
         " preliminari.)",
         "",
         "PER CHI NON SA LEGGERE:",
         "- Scoprire la direzione della scrittura, da sinistra verso destra",
         "- Riconoscere le lettere e distinguerle una dall'altra",
         "- Trovare le lettere sulla tastiera e associarle a quelle sullo schermo",
         "- Capire che ogni parola \x8A formata da lettere in un ordine preciso",
         "- Accorgersi della lettera che manca e rimetterla al suo posto",
         "- Ricordare la sequenza delle lettere e scrivere la parola a memoria",
         "- Conoscere i digrammi e i gruppi di lettere (GN, GL, SC, CH, GH, QU...)",
         "- Leggere e scrivere parole intere e semplici frasi",
     }},
    {"OBBIETTIVI (Continua)",
     {
         "PER CHI SA GIA' LEGGERE UN PO'",
         "Correggere l'abitudine, molto diffusa, di saltare delle lettere quando si",
         "scrive: il programma accetta soltanto la lettera giusta al posto giusto.",
         "Eliminare gli errori ortografici: impostando l'esercizio con i tasti",
         "funzione (gruppo di parole, numero di parole e fasi) si lavora proprio",
         "sulle difficolt\x85 non ancora superate, come le doppie, gli accenti,",
         "l'apostrofo o i gruppi GN, GL e QU.",
         "",
         "PER CHI LEGGE BENE",
         "Indovinare brevi frasi e parole senza l'aiuto di un disegno.",
         "A questo scopo \x8A stato preparato il quinto disco della serie.",
         "",
     }},
    {"CONSIGLI PEDAGOGICI",
     {
         "- Lasciare che sia il bambino a scoprire da solo che cosa deve fare.",
         "- All'inizio limitare con il tasto >F5< il numero delle parole: poche parole",
         "  bastano per capire l'esercizio e per ascoltare tutta la melodia.",
         "- Passare a un gruppo di parole pi\x97 difficile solo quando si \x8A sicuri che",
         "  quello precedente \x8A stato imparato bene.",
         "- Non forzare mai: l'esercizio deve restare un piacere e non un obbligo.",
         "- Con i bambini piccoli usare il programma per periodi brevi.",
         "- In classe esplorare prima il programma tutti insieme, poi lasciare che",
         "  ognuno lo usi da solo o in coppia.",
         "- All'inizio non pronunciare il suono delle lettere: basta che il bambino",
         "  le riconosca e le trovi sulla tastiera.",
         "- Usare il programma come base per l'insegnamento della scrittura, facendo",
         "  poi scrivere le stesse parole anche sul quaderno.",
         "- L'esercizio non analizza le sillabe: se serve, questo lavoro va fatto a",
         "  parte dall'insegnante.",
         "- Le schermate si possono stampare e fotocopiare per farne materiale",
         "  didattico.",
     }},
};
// clang-format on

// Pages 1 to 7 have the title on row 5; the last page is one row shorter
// at the top and ends with the closing line instead of the paging prompt.
void writePage(int number) {
    // Pages are counted from 1 and the array from 0, so page 1 is kPages[0] and page 8 is
    // kPages[7]. The number is not checked: it must lie between 1 and 8, as the loop in
    // informationPages ensures.
    const InformationPage& page = kPages[number - 1];
    // The 8 stands in three places that must change together when a page is added or removed: the
    // size of kPages, this test and the loop in informationPages.
    const bool last = number == 8;
    // Everything below is printed line after line with no row given, so the layout depends on
    // starting from the top of an empty screen. Without the clearing, a long page would also show
    // through under a shorter one.
    clearScreen();
    printLine(kShortHeader);
    // This empty row and the one under the title are left out on the last page. Its title
    // therefore stands on row 4 and its body starts on row 5, against rows 5 and 7 on the other
    // pages.
    if (!last) printLine("");
    printLine(kPagesTitle);
    printLine("");
    printLine(page.title);
    // The two rows saved make room for the longest body. Page 8 has 17 lines: they fill rows 5 to
    // 21 and the closing line falls on row 23. Laid out like the others it would reach row 25,
    // where the line end scrolls the header off the screen.
    if (!last) printLine("");
    // On pages 1 to 7 a body of n lines puts the prompt on row n + 8, so 16 lines are the most
    // that fit without scrolling; page 4, with 15, has its prompt on row 23. On the last page the
    // prompt is on row n + 6.
    for (const char* line : page.body) printLine(line);
    printLine("");
    printLine(last ? kClosingLine : kPagingPrompt);
}

}  // namespace

// Shows the pages in order, with one key wait after each. There are two ways out: through
// leaveScreen, after Esc or after the last page, and straight back to the caller when the restart
// marker is set.
void informationPages(Lesson& lesson) {
    // Tested before the mode is changed, so a stopped entry has drawn nothing and skips
    // leaveScreen.
    if (entryGuardStops(lesson)) return;
    setMode(VideoMode::Menu);
    for (int page = 1; page <= 8; ++page) {
        writePage(page);
        // The outcome of the wait is read from the lesson, not from a return value: first the
        // restart marker, then the key.
        sharedKeyWait(lesson);
        // Must come before the key test. The pages are given up without leaveScreen, and the
        // marker stays set for the caller.
        if (lesson.run.restartMarker) return;  // a screen opened over the pages has ended
        // Leaves the loop, not the function, so that leaveScreen still runs.
        if (keyCode(lesson) == kEscCode) break;
    }
    leaveScreen(lesson);
}
