#include "apps/review_lesson.h"

#include <cstdio>
#include <unordered_map>

#include "core/state.h"
#include "program/lesson_hooks.h"
#include "apps/pupil_options.h"
#include "records/session.h"
#include "services/cp437.h"
#include "services/message_text.h"
#include "services/messages.h"
#include "program/word_choice_screen.h"
#include "words/word_list.h"

namespace {

// The lesson's own range, as start-up left it, for after the review.
PractisedRange ownRange{};
// The review's words have not all been practised yet.
bool reviewFirst = false;

// The word index at the range's first position, and the reader just before
// its first word (position firstWord is item firstWord - 1), as the lesson's
// setup puts them at the start.
void startRange(Lesson& lesson, const PractisedRange& r) {
    setPractisedRange(lesson.settings, r);
    lesson.run.wordIndex = r.firstWord;
    rewindWordList();
    for (int item = 1; item < r.firstWord - 1; ++item) readItem();
}

// Only the end of the review's own range, the first time, hands over to
// the lesson's range: a range chosen on F5 meanwhile, or the review chosen
// there again later, starts again from its first word as any type does.
bool reviewRangeOver(Lesson& lesson) {
    const WordType* review = reviewType();
    const bool reviewEnded = reviewFirst && review && lesson.settings.typeFirstWord == review->firstItem &&
                             lesson.settings.typeLastWord == review->lastItem;
    reviewFirst = false;
    if (!reviewEnded) return false;
    startRange(lesson, ownRange);
    return true;
}

void tell(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

}  // namespace

records::ReviewQuestion reviewQuestion(const std::string& pupil, int size) {
    records::ReviewQuestion question;
    question.pupil = pupil;
    const WordListSource& source = wordListSource();
    if (!source.name.empty()) question.wordListHash = records::hashText(source.contentHash);
    const std::vector<std::string>& items = listItems();
    for (int i = 0; i < listWordCount(); ++i)
        question.listWords.push_back(cp437ToUtf8(items[static_cast<std::size_t>(i)]));
    question.size = size;
    return question;
}

std::vector<int> reviewItems(const records::Review& review, const std::vector<std::string>& listWords) {
    std::unordered_map<std::string, int> firstItem;
    for (std::size_t i = listWords.size(); i-- > 0;) firstItem[listWords[i]] = static_cast<int>(i) + 1;
    std::vector<int> items;
    for (const records::ReviewWord& word : review.lesson) {
        const auto found = firstItem.find(word.text);
        if (found != firstItem.end()) items.push_back(found->second);
    }
    return items;
}

bool startReviewLesson(Lesson& lesson, const records::Review& review, const std::vector<std::string>& listWords) {
    const std::vector<int> items = reviewItems(review, listWords);
    if (items.empty()) return false;
    ownRange = practisedRange(lesson.settings);
    useReviewItems(items);
    chooseWordType(lesson, kReviewChoice);
    startRange(lesson, practisedRange(lesson.settings));
    reviewFirst = true;
    lessonHooks.rangeOver = reviewRangeOver;
    return true;
}

void startPupilReview(Lesson& lesson, const std::string& pupil, const ReviewReader& read) {
    const PupilOptions& options = pupilOptions();
    if (!options.review) return;
    const records::ReviewQuestion question = reviewQuestion(pupil, options.reviewWords);
    records::Review review;
    std::string error;
    const std::string name = shownInMessage(pupil);
    if (!read(question, review, error)) {
        tell(tr("Review: the records cannot be read, so the lesson is the usual one, without a review: %s", {error}));
    } else if (!startReviewLesson(lesson, review, question.listWords)) {
        tell(review.sessions == 0
                 ? tr("Review: %s has no session with this word list in the records yet: the lesson is the usual"
                      " one, without a review",
                      {name})
                 : tr("Review: no word is due for %s: the lesson is the usual one, without a review", {name}));
    }
}

void reviewWithoutPupil(bool classScreen) {
    if (!pupilOptions().review) return;
    tell(classScreen ? tr("Review: no name was picked on the class screen: the lesson is the usual one, without a"
                          " review")
                     : tr("Review: no pupil is named (--pupil or --class): the lesson is the usual one, without a"
                          " review"));
}
