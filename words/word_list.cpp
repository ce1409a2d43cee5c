// The word list: 500 words and short phrases in ten types of 50, ordered
// by spelling difficulty, then the two end items. One row of the table is
// one stored row; the grouping into rows carries no meaning. A teacher's
// word file, once put in place, is the list in use instead: its words are
// numbered the same way, from 1 through its types in order.
#include "words/word_list.h"

#include "services/cp437.h"

namespace {

// clang-format off
const std::vector<std::vector<const char*>> kStoredRows = {
    // type 0
    {"UVA", "OCA", "AGO", "CANI", "CASA", "MANO", "NAVE", "LUNA", "VELA", "MELA"},  // 1-10
    {"SANO", "NASO", "VASO", "CASO", "PESO", "RISO", "SOLE", "SALE", "VALE", "LEVA"},  // 11-20
    {"FOCA", "RITA", "TOPO", "RANA", "CUBO", "NANI", "NATO", "DARE", "RETE", "NOME"},  // 21-30
    {"LUPO", "CANE", "RAMO", "MORE", "REMO", "PALO", "TANA", "PIPA", "NINO", "DADO"},  // 31-40
    {"DITO", "FARO", "GIRO", "GINO", "NOCI", "PERA", "VERA", "SERA", "BUCO", "CIBO"},  // 41-50
    // type 1
    {"ASINO", "ABITO", "ABACO", "ABETE", "ALICE", "AMARO", "AREA", "EVITA", "ERICA", "IDOLO"},  // 51-60
    {"BIDONE", "BANANA", "TAVOLO", "PAPERO", "ALBERO", "BANANA", "CUGINO", "NICOLA", "MOTIVO", "SERENO", "MINIMO"},  // 61-71
    {"SEMAFORO", "CAPITANO", "CAPOFILA", "COMODINO", "DECIDERE", "GAROFANO", "LIBERARE", "GUIDARE", "AUTOMOBILE", "MARINAIO"},  // 72-81
    {"IL PANE", "LO ZIO", "LA RUOTA", "I GIRI", "GLI ZERI", "LE MATITE", "UN AMICO", "UNA MANO", "LA MIA MANO", "UN BEL GIOCO"},  // 82-91
    {"IL CANE NERO", "UNA CASA ROSA", "TRE RAMI DI PERO", "VADO A CASA", "DOPO TI DICO", "PER MIA ZIA", "SIAMO IN DUE", "TE NE VAI", "NON MI PIACE"},  // 92-100
    // type 2
    {"BORSA", "CORSA", "BUSTA", "CERVO", "DRAGO", "FIORE", "MONDO", "SOLDI", "SPOSI", "TIGRE", "ORCO"},  // 101-111
    {"TRENO", "TORTA", "ALBERO", "SCARPE", "STADIO", "TROMBA", "BARISTA", "POSTINO", "SOLDATI", "CAMPANE"},  // 112-121
    {"QUADRO", "CAMION", "STREGA", "COLOMBE", "DELFINO", "TAMBURO", "CANDELA", "COLOMBA", "TRICICLO", "SERPENTE"},  // 122-131
    {"TELEFONO", "PINGUINI", "ELEFANTE", "TELEFONO", "BILANCIA", "PINGUINO", "LAMPADINA", "BALLERINA", "AEROPLANO", "PIANOFORTE"},  // 132-141
    {"CALENDARIO", "SALVAGENTE", "TARTARUGHE", "MICROSCOPIO", "AUTOSCONTRO", "RINOCERONTE", "CALCOLATRICE", "VENTILATORE", "FRANCOBOLLO"},  // 142-150
    // type 3
    {"SCI", "SCIABOLA", "SCIOCCO", "SCIOLTO", "SCIMMIA", "SCIATORE", "SCIENZA", "SCIOPERO", "SCIROPPO", "SCIUPARE"},  // 151-160
    {"CUBO", "CUCCIA", "CUCCHIAIO", "CUCCIOLO", "CUCINA", "CUGINO", "CULTURA", "CUNEO", "CUOIO", "CUOCO"},  // 161-170
    {"SCEMO", "SCELTA", "SCENA", "SCENDERE", "SCERIFFO", "SCETTRO", "SCENDILETTO", "SCESO", "SCENDEVANO", "SCEICCO"},  // 171-180
    {"PESCE", "ASCIA", "LISCIO", "BISCIA", "NASCE", "CAMOSCIO", "LASCIARE", "COSCIA", "ASCE", "LISCE"},  // 181-190
    {"UN CUORE", "IL RUSCELLO", "TU TI CURI", "VAI A CUCCIA", "MIO CUGINO", "UN CUBETTO", "SCENDI SUBITO", "IL CUOCO", "VADO A SCIARE", "CUCINAVA IL PESCE"},  // 191-200
    // type 4
    {"AGLIO", "FOGLIO", "FIGLIO", "MAGLIA", "PAGLIA", "FOGLIA", "PIGLIA", "SCOGLI", "GIGLIO", "CONIGLIO"},  // 201-210
    {"LUGLIO", "GUGLIELMO", "FAMIGLIA", "TIGLIO", "ABBAGLIANTE", "GLORIA", "GLOBO", "GLICERINA", "NEGLIGENZA", "DEGLUTIRE"},  // 211-220
    {"OLIO E PETROLIO", "UN LIETO FINE", "LE DALIE SONO FIORI", "ELIO CANTA", "LA ZIA AMALIA", "LILIANA RIDE", "LIEVITO PER DOLCI", "BEI GIOIELLI", "UN MILIONE", "GLI OLI DI SEMI"},  // 221-230
    {"ACQUA", "RISCIACQUA", "ACQUARIO", "ACQUAVITE", "ACQUISTARE", "SUBACQUEO", "ACQUATICO", "ACQUAZZONE", "ACQUARELLO", "ACQUITRINO"},  // 231-240
    {"GLI ACQUARI", "RISCIACQUA LE MANI", "TERRENO ACQUITRINOSO", "ACQUA CHIARA", "SCIACQUIO DELLE ONDE", "SCIALACQUA IL PATRIMONIO", "VINO ANNACQUATO", "ACQUOLINA IN BOCCA", "FORTE ACQUAZZONE", "ACQUAVITE FORTE"},  // 241-250
    // type 5
    {"QUATTRO", "QUINDICI", "QUI VICINO", "VIENI QUA", "QUARTIERE", "PASQUA", "AQUILA", "QUADRO", "QUADRIMESTRE", "QUADERNO"},  // 251-260
    {"AD ALTA QUOTA", "QUALE DEI QUATTRO", "DOLCI SQUISITI", "SCUOLA ATTIVA", "QUALCUNO RIDE", "UNO QUALUNQUE", "CHIUNQUE LO VEDA", "QUALCHE BIMBO", "SQUALIFICA LA SQUADRA", "ME LA SQUAGLIO"},  // 261-270
    {"CIGNO", "BAGNO", "STAGNO", "SEGNO", "INGEGNERE", "CAMPAGNA", "COMPAGNA", "COMPAGNIA", "SOGNO", "FALEGNAME"},  // 271-280
    {"GERANIO", "MINIATURA", "MINIERA", "CONDOMINIO", "DOMINIO", "RIUNIONE", "ERMINIA", "SONIA", "GENIO", "RAGIONIERE"},  // 281-290
    {"FAMMI UN SEGNO", "HO FATTO UN SOGNO", "FATE IL BAGNO", "NELLO STAGNO", "LA LEGNA", "DEL CASTAGNO", "IN CAMPAGNA", "SI BAGNAVA", "LA COMPAGNA", "IN COMPAGNIA"},  // 291-300
    // type 6
    {"CILIEGE", "SCHEGGE", "IL CAMICE", "BOCCE", "MARCE", "DOCCE", "LANCE", "PANCE", "ARANCE", "SPIAGGE"},  // 301-310
    {"LE CAMICIE", "SIETE SOCIE", "TRE FARMACIE", "CIELO AZZURRO", "VALIGIE PESANTI", "IL PASTICCIONE", "UN CIECO", "LA BORSA GRIGIA", "UNA DONNA SAGGIA", "PROVINCIA DI ROMA"},  // 311-320
    {"POCHI", "FOCHE", "GHIANDA", "AGHI", "OCHE", "ECHI", "MAGHI", "CHICCHI", "ORSACCHIOTTO", "CONCHIGLIE"},  // 321-330
    {"FICHI", "MANICHE LARGHE", "GLI INCARICHI", "TRE CIECHI", "LUNGHE BARCHE", "RICCHI AMICI", "I FICHI SECCHI", "I BUCHI NEI SACCHI", "INCHIOSTRO DI CHINA", "I BACHI DA SETA"},  // 331-340
    {"FUNGHI", "MEDICI CHIRURGHI", "DORMI COME UN GHIRO", "PATTINI SUL GHIACCIO", "GHIOTTO DI FUNGHI", "BANCHI LUNGHI", "TARGHETTA COL NOME", "CADONO LE VALANGHE", "TU NEGHI", "ME LO SPIEGHI"},  // 341-350
    // type 7
    {"CASSA", "PENNA", "FERRO", "POLLO", "ZUCCA", "PACCO", "TENNIS", "GIRAFFA", "CARAFFA", "PALLONI"},  // 351-360
    {"BIRILLI", "MARTELLO", "ACCUMULARE", "CHITARRA", "ACCUSA", "TACCUINO", "ANGIOLETTO", "BICICLETTA", "PORCELLINO", "ESAME ACCURATO"},  // 361-370
    {"FRANCOBOLLO", "FENICOTTERO", "CIOCCOLATINO", "OCCHI", "ORSACCHIOTTO", "DISCHETTO", "LUCCHETTO", "BICCHIERE", "BOTTIGLIA"},  // 371-379
    {"RAZZO", "POZZO", "PEZZO", "PUZZA", "MEZZO", "MAZZO", "STRUZZO", "TAZZINA", "FAZZOLETTO", "AZZERATO", "PAPPAGALLO"},  // 380-390
    {"ECCO FATTO", "FATTI SOTTO", "DAMMI TUTTO", "SULLA CASETTA", "FATTI CORAGGIO", "DAMMI UN SASSO", "SOTTO IL TETTO", "PANNO ASCIUTTO", "MEZZO PROSCIUTTO", "DIMMI CHE HAI FATTO"},  // 391-400
    // type 8
    {"L'OROLOGIO", "L'ALBICOCCA", "L'AGLIO", "L'ESAME", "L'AUTISTA", "L'ALUNNA", "L'INSEGNANTE", "L'ESPERIMENTO", "L'ORARIO", "L'IMPIEGATA"},  // 401-410
    {"GL'ITALIANI", "GLI OROLOGI", "GL'IMBROGLI", "GLI ARABI", "GL'IDEALI", "BELL'ARGOMENTO", "BEL BIMBETTO", "BELL'OPERAZIONE", "BEL CANE", "BELL'OCHETTA"},  // 411-420
    {"UN ORSO", "UN'ORSA", "UN ASINO", "UN'ASINA", "UN OCCHIO", "UN'OPERA", "UN ELEFANTE", "UN'ELEFANTESSA", "UN ISTRICE MASCHIO", "UN'ISTRICE FEMMINA"},  // 421-430
    {"QUELL'ESERCIZIO", "QUELL'IDIOTA", "QUELL'ORTO", "QUELL'ATTO", "QUELL'USIGNOLO", "QUEL LIBRO", "DOV'ERANO", "MEZZ'ETTO", "COM'ERA", "ANCH'IO"},  // 431-440
    {"ANCH'ESSO", "QUAND'ECCO", "QUAL ERA", "UN TAL FRANCO", "MEZZ'ORETTA", "DELL'ACQUA", "DALL'ALTRA", "SULL'ASINO", "NELL'OCCHIO", "D'ORO"},  // 441-450
    // type 9
    {"PERCHE'", "COSI'", "PERO'", "FINCHE'", "BONTA'", "PAPA'", "COMO'", "COLIBRI'", "OHIME'", "PRENDERO'"},  // 451-460
    {"NON E' VERO", "CANI E GATTI", "LUCA E' BRAVO", "SALE E PEPE", "LAURA E' BELLA", "BENE E MALE", "PINO E' MORO", "E TU HAI FAME", "E' MEGLIO DI NO", "HO FAME E SETE"},  // 461-470
    {"FRUTTI DEL PERO", "PERO' MI VA", "DIVIDI IN PARTI", "PARTI' PER FORLI'", "MI TERRA' PER MANO", "CADO A TERRA", "I SALI DA BAGNO", "ADA SALI' SUL TRENO", "COL FUCILE SPARI", "LA LEPRE SPARI'"},  // 471-480
    {"DA QUI A LA'", "ARRIVO DA ROMA", "LA MUCCA CI DA' IL LATTE", "ALBERI DA FRUTTA", "MI DA' LA MANO", "SI PESCA", "DICO DI SI'", "SE VUOI", "PENSA A SE'", "SE STESSO"},  // 481-490
    {"FAR DA SE'", "SE PIOVE", "NON NE HO", "NE' BUIO NE' LUCE", "ME NE DAI", "NE' A TE NE' A LUI", "LI VEDO", "SONO LI'", "NON SONO LA'", "QUI NON C'E'"},  // 491-500
    // the end items
    {"END", "0"},
};
// clang-format on

// The built-in types: their menu lines as the type menu has always shown
// them, each type 50 items.
// clang-format off
const char* const kBuiltInMenuLines[] = {
    "0) Parole semplici (bisillabe, 4 lettere massimo)",
    "1) Parole semplici (fino a 10 lettere, anche con articolo)",
    "2) Gruppi consonantici facili (ST, MB, NT, STR, NG, PR...)",
    "3) SC  e CU",
    "4) GL e CQU",
    "5) QU E GN",
    "6) C, G, I e H",
    "7) Parole e frasi con la doppia",
    "8)Apostrofo e troncamento",
    "9) Parole e frasi con l'accento",
};
// clang-format on
constexpr int kBuiltInTypeSize = 50;
const char* const kBuiltInPrompt = "Scegliere il numero (1/9)";

// Appended to a teacher's words by useWordTypes, while the built-in list gets its end items from
// the last row of kStoredRows. listWordCount and reviewedItem subtract this size from either list,
// so the table must end with just as many end items as there are here.
const std::vector<std::string> kEndItems = {"END", "0"};

// The list in use: its items (words, then the end items), its types and the
// type menu's prompt.
struct WordList {
    // Item n stands at index n - 1. The order is the list's own words, then the review's copies,
    // then the end items, and the counting functions below depend on it.
    std::vector<std::string> items;
    // Empty while the built-in list is in use. For a teacher's list it runs parallel to `items`,
    // one entry for each word and each review copy, but has none for the end items.
    std::vector<std::string> spellings;  // a teacher's words as written
    // Item ranges numbered from 1, both ends included, in ascending order without gaps. The review
    // is not among them; it is kept apart in `review`.
    std::vector<WordType> types;
    std::string prompt;
    bool builtIn = true;
    // The review's words, just before the end items: the items they copy.
    std::vector<int> reviewed;
    // Holds a usable range only while `reviewed` is not empty, which reviewType checks before
    // handing it out.
    WordType review;
};

// Takes a copy of the stored items, so that inserting and erasing review words in the list in use
// leaves the stored ones as they are.
WordList builtInList() {
    WordList list;
    list.items = storedItems();
    // Each type covers 50 consecutive items: for t = 3 the range is 50 * 3 + 1 = 151 to 150 + 50 =
    // 200. This holds only as long as the table rows of each type add up to exactly 50.
    for (int t = 0; t < 10; ++t)
        list.types.push_back({kBuiltInMenuLines[t], kBuiltInTypeSize * t + 1, kBuiltInTypeSize * t + kBuiltInTypeSize});
    list.prompt = kBuiltInPrompt;
    return list;
}

// The one list that the functions here read and change, built at the first call. That call copies
// from kStoredRows, itself filled at run time, so it has to come after this file's own static
// initialisation. Switching lists assigns to this same object: references to it stay valid, but
// iterators and references to its elements do not.
WordList& listInUse() {
    static WordList list = builtInList();
    return list;
}

}  // namespace

