// The review lesson worked out from a pupil's sessions: the boxes, the due
// words, the words that train the letters confused, and the figures of it.
#include "records/review.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "records/names.h"

namespace records {

namespace {

// One code point of UTF-8 text from `at`, which is moved past it; a byte
// that begins no character is taken alone as itself.
unsigned nextCodePoint(const std::string& text, std::size_t& at) {
    // Through unsigned char, since a plain char may be signed and a byte such as 0xc3 would then
    // turn negative and break the shifts and comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(at);
    std::size_t length = first < 0x80           ? 1
                         : (first >> 5) == 0x6  ? 2
                         : (first >> 4) == 0xe  ? 3
                         : (first >> 3) == 0x1e ? 4
                                                : 0;
    // Length 0 means a continuation byte or an invalid lead; the other test stops a character cut
    // off by the end of the text before the loop reads past it. The position still moves by one,
    // so callers' loops end.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return first;
    }
    // The mask drops the length bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For 0xc3 0xa8 the lead gives 3, and the loop makes (3 << 6) | 0x28 = 0xe8, the
    // letter è.
    unsigned point = length == 1 ? first : first & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            ++at;
            return first;
        }
        point = (point << 6) | (byte(at + i) & 0x3f);
    }
    at += length;
    return point;
}

// Letters are A to Z, a to z and 0xc0 to 0xff, less the multiplication sign (0xd7) and the
// division sign (0xf7) that sit among the accented ones.
bool isLetter(unsigned point) {
    return (point >= 'A' && point <= 'Z') || (point >= 'a' && point <= 'z') ||
           (point >= 0xc0 && point <= 0xff && point != 0xd7 && point != 0xf7);
}

unsigned capital(unsigned point) {
    if (point >= 'a' && point <= 'z') return point - 0x20;
    // In Latin-1 a small letter lies 0x20 above its capital, so 0xe8 gives 0xc8. The letters 0xdf
    // and 0xff have no capital in this range and come back unchanged.
    if (point >= 0xe0 && point <= 0xfe && point != 0xf7) return point - 0x20;
    return point;
}

// Writes one or two bytes, so the point must be below 0x800. The callers pass letters accepted by
// isLetter, which end at 0xff.
std::string utf8(unsigned point) {
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else {
        out += static_cast<char>(0xc0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3f));
    }
    return out;
}

// The one letter a key's text is, as a capital; "" when it is anything else.
std::string soleLetter(const std::string& text) {
    if (text.empty() || isNamedKey(text)) return "";
    std::size_t at = 0;
    const unsigned point = nextCodePoint(text, at);
    // The position must have reached the end, or the key's text holds more than one character and
    // is no single letter.
    return at == text.size() && isLetter(point) ? utf8(capital(point)) : "";
}

// A word as one session practised it, all its rows together.
struct Practice {
    std::string text;
    // Starts true because keep() joins the rows with "and": one unfinished or mistyped row makes
    // the word not clean for the whole session.
    bool clean = true;
    int wrongKeys = 0;
    double seconds = 0;
    bool review = false;
};

// What the rule needs of one session of the pupil.
struct KeptSession {
    std::string id;
    std::string started;
    long long epoch = 0;
    std::size_t rows = 0;  // words as the copy holds them, to keep the fullest copy
    std::string listHash;
    std::string listName;
    std::vector<Practice> words;                                // of the lists the review counts only
    std::vector<std::pair<std::string, std::string>> confused;  // asked, typed: two letters
};

// Reduces a session to what the review needs. The confused letters are collected whatever
// keepWords says, because the pairs are counted over all the pupil's lists, while the boxes
// concern one list.
KeptSession keep(const SessionRow& session, bool keepWords) {
    KeptSession kept;
    kept.id = session.id;
    kept.started = session.started;
    kept.epoch = epochOf(session.started);
    kept.rows = session.words.size();
    kept.listHash = session.wordListHash;
    kept.listName = session.wordList;
    // Where each word's text stands in kept.words, so that repeated rows of one word join into one
    // Practice and a session moves its box once.
    std::unordered_map<std::string, std::size_t> place;
    for (const WordRow& row : session.words) {
        for (const WrongKey& key : row.wrong) {
            std::string asked = soleLetter(key.asked), typed = soleLetter(key.typed);
            // Comparing after soleLetter has made capitals means that "b" typed for "B" is no
            // confusion.
            if (!asked.empty() && !typed.empty() && asked != typed)
                kept.confused.emplace_back(std::move(asked), std::move(typed));
        }
        if (!keepWords) continue;
        auto known = place.find(row.text);
        if (known == place.end()) {
            known = place.emplace(row.text, kept.words.size()).first;
            kept.words.push_back({row.text});
        }
        Practice& practice = kept.words[known->second];
        // The count and the list of wrong keys may differ in a row, so the larger is taken: a
        // count of 0 with two keys listed gives 2, and the word is not clean.
        const int wrongKeys = std::max(row.wrongKeys, static_cast<int>(row.wrong.size()));
        practice.clean = practice.clean && row.finished && wrongKeys == 0;
        practice.wrongKeys += wrongKeys;
        practice.seconds += row.seconds;
        practice.review = practice.review || row.review;
    }
    return kept;
}

