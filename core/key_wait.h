// The one routine through which the phases and the menu screens wait for a
// key.
#pragma once

// Waits for one new key and leaves it in keyText. Keys typed before the call
// are discarded. Returns at once when the restart marker is set. While
// timingAnswer is set the wait is added to elapsedSeconds and the new total
// is written on the screen.
void sharedKeyWait();

// Reads and drops every key that is pending.
void discardPendingKeys();

// Turns the letters a to z of keyText into capitals, as the answer check and
// the menu screens compare the key read.
void upperCaseKeyText();

// Where the time total stands. The score line's counters are on row 22 and
// end with the total, which begins at column 30 while every counter is one
// digit, as at start-up; off the exercise screen the total is written there.
constexpr int kTimeTotalRow = 22;
constexpr int kTimeTotalColumn = 30;

// The score line calls this with the cursor where it writes the total, so
// that the wait writes the new total over it on the exercise screen.
void markTimeTotal();