// Flattens the table once, row after row, so a word's number comes from its place in the table
// alone. The result stays the built-in one whichever list is in use.
const std::vector<std::string>& storedItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> all;
        for (const auto& row : kStoredRows)
            for (const char* item : row) all.emplace_back(item);
        return all;
    }();
    return items;
}

const std::vector<std::string>& listItems() { return listInUse().items; }

// Counts only the list's own words. The built-in list with three words under review holds 505
// items, and 505 - 2 - 3 gives 500.
int listWordCount() {
    const WordList& list = listInUse();
    return static_cast<int>(list.items.size() - kEndItems.size() - list.reviewed.size());
}

const std::vector<WordType>& wordTypes() { return listInUse().types; }

// Takes the first type whose last item reaches the number, which works because the ranges ascend
// without gaps: item 151 passes 50, 100 and 150 and stops at 200, type 3. A number below 1 gives
// type 0.
int typeOfItem(int item) {
    const std::vector<WordType>& types = wordTypes();
    for (std::size_t t = 0; t < types.size(); ++t)
        if (item <= types[t].lastItem) return static_cast<int>(t);
    // Numbers past the last type, review copies and end items among them, count as the last type.
    // For the type a review copy came from, pass the number through reviewedItem first.
    return static_cast<int>(types.size()) - 1;
}

