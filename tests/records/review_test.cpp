// The review lesson worked out from a pupil's sessions: the boxes and the
// due words of histories worked out by hand, the words that train the
// letters confused, the lesson's size, the figures of a report, and the
// same review from an SQLite file, from two files merged and from an
// export of the same sessions.
//
// A history is written one string a session, a word a token:
//   CASA        finished with no wrong key, in 4 seconds
//   CASA!       one wrong key: asked C, typed 9, no pair of letters
//   CASA!B>D    one wrong key: asked B, typed D
//   CASA~       cut short by a menu screen
//   CASA/9      in 9 seconds
//   CASA*       taken from the review
// and each session begins a day after the one before, unless told.
#include <gtest/gtest.h>

#include <sstream>

#include "records/export.h"
#include "records/files.h"
#include "records/names.h"
#include "records/review.h"
#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// One session of a history: its words, and whose, of which list, when.
struct Past {
    std::string words;
    std::string pupil = "Anna";
    std::string hash;     // "" the built-in list
    std::string id;       // "" one of its own
    std::string started;  // "" a day after the session before
    Past(const char* w) : words(w) {}
    Past by(const std::string& name) const {
        Past p = *this;
        p.pupil = name;
        return p;
    }
    Past list(const std::string& h) const {
        Past p = *this;
        p.hash = h;
        return p;
    }
    Past named(const std::string& i) const {
        Past p = *this;
        p.id = i;
        return p;
    }
    Past at(const std::string& s) const {
        Past p = *this;
        p.started = s;
        return p;
    }
};

records::WordRow parseWord(const std::string& token, const std::string& when) {
    records::WordRow w;
    w.when = when;
    w.phases = "34";
    w.seconds = 4;
    w.finished = true;
    std::size_t at = token.find_first_of("!~/*");
    w.text = token.substr(0, at);
    w.rightKeys = static_cast<int>(w.text.size());
    while (at < token.size()) {
        const char mark = token[at];
        std::size_t next = token.find_first_of("!~/*", at + 1);
        const std::string value = token.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (mark == '!') {
            const std::size_t arrow = value.find('>');
            if (arrow == std::string::npos)
                w.wrong.push_back({w.text.substr(0, 1), "9", 3, 1});
            else
                w.wrong.push_back({value.substr(0, arrow), value.substr(arrow + 1), 3, 1});
        }
        if (mark == '~') w.finished = false;
        if (mark == '/') w.seconds = std::stod(value);
        if (mark == '*') w.review = true;
        at = next == std::string::npos ? token.size() : next;
    }
    w.wrongKeys = static_cast<int>(w.wrong.size());
    return w;
}

std::string dayStamp(int day) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "2026-10-%02dT09:00:00+02:00", day);
    return stamp;
}

