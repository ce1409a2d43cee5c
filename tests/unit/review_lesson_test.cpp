// The review lesson's side of the program: the review's words as items of
// the list in use, their type after the list's own words and before the
// end items, the question asked of the records for the list in use, and
// the lesson's range handed over from the review's words to the lesson's
// own, once, with the reader where a start would put it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "program/lesson_hooks.h"
#include "apps/review_lesson.h"
#include "records/session.h"
#include "services/cp437.h"
#include "program/word_choice_screen.h"
#include "words/word_list.h"

namespace {

records::Review reviewOf(const std::vector<std::string>& words) {
    records::Review review;
    for (const std::string& w : words) review.lesson.push_back({w, records::ReviewReason::Due, 1, ""});
    return review;
}

// The built-in list's words as the records write them.
std::vector<std::string> builtInWords() { return reviewQuestion("Anna", 20).listWords; }

struct ItemsCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<int> items;
};

// clang-format off
const ItemsCase kItemsCases[] = {
    {"in the review's order, not the list's", {"OCA", "UVA", "PERCHE'"}, {2, 1, 451}},
    // BANANA is items 62 and 66, TELEFONO 132 and 135.
    {"a word the list holds twice is its first item", {"TELEFONO", "BANANA"}, {132, 62}},
    {"a word the list lacks is left out", {"GATTO", "UVA", "perché"}, {1}},
    {"none", {}, {}},
};
// clang-format on

TEST(ReviewItems, EachWordIsItsFirstItemOfTheList) {
    useBuiltInList();
    for (const ItemsCase& c : kItemsCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reviewItems(reviewOf(c.words), builtInWords()), c.items);
    }
}

TEST(ReviewQuestion, TheListInUseAsTheRecordsWriteIt) {
    useBuiltInList();
    records::ReviewQuestion q = reviewQuestion("Anna Maria", 7);
    EXPECT_EQ(q.pupil, "Anna Maria");
    EXPECT_EQ(q.size, 7);
    EXPECT_EQ(q.wordListHash, "");
    ASSERT_EQ(q.listWords.size(), 500u);
    EXPECT_EQ(q.listWords[0], "UVA");
    EXPECT_EQ(q.listWords[499], "QUI NON C'E'");

    // A teacher's list: its fingerprint as a session keeps it, its own words
    // as the records write them, none of the review's copies.
    const std::string file = std::string(TIRLO_EXAMPLES_DIR) + "/parole/doppie.txt";
    ASSERT_TRUE(useWordFile(file).empty());
    useReviewItems({1, 2});
    q = reviewQuestion("Anna", 20);
    EXPECT_EQ(q.wordListHash, records::hashText(wordListSource().contentHash));
    EXPECT_NE(q.wordListHash, "");
    ASSERT_EQ(q.listWords.size(), static_cast<std::size_t>(listWordCount()));
    for (int i = 0; i < listWordCount(); ++i) EXPECT_EQ(q.listWords[i], cp437ToUtf8(listItems()[i]));
    useBuiltInList();
}

// The list's own words, then the review's copies, then the end items.
TEST(ReviewType, CopiesAfterTheListsOwnWords) {
    useBuiltInList();
    EXPECT_EQ(reviewType(), nullptr);
    useReviewItems({2, 451, 1});
    ASSERT_NE(reviewType(), nullptr);
    EXPECT_EQ(reviewType()->menuLine, "R) Ripasso (3 parole)");
    EXPECT_EQ(reviewType()->firstItem, 501);
    EXPECT_EQ(reviewType()->lastItem, 503);
    EXPECT_EQ(listWordCount(), 500);
    EXPECT_EQ(wordTypes().size(), 10u);
    EXPECT_EQ(typeOfItem(500), 9);
    rewindWordList();
    for (int i = 1; i < 500; ++i) readItem();
    const std::vector<std::string> want = {"QUI NON C'E'", "OCA", "PERCHE'", "UVA", "END", "0", ""};
    for (const std::string& w : want) EXPECT_EQ(readItem(), w);
    // Each copy says which word of the list it is; any other item is itself.
    const int reviewed[][2] = {{501, 2}, {502, 451}, {503, 1}, {500, 500}, {1, 1}, {504, 504}};
    for (const auto& r : reviewed) EXPECT_EQ(reviewedItem(r[0]), r[1]) << r[0];
    // Put again, the review replaces the last one; put empty, it goes.
    useReviewItems({5});
    EXPECT_EQ(reviewType()->menuLine, "R) Ripasso (1 parola)");
    EXPECT_EQ(listItems().size(), 503u);
    EXPECT_EQ(listItems()[500], "CASA");
    useReviewItems({});
    EXPECT_EQ(reviewType(), nullptr);
    EXPECT_EQ(listItems(), storedItems());
}