const std::string& typePrompt() { return listInUse().prompt; }

bool builtInListInUse() { return listInUse().builtIn; }

const std::vector<std::string>& listSpellings() { return listInUse().spellings; }

// For the built-in list this is the last word, 500. For a teacher's list of 30 words it is 31, the
// position just after them, where the first review copy or else the first end item stands.
int startLastWord() {
    const int last = listWordCount();
    return listInUse().builtIn ? last : last + 1;
}

// Builds the new list aside and then puts it in place whole, which also drops any review. The
// types must not be empty, since the prompt is worked out from their number less one. Neither the
// list source nor the reading position changes here: useWordFile sets the source, and
// rewindWordList starts the reading over.
void useWordTypes(const std::vector<WordFileType>& types) {
    WordList list;
    list.builtIn = false;
    // Runs on through all types without restarting, so types of 3 and 2 words get the ranges 1-3
    // and 4-5.
    int item = 1;
    for (std::size_t t = 0; t < types.size(); ++t) {
        const int first = item;
        const std::vector<std::string>& words = types[t].words;
        for (std::size_t w = 0; w < words.size(); ++w, ++item) {
            list.items.push_back(words[w]);
            // A type may come with fewer spellings than words, or none, as the field defaults to
            // empty. The word itself, turned into UTF-8, fills the gap, so that useReviewItems can
            // index both lists alike.
            list.spellings.push_back(w < types[t].spellings.size() ? types[t].spellings[w] : cp437ToUtf8(words[w]));
        }
        // The inner loop leaves `item` one past the type's last word, hence the - 1. The number
        // before the title counts from 0, like the index typeOfItem returns.
        list.types.push_back({std::to_string(t) + ") " + types[t].title, first, item - 1});
    }
    list.items.insert(list.items.end(), kEndItems.begin(), kEndItems.end());
    // One type gives "(0)", three give "(0/2)".
    list.prompt = types.size() == 1 ? "Scegliere il numero (0)"
                                    : "Scegliere il numero (0/" + std::to_string(types.size() - 1) + ")";
    listInUse() = std::move(list);
}