std::vector<records::SessionRow> sessionsOf(const std::vector<Past>& history) {
    std::vector<records::SessionRow> sessions;
    int day = 0;
    for (const Past& past : history) {
        ++day;
        records::SessionRow s;
        s.id = past.id.empty() ? "s" + std::to_string(day) : past.id;
        s.pupil = past.pupil;
        s.started = past.started.empty() ? dayStamp(day) : past.started;
        s.build = "VGA 1.0.0";
        s.wordList = past.hash.empty() ? "incorporato" : past.hash + ".txt";
        s.wordListHash = past.hash;
        s.settings = "fasi 3-4";
        std::istringstream words(past.words);
        for (std::string token; words >> token;) s.words.push_back(parseWord(token, s.started));
        sessions.push_back(std::move(s));
    }
    return sessions;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The words met, in order of first meeting: the list when none is given.
std::vector<std::string> metWords(const std::vector<records::SessionRow>& sessions) {
    std::vector<std::string> met;
    for (const records::SessionRow& s : sessions)
        for (const records::WordRow& w : s.words)
            if (std::find(met.begin(), met.end(), w.text) == met.end()) met.push_back(w.text);
    return met;
}

// "CASA:2 SOLE:1", in the order the words were first met.
std::string boxesOf(const records::Review& review) {
    std::string out;
    for (const records::WordBox& w : review.boxes)
        out += (out.empty() ? "" : " ") + w.text + ":" + std::to_string(w.box);
    return out;
}

// "SOLE(1) BARCA[B/D]": a due word with its box, a word for a pair with it.
std::string lessonOf(const records::Review& review) {
    std::string out;
    for (const records::ReviewWord& w : review.lesson) {
        out += (out.empty() ? "" : " ") + w.text;
        out += w.reason == records::ReviewReason::Due ? "(" + std::to_string(w.box) + ")" : "[" + w.pair + "]";
    }
    return out;
}

struct History {
    const char* name;
    std::vector<Past> sessions;
    std::string boxes;   // after the sessions
    std::string lesson;  // the due words, hardest first
    std::string pupil = "Anna";
    std::string hash = "";
    std::string list = "";  // "" the words met, in order
};

class ReviewBoxes : public ::testing::TestWithParam<History> {};

// The list is the words met (or the one given), so that no word that trains
// a pair can be added: the lesson is the due words alone.
TEST_P(ReviewBoxes, MoveAndFallDue) {
    const History& h = GetParam();
    const std::vector<records::SessionRow> sessions = sessionsOf(h.sessions);
    records::ReviewQuestion question;
    question.pupil = h.pupil;
    question.wordListHash = h.hash;
    question.listWords = h.list.empty() ? metWords(sessions) : wordsOf(h.list);
    const records::Review review = records::workOutReview(sessions, question);
    EXPECT_EQ(boxesOf(review), h.boxes);
    EXPECT_EQ(lessonOf(review), h.lesson);
    // The lesson's words are those marked due, and only those.
    int due = 0;
    for (const records::WordBox& w : review.boxes)
        if (w.due &&
            std::find(question.listWords.begin(), question.listWords.end(), w.text) != question.listWords.end())
            ++due;
    EXPECT_EQ(static_cast<int>(review.lesson.size()), due);
}

// Each case: the boxes after the sessions, and the due words of the next
// one (session n + 1), worked out by hand in the comment above it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Histories, ReviewBoxes, ::testing::Values(
    // S1: CASA clean, first meeting: box 2. SOLE a wrong key: box 1. LUNA
    // cut short: box 1. Lesson 2: CASA 1 session since, box 2 wants 2: not
    // due; SOLE and LUNA box 1: due, SOLE first (1 wrong key against 0).
    History{"FirstMeetings", {"CASA SOLE! LUNA~"}, "CASA:2 SOLE:1 LUNA:1", "SOLE(1) LUNA(1)"},
    // Clean in S1, S2, S3: boxes 2, 3, 4; 1 session since, box 4 wants 8.
    History{"UpOneBoxEachCleanSession", {"CASA", "CASA", "CASA"}, "CASA:4", ""},
    // 2, 3, then a wrong key: back to 1, and due.
    History{"BackToOneOnAWrongKey", {"CASA", "CASA", "CASA!"}, "CASA:1", "CASA(1)"},
    // 2, then cut short: back to 1, and due.
    History{"BackToOneWhenCutShort", {"CASA", "CASA~"}, "CASA:1", "CASA(1)"},
    // A first meeting cut short with no wrong key is box 1 all the same.
    History{"FirstMeetingCutShort", {"CASA~"}, "CASA:1", "CASA(1)"},
    // Box 2 every second session: CASA box 2 from S1; SOLE 2 in S1, 3 in S2.
    // Lesson 3: CASA 2 sessions since: due; SOLE 1 since, box 3 wants 4.
    History{"BoxTwoEverySecondSession", {"CASA SOLE", "SOLE"}, "CASA:2 SOLE:3", "CASA(2)"},
    // CASA box 3 after S2; SOLE 2 in S3, 3 in S4. Lesson 5: CASA 5 - 2 = 3
    // sessions since, box 3 wants 4: not yet.
    History{"BoxThreeNotYet", {"CASA", "CASA", "SOLE", "SOLE"}, "CASA:3 SOLE:3", ""},
    // One more session (SOLE 4): lesson 6, CASA 6 - 2 = 4 since: due.
    History{"BoxThreeEveryFourthSession", {"CASA", "CASA", "SOLE", "SOLE", "SOLE"}, "CASA:3 SOLE:4", "CASA(3)"},
    // CASA box 4 after S3; LUNA a wrong key in S4 to S9, box 1. Lesson 10:
    // CASA 10 - 3 = 7 since, box 4 wants 8: only LUNA.
    History{"BoxFourNotYet", {"CASA", "CASA", "CASA", "LUNA!", "LUNA!", "LUNA!", "LUNA!", "LUNA!", "LUNA!"},
            "CASA:4 LUNA:1", "LUNA(1)"},
    // S10 too: lesson 11, CASA 11 - 3 = 8 since: due, after LUNA (1 wrong
    // key in its last session against CASA's 0).
    History{"BoxFourEveryEighthSession",
            {"CASA", "CASA", "CASA", "LUNA!", "LUNA!", "LUNA!", "LUNA!", "LUNA!", "LUNA!", "LUNA!"},
            "CASA:4 LUNA:1", "LUNA(1) CASA(4)"},
    // Clean in S1 to S4: 2, 3, 4, 5, learnt; in S5 and S6 it stays at 5.
    // Sixteen sessions of SOLE! after it (S7 to S22): lesson 23, CASA 17
    // sessions since, twice box 4's interval and more: never due.
    History{"LearntAtFiveNeverDue",
            {"CASA", "CASA", "CASA", "CASA", "CASA", "CASA", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!",
             "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!", "SOLE!"},
            "CASA:5 SOLE:1", "SOLE(1)"},
    // Learnt in S4, a wrong key in S5: back to 1.
    History{"LearntAndMissedBackToOne", {"CASA", "CASA", "CASA", "CASA", "CASA!"}, "CASA:1", "CASA(1)"},
    // Three times clean in one session moves it once: box 2, not due.
    History{"OneMoveASession", {"CASA CASA CASA"}, "CASA:2", ""},
    // S2 practises it twice, once with a wrong key: the session is not clean.
    History{"OneSlipInASessionIsBackToOne", {"CASA", "CASA CASA!"}, "CASA:1", "CASA(1)"},
    // S2 practised nothing: no session. Lesson 2: CASA 1 since, not due.
    History{"ASessionWithoutWordsIsNoSession", {"CASA", ""}, "CASA:2", ""},
    // The same session found twice (a copy of a file) counts once: box 2.
    History{"ASessionFoundTwiceCountsOnce", {Past("CASA").named("x"), Past("CASA").named("x")}, "CASA:2", ""},
    // The copy with the most words is the one counted: CASA! and SOLE.
    History{"TheFullestCopyCounts", {Past("CASA!").named("x"), Past("CASA! SOLE").named("x")}, "CASA:1 SOLE:2",
            "CASA(1)"},
    // Given out of order, taken in the order they began: S1 (day 2, clean)
    // after S2 (day 1, a wrong key) would leave box 2. By their start, the
    // wrong key came last: box 1.
    History{"TakenInTheOrderTheyBegan",
            {Past("CASA!").at("2026-10-02T09:00:00+02:00"), Past("CASA").at("2026-10-01T09:00:00+02:00")}, "CASA:1",
            "CASA(1)"},
    // Two offsets: 08:30 at +00:00 is half an hour after 09:00 at +01:00,
    // so the clean session is the later: 1, then 2.
    History{"TakenInTheOrderTheyBeganWhateverTheOffset",
            {Past("CASA").at("2026-10-01T08:30:00+00:00"), Past("CASA!").at("2026-10-01T09:00:00+01:00")}, "CASA:2",
            ""},
    // The pupil's sessions under three spellings are one pupil's; Bruno's
    // wrong key is not Anna's. CASA: 2, 3, 4.
    History{"NamesFoldedAsTheRecordsFoldThem",
            {Past("CASA"), Past("CASA").by("anna "), Past("CASA!").by("Bruno"), Past("CASA").by("ANNA")}, "CASA:4", ""},
    History{"AskedUnderAnotherSpelling", {Past("CASA"), Past("CASA").by("ANNA")}, "CASA:3", "", "  anna"},
    History{"AnotherPupilsHistory", {Past("CASA"), Past("CASA!").by("Bruno")}, "CASA:1", "CASA(1)", "Bruno"},
    // Two lists kept apart by their hash: the built-in list saw CASA once,
    // clean (box 2, 1 session since); the teacher's list (0123) saw GATTO
    // clean and CASA with a wrong key, in a session the built-in list does
    // not count.
    History{"TheBuiltInListApart", {Past("CASA"), Past("GATTO CASA!").list("0123456789abcdef")}, "CASA:2", ""},
    History{"TheTeachersListApart", {Past("CASA"), Past("GATTO CASA!").list("0123456789abcdef")}, "GATTO:2 CASA:1",
            "CASA(1)", "Anna", "0123456789abcdef"},
    // Hardest first: more wrong keys, then more seconds, then the lower box,
    // then the list's order. S1 puts CASA (2 wrong keys, 3 s), LUNA (1, 5
    // s), SOLE (1, 9 s), MELA (cut short, 0, 2 s) in box 1, PERA in box 2.
    // SOLE, slower, before LUNA, which comes before it in the list.
    History{"HardestFirst", {"CASA!!/3 LUNA!/5 SOLE!/9 MELA~/2 PERA/6"}, "CASA:1 LUNA:1 SOLE:1 MELA:1 PERA:2",
            "CASA(1) SOLE(1) LUNA(1) MELA(1)"},
    // CASA box 2, 2 since; LUNA box 1: both 0 wrong keys and 4 s: the lower
    // box first, though CASA comes first in the list.
    History{"LowerBoxFirst", {"CASA", "LUNA~"}, "CASA:2 LUNA:1", "LUNA(1) CASA(2)"},
    // All alike: the list's order, neither the order they were met nor that
    // of the alphabet.
    History{"ThenTheListsOrder", {"CASA! SOLE!"}, "CASA:1 SOLE:1", "SOLE(1) CASA(1)", "Anna", "", "SOLE CASA"},
    // A word the list in use no longer holds keeps its box, but is not asked.
    History{"OnlyWordsOfTheList", {"CASA! SOLE!"}, "CASA:1 SOLE:1", "SOLE(1)", "Anna", "", "SOLE"},
    // No session: nothing met, nothing due.
    History{"NoSession", {}, "", ""}),
    [](const ::testing::TestParamInfo<History>& info) { return std::string(info.param.name); });
