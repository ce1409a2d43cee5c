// Note numbers are piano keys: note 49 is the A above middle C. 36.8 Hz is
// key 6; notes 0 to 6 are the silence of the rests.
#include "music/note_table.h"

#include <cmath>

#include "services/services.h"

float noteFrequency[kHighestNote + 1];

void buildNoteTable() {
    // Computed in double and stored in single precision, so that note 88
    // plays as 4196 Hz.
    const double semitone = std::pow(2.0, 1.0 / 12.0);
    for (int n = 7; n <= kHighestNote; ++n) noteFrequency[n] = static_cast<float>(std::pow(semitone, n - 6) * 36.8);
    for (int n = 0; n <= 6; ++n) noteFrequency[n] = kSilence;
}