namespace {
WordListSource listSource;
}  // namespace

const WordListSource& wordListSource() { return listSource; }

// The list and its source are reset together; a default WordListSource is what stands for the
// built-in list.
void useBuiltInList() {
    listInUse() = builtInList();
    listSource = WordListSource{};
}

// Returns the file's errors, or an empty list once the words are in place. On errors it returns
// before touching anything, so the list and source in use before stay in use.
std::vector<std::string> useWordFile(const std::string& path) {
    const WordFile file = readWordFile(path);
    if (!file.errors.empty()) return file.errors;
    useWordTypes(file.types);
    // Keeps only what follows the last '/': "lists/animals.txt" becomes "animals.txt", and a path
    // without a slash is kept whole.
    const std::size_t slash = path.find_last_of('/');
    listSource = {slash == std::string::npos ? path : path.substr(slash + 1), file.contentHash};
    return {};
}

// Replaces the previous review with copies of the given items, in the order given and with repeats
// kept; an empty list just removes the review. With 30 words of its own and items 4 and 9, the
// copies become items 31 and 32 and the end items move to 33 and 34.
void useReviewItems(const std::vector<int>& items) {
    WordList& list = listInUse();
    // Must be read before `reviewed` is cleared and while the old copies are still in `items`,
    // because listWordCount subtracts the one from the other.
    const int own = listWordCount();
    const auto firstReviewed = list.items.begin() + own;
    list.items.erase(firstReviewed, firstReviewed + static_cast<std::ptrdiff_t>(list.reviewed.size()));
    // Cuts off the spellings of the old copies. The built-in list is left out because its
    // spellings are empty, and resizing would fill them with blank entries.
    if (!list.builtIn) list.spellings.resize(static_cast<std::size_t>(own));
    list.reviewed.clear();
    std::vector<std::string> words, spellings;
    for (int item : items) {
        // Only the list's own words can be copied; numbers of end items or of earlier copies are
        // skipped, and so do not count towards the menu line either.
        if (item < 1 || item > own) continue;
        const std::size_t at = static_cast<std::size_t>(item - 1);
        list.reviewed.push_back(item);
        words.push_back(list.items[at]);
        if (!list.builtIn) spellings.push_back(list.spellings[at]);
    }
    // Goes in right after the own words, pushing the end items back. The position is worked out
    // afresh because the erase above invalidated the earlier iterator.
    list.items.insert(list.items.begin() + own, words.begin(), words.end());
    // Appending is enough here, as the spellings have no end items after them. For the built-in
    // list nothing is added.
    list.spellings.insert(list.spellings.end(), spellings.begin(), spellings.end());
    const int count = static_cast<int>(list.reviewed.size());
    list.review = {"R) Ripasso (" + std::to_string(count) + (count == 1 ? " parola)" : " parole)"), own + 1,
                   own + count};
}