// clang-format on

records::Review reviewOf(const std::vector<Past>& history, const std::string& list, int size) {
    records::ReviewQuestion question;
    question.pupil = "Anna";
    question.listWords = wordsOf(list);
    question.size = size;
    return records::workOutReview(sessionsOf(history), question);
}

// The list of the confusable-letter cases: words with B, with D, with both,
// with S and Z, and with none of them.
const char* const kList = "BUE DUE CASA BARCA DADO BIDONE ZAINO SOLE DUBBIO SPAZIO PERA";

TEST(ReviewPairs, WordsNotMetThatHoldTheLettersConfused) {
    // S1: BUE a wrong key, D typed for B: box 1, due. CASA and DADO clean:
    // box 2, not due. The pair B/D: the unmet words with both letters
    // (BIDONE, DUBBIO), then those with one (DUE, BARCA), in the list's
    // order; DADO holds D, but was met.
    const records::Review review = reviewOf({"BUE!B>D CASA DADO"}, kList, 20);
    EXPECT_EQ(lessonOf(review), "BUE(1) BIDONE[B/D] DUBBIO[B/D] DUE[B/D] BARCA[B/D]");
}

TEST(ReviewPairs, PairsCountBothWaysAndMostCountedFirst) {
    // B for D twice and D for B twice make B/D 4; Z for S three times make
    // S/Z 3. Each way alone (2) would put S/Z first. Small letters are the
    // capitals; a named key, the same letter in another case, a digit and
    // an apostrophe are no pair.
    const records::Review review =
        reviewOf({"BUE!B>D!b>d DUE!D>B!D>B", "PERA!S>Z!S>Z!s>Z!P>Backspace!P>p!P>1!A>'"}, kList, 20);
    ASSERT_EQ(review.pairs.size(), 2u);
    EXPECT_EQ(review.pairs[0].name(), "B/D");
    EXPECT_EQ(review.pairs[0].count, 4);
    EXPECT_EQ(review.pairs[1].name(), "S/Z");
    EXPECT_EQ(review.pairs[1].count, 3);
    // Due: BUE, DUE and PERA in box 1, PERA first (7 wrong keys against 2).
    // Then B/D: BIDONE, DUBBIO (both), BARCA, DADO (one); then S/Z: SPAZIO
    // (both), ZAINO, CASA, SOLE (one). Each word once.
    EXPECT_EQ(lessonOf(review),
              "PERA(1) BUE(1) DUE(1) BIDONE[B/D] DUBBIO[B/D] BARCA[B/D] DADO[B/D] SPAZIO[S/Z] CASA[S/Z] ZAINO[S/Z] "
              "SOLE[S/Z]");
}