// The review of the question's list. With everyList the words of every
// list's sessions are kept, so that a report works out the review of each
// list the pupil used from one pass over the sessions, the question's list
// set before each finish.
class Builder {
  public:
    // The question is held by reference and read again at finish(), so it must outlive the
    // builder. The pupil's name is folded once here, and later changes to question.pupil have no
    // effect.
    explicit Builder(const ReviewQuestion& question, bool everyList = false)
        : question_(question), pupil_(foldedName(question.pupil)), everyList_(everyList) {}

    void add(const SessionRow& session) {
        if (foldedName(session.pupil) != pupil_) return;
        auto known = byId_.find(session.id);
        // Of two copies with equally many rows the one already kept stays. The comparison uses the
        // row count of the whole session, not the kept words, which are empty for a session of
        // another list.
        if (known != byId_.end() && kept_[known->second].rows >= session.words.size()) return;
        KeptSession kept = keep(session, everyList_ || session.wordListHash == question_.wordListHash);
        if (known == byId_.end()) {
            byId_.emplace(session.id, kept_.size());
            kept_.push_back(std::move(kept));
        } else {
            // The fuller copy replaces the older one entirely, confused letters included, so no
            // wrong key is counted from both copies.
            kept_[known->second] = std::move(kept);
        }
    }

    Review finish();

    // The lists of the sessions kept that practised a word, in the order
    // first practised: each list's hash and the name its last session gives it.
    std::vector<std::pair<std::string, std::string>> lists() const;

  private:
    // The pointers lead into kept_, so they hold only until the next add().
    std::vector<const KeptSession*> inOrder() const;
    void countBoxes(Review& review);
    void countPairs(Review& review);
    void chooseDue(Review& review);
    void chooseTraining(Review& review);

    const ReviewQuestion& question_;
    const std::string pupil_;
    const bool everyList_;
    std::vector<KeptSession> kept_;
    std::unordered_map<std::string, std::size_t> byId_;
    std::unordered_map<std::string, std::size_t> boxOf_;  // a word's place in review.boxes
    std::unordered_map<std::string, std::size_t> listPlace_;
    std::vector<std::set<std::string>> listLetters_;
};

// May be called repeatedly, with the question's list changed in between: the tables built from it
// are cleared first, while kept_ is left as it is. The order of the four steps matters. The due
// words need the boxes, and the training words need the boxes, the pairs and the lesson as the due
// words left it.
Review Builder::finish() {
    Review review;
    boxOf_.clear();
    listPlace_.clear();
    listLetters_.clear();
    for (std::size_t i = 0; i < question_.listWords.size(); ++i) {
        // emplace keeps the first place of a text the list holds twice, whereas listLetters_ gets
        // an entry for each item, so that its indexes match those of listWords.
        listPlace_.emplace(question_.listWords[i], i);
        const std::vector<std::string> letters = reviewLetters(question_.listWords[i]);
        listLetters_.emplace_back(letters.begin(), letters.end());
    }
    countBoxes(review);
    countPairs(review);
    chooseDue(review);
    chooseTraining(review);
    return review;
}

std::vector<const KeptSession*> Builder::inOrder() const {
    std::vector<const KeptSession*> sessions;
    for (const KeptSession& s : kept_)
        if (!s.words.empty()) sessions.push_back(&s);
    // The moment each began; of two begun together, the order of their ids,
    // so that every source of the same sessions gives the same review.
    std::sort(sessions.begin(), sessions.end(), [](const KeptSession* a, const KeptSession* b) {
        if (a->epoch != b->epoch) return a->epoch < b->epoch;
        return a->id < b->id;
    });
    return sessions;
}

std::vector<std::pair<std::string, std::string>> Builder::lists() const {
    std::vector<std::pair<std::string, std::string>> lists;
    for (const KeptSession* session : inOrder()) {
        auto known =
            std::find_if(lists.begin(), lists.end(), [&](const auto& list) { return list.first == session->listHash; });
        if (known == lists.end())
            lists.emplace_back(session->listHash, session->listName);
        else
            known->second = session->listName;
    }
    return lists;
}

