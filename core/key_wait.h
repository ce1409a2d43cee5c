// The one routine through which the phases and the menu screens wait for a
// key.
#pragma once

// Waits for one new key and leaves it in keyText. Keys typed before the call
// are discarded. Returns at once when the restart marker is set. While
// timingAnswer is 1 the wait is added to elapsedSeconds and the new total
// is written on the screen.
void sharedKeyWait();

// Reads and drops every key that is pending.
void discardPendingKeys();
