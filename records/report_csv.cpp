// The CSV table of the report: one row a word practised, in the Italian
// form or the standard one (CsvFormat in records/report.h).
#include <map>

#include "records/report.h"
#include "records/report_format.h"

namespace records {

namespace {

const char* const kStandardHeader = "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n";
// The byte-order mark tells a spreadsheet the table is UTF-8.
const char* const kItalianHeader =
    "\xef\xbb\xbf"
    "alunno;inizio sessione;parola;tipo;elenco di parole;fasi;tasti giusti;tasti sbagliati;secondi;finita\r\n";

std::string finishedShown(bool finished) { return finished ? "s\xc3\xac" : "no"; }

// A session's rows as other programs read them: the records' own values.
std::string standardRows(const SessionRow& session) {
    const std::string start = csvCell(session.pupil) + "," + csvCell(session.started) + ",";
    std::string rows;
    for (const WordRow& w : session.words)
        rows += start + csvCell(w.text) + "," + std::to_string(w.type) + "," + csvCell(w.phases) + "," +
                std::to_string(w.rightKeys) + "," + std::to_string(w.wrongKeys) + "," + number(w.seconds, 2) + "," +
                finishedShown(w.finished) + "\r\n";
    return rows;
}

// A session's rows for a spreadsheet set to Italian: words with their
// accents, types by their titles, the list by its name, phases as "3-4",
// decimal comma.
std::string italianRows(const SessionRow& session) {
    // On the pupil's clock, without its offset: the form a spreadsheet
    // takes for a date and time whatever its settings.
    const std::string started =
        isTimestamp(session.started) ? session.started.substr(0, 19) : csvCell(session.started, ';');
    const std::string start = csvCell(session.pupil, ';') + ";" + started + ";";
    const std::string list = ";" + csvCell(isBuiltIn(session) ? kBuiltInListShown : session.wordList, ';') + ";";
    std::map<int, std::string> titles;
    std::string rows;
    for (const WordRow& w : session.words) {
        auto title = titles.find(w.type);
        if (title == titles.end())
            title = titles.emplace(w.type, csvCell(withAccents(sessionTypeTitle(session, w.type)), ';')).first;
        rows += start + csvCell(withAccents(w.text), ';') + ";" + title->second + list +
                csvCell(phasesShown(w.phases), ';') + ";" + std::to_string(w.rightKeys) + ";" +
                std::to_string(w.wrongKeys) + ";" + shown(w.seconds, 2) + ";" + finishedShown(w.finished) + "\r\n";
    }
    return rows;
}

}  // namespace

bool writeCsvReport(SessionSource& source, CsvFormat format, Output& out, std::string& error) {
    const bool standard = format == CsvFormat::Standard;
    out << (standard ? kStandardHeader : kItalianHeader);
    return source.forEach([&](const SessionRow& session) { out << (standard ? standardRows : italianRows)(session); },
                          error);
}

std::string csvReport(const Records& records, CsvFormat format) {
    RecordsSource source(records);
    StringOutput out;
    std::string error;
    writeCsvReport(source, format, out, error);
    return out.text;
}

}  // namespace records