TEST(ReviewPairs, AWordForTwoPairsComesOnceUnderTheFirst) {
    // D/T (3) before B/D (1): DADO holds D, under D/T; it is not taken again
    // for B/D.
    const records::Review review = reviewOf({"PERA!D>T!D>T!T>D!B>D"}, "PERA DADO BARCA", 20);
    EXPECT_EQ(lessonOf(review), "PERA(1) DADO[D/T] BARCA[B/D]");
}

TEST(ReviewPairs, AccentedLettersAreLettersToo) {
    // E typed for È: the pair E/È, and the words that hold one of them.
    const records::Review review = reviewOf({"CAFFE'!\xc3\x88>E"}, "CAFFE' PERA S\xc3\x88 SOLE", 20);
    ASSERT_EQ(review.pairs.size(), 1u);
    EXPECT_EQ(review.pairs[0].name(), "E/\xc3\x88");
    EXPECT_EQ(lessonOf(review), "CAFFE'(1) PERA[E/\xc3\x88] S\xc3\x88[E/\xc3\x88] SOLE[E/\xc3\x88]");
}

TEST(ReviewPairs, TheLettersConfusedInAnotherListCountToo) {
    // The confusion was in a session of the teacher's list; the built-in
    // list's review trains it all the same, without counting that session.
    const records::Review review =
        reviewOf({Past("BUE!B>D").list("0123456789abcdef"), Past("CASA")}, "CASA BARCA SOLE", 20);
    EXPECT_EQ(boxesOf(review), "CASA:2");
    EXPECT_EQ(review.sessions, 1);
    EXPECT_EQ(lessonOf(review), "BARCA[B/D]");
}

