// The page for one pupil's family: what was practised, what improved and
// what to practise at home, in plain words on one A4 sheet. The figures
// are gathered by report_figures.cpp; this file only writes them.
#include <algorithm>
#include <cmath>

#include "records/report.h"
#include "records/report_figures.h"
#include "records/report_format.h"
#include "services/messages.h"

namespace records {

namespace {

// Larger type than the teacher's pages, for a sheet read at home.
const char* const kFamilyStyle = R"css(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10.5pt; line-height: 1.35; color: #111;
       margin: 0 auto; max-width: 180mm; }
h1 { font-size: 17pt; margin: 0 0 3mm; }
h2 { font-size: 12.5pt; margin: 4.5mm 0 1.5mm; color: #1f5fa8; break-after: avoid; page-break-after: avoid; }
p { margin: 0 0 2mm; }
div.tipi { display: flex; gap: 8mm; align-items: flex-start; }
table { border-collapse: collapse; margin: 0.5mm 0 2mm; }
th, td { border-bottom: 1px solid #bbb; padding: 0.4mm 4mm 0.4mm 0; text-align: left; vertical-align: top; }
td.n, th.n { text-align: right; padding-right: 0; }
ul { margin: 1mm 0 2mm; padding-left: 6mm; }
li { margin-bottom: 1.2mm; break-inside: avoid; page-break-inside: avoid; }
p.nota { color: #555; font-size: 9pt; margin-top: 5mm; }
)css";

// The types on the sheet; more are summed in one row.
constexpr std::size_t kFamilyTypes = 8;
// The letters to practise at home, and the words for each.
constexpr std::size_t kFamilyLetters = 3;
constexpr std::size_t kFamilyWords = 4;
// The keys typed instead of a letter that the sheet names.
constexpr std::size_t kFamilyInstead = 3;
// The sessions compared at each end: half of them, at most this many.
constexpr std::size_t kComparedSessions = 3;
// The fewest keys a type needs to be named the hardest.
constexpr int kKeysOfAHardType = 10;
// More types than this go in two tables side by side.
constexpr std::size_t kTypesInOneTable = 4;

// A type's title without its number: "Doppie".
std::string familyTypeTitle(const std::string& title) {
    const std::size_t close = title.find(") ");
    return withAccents(close == std::string::npos ? title : title.substr(close + 2));
}

// "circa 45 minuti", "circa 2 ore e 10 minuti" (to five minutes).
std::string durationShown(double minutes) {
    const long whole = std::lround(minutes);
    if (whole < 1) return "meno di un minuto";
    if (whole < 60) return "circa " + counted(whole, "minuto", "minuti");
    long hours = whole / 60, rest = (whole % 60 + 2) / 5 * 5;
    if (rest == 60) ++hours, rest = 0;
    return "circa " + counted(hours, "ora", "ore") + (rest > 0 ? " e " + counted(rest, "minuto", "minuti") : "");
}

// A key asked, as a family names it.
std::string letterShown(const std::string& key) {
    if (key == " ") return "lo spazio";
    if (key == "'") return "l'apostrofo o l'accento";
    return key;
}

// "B (5 volte), T (2 volte) e Z (1 volta)".
std::string timesShown(const std::vector<std::pair<std::string, int>>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text += i == 0 ? "" : i + 1 == keys.size() ? " e " : ", ";
        text += htmlEscape(visibleKey(keys[i].first)) + " (" + counted(keys[i].second, "volta", "volte") + ")";
    }
    return text;
}

std::string accuracyVerdict(double early, double late) {
    const double change = late - early;
    if (change >= 5) return "La precisione \xc3\xa8 cresciuta molto: un bel progresso.";
    if (change >= 1) return "La precisione \xc3\xa8 cresciuta.";
    if (change > -1)
        return late >= 90 ? "La precisione \xc3\xa8 rimasta alta."
                          : "La precisione \xc3\xa8 rimasta pi\xc3\xb9 o meno la stessa.";
    if (change > -5)
        return "La precisione \xc3\xa8 calata un poco: capita, quando le parole si fanno pi\xc3\xb9 difficili.";
    return "La precisione \xc3\xa8 calata: conviene esercitarsi con calma, senza fretta.";
}

std::string speedVerdict(double early, double late) {
    const double ratio = late / early;
    if (ratio <= 0.85) return "Ora ci mette molto meno tempo.";
    if (ratio <= 0.95) return "Ora ci mette un po' meno tempo.";
    if (ratio < 1.05) return "Il tempo \xc3\xa8 rimasto pi\xc3\xb9 o meno lo stesso.";
    return "Ora ci mette un po' pi\xc3\xb9 tempo: non \xc3\xa8 un problema, conta di pi\xc3\xb9 scrivere giusto.";
}

std::string percentShown(double value) { return std::to_string(std::lround(value)); }

// What the sheet's parts share: the pupil, their name made safe for the
// page, their figures and their types by title.
struct Sheet {
    const std::string& pupil;
    std::string name;
    const PupilFigures& f;
    std::map<std::string, Counts> types;
};

// The head and the greeting, with the period the sheet covers.
void writeOpening(Output& out, const Sheet& sheet, const std::string& period) {
    const std::string& name = sheet.name;
    out << "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\">"
           "<title>Il lavoro di " +
               name + " con Tirlo</title><style>" + kFamilyStyle + "</style></head><body" +
               attribute("pupil", sheet.pupil) + ">";
    out << "<h1>Il lavoro di " + name + " con Tirlo</h1><p>Gentile famiglia, a scuola " + name +
               " si esercita a leggere e a scrivere le parole con Tirlo, un programma per il computer. Ecco che cosa "
               "ha fatto " +
               period + ".</p>";
}

// The types practised, the most words first, in one table or, with more
// than four rows, two side by side.
std::string typesTables(const std::vector<std::pair<std::string, int>>& written) {
    auto rows = [&](std::size_t from, std::size_t to) {
        std::string table = tableHead({{"Tipo di parole", false}, {"Parole", true}});
        for (std::size_t i = from; i < to; ++i)
            table += "<tr>" + cell(written[i].first) + numberCell(std::to_string(written[i].second)) + "</tr>";
        return table + "</tbody></table>";
    };
    const std::size_t half = written.size() > kTypesInOneTable ? (written.size() + 1) / 2 : written.size();
    return "<div class=\"tipi\"><div>" + rows(0, half) + "</div>" +
           (half < written.size() ? "<div>" + rows(half, written.size()) + "</div>" : "") + "</div>";
}

// What was practised: how long, how many words, of which types.
void writePractised(Output& out, const Sheet& sheet) {
    const PupilFigures& f = sheet.f;
    const double minutes = totalMinutes(f);
    const std::size_t count = f.sessions.size();
    const std::string sessions = count == 1 ? "una sessione di lavoro, di " + durationShown(minutes)
                                            : counted(static_cast<long>(count), "sessione", "sessioni") +
                                                  " di lavoro, per " + durationShown(minutes) + " in tutto";
    out << "<section><h2>Che cosa ha esercitato</h2><p>In " + sessions + ", " + sheet.name + " ha scritto " +
               counted(f.all.words, "parola", "parole") + ".";
    const std::vector<std::pair<std::string, int>> written = wordsByType(sheet.types, kFamilyTypes, "Altri tipi");
    if (!written.empty())
        out << " Erano parole di questi tipi:</p>" + typesTables(written);
    else
        out << "</p>";
    out << "</section>";
}

// The review's words in one plain sentence, where the pupil met some: a
// word is learnt when it was written with no mistake four times running,
// in four sessions (records/review.h: the last box).
std::string reviewSentence(const PupilFigures& f) {
    const ReviewTotals totals = reviewTotals(f);
    const int learning = totals.met - totals.learnt;
    if (totals.met == 0) return "";
    if (totals.learnt == 0)
        return "<p>Sta imparando " + counted(learning, "parola", "parole") + ": " +
               (learning == 1 ? "la ripasser\xc3\xa0 finch\xc3\xa9 non la scriver\xc3\xa0"
                              : "le ripasser\xc3\xa0 finch\xc3\xa9 non le scriver\xc3\xa0") +
               " senza errori quattro volte di fila.</p>";
    std::string text = "<p>Ha imparato " + counted(totals.learnt, "parola", "parole");
    if (learning == 0)
        return text + ": " + (totals.learnt == 1 ? "l'ha scritta" : "le ha scritte") +
               " senza errori le ultime quattro volte.</p>";
    return text + (totals.learnt == 1 ? " (scritta" : " (scritte") +
           " senza errori le ultime quattro volte); ne ripasser\xc3\xa0 " +
           (learning == 1 ? std::string("un'altra") : "altre " + std::to_string(learning)) + ".</p>";
}

// What improved: the first sessions against the last, in words, and the
// words learnt.
void writeProgress(Output& out, const Sheet& sheet) {
    const PupilFigures& f = sheet.f;
    out << "<section><h2>I progressi</h2>";
    if (f.sessions.size() == 1) {
        out << "<p>Finora c'\xc3\xa8 stata una sola sessione: su 100 tasti premuti, ne erano giusti " +
                   percentShown(f.all.accuracy()) + ". I progressi si vedranno nelle prossime sessioni.</p>";
    } else {
        const Progress progress = progressOf(f, kComparedSessions);
        const std::size_t compared = progress.compared;
        const Counts& early = progress.early;
        const Counts& late = progress.late;
        const std::string first =
            compared == 1 ? "Nella prima sessione" : "Nelle prime " + std::to_string(compared) + " sessioni";
        const std::string last = compared == 1 ? "nell'ultima" : "nelle ultime " + std::to_string(compared);
        out << "<p>" + first + ", su 100 tasti premuti ne erano giusti " + percentShown(early.accuracy()) + "; " +
                   last + ", " + percentShown(late.accuracy()) + ". " +
                   accuracyVerdict(early.accuracy(), late.accuracy()) + "</p>";
        if (early.secondsPerLetter() > 0 && late.secondsPerLetter() > 0)
            out << "<p>Per scrivere una lettera ci volevano in media " + shown(early.secondsPerLetter(), 1) +
                       " secondi; " + last + ", " + shown(late.secondsPerLetter(), 1) + " secondi. " +
                       speedVerdict(early.secondsPerLetter(), late.secondsPerLetter()) + "</p>";
    }
    out << reviewSentence(f) + "</section>";
}

// The letters missed most, each with what was typed instead and words of
// the pupil's own exercises that hold it.
std::string lettersToPractise(const Sheet& sheet, const std::vector<std::pair<std::string, int>>& letters) {
    if (letters.empty())
        return "<p>Negli esercizi non ci sono lettere sbagliate. Per continuare cos\xc3\xac basta leggere e scrivere "
               "insieme qualche parola ogni giorno.</p>";
    std::string text = "<p>Le lettere che " + sheet.name +
                       " ha sbagliato pi\xc3\xb9 spesso, con alcune parole dei suoi esercizi per allenarle:</p><ul>";
    for (const auto& letter : letters) {
        std::vector<std::pair<std::string, int>> instead = mostFirst(sheet.f.confusion.at(letter.first));
        if (instead.size() > kFamilyInstead) instead.resize(kFamilyInstead);
        std::string words;
        for (const std::string& word : wordsTraining(sheet.f, letter.first, kFamilyWords))
            words += (words.empty() ? "" : ", ") + htmlEscape(withAccents(word));
        text += "<li><b>" + htmlEscape(letterShown(letter.first)) + "</b> (" +
                counted(letter.second, "volta", "volte") + "): al suo posto ha scritto " + timesShown(instead) +
                ". Parole per esercitarsi: " + words + ".</li>";
    }
    return text + "</ul>";
}

// What to practise at home: the letters, the hardest type when there is
// one to name, and how to practise them.
void writeHomePractice(Output& out, const Sheet& sheet) {
    out << "<section><h2>Che cosa esercitare a casa</h2>";
    const std::vector<std::pair<std::string, int>> letters = lettersMissedMost(sheet.f, kFamilyLetters);
    out << lettersToPractise(sheet, letters);
    const HardestType hardest = hardestType(sheet.types, kKeysOfAHardType);
    if (hardest.measured > 1 && hardest.counts->wrong > 0)
        out << "<p>Le parole pi\xc3\xb9 difficili sono state quelle del tipo \xc2\xab" + htmlEscape(hardest.title) +
                   "\xc2\xbb: su 100 tasti premuti, ne erano giusti " + percentShown(hardest.counts->accuracy()) +
                   ".</p>";
    if (!letters.empty())
        out << "<p>Un consiglio: si leggono insieme queste parole ad alta voce; poi " + sheet.name +
                   " le scrive su un foglio, una lettera alla volta, e insieme si controlla che siano giuste. Bastano "
                   "pochi minuti al giorno.</p>";
    out << "</section>";
}

void writeClosing(Output& out, const Sheet& sheet, const std::string& madeOn) {
    out << "<p class=\"nota\">Preparato il " + htmlEscape(madeOn) + ". Questo foglio riguarda soltanto " + sheet.name +
               ".</p></body></html>\n";
}

void writeFamily(Output& out, const std::string& pupil, const PupilFigures& f, const std::string& period,
                 const std::string& madeOn) {
    const Sheet sheet{pupil, htmlEscape(pupil), f, typesByTitle(f, familyTypeTitle)};
    writeOpening(out, sheet, period);
    writePractised(out, sheet);
    writeProgress(out, sheet);
    writeHomePractice(out, sheet);
    writeClosing(out, sheet, madeOn);
}

}  // namespace

bool writeFamilyReport(SessionSource& source, const ReportScope& scope, Output& out, std::string& error) {
    OnePupilFigures gathered;
    if (!gatherOnePupil(source, gathered, error)) return false;
    const PupilFigures& figures = gathered.figures;
    // Nothing of a classmate may reach a family's page.
    if (gathered.others) {
        error = tr("Records: the family page is of one pupil");
        return false;
    }
    if (figures.sessions.empty()) {
        error = tr("Records: no session for the family page");
        return false;
    }
    const std::string from = !scope.from.empty() ? scope.from : figures.sessions.front().started.substr(0, 10);
    const std::string to = !scope.to.empty() ? scope.to : figures.sessions.back().started.substr(0, 10);
    writeFamily(out, gathered.pupil, figures, periodShown(from, to), scope.madeOn);
    return true;
}

std::string familyReport(const Records& records, const std::string& madeOn, std::string& error) {
    RecordsSource source(records);
    StringOutput out;
    if (!writeFamilyReport(source, {"", "", madeOn}, out, error)) return "";
    return out.text;
}

}  // namespace records
