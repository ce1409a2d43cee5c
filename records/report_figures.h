// The figures of the teacher's report, gathered from the sessions as they
// go by: each pupil's totals, sessions, words, types, phases, the letters
// confused and the keys that are no letter, the plots' points, and the
// review of each word list the pupil used (records/review.h); and
// what the pages pick out of them (the letters missed most, the hardest
// words, the first sessions against the last). The teacher's page
// (report_html.cpp) and the family's (report_family.cpp) write these;
// neither counts anything itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/report.h"
#include "records/review.h"

namespace records {

// Right keys in every hundred; 0 with no key.
double accuracy(int right, int wrong);

struct Counts {
    int words = 0;      // finished
    int practised = 0;  // finished or cut short
    int right = 0;
    int wrong = 0;
    double seconds = 0;
    void add(const WordRow& w);
    void add(const Counts& c);
    double accuracy() const { return records::accuracy(right, wrong); }
    double secondsPerLetter() const { return right > 0 ? seconds / right : 0; }
};

struct SessionFigures {
    std::string id;
    std::string started;
    double minutes = 0;
    Counts counts;
};

// A word over every session it was practised in.
struct WordFigures {
    int practised = 0;
    int wrong = 0;
};

struct TypeFigures {
    std::string title;
    std::string list;
    Counts counts;
};

// A session's figure where the plots put it.
struct Point {
    long long at;  // seconds since 1970
    double value;
    long long offset;  // of the pupil's clock, for the dates shown
};

// What the pages show of a pupil, gathered session by session; the words
// themselves are not kept.
struct PupilFigures {
    std::vector<SessionFigures> sessions;
    Counts all;
    std::map<std::string, std::map<std::string, int>> confusion;  // asked: typed: times
    std::map<std::string, int> missed;                            // asked: times a character was typed instead
    std::map<std::string, int> namedKeys;                         // a key that is no character: times
    std::map<std::pair<std::string, int>, TypeFigures> byType;    // list and its hash, type
    std::map<int, std::pair<int, int>> byPhase;                   // phase: words that ran it, wrong keys in it
    std::map<std::string, WordFigures> byWord;
    std::map<std::string, std::map<std::string, int>> missedIn;  // asked: word: times
    std::map<std::string, int> lists;                            // list: sessions
    std::vector<Point> accuracies, speeds;
    std::vector<double> accuracyValues;
    // The review of each list the pupil used (records/review.h), worked out
    // once their sessions have all gone by; meanwhile what it needs of them.
    std::vector<ListReview> reviews;
    std::optional<PupilReviews> reviewing;

    void add(const SessionRow& session);
    // Their sessions have all gone by: the reviews worked out.
    void finish();
};

// The figures of every pupil of the sessions, in the order of their names,
// with what the class's summary says: the word lists, the sessions and the
// days of the first and the last.
struct ClassFigures {
    std::vector<std::pair<std::string, PupilFigures>> pupils;
    std::map<std::string, int> lists;  // list: sessions
    long sessions = 0;
    std::string first, last;  // YYYY-MM-DD; empty with no session
};
// False, with the message, when the sessions could not all be read.
bool gatherClass(SessionSource& source, ClassFigures& figures, std::string& error);

// The figures of the pupil of the first session; `others` tells that a
// session of another pupil came by, whose figures are not gathered.
struct OnePupilFigures {
    std::string pupil;
    PupilFigures figures;
    bool others = false;
};
bool gatherOnePupil(SessionSource& source, OnePupilFigures& figures, std::string& error);

// The review's words of a pupil, every list together: those met, those
// learnt (in the last box) and those due at the next session.
struct ReviewTotals {
    int met = 0;
    int learnt = 0;
    int due = 0;
};
ReviewTotals reviewTotals(const PupilFigures& f);

// The words of a review in the three groups a report shows: boxes 1 and 2
// (to review), 3 and 4 (nearly learnt), 5 (learnt); in each, the lower box
// first, then in the order first met.
constexpr int kBoxGroups = 3;
int boxGroupOf(int box);
std::vector<std::vector<const WordBox*>> wordsByBoxGroup(const Review& review);

// The learnt words of a review, a point a day of its sessions, at noon of
// that day (the plots' dates are days).
std::vector<Point> learntPoints(const Review& review);

// Change of accuracy, in points, from the first half of the sessions to the
// second half; 0 with fewer than two sessions.
double trendOf(const std::vector<double>& values);

// The entries of a count, the most first; equal counts in their order.
template <typename Counted>
std::vector<std::pair<std::string, int>> mostFirst(const Counted& counts) {
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// The letters asked that were missed most often, at most `most` of them,
// with the times each was.
std::vector<std::pair<std::string, int>> lettersMissedMost(const PupilFigures& f, std::size_t most);

// The words with wrong keys, the most wrong keys a letter a time first, at
// most `most`: each with its wrong keys a letter a time.
std::vector<std::pair<std::string, double>> hardestWords(const PupilFigures& f, std::size_t most);

// Words of the pupil's own exercises that train a letter, at most `most`:
// those where it was missed, most often first, then others that hold it.
std::vector<std::string> wordsTraining(const PupilFigures& f, const std::string& letter, std::size_t most);

// The minutes of every session together.
double totalMinutes(const PupilFigures& f);

// The first sessions against the last: half of them at each end, at most
// `atMost` (one at least).
struct Progress {
    std::size_t compared = 0;
    Counts early, late;
};
Progress progressOf(const PupilFigures& f, std::size_t atMost);

// The types by their titles as `titleOf` gives them, those of one title (of
// more than one list) summed.
template <typename Title>
std::map<std::string, Counts> typesByTitle(const PupilFigures& f, Title titleOf) {
    std::map<std::string, Counts> types;
    for (const auto& type : f.byType) types[titleOf(type.second.title)].add(type.second.counts);
    return types;
}

// The words finished of each type that has some, the most first; past
// `most` + 1 types, those after the first `most` summed in one entry named
// `others`.
std::vector<std::pair<std::string, int>> wordsByType(const std::map<std::string, Counts>& types, std::size_t most,
                                                     const char* others);

// The type of the lowest accuracy among those with at least `fewestKeys`
// keys typed, and how many have that many (none: counts is null).
struct HardestType {
    std::string title;
    const Counts* counts = nullptr;
    int measured = 0;
};
HardestType hardestType(const std::map<std::string, Counts>& types, int fewestKeys);

}  // namespace records
