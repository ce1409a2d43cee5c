// The records a report goes over: the sessions merged, put in order and
// chosen, the checks of their dates, and the pupils listed and forgotten.
// The report's figures, pages and table are in report_figures.cpp,
// report_html.cpp, report_family.cpp and report_csv.cpp.
#include "records/report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "records/names.h"
#include "services/messages.h"

namespace records {

// Checks, merges, orders and filters practice sessions held in memory, and works out which pupils
// to list or to forget. mergeSessions appends new rows in order of arrival, so sortSessions has to
// run before pupilSummaries, which groups neighbouring rows; the functions that choose pupils to
// forget do not need that order. Names are matched in two ways: selection and summaries compare
// the exact spelling, while pupilsOfClass and everyPupil go through spellingsOf, which joins
// spellings that fold alike.
bool isDate(const std::string& text) {
    int y, m, d;
    char rest;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3)
        return false;
    // sscanf's %d also takes a sign or leading blanks, so "2026-+1-05" gets past it; this loop
    // refuses it.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is checked before it indexes kDays. The table gives February 29 days, and the last
    // test takes the 29th away outside leap years: 2000-02-29 passes, 1900-02-29 does not.
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] && !(m == 2 && d == 29 && !leap);
}

bool isTimestamp(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS+HH:MM
    if (text.size() != 25 || !isDate(text.substr(0, 10)) || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        (text[19] != '+' && text[19] != '-') || text[22] != ':')
        return false;
    for (int i : {11, 12, 14, 15, 17, 18, 20, 21, 23, 24})
        if (text[i] < '0' || text[i] > '9') return false;
    auto two = [&](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    // Both offset tests are needed: "+14:00" is 840 minutes and passes, "+13:60" also adds up to
    // 840 and is refused only by its minutes.
    return two(11) < 24 && two(14) < 60 && two(17) < 60 && two(20) * 60 + two(23) <= 14 * 60 && two(23) < 60;
}

void mergeSessions(Records& records, std::vector<SessionRow> sessions) {
    // Holds positions, not pointers, because push_back may move the rows. New rows are entered
    // too, so an id repeated within the incoming list is also merged.
    std::unordered_map<std::string, std::size_t> byId;
    for (std::size_t i = 0; i < records.sessions.size(); ++i) byId.emplace(records.sessions[i].id, i);
    for (SessionRow& row : sessions) {
        auto known = byId.find(row.id);
        if (known == byId.end()) {
            // Must come before the push_back: the size is still the new row's index, and the id
            // has not been moved away yet.
            byId.emplace(row.id, records.sessions.size());
            records.sessions.push_back(std::move(row));
        } else if (row.words.size() > records.sessions[known->second].words.size()) {
            records.sessions[known->second] = std::move(row);
        }
    }
}

bool comesBefore(const SessionRow& a, const SessionRow& b) {
    // Starts are compared as moments, not as text: 10:00+02:00 comes before 09:30+01:00.
    return a.pupil != b.pupil ? a.pupil < b.pupil : epochOf(a.started) < epochOf(b.started);
}

void sortSessions(Records& records) { std::stable_sort(records.sessions.begin(), records.sessions.end(), comesBefore); }

bool isSelected(const SessionRow& session, const std::string& pupil, const std::string& from, const std::string& to) {
    const std::string date = session.started.substr(0, 10);
    // Dates as YYYY-MM-DD sort as text in calendar order, and both bounds are included.
    return (pupil.empty() || session.pupil == pupil) && (from.empty() || date >= from) && (to.empty() || date <= to);
}

Records selectSessions(const Records& records, const std::string& pupil, const std::string& from,
                       const std::string& to) {
    Records chosen;
    for (const SessionRow& session : records.sessions)
        if (isSelected(session, pupil, from, to)) chosen.sessions.push_back(session);
    return chosen;
}

bool RecordsSource::forEach(const std::function<void(const SessionRow&)>& visit, std::string&) {
    // Rows are read through a reference, so the Records must outlive this source.
    for (const SessionRow& session : records_.sessions) visit(session);
    return true;
}

std::string madeNow() { return localNow("%d/%m/%Y alle %H:%M"); }

namespace {

// Each pupil of the sessions by their folded name: the spelling of their
// earliest session and every spelling they have.
struct Spellings {
    std::string first;
    std::vector<std::string> all;
};

std::map<std::string, Spellings> spellingsOf(const std::vector<SessionRow>& sessions) {
    // giveFirstSpellings rewrites the pupils in place, so it works on copies holding just the name
    // and start; starts[i] must still stand for sessions[i] afterwards.
    std::vector<SessionRow> starts(sessions.size());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        starts[i].pupil = sessions[i].pupil;
        starts[i].started = sessions[i].started;
    }
    giveFirstSpellings(starts);
    std::map<std::string, Spellings> pupils;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        Spellings& pupil = pupils[foldedName(sessions[i].pupil)];
        pupil.first = starts[i].pupil;
        if (std::find(pupil.all.begin(), pupil.all.end(), sessions[i].pupil) == pupil.all.end())
            pupil.all.push_back(sessions[i].pupil);
    }
    return pupils;
}