TEST(ReviewPairs, NoConfusionNoWordAdded) { EXPECT_EQ(lessonOf(reviewOf({"CASA! SOLE"}, kList, 20)), "CASA(1)"); }

// The size: within 1 to 50, the due words cut at N, the words for the pairs
// added up to N and no further.
TEST(ReviewSize, KeptWithinOneToFifty) {
    const std::pair<int, int> sizes[] = {{-3, 1}, {0, 1}, {1, 1}, {20, 20}, {50, 50}, {51, 50}, {1000, 50}};
    for (const auto& size : sizes) EXPECT_EQ(records::reviewSize(size.first), size.second) << size.first;
    EXPECT_EQ(records::ReviewQuestion().size, 20);
}

TEST(ReviewSize, TheLessonHasAtMostNWords) {
    // 60 words with B, none met; one confusion B/D: 50 words at most.
    std::string list, met = "CASA!B>D";
    for (int i = 0; i < 60; ++i) list += " B" + std::to_string(100 + i);
    const struct {
        int size;
        std::size_t words;
    } cases[] = {{0, 1}, {1, 1}, {20, 20}, {50, 50}, {60, 50}};
    for (const auto& c : cases) {
        const records::Review review = reviewOf({met.c_str()}, "CASA" + list, c.size);
        ASSERT_EQ(review.lesson.size(), c.words) << c.size;
        EXPECT_EQ(review.lesson[0].text, "CASA") << c.size;  // the due word first
        if (c.words > 1) {
            EXPECT_EQ(review.lesson.back().text, "B" + std::to_string(100 + c.words - 2)) << c.size;
        }
    }
}

TEST(ReviewSize, TheHardestDueWordsWhenMoreAreDue) {
    // Five words due, 3 asked: the three with most wrong keys.
    const records::Review review = reviewOf({"CASA! SOLE!!!! LUNA!! MELA!!! PERA!!!!!"}, "", 3);
    EXPECT_EQ(lessonOf(review), "");  // the list is empty: nothing to ask
    const records::Review asked = reviewOf({"CASA! SOLE!!!! LUNA!! MELA!!! PERA!!!!!"}, "CASA SOLE LUNA MELA PERA", 3);
    EXPECT_EQ(lessonOf(asked), "PERA(1) SOLE(1) MELA(1)");
}

