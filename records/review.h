// The review lesson: which words a pupil should practise again, worked out
// from the pupil's records alone, and the figures a report shows of it.
// Nothing here reads a file or keeps a store of its own: the same sessions,
// from an SQLite file, several merged, or the pages' export, give the same
// review. The browser pages compile it too.
//
// The rule, over the sessions of one pupil (names folding alike, as
// foldedName has them) with one word list (told apart by the session's
// word_list_hash: "" for the built-in list, "incorporato"):
//
// - The sessions are taken in the order they began; a session that
//   practised no word is no session here (a start and a quit), and a
//   session found twice counts once, its copy with the most words.
//   Sessions are numbered 1, 2, ... n in that order; the lesson being
//   worked out is session n + 1.
// - Each word the pupil has met (practised at least once, finished or not)
//   sits in a box from 1 to 5. A session moves a word at most once: the
//   word is clean in a session when every time the session practised it,
//   it was finished with no wrong key. A clean word moves up one box (at
//   most to 5); one that is not clean goes back to box 1. A first meeting
//   puts a clean word in box 2, any other in box 1.
// - A word's sessions since it was last practised: n + 1 minus the number
//   of the last session that practised it (1 for a word of session n).
//   A word is due when that count reaches its box's interval: 1 for box 1
//   (every session), 2 for box 2, 4 for box 3, 8 for box 4. A word in box
//   5 is learnt, and never due.
// - The lesson's words: the due words that the list in use still holds,
//   hardest first: more wrong keys in the last session that practised the
//   word, then more seconds in it, then the lower box, then the list's
//   order. At most N of them (reviewSize keeps N within 1 to 50).
// - Where fewer than N are due, words of the list the pupil has not met
//   are added that hold the letters the pupil confuses most. A confused
//   pair is a wrong key whose asked and typed characters are two different
//   letters (capitals and small letters alike; a named key, a blank, a
//   digit or a mark is no letter), counted in both directions together
//   over every session of the pupil, whatever the list: a child who types
//   D for B and B for D has one pair, B/D, counted twice. The pairs are
//   taken most counted first (of two counted alike, in the order of their
//   letters); for each, the unmet words of the list that hold both its
//   letters, then those that hold one of them, in the list's order, each
//   word once, until the lesson has N words.
//
// The records say which words a lesson took from the review
// (WordPractised::review), for a report to tell them apart; the boxes
// count every word practised, the review's and the ordinary lesson's
// alike, as the rule above says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "records/report.h"

namespace records {

constexpr int kReviewBoxes = 5;
constexpr int kLearntBox = kReviewBoxes;
constexpr int kReviewDefaultSize = 20;
constexpr int kReviewSmallestSize = 1;
constexpr int kReviewLargestSize = 50;

// N kept within kReviewSmallestSize and kReviewLargestSize.
int reviewSize(int asked);

// The sessions a box waits before its word is due again: 1, 2, 4, 8; 0
// for the learnt box, which is never due.
int reviewInterval(int box);

// What a review is asked for.
struct ReviewQuestion {
    std::string pupil;                   // any spelling: names are folded
    std::string wordListHash;            // "" for the built-in list
    std::vector<std::string> listWords;  // the list in use: its items' texts, in order
    int size = kReviewDefaultSize;       // N
};

// Why a word is in the lesson.
enum class ReviewReason {
    Due,         // due from its box
    TrainsPair,  // not met yet, and holds letters of a pair the pupil confuses
};

struct ReviewWord {
    std::string text;
    ReviewReason reason = ReviewReason::Due;
    int box = 0;       // Due: the box it is due from
    std::string pair;  // TrainsPair: the pair, "B/D"
};

// A word the pupil has met, as its box has it before the lesson.
struct WordBox {
    std::string text;
    int box = 1;
    int lastSession = 0;    // the number of the last session that practised it, from 1
    int sessionsSince = 0;  // counted to the lesson being worked out: 1 for a word of the last session
    bool due = false;
    int lastWrongKeys = 0;   // in the last session that practised it
    double lastSeconds = 0;  // the same
    int practised = 0;       // sessions that practised it
    int fromReview = 0;      // of those, the ones whose lesson took it from the review
};

// The words learnt (in box 5) once the sessions of a day are counted.
struct LearntOn {
    std::string date;  // YYYY-MM-DD, as the session's start has it
    int learnt = 0;
    int met = 0;  // words met by then
};

// Two letters the pupil confuses, with the words of the list that train
// them (both letters first, then one, in the list's order, met or not).
struct ConfusedPair {
    std::string first;  // the two letters in order, as capitals
    std::string second;
    int count = 0;  // wrong keys, both ways
    std::vector<std::string> words;
    std::string name() const { return first + "/" + second; }
};

struct Review {
    std::vector<ReviewWord> lesson;   // the lesson's words, in order
    std::vector<WordBox> boxes;       // every word met, in the order first met
    std::vector<LearntOn> learnt;     // one a date of the sessions counted, in order
    std::vector<ConfusedPair> pairs;  // most counted first
    int sessions = 0;                 // the sessions counted (n)
};

// At most this many words of the list given with each pair of the figures.
constexpr std::size_t kWordsShownForAPair = 10;

// Works out the review from the sessions, in any order, of any pupils.
Review workOutReview(const std::vector<SessionRow>& sessions, const ReviewQuestion& question);

// The same over a source that hands the sessions one at a time (the
// records files): only the pupil's sessions are kept, and only what the
// rule needs of them. False, with the message, when they could not be read.
bool workOutReview(SessionSource& sessions, const ReviewQuestion& question, Review& review, std::string& error);

// ---- the review as a report shows it ----

// A word list one pupil used, and its review as the sessions given leave
// it. A report has no list but the records: the list's words are taken to
// be those the pupil met in it, in the order first met, so that a pair's
// words are words of the pupil's own exercises (and the lesson holds only
// due words).
struct ListReview {
    std::string wordList;      // as its last session names it ("incorporato": the built-in list)
    std::string wordListHash;  // "" for the built-in list
    std::string firstDay;      // YYYY-MM-DD of its first session that practised a word
    Review review;
};

// The reviews of one pupil, gathered as the sessions go by, in any order
// (those of other pupils passed over). What is kept meanwhile is what the
// rule needs: a few figures a word a session, and the confused letters.
class PupilReviews {
  public:
    explicit PupilReviews(const std::string& pupil);
    ~PupilReviews();
    PupilReviews(PupilReviews&&) noexcept;
    PupilReviews& operator=(PupilReviews&&) noexcept;

    void add(const SessionRow& session);

    // Every list that a session practised a word of, in the order first
    // practised, each with its review; what was kept is let go.
    std::vector<ListReview> finish();

  private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// The letters of a text as the review compares them: each character, UTF-8,
// with small letters as capitals (a to z, and the accented letters of
// Latin-1); a character that is no letter is left out.
std::vector<std::string> reviewLetters(const std::string& text);

}  // namespace records
