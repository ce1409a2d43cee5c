// The reader of the stored melodies: a read position that walks through the
// values of all eight melodies, note and duration in turn.
#pragma once

// Puts the read position on the first value of stored melody s (1 to 8).
// Any other s puts it past the end.
void seekMelody(int s);

// The value at the read position, then the position moves on by one value.
// After the closing -1, -1 of melody s comes the first value of melody s + 1;
// past the end of melody 8 every read gives -1.
float readValue();