// Replays the sessions of the question's list from the oldest, moving each practised word's box. A
// word clean in four sessions running goes 2, 3, 4, 5 and is learnt after the fourth; one session
// that is not clean sends it back to 1.
void Builder::countBoxes(Review& review) {
    std::vector<const KeptSession*> sessions = inOrder();
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(),
                                  [&](const KeptSession* s) { return s->listHash != question_.wordListHash; }),
                   sessions.end());
    // Running count of words in box 5. A word leaves the count before its box changes and
    // re-enters it afterwards, so one that stays in box 5 is counted once and one that falls back
    // is taken off.
    int learnt = 0;
    int number = 0;
    for (const KeptSession* session : sessions) {
        ++number;
        for (const Practice& practice : session->words) {
            auto known = boxOf_.find(practice.text);
            if (known == boxOf_.end()) {
                known = boxOf_.emplace(practice.text, review.boxes.size()).first;
                WordBox met;
                met.text = practice.text;
                met.box = practice.clean ? 2 : 1;
                review.boxes.push_back(std::move(met));
            } else {
                WordBox& word = review.boxes[known->second];
                if (word.box == kLearntBox) --learnt;
                word.box = practice.clean ? std::min(word.box + 1, kLearntBox) : 1;
            }
            WordBox& word = review.boxes[known->second];
            if (word.box == kLearntBox) ++learnt;
            word.lastSession = number;
            word.lastWrongKeys = practice.wrongKeys;
            word.lastSeconds = practice.seconds;
            ++word.practised;
            if (practice.review) ++word.fromReview;
        }
        const std::string date = session->started.substr(0, 10);
        // Sessions of the same day share one entry, whose figures each later session overwrites,
        // so the entry shows the state at the end of that day.
        if (review.learnt.empty() || review.learnt.back().date != date) review.learnt.push_back({date, 0, 0});
        review.learnt.back().learnt = learnt;
        review.learnt.back().met = static_cast<int>(review.boxes.size());
    }
    review.sessions = number;
    // Due words can be settled only now that the number of sessions is known. With 5 sessions, a
    // word last practised in session 3 has waited 5 + 1 - 3 = 3: due in box 2 (interval 2), not
    // yet in box 3 (interval 4).
    for (WordBox& word : review.boxes) {
        word.sessionsSince = number + 1 - word.lastSession;
        const int interval = reviewInterval(word.box);
        // The learnt box has interval 0, which any wait would reach, hence the first test.
        word.due = interval > 0 && word.sessionsSince >= interval;
    }
}

void Builder::countPairs(Review& review) {
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const KeptSession& session : kept_)
        for (const auto& key : session.confused) ++counts[std::minmax(key.first, key.second)];
    for (const auto& pair : counts) review.pairs.push_back({pair.first.first, pair.first.second, pair.second, {}});
    // The map yields the pairs in letter order, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(review.pairs.begin(), review.pairs.end(),
                     [](const ConfusedPair& a, const ConfusedPair& b) { return a.count > b.count; });
    for (ConfusedPair& pair : review.pairs) {
        std::vector<std::string> one;
        std::unordered_set<std::string> taken;
        for (std::size_t i = 0; i < listLetters_.size(); ++i) {
            const bool first = listLetters_[i].count(pair.first) > 0, second = listLetters_[i].count(pair.second) > 0;
            const std::string& text = question_.listWords[i];
            // A text the list repeats is shown once for a pair; it is marked as taken only if it
            // holds one of the letters.
            if (!(first || second) || !taken.insert(text).second) continue;
            if (first && second)
                pair.words.push_back(text);
            else
                one.push_back(text);
        }
        pair.words.insert(pair.words.end(), one.begin(), one.end());
        if (pair.words.size() > kWordsShownForAPair) pair.words.resize(kWordsShownForAPair);
    }
}

void Builder::chooseDue(Review& review) {
    std::vector<const WordBox*> due;
    // A met word that the list no longer holds is passed over, which also makes the at() calls in
    // the sort below sure to find their word.
    for (const WordBox& word : review.boxes)
        if (word.due && listPlace_.count(word.text)) due.push_back(&word);
    std::sort(due.begin(), due.end(), [&](const WordBox* a, const WordBox* b) {
        if (a->lastWrongKeys != b->lastWrongKeys) return a->lastWrongKeys > b->lastWrongKeys;
        if (a->lastSeconds != b->lastSeconds) return a->lastSeconds > b->lastSeconds;
        if (a->box != b->box) return a->box < b->box;
        return listPlace_.at(a->text) < listPlace_.at(b->text);
    });
    // reviewSize gives at least 1, so the cast cannot meet a negative number.
    const std::size_t size = static_cast<std::size_t>(reviewSize(question_.size));
    for (const WordBox* word : due) {
        if (review.lesson.size() == size) break;
        review.lesson.push_back({word->text, ReviewReason::Due, word->box, ""});
    }
}