void addPupil(PupilsToForget& chosen, const Spellings& pupil) {
    chosen.pupils.push_back(pupil.first);
    // The two lists are not parallel: a pupil written "Anna" and "ANNA" adds one entry to pupils
    // and two to spellings.
    chosen.spellings.insert(chosen.spellings.end(), pupil.all.begin(), pupil.all.end());
}

}  // namespace

PupilsToForget pupilsOfClass(const std::vector<SessionRow>& sessions, const std::vector<std::string>& classNames) {
    const std::map<std::string, Spellings> pupils = spellingsOf(sessions);
    PupilsToForget chosen;
    // A repeated class name would add its pupil again, so the names should be distinct once
    // folded, as parseClassFile requires.
    for (const std::string& name : classNames) {
        const auto pupil = pupils.find(foldedName(name));
        if (pupil == pupils.end())
            chosen.absent.push_back(name);
        else
            addPupil(chosen, pupil->second);
    }
    return chosen;
}

PupilsToForget everyPupil(const std::vector<SessionRow>& sessions) {
    std::vector<Spellings> pupils;
    for (const auto& pupil : spellingsOf(sessions)) pupils.push_back(pupil.second);
    // The map runs by folded name; this reorders by the spelling shown, byte by byte, so "Zoe"
    // comes before "anna".
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const Spellings& a, const Spellings& b) { return a.first < b.first; });
    PupilsToForget chosen;
    for (const Spellings& pupil : pupils) addPupil(chosen, pupil);
    return chosen;
}

std::string forgetQuestion(const std::vector<std::string>& pupils) {
    std::string names;
    for (const std::string& pupil : pupils) names += (names.empty() ? "" : ", ") + pupil;
    // SI in every language, so that a script's answer does not hang on
    // the locale it runs under.
    return trPlural("Delete the data of %s pupil (%s)? Type SI to confirm",
                    "Delete the data of %s pupils (%s)? Type SI to confirm", pupils.size(),
                    {std::to_string(pupils.size()), names});
}

bool confirmsForget(const std::string& answer) {
    const std::size_t start = answer.find_first_not_of(" \t\r\n");
    // A blank answer stops here, since substr would throw on npos.
    if (start == std::string::npos) return false;
    const std::string word = answer.substr(start, answer.find_last_not_of(" \t\r\n") - start + 1);
    for (const char* yes : {"SI", "Si", "sI", "si", "S\xc3\x8c", "s\xc3\xac", "S\xc3\xac", "s\xc3\x8c"})
        if (word == yes) return true;
    return false;
}

std::vector<PupilSummary> pupilSummaries(const Records& records) {
    std::vector<PupilSummary> pupils;
    for (const SessionRow& session : records.sessions) {
        // Looks only at the last entry, so a pupil's sessions must be adjacent: Anna, Anna, Bruno
        // gives two entries, Anna, Bruno, Anna three.
        if (pupils.empty() || pupils.back().pupil != session.pupil) pupils.push_back({session.pupil, 0, ""});
        ++pupils.back().sessions;
        // Overwritten by each session, so it ends as the latest start only when they are in order.
        pupils.back().last = session.started;
    }
    return pupils;
}

}  // namespace records
