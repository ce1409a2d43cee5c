// The one routine through which the phases and the menu screens wait for a
// key.
#pragma once

struct Lesson;

// Waits for one new key and leaves it in keyText. Keys typed before the call
// are discarded. Returns at once when the restart marker is set. While
// timingAnswer is set the wait is added to elapsedSeconds and the new total
// is written on the screen.
void sharedKeyWait(Lesson& lesson);

// Reads and drops every key that is pending.
void discardPendingKeys();

// Turns the letters a to z of keyText into capitals, as the answer check and
// the menu screens compare the key read.
void upperCaseKeyText(Lesson& lesson);

// Where the time total stands. The score line's counters are on row 22 and
// end with the total, which begins at column 30 while every counter is one
// digit, as at start-up; off the exercise screen the total is written there.
constexpr int kTimeTotalRow = 22;
constexpr int kTimeTotalColumn = 30;

// Where the score line wrote the time total last, kept in the lesson.
struct TimeTotalPlace {
    int row = kTimeTotalRow;
    int column = kTimeTotalColumn;
};

// The score line calls this with the cursor where it writes the total, so
// that the wait writes the new total over it on the exercise screen.
void markTimeTotal(Lesson& lesson);
