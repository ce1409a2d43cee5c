// Choosing and playing the stretch of the melody that ends a word.
#pragma once

// Whether a (note, duration) pair read from the melodies can be played: a
// note number of the note table (0 to 88) and at least one tick. Anything
// else is damaged data and would read past the note table.
bool playablePair(float note, float duration);

struct Lesson;

// Seeks the melody of melodyIndex, sets melodyLength and plays its stretch.
void chooseMelody(Lesson& lesson);

// Plays the stretch of the current melody that belongs to the word at
// wordIndex, then sets the restart marker. A key press ends it early.
void playMelody(Lesson& lesson);