// Fills the places the due words left, pair by pair, going through the list twice for each: first
// for words with both letters, then for those with one. For the pair B/D, "BORDO" is found in the
// first pass and "BANCO" in the second.
void Builder::chooseTraining(Review& review) {
    const std::size_t size = static_cast<std::size_t>(reviewSize(question_.size));
    std::unordered_set<std::string> chosen;
    for (const ReviewWord& word : review.lesson) chosen.insert(word.text);
    for (const ConfusedPair& pair : review.pairs) {
        for (const bool both : {true, false}) {
            for (std::size_t i = 0; i < listLetters_.size(); ++i) {
                if (review.lesson.size() == size) return;
                const std::string& text = question_.listWords[i];
                const int holds = static_cast<int>(listLetters_[i].count(pair.first)) +
                                  static_cast<int>(listLetters_[i].count(pair.second));
                // The insert stands last so that only a word that passes the other tests is marked
                // as chosen. A word that trains several pairs is listed under the first that takes
                // it. boxOf_ holds the words met with this list, and those are left out.
                if (holds != (both ? 2 : 1) || boxOf_.count(text) || !chosen.insert(text).second) continue;
                review.lesson.push_back({text, ReviewReason::TrainsPair, 0, pair.name()});
            }
        }
    }
}

}  // namespace

// The question a report's reviews are worked out for: its list set before
// each finish, the builder keeping every list's words meanwhile.
struct PupilReviews::Kept {
    // The builder refers to asked, so asked must be declared, and thus built, before it. Since
    // Kept lives on the heap, moving a PupilReviews moves only the pointer and that reference
    // stays good.
    explicit Kept(const std::string& pupil) : asked{pupil, "", {}, kReviewDefaultSize}, builder(asked, true) {}
    ReviewQuestion asked;
    Builder builder;
};

// An asked size of 0 gives 1, and 80 gives 50.
int reviewSize(int asked) { return std::min(std::max(asked, kReviewSmallestSize), kReviewLargestSize); }

int reviewInterval(int box) {
    // Numbers outside the boxes also get 0, which keeps the shift below from a negative amount.
    if (box < 1 || box >= kLearntBox) return 0;
    return 1 << (box - 1);
}

std::vector<std::string> reviewLetters(const std::string& text) {
    std::vector<std::string> letters;
    // The loop has no step of its own, because nextCodePoint moves the position by at least one
    // byte. Repeated letters stay: "città" gives C, I, T, T, À.
    for (std::size_t at = 0; at < text.size();) {
        const unsigned point = nextCodePoint(text, at);
        if (isLetter(point)) letters.push_back(utf8(capital(point)));
    }
    return letters;
}

Review workOutReview(const std::vector<SessionRow>& sessions, const ReviewQuestion& question) {
    Builder builder(question);
    for (const SessionRow& session : sessions) builder.add(session);
    return builder.finish();
}

bool workOutReview(SessionSource& sessions, const ReviewQuestion& question, Review& review, std::string& error) {
    Builder builder(question);
    // On failure the caller's review is left untouched, since it is assigned only after all the
    // sessions were read.
    if (!sessions.forEach([&](const SessionRow& session) { builder.add(session); }, error)) return false;
    review = builder.finish();
    return true;
}

PupilReviews::PupilReviews(const std::string& pupil) : kept_(std::make_unique<Kept>(pupil)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Kept to destroy it.
PupilReviews::~PupilReviews() = default;
PupilReviews::PupilReviews(PupilReviews&&) noexcept = default;
PupilReviews& PupilReviews::operator=(PupilReviews&&) noexcept = default;

void PupilReviews::add(const SessionRow& session) {
    // kept_ is null after finish() or once the object has been moved from; sessions added then are
    // ignored.
    if (kept_) kept_->builder.add(session);
}

std::vector<ListReview> PupilReviews::finish() {
    std::vector<ListReview> reviews;
    if (!kept_) return reviews;
    ReviewQuestion& asked = kept_->asked;
    // lists() returns copies, so changing the question inside the loop does not disturb it.
    for (const auto& list : kept_->builder.lists()) {
        asked.wordListHash = list.first;
        // First the boxes, whose words in the order first met are the list
        // the pairs' words are then taken from.
        asked.listWords.clear();
        // With an empty word list this run gives full boxes but no lesson and no words for the
        // pairs; it serves only to learn which words were met. The second run then repeats the
        // boxes with those words as the list.
        const Review boxes = kept_->builder.finish();
        for (const WordBox& word : boxes.boxes) asked.listWords.push_back(word.text);
        ListReview review{list.second, list.first, "", kept_->builder.finish()};
        review.firstDay = review.review.learnt.empty() ? "" : review.review.learnt.front().date;
        reviews.push_back(std::move(review));
    }
    kept_.reset();
    return reviews;
}

}  // namespace records