// What a report shows: each word's box and figures, the words learnt over
// the days, the pairs with the words that train them.
TEST(ReviewFigures, BoxesLearntOverTimeAndPairs) {
    // 1 October, two sessions: CASA 2, SOLE 2; CASA 3. 2 October: CASA 4.
    // 3 October: CASA 5, learnt; SOLE a wrong key, D for B: 1. 4 October:
    // CASA taken from the review, missed: 1. 5 October: CASA, from the
    // review, clean: 2; LUNA met, clean: 2.
    const records::Review review =
        reviewOf({Past("CASA SOLE").at("2026-10-01T09:00:00+02:00"), Past("CASA").at("2026-10-01T15:00:00+02:00"),
                  Past("CASA").at("2026-10-02T09:00:00+02:00"), Past("CASA SOLE!B>D/7").at("2026-10-03T09:00:00+02:00"),
                  Past("CASA*!").at("2026-10-04T09:00:00+02:00"), Past("CASA* LUNA").at("2026-10-05T09:00:00+02:00")},
                 "CASA SOLE LUNA BARCA DADO BIDONE", 20);
    EXPECT_EQ(review.sessions, 6);
    std::string learnt;
    for (const records::LearntOn& day : review.learnt)
        learnt +=
            (learnt.empty() ? "" : " ") + day.date + ":" + std::to_string(day.learnt) + "/" + std::to_string(day.met);
    EXPECT_EQ(learnt, "2026-10-01:0/2 2026-10-02:0/2 2026-10-03:1/2 2026-10-04:0/2 2026-10-05:0/3");

    std::string words;
    for (const records::WordBox& w : review.boxes) {
        std::ostringstream line;
        line << w.text << " box " << w.box << " last " << w.lastSession << " since " << w.sessionsSince << " due "
             << w.due << " wrong " << w.lastWrongKeys << " seconds " << w.lastSeconds << " practised " << w.practised
             << " review " << w.fromReview;
        words += line.str() + "\n";
    }
    // Lesson 7: SOLE 7 - 4 = 3 since in box 1: due; CASA and LUNA 1 since in
    // box 2: not due.
    EXPECT_EQ(words,
              "CASA box 2 last 6 since 1 due 0 wrong 0 seconds 4 practised 6 review 2\n"
              "SOLE box 1 last 4 since 3 due 1 wrong 1 seconds 7 practised 2 review 0\n"
              "LUNA box 2 last 6 since 1 due 0 wrong 0 seconds 4 practised 1 review 0\n");
    ASSERT_EQ(review.pairs.size(), 1u);
    EXPECT_EQ(review.pairs[0].name(), "B/D");
    EXPECT_EQ(review.pairs[0].count, 1);
    // The words of the list that train it, met or not: both letters first.
    std::string training;
    for (const std::string& w : review.pairs[0].words) training += (training.empty() ? "" : " ") + w;
    EXPECT_EQ(training, "BIDONE BARCA DADO");
    EXPECT_EQ(lessonOf(review), "SOLE(1) BIDONE[B/D] BARCA[B/D] DADO[B/D]");
}

TEST(ReviewFigures, AtMostTenWordsShownForAPair) {
    std::string list;
    for (int i = 0; i < 15; ++i) list += " D" + std::to_string(10 + i);
    const records::Review review = reviewOf({"BUE!B>D"}, "BARCA BIDONE" + list, 20);
    ASSERT_EQ(review.pairs.size(), 1u);
    ASSERT_EQ(review.pairs[0].words.size(), records::kWordsShownForAPair);
    EXPECT_EQ(review.pairs[0].words[0], "BIDONE");
    EXPECT_EQ(review.pairs[0].words[1], "BARCA");
    EXPECT_EQ(review.pairs[0].words.back(), "D17");
}

