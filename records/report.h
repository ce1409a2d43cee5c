// The teacher's report: records read back (records/files.h reads them from
// files), merged, and written as an HTML page or a CSV table; the list of
// the pupils. Nothing here reads or writes a file, so that the browser pages
// make the same report.
//
// The report is written as it is made, to an output that takes its bytes a
// piece at a time, and it goes over the sessions one at a time, each with
// its words: what it keeps meanwhile is a few figures a session and a few a
// word of the list, never the words practised, so that a year of a class
// takes no more memory than a week. The review's boxes (records/review.h)
// are the one exception, and only for the pupil whose sessions are going
// by: a few figures a word a session, let go at the next pupil.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "records/session.h"

namespace records {

struct WordRow {
    std::string text;
    int type = 0;
    std::string phases;
    int rightKeys = 0;
    int wrongKeys = 0;
    double seconds = 0;
    bool finished = false;
    std::string when;
    std::vector<WrongKey> wrong;
    bool review = false;  // taken from the review (WordPractised::review)
};

struct SessionRow {
    std::string id;
    std::string pupil;
    std::string started;
    std::string ended;
    std::string build;
    std::string wordList;
    std::string wordListHash;
    std::string settings;
    std::vector<WordRow> words;
    std::string typeTitles;  // the word list's type titles, one a line; empty for the built-in list
};

// Sessions ordered by pupil and start; each session once.
struct Records {
    std::vector<SessionRow> sessions;
};

// Adds the sessions read from one file. A session already there counts
// once: the copy with the most words is kept.
void mergeSessions(Records& records, std::vector<SessionRow> sessions);

// Orders the sessions by pupil and start.
void sortSessions(Records& records);

// The order of sortSessions: by pupil, then by the moment each began.
bool comesBefore(const SessionRow& a, const SessionRow& b);

// A calendar date written as YYYY-MM-DD.
bool isDate(const std::string& text);

// A moment as the records keep it, "2026-12-31T15:04:05+01:00": a calendar
// date, a time of day and an offset from UTC of at most 14 hours.
bool isTimestamp(const std::string& text);

// Keeps the sessions of one pupil (empty: all) that began from one date to
// another (empty: no bound), by the date where they were practised.
Records selectSessions(const Records& records, const std::string& pupil, const std::string& from,
                       const std::string& to);
// Whether one session is among those selectSessions keeps.
bool isSelected(const SessionRow& session, const std::string& pupil, const std::string& from, const std::string& to);

// The sessions a report goes over: each handed in order, words and all, to
// `visit`, which may keep nothing of it. False, with the message, when the
// sessions could not all be read.
class SessionSource {
  public:
    virtual ~SessionSource() = default;
    virtual bool forEach(const std::function<void(const SessionRow&)>& visit, std::string& error) = 0;
};

// The sessions of a set of records in memory (the browser pages', tests').
class RecordsSource : public SessionSource {
  public:
    explicit RecordsSource(const Records& records) : records_(records) {}
    bool forEach(const std::function<void(const SessionRow&)>& visit, std::string& error) override;

