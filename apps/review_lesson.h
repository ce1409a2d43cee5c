// The review lesson (--review): the words a pupil's records say are due
// and those that train the letters the pupil confuses, as records/review.h
// works them out, practised first as a word type of their own, the review's
// (the F5 menu shows it first, as "Ripasso"); then the lesson's own range,
// as it would have started without them. It is worked out once, when the
// pupil is known (named with --pupil or picked on the class screen), from
// the sessions the records held before this one, whatever keeps them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "records/review.h"

// The question for the list in use: its own words as the records write
// them (UTF-8, in item order) and the fingerprint its sessions keep ("" for
// the built-in list).
records::ReviewQuestion reviewQuestion(const std::string& pupil, int size);

// The items (from 1) of the list's words that the review's lesson is, in
// its order: each word's first item among `listWords` (the question's);
// a word the list does not hold is left out.
std::vector<int> reviewItems(const records::Review& review, const std::vector<std::string>& listWords);

// Puts the review's words in the list in use as the review's type and the
// lesson on them: their range is the practised range and the first of them
// the next word read. When their range has been practised to its end the
// lesson's own range comes back, as start-up had put it, the reader before
// its first word. False, with nothing changed, when the review has no word
// the list holds.
bool startReviewLesson(Lesson& lesson, const records::Review& review, const std::vector<std::string>& listWords);

// Where the pupil's sessions are kept works the review out of them: false,
// with the message, when they cannot be read (no session at all is a
// review of none).
using ReviewReader =
    std::function<bool(const records::ReviewQuestion& question, records::Review& review, std::string& error)>;

// With --review (pupilOptions()), once the pupil is known and their session
// has begun (its start keeps the lesson's own settings; having no word yet,
// it counts for nothing in the review): the review of `pupil` read by
// `read` and its lesson started. A review that cannot be given (the records unreadable, no
// session of the list yet, nothing due) is said on standard error, and the
// lesson is the usual one.
void startPupilReview(Lesson& lesson, const std::string& pupil, const ReviewReader& read);

// With --review: no pupil is named (`classScreen` false), or the child
// practises without a name on the class screen; said on standard error.
void reviewWithoutPupil(bool classScreen);