TEST(ReviewLetters, CapitalsOfEveryLetterAndNothingElse) {
    auto joined = [](const std::string& text) {
        std::string out;
        for (const std::string& letter : records::reviewLetters(text)) out += letter + ".";
        return out;
    };
    EXPECT_EQ(joined("l'Albero"), "L.A.L.B.E.R.O.");
    EXPECT_EQ(joined("PERCH\xc3\x89 \xc3\xa8 5"), "P.E.R.C.H.\xc3\x89.\xc3\x88.");
    EXPECT_EQ(joined("UN PO'"), "U.N.P.O.");
}

// The records of the next tests: Anna's five sessions of the built-in list,
// one of a teacher's list, and one of Bruno's.
//   S1 2 Oct: CASA clean (2), BUE D for B (1), SOLE cut short (1)
//   S2 3 Oct: CASA clean (3), BUE from the review, clean (2)
//   S3 5 Oct: CASA clean (4), SOLE clean (2)
//   S4 9 Oct: LUNA a wrong key (1), under another spelling, "anna"
//   S5 12 Oct: BUE from the review, B for D (1)
//   teacher's list, 6 Oct: SOLE D for T (a pair that counts: T/D)
//   Bruno, 7 Oct: CASA a wrong key (not Anna's)
// Lesson 6: CASA box 4, 6 - 3 = 3 since (wants 8): not due; SOLE box 2,
// 6 - 3 = 3 since: due; LUNA box 1: due; BUE box 1: due. Hardest first:
// BUE and LUNA (1 wrong key, 4 s, box 1 each) in the list's order, then
// SOLE (0 wrong keys). Pairs: B/D 2, D/T 1 (the teacher's list's session
// counts for the letters, not for the boxes). Unmet words: for B/D, BIDONE
// (both), BARCA, DADO (one); for D/T, TOPO (one: DADO is taken).
const std::vector<Past> kAnnasRecords = {
    Past("CASA BUE!B>D SOLE~").named("a1").at("2026-10-02T09:00:00+02:00"),
    Past("CASA BUE*").named("a2").at("2026-10-03T09:00:00+02:00"),
    Past("CASA SOLE").named("a3").at("2026-10-05T09:00:00+02:00"),
    Past("GATTO SOLE!D>T").named("t1").at("2026-10-06T09:00:00+02:00").list("0123456789abcdef"),
    Past("CASA!").named("b1").at("2026-10-07T09:00:00+02:00").by("Bruno"),
    Past("LUNA!").named("a4").at("2026-10-09T09:00:00+02:00").by("anna"),
    Past("BUE*!D>B").named("a5").at("2026-10-12T09:00:00+02:00"),
};
const char* const kAnnasList = "CASA BUE SOLE LUNA BARCA DADO BIDONE TOPO PERA";
const char* const kAnnasLesson = "BUE(1) LUNA(1) SOLE(2) BIDONE[B/D] BARCA[B/D] DADO[B/D] TOPO[D/T]";
const char* const kAnnasBoxes = "CASA:4 BUE:1 SOLE:2 LUNA:1";

records::ReviewQuestion annasQuestion() {
    records::ReviewQuestion question;
    question.pupil = "ANNA";
    question.listWords = wordsOf(kAnnasList);
    return question;
}

// Everything a review says, to compare two of them.
std::string everything(const records::Review& review) {
    std::ostringstream out;
    out << lessonOf(review) << "\n" << boxesOf(review) << "\n" << review.sessions << "\n";
    for (const records::WordBox& w : review.boxes)
        out << w.text << " " << w.lastSession << " " << w.sessionsSince << " " << w.due << " " << w.lastWrongKeys << " "
            << w.lastSeconds << " " << w.practised << " " << w.fromReview << "\n";
    for (const records::LearntOn& day : review.learnt) out << day.date << " " << day.learnt << " " << day.met << "\n";
    for (const records::ConfusedPair& pair : review.pairs) {
        out << pair.name() << " " << pair.count;
        for (const std::string& w : pair.words) out << " " << w;
        out << "\n";
    }
    return out.str();
}

records::SessionStart startOf(const records::SessionRow& s) {
    return {s.pupil, s.build, s.wordList, s.wordListHash, s.settings, s.started, s.id, s.typeTitles};
}

records::WordPractised practisedOf(const records::WordRow& w) {
    return {w.text, w.type, w.phases, w.rightKeys, w.wrongKeys, w.seconds, w.finished, w.wrong, w.when, w.review};
}