  private:
    const Records& records_;
};

// Where a report's bytes go, a piece at a time.
class Output {
  public:
    virtual ~Output() = default;
    virtual void write(const char* bytes, std::size_t size) = 0;
    Output& operator<<(const std::string& text) {
        write(text.data(), text.size());
        return *this;
    }
};

class StringOutput : public Output {
  public:
    void write(const char* bytes, std::size_t size) override { text.append(bytes, size); }
    std::string text;
};

// What a report covers, as it states it: the dates asked for (YYYY-MM-DD,
// empty: from the first session, to the last) and when it was made.
struct ReportScope {
    std::string from;
    std::string to;
    std::string madeOn;  // as madeNow gives it
};

// The page, self-contained; its figures are also in data- attributes.
bool writeHtmlReport(SessionSource& sessions, const ReportScope& scope, Output& out, std::string& error);
std::string htmlReport(const Records& records, const std::string& madeOn);

// The page for one pupil's family: that pupil's work alone, in plain
// words, on one A4 sheet: what was practised (how long, how many words, of
// which types), what improved (the first sessions against the last, in
// accuracy and speed) and what to practise at home (the letters missed
// most, with words of the pupil's own exercises that hold them). No other
// pupil's name or figure is on it: sessions of more than one pupil are
// refused, as are none, with the message, and nothing is written.
bool writeFamilyReport(SessionSource& sessions, const ReportScope& scope, Output& out, std::string& error);
// The same of records in memory; "" with the message when refused.
std::string familyReport(const Records& records, const std::string& madeOn, std::string& error);

// The moment now as the page shows it: "31/12/2026 alle 16:05", local time.
std::string madeNow();

// How the CSV table is written. Italian, for a spreadsheet set to Italian:
// UTF-8 with a byte-order mark, ';' between fields, decimal comma, the
// session's start as a date and time a spreadsheet takes for one
// (2026-11-02T09:00:00, on the pupil's clock), words with their accents,
// each type by its title and the phases as "3-4". Standard: the comma
// separated table as other programs read it, UTF-8 without a mark, decimal
// point, the start with its offset, the type's number and the phases as
// their digits ("34").
enum class CsvFormat { Italian, Standard };

// One row per word practised, with a header, lines ended CR LF.
bool writeCsvReport(SessionSource& sessions, CsvFormat format, Output& out, std::string& error);
std::string csvReport(const Records& records, CsvFormat format = CsvFormat::Italian);

// A cell of the CSV table: quoted where needed (where it holds the
// separator, a quote or a line end), and one that a spreadsheet would take
// for a formula shown as text.
std::string csvCell(const std::string& text, char separator = ',');

// Text made safe inside HTML elements and attribute values.
std::string htmlEscape(const std::string& text);

// A word or a title as the records keep it (code page 437's stand-ins for
// the accented capitals: a final accent written as the vowel and an
// apostrophe, "CITTA'") shown with its accents: "CITTÀ", "PERCHÉ", "C'È".
// An apostrophe before a letter is an elision and stays ("L'ALBERO"), as
// does the one of "PO'". The rule is services/accents.h's, by which the voice
// says the words too.
std::string withAccents(const std::string& text);

// The title of a word type: the session's own titles (a teacher's word
// list) where it has them, else the built-in list's, "0) Parole semplici
// di due sillabe".
std::string typeTitle(const std::string& typeTitles, int type);

// "1 sessione", "2 sessioni".
std::string counted(long n, const char* one, const char* many);

// A key typed that is no character of a word (Backspace, an arrow, Invio,
// Tab, a function key): the records name it in a word of its own.
bool isNamedKey(const std::string& typed);

// The pupils to forget at the end of the year: those a class file names
// that the sessions hold, in the class file's order, or every pupil of the
// sessions, in the order of their names.
struct PupilsToForget {
    std::vector<std::string> pupils;     // as the report names them: the spelling of their earliest session
    std::vector<std::string> spellings;  // every spelling the sessions give them, for a store that keeps
                                         // entries by spelling (the browser's) to delete each
    std::vector<std::string> absent;     // names of the class that no session is of
};
// Two names are one pupil as foldedName has them.
PupilsToForget pupilsOfClass(const std::vector<SessionRow>& sessions, const std::vector<std::string>& classNames);
PupilsToForget everyPupil(const std::vector<SessionRow>& sessions);

// The question before they are forgotten, naming them, in the language of
// the messages: "Delete the data of 2 pupils (Anna Rossi, Bruno)? Type SI to
// confirm", "Cancellare i dati di 2 alunni (Anna Rossi, Bruno)? Scrivi SI per
// confermare".
std::string forgetQuestion(const std::vector<std::string>& pupils);

// Whether an answer to it confirms: SI, in capitals or small letters, with
// or without the accent (SÌ), blanks around it and the line end allowed,
// whatever the language of the question.
// Anything else, an empty answer or none, does not.
bool confirmsForget(const std::string& answer);

struct PupilSummary {
    std::string pupil;
    int sessions = 0;
    std::string last;  // the start of the last session
};
std::vector<PupilSummary> pupilSummaries(const Records& records);

}  // namespace records