// Null when there is no review. Otherwise it points into the list in use, so what it shows changes
// with the next review or change of list.
const WordType* reviewType() {
    const WordList& list = listInUse();
    return list.reviewed.empty() ? nullptr : &list.review;
}

// Turns a review copy's number into that of the word it copies; any other number comes back
// unchanged. With 30 own words and a review of 4 and 9, item 32 gives reviewed[1], which is 9,
// while 12 and 33 stay as they are.
int reviewedItem(int item) {
    const WordList& list = listInUse();
    const int own = static_cast<int>(list.items.size() - kEndItems.size() - list.reviewed.size());
    if (item <= own || item > own + static_cast<int>(list.reviewed.size())) return item;
    return list.reviewed[static_cast<std::size_t>(item - own - 1)];
}

namespace {
// Shared by readItem, rewindWordList and lastItemRead. Changing the list or the review does not
// move it.
std::size_t readPosition = 0;  // index into listItems() of the next item
}  // namespace

void rewindWordList() { readPosition = 0; }

// The index of the next item equals the number, from 1, of the one just read; 0 means nothing has
// been read since the rewind. The cap matters when a shorter list has been put in place since the
// last read.
int lastItemRead() {
    const std::size_t items = listItems().size();
    return static_cast<int>(readPosition < items ? readPosition : items);
}

// Past the end items there is nothing more to read: the reader keeps
// returning the empty text rather than reading out of the list.
std::string readItem() {
    const auto& items = listItems();
    if (readPosition >= items.size()) return std::string();
    return items[readPosition++];
}