TEST(ReviewType, ListedOnTheWordChoiceScreenAsAnyType) {
    useBuiltInList();
    useReviewItems({2, 451});
    const std::string listing = wordListing(kReviewChoice);
    EXPECT_EQ(listing.substr(0, 32), " 501)OCA         502)PERCHE'    ");
    EXPECT_EQ(listing.find_first_not_of(' ', 32), std::string::npos);
    Lesson lesson;
    chooseWordType(lesson, kReviewChoice);
    EXPECT_EQ(lesson.settings.typeFirstWord, 501);
    EXPECT_EQ(lesson.settings.typeLastWord, 502);
    EXPECT_EQ(lesson.settings.firstWord, 502);
    EXPECT_EQ(lesson.settings.lastWord, 503);
    // A teacher's list keeps each copy's spelling beside it.
    const std::string file = std::string(TIRLO_EXAMPLES_DIR) + "/parole/doppie.txt";
    ASSERT_TRUE(useWordFile(file).empty());
    const std::vector<std::string> own = listSpellings();
    useReviewItems({3});
    ASSERT_EQ(listSpellings().size(), own.size() + 1);
    EXPECT_EQ(listSpellings().back(), own[2]);
    // Another list put in place takes the review away.
    useBuiltInList();
    EXPECT_EQ(reviewType(), nullptr);
}

class ReviewRange : public ::testing::Test {
  protected:
    // The range start-up leaves with no type given: positions 2 to 500,
    // items 1 to 499, the reader before item 1.
    void SetUp() override {
        useBuiltInList();
        lesson = {};
        lesson.settings.typeFirstWord = 1;
        lesson.settings.typeLastWord = 500;
        lesson.settings.firstWord = 2;
        lesson.settings.lastWord = 500;
        lesson.run.wordIndex = 2;
        rewindWordList();
        lessonHooks = {};
    }
    void TearDown() override {
        lessonHooks = {};
        useBuiltInList();
    }
    std::vector<int> range() const {
        const ExerciseSettings& s = lesson.settings;
        return {s.typeFirstWord, s.typeLastWord, s.firstWord, s.lastWord, lesson.run.wordIndex};
    }
    Lesson lesson;
};

TEST_F(ReviewRange, TheReviewFirstThenTheLessonsOwnRange) {
    ASSERT_TRUE(startReviewLesson(lesson, reviewOf({"AGO", "PERCHE'"}), builtInWords()));
    EXPECT_EQ(range(), (std::vector<int>{501, 502, 502, 503, 502}));
    EXPECT_EQ(readItem(), "AGO");
    ASSERT_NE(lessonHooks.rangeOver, nullptr);
    ASSERT_TRUE(lessonHooks.rangeOver(lesson));
    EXPECT_EQ(range(), (std::vector<int>{1, 500, 2, 500, 2}));
    EXPECT_EQ(readItem(), "UVA");
    // Only once: the lesson's range then starts again as always.
    EXPECT_FALSE(lessonHooks.rangeOver(lesson));
}

TEST_F(ReviewRange, TheLessonsOwnTypeComesBackWhereItsSetupPutIt) {
    chooseWordType(lesson, 3);  // as --type 3 leaves it
    lesson.run.wordIndex = lesson.settings.firstWord;
    ASSERT_TRUE(startReviewLesson(lesson, reviewOf({"OCA"}), builtInWords()));
    EXPECT_EQ(readItem(), "OCA");
    ASSERT_TRUE(lessonHooks.rangeOver(lesson));
    EXPECT_EQ(range(), (std::vector<int>{151, 200, 152, 201, 152}));
    EXPECT_EQ(readItem(), "SCI");
}

TEST_F(ReviewRange, ARangeChosenMeanwhileStartsAgainAsAnyType) {
    ASSERT_TRUE(startReviewLesson(lesson, reviewOf({"OCA", "UVA"}), builtInWords()));
    chooseWordType(lesson, 2);
    EXPECT_FALSE(lessonHooks.rangeOver(lesson));
    // The review chosen again later is a type like the others.
    chooseWordType(lesson, kReviewChoice);
    EXPECT_FALSE(lessonHooks.rangeOver(lesson));
}

TEST_F(ReviewRange, AReviewOfNoWordOfTheListChangesNothing) {
    const std::vector<int> before = range();
    EXPECT_FALSE(startReviewLesson(lesson, reviewOf({}), builtInWords()));
    EXPECT_FALSE(startReviewLesson(lesson, reviewOf({"GATTO"}), builtInWords()));
    EXPECT_EQ(range(), before);
    EXPECT_EQ(reviewType(), nullptr);
    EXPECT_EQ(lessonHooks.rangeOver, nullptr);
    EXPECT_EQ(readItem(), "UVA");
}

}  // namespace
