// The report's figures, gathered from the sessions one at a time.
#include "records/report_figures.h"

#include <algorithm>
#include <cstdlib>

#include "records/report_format.h"

namespace records {

namespace {

// Seconds east of UTC of a time stamp's offset ("+01:00"); 0 without one.
long long offsetOf(const std::string& stamp) {
    // The sign sits at index 19, the hours at 20 and the minutes at 23, as in
    // "YYYY-MM-DDTHH:MM:SS+01:30", which gives (1 * 60 + 30) * 60 = 5400; with a minus sign,
    // -5400.
    if (stamp.size() < 25 || (stamp[19] != '+' && stamp[19] != '-')) return 0;
    long long offset = (std::atoi(stamp.substr(20, 2).c_str()) * 60 + std::atoi(stamp.substr(23, 2).c_str())) * 60LL;
    return stamp[19] == '-' ? -offset : offset;
}

// A negative epoch counts as no time. Without an end, the time of the last word stands in; without
// a start, or with an end before it, the session adds 0 minutes rather than a negative length.
double sessionMinutes(const SessionRow& session) {
    long long start = epochOf(session.started);
    long long end = epochOf(session.ended);
    if (end < 0 && !session.words.empty()) end = epochOf(session.words.back().when);
    return start >= 0 && end >= start ? (end - start) / 60.0 : 0;
}

int characterCount(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so leaving them out counts an
    // accented letter of two bytes once.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The letters of a word, which its wrong keys are set against: every
// character but blanks and apostrophes, a character of UTF-8 counted once
// whatever its length (core/state.h's letterCount of the word shown counts
// them all).
int letterCountWithoutBlanksOrApostrophes(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return c != ' ' && c != '\'' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

// 3 right and 1 wrong give 75; the 100.0 keeps the division out of integers.
double accuracy(int right, int wrong) { return right + wrong > 0 ? 100.0 * right / (right + wrong) : 0; }

// Counts characters, not bytes: an accented letter typed by mistake is still a letter and goes to
// the confusions.
bool isNamedKey(const std::string& typed) { return characterCount(typed) > 1; }

void Counts::add(const WordRow& w) {
    // A word cut short still adds its keys and seconds, so accuracy and time per letter cover more
    // words than `words` tells.
    words += w.finished ? 1 : 0;
    ++practised;
    right += w.rightKeys;
    wrong += w.wrongKeys;
    seconds += w.seconds;
}

void Counts::add(const Counts& c) {
    words += c.words;
    practised += c.practised;
    right += c.right;
    wrong += c.wrong;
    seconds += c.seconds;
}

void PupilFigures::add(const SessionRow& session) {
    SessionFigures figures;
    figures.id = session.id;
    figures.started = session.started;
    figures.minutes = sessionMinutes(session);
    ++lists[session.wordList];
    // With the hash in the key, two lists of one name but different hashes keep their types apart;
    // typesByTitle may later sum them by title.
    const std::string listKey = session.wordList + "\t" + session.wordListHash;
    for (const WordRow& w : session.words) {
        figures.counts.add(w);
        all.add(w);
        // Looked up first, so that the title is worked out only for a type not yet met.
        auto type = byType.find({listKey, w.type});
        if (type == byType.end())
            type = byType
                       .emplace(std::make_pair(listKey, w.type),
                                TypeFigures{sessionTypeTitle(session, w.type), session.wordList, {}})
                       .first;
        type->second.counts.add(w);
        for (char phase : w.phases)
            if (phase >= '1' && phase <= '5') ++byPhase[phase - '0'].first;
        for (const WrongKey& key : w.wrong) {
            // The three maps of the other branch are filled together: the family page reads
            // confusion.at() for letters taken from `missed`, and at() throws on a key that is not
            // there.
            if (isNamedKey(key.typed)) {
                ++namedKeys[key.typed];
            } else {
                ++confusion[key.asked][key.typed];
                ++missed[key.asked];
                ++missedIn[key.asked][w.text];
            }
            // Named keys count here too, so a phase's wrong keys can be more than the letters
            // missed in it.
            if (key.phase >= 1 && key.phase <= 5) ++byPhase[key.phase].second;
        }
        WordFigures& word = byWord[w.text];
        ++word.practised;
        word.wrong += w.wrongKeys;
    }
    const long long at = epochOf(session.started);
    accuracies.push_back({at, figures.counts.accuracy(), offsetOf(session.started)});
    speeds.push_back({at, figures.counts.secondsPerLetter(), offsetOf(session.started)});
    accuracyValues.push_back(figures.counts.accuracy());
    // Moved last, since the points above still read its counts.
    sessions.push_back(std::move(figures));
    // Add every session before finish(), which drops this state: a session added later would start
    // a new review from itself alone, and the next finish() would replace the earlier one.
    if (!reviewing) reviewing.emplace(session.pupil);
    reviewing->add(session);
}

void PupilFigures::finish() {
    // Nothing to work out with no session added, or when called again; the reviews stay as they
    // are.
    if (!reviewing) return;
    reviews = reviewing->finish();
    reviewing.reset();
}

bool gatherClass(SessionSource& source, ClassFigures& figures, std::string& error) {
    // The sessions come in order of pupil: a pupil's figures are gathered
    // while their sessions go by.
    std::vector<std::pair<std::string, PupilFigures>>& pupils = figures.pupils;
    const bool read = source.forEach(
        [&](const SessionRow& session) {
            // A pupil's review is worked out as soon as their sessions
            // have gone by, so that only one pupil's is kept at a time.
            if (pupils.empty() || pupils.back().first != session.pupil) {
                if (!pupils.empty()) pupils.back().second.finish();
                pupils.emplace_back(session.pupil, PupilFigures{});
            }
            pupils.back().second.add(session);
            ++figures.lists[session.wordList];
            ++figures.sessions;
            const std::string day = session.started.substr(0, 10);
            // Days written YYYY-MM-DD sort as text in the order of time.
            if (figures.first.empty() || day < figures.first) figures.first = day;
            if (figures.last.empty() || day > figures.last) figures.last = day;
        },
        error);
    // On failure the figures hold what was read so far, with the last pupil's reviews not worked
    // out.
    if (!read) return false;
    if (!pupils.empty()) pupils.back().second.finish();
    std::stable_sort(pupils.begin(), pupils.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

bool gatherOnePupil(SessionSource& source, OnePupilFigures& figures, std::string& error) {
    const bool read = source.forEach(
        [&](const SessionRow& session) {
            if (figures.pupil.empty()) figures.pupil = session.pupil;
            if (session.pupil != figures.pupil) {
                // The reading goes on, but only this flag remains of the other pupil;
                // writeFamilyReport refuses to write the page when it is set.
                figures.others = true;
                return;
            }
            figures.figures.add(session);
        },
        error);
    figures.figures.finish();
    return read;
}

ReviewTotals reviewTotals(const PupilFigures& f) {
    ReviewTotals totals;
    for (const ListReview& list : f.reviews) {
        for (const WordBox& word : list.review.boxes) {
            // Lists are counted apart, so a word in two lists is met twice. Learnt and due are
            // tested separately, and one word may count in both.
            ++totals.met;
            totals.learnt += word.box == kLearntBox ? 1 : 0;
            totals.due += word.due ? 1 : 0;
        }
    }
    return totals;
}

int boxGroupOf(int box) { return box >= kLearntBox ? 2 : box >= 3 ? 1 : 0; }

std::vector<std::vector<const WordBox*>> wordsByBoxGroup(const Review& review) {
    std::vector<std::vector<const WordBox*>> groups(kBoxGroups);
    // The groups point into review.boxes, so the review must outlive them and its boxes stay
    // unchanged.
    for (const WordBox& word : review.boxes) groups[boxGroupOf(word.box)].push_back(&word);
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(),
                         [](const WordBox* a, const WordBox* b) { return a->box < b->box; });
    return groups;
}

std::vector<Point> learntPoints(const Review& review) {
    std::vector<Point> points;
    // Noon with offset 0 keeps the point within its own day.
    for (const LearntOn& day : review.learnt)
        points.push_back({epochOf(day.date + "T12:00:00+00:00"), static_cast<double>(day.learnt), 0});
    return points;
}

double trendOf(const std::vector<double>& values) {
    if (values.size() < 2) return 0;
    // With an odd number the middle session is left out: 60, 70, 80, 90, 100 give half = 2, then
    // (190 - 130) / 2 = 30.
    std::size_t half = values.size() / 2;
    double early = 0, late = 0;
    for (std::size_t i = 0; i < half; ++i) early += values[i];
    for (std::size_t i = values.size() - half; i < values.size(); ++i) late += values[i];
    return (late - early) / half;
}

std::vector<std::pair<std::string, int>> lettersMissedMost(const PupilFigures& f, std::size_t most) {
    std::vector<std::pair<std::string, int>> letters = mostFirst(f.missed);
    if (letters.size() > most) letters.resize(most);
    return letters;
}

std::vector<std::pair<std::string, double>> hardestWords(const PupilFigures& f, std::size_t most) {
    std::vector<std::pair<std::string, double>> hardest;
    for (const auto& word : f.byWord) {
        // At least 1, so that a word of nothing but blanks and apostrophes does not divide by
        // zero. Three wrong keys in "casa", practised twice, give 3 / (4 * 2) = 0.375.
        int letters = std::max(1, letterCountWithoutBlanksOrApostrophes(word.first));
        if (word.second.wrong > 0)
            hardest.emplace_back(word.first, double(word.second.wrong) / (letters * word.second.practised));
    }
    std::stable_sort(hardest.begin(), hardest.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (hardest.size() > most) hardest.resize(most);
    return hardest;
}

std::vector<std::string> wordsTraining(const PupilFigures& f, const std::string& letter, std::size_t most) {
    std::vector<std::string> words;
    const auto missed = f.missedIn.find(letter);
    if (missed != f.missedIn.end())
        for (const auto& word : mostFirst(missed->second))
            if (words.size() < most) words.push_back(word.first);
    // Fills the places left, the most practised words first. The words already chosen hold the
    // letter too as a rule, hence the search for repeats below.
    std::vector<std::pair<std::string, int>> holding;
    for (const auto& word : f.byWord)
        if (word.first.find(letter) != std::string::npos) holding.emplace_back(word.first, word.second.practised);
    for (const auto& word : mostFirst(holding))
        if (words.size() < most && std::find(words.begin(), words.end(), word.first) == words.end())
            words.push_back(word.first);
    return words;
}

double totalMinutes(const PupilFigures& f) {
    double minutes = 0;
    for (const SessionFigures& s : f.sessions) minutes += s.minutes;
    return minutes;
}

Progress progressOf(const PupilFigures& f, std::size_t atMost) {
    const std::size_t count = f.sessions.size();
    Progress progress;
    // With atMost 3, seven sessions compare 3 at each end and four compare 2. A single session is
    // compared with itself; with none, compared is 1 but both loops add nothing.
    progress.compared = std::max<std::size_t>(1, std::min(atMost, count / 2));
    for (std::size_t i = 0; i < progress.compared && i < count; ++i) progress.early.add(f.sessions[i].counts);
    // The inner min keeps the unsigned subtraction from wrapping round when there are fewer
    // sessions than compared.
    for (std::size_t i = count - std::min(progress.compared, count); i < count; ++i)
        progress.late.add(f.sessions[i].counts);
    return progress;
}

std::vector<std::pair<std::string, int>> wordsByType(const std::map<std::string, Counts>& types, std::size_t most,
                                                     const char* others) {
    std::vector<std::pair<std::string, int>> written;
    for (const auto& type : types)
        if (type.second.words > 0) written.emplace_back(type.first, type.second.words);
    written = mostFirst(written);
    // One type over the limit keeps its own row, as a summed row would take the same space: with
    // most = 8, nine types give nine rows, and ten give eight and a sum of two.
    if (written.size() > most + 1) {
        int rest = 0;
        for (std::size_t i = most; i < written.size(); ++i) rest += written[i].second;
        written.resize(most);
        written.emplace_back(others, rest);
    }
    return written;
}

HardestType hardestType(const std::map<std::string, Counts>& types, int fewestKeys) {
    HardestType hardest;
    for (const auto& type : types) {
        // Too few keys say little about a type, so it is neither named nor counted as measured.
        if (type.second.right + type.second.wrong < fewestKeys) continue;
        ++hardest.measured;
        // Strictly lower, so of equal types the first by title stays. The pointer leads into
        // `types`, which must outlive the result.
        if (!hardest.counts || type.second.accuracy() < hardest.counts->accuracy())
            hardest.counts = &type.second, hardest.title = type.first;
    }
    return hardest;
}

}  // namespace records
