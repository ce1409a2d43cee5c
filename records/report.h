// The teacher's report: records read back (records/files.h reads them from
// files), merged, and written as an HTML page or a CSV table; the list of
// the pupils. Nothing here reads or writes a file, so that the browser pages
// make the same report.
#pragma once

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

// A calendar date written as YYYY-MM-DD.
bool isDate(const std::string& text);

// Keeps the sessions of one pupil (empty: all) that began from one date to
// another (empty: no bound), by the date where they were practised.
Records selectSessions(const Records& records, const std::string& pupil, const std::string& from,
                       const std::string& to);

// The page, self-contained; its figures are also in data- attributes.
// `madeOn` is shown as the moment it was made, as madeNow gives it.
std::string htmlReport(const Records& records, const std::string& madeOn);

// The moment now as the page shows it: "31/12/2026 alle 16:05", local time.
std::string madeNow();

// One row per word practised, with a header; UTF-8, comma separated.
std::string csvReport(const Records& records);

// A cell of the CSV table: quoted where needed, and one that a spreadsheet
// would take for a formula shown as text.
std::string csvCell(const std::string& text);

// Text made safe inside HTML elements and attribute values.
std::string htmlEscape(const std::string& text);

struct PupilSummary {
    std::string pupil;
    int sessions = 0;
    std::string last;  // the start of the last session
};
std::vector<PupilSummary> pupilSummaries(const Records& records);

}  // namespace records