// The sessions written by the recorder, as the program writes them.
void record(const std::string& path, const std::vector<records::SessionRow>& sessions) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    for (const records::SessionRow& s : sessions) {
        recorder->beginSession(startOf(s));
        for (const records::WordRow& w : s.words) recorder->recordWord(practisedOf(w));
        recorder->endSession(s.started);
    }
    ASSERT_EQ(recorder->pendingCount(), 0u);
}

class ReviewFromRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        sessions = sessionsOf(kAnnasRecords);
        expected = records::workOutReview(sessions, annasQuestion());
        // The sessions in memory give the review worked out by hand.
        ASSERT_EQ(lessonOf(expected), kAnnasLesson);
        ASSERT_EQ(boxesOf(expected), kAnnasBoxes);
    }
    records::Review fromFiles(const std::vector<std::string>& paths) {
        records::Records all;
        std::string error;
        EXPECT_TRUE(records::loadRecords(paths, all, error)) << error;
        return records::workOutReview(all.sessions, annasQuestion());
    }
    // The files read a session at a time, only the pupil's, as a lesson
    // about to begin would read them.
    records::Review fromSource(const std::vector<std::string>& paths) {
        records::RecordsFiles files;
        std::string error;
        EXPECT_TRUE(files.open(paths, error)) << error;
        files.select(records::spellingIn(files.starts().sessions, "anna"), "", "");
        records::Review review;
        EXPECT_TRUE(records::workOutReview(files, annasQuestion(), review, error)) << error;
        return review;
    }
    TempFolder folder;
    std::vector<records::SessionRow> sessions;
    records::Review expected;
};

TEST_F(ReviewFromRecords, AnSqliteFile) {
    const std::string path = folder / "registro.sqlite";
    record(path, sessions);
    EXPECT_EQ(everything(fromFiles({path})), everything(expected));
    EXPECT_EQ(everything(fromSource({path})), everything(expected));
}

// Two PCs of a room: some sessions on each, one copied onto both, and the
// copy of one on the second cut short (fewer words); merged, each counts
// once, the fullest copy.
TEST_F(ReviewFromRecords, TwoFilesMerged) {
    const std::string first = folder / "aula1.sqlite", second = folder / "aula2.sqlite";
    std::vector<records::SessionRow> one, two;
    for (const records::SessionRow& s : sessions)
        (s.id == "a1" || s.id == "a3" || s.id == "b1" ? one : two).push_back(s);
    two.push_back(sessions[2]);  // a3 on both
    records::SessionRow partial = sessions[0];
    partial.words.resize(1);  // a1, its first word only
    two.push_back(partial);
    record(first, one);
    record(second, two);
    EXPECT_EQ(everything(fromFiles({first, second})), everything(expected));
    EXPECT_EQ(everything(fromFiles({second, first})), everything(expected));
    EXPECT_EQ(everything(fromSource({second, first})), everything(expected));
}

// The pages' export of the same sessions, and one written from the SQLite
// file by the export of the records.
TEST_F(ReviewFromRecords, AnExport) {
    const std::string page = folder / "registro-tirlo.txt";
    std::string text = records::exportHeader();
    for (const records::SessionRow& s : sessions) {
        text += records::exportSession(startOf(s));
        int seq = 0;
        for (const records::WordRow& w : s.words) text += records::exportWord(s.id, ++seq, practisedOf(w));
        text += records::exportEnd(s.id, s.started);
    }
    writeBytes(page, text);
    EXPECT_EQ(everything(fromFiles({page})), everything(expected));
    EXPECT_EQ(everything(fromSource({page})), everything(expected));

    const std::string path = folder / "registro.sqlite", again = folder / "di-nuovo.txt";
    record(path, sessions);
    records::Records all;
    std::string error;
    ASSERT_TRUE(records::loadRecords({path}, all, error)) << error;
    writeBytes(again, records::exportRecords(all));
    EXPECT_EQ(everything(fromFiles({again})), everything(expected));
    // And the export with the SQLite file: the same sessions twice, once each.
    EXPECT_EQ(everything(fromFiles({again, path, page})), everything(expected));
}

}  // namespace
