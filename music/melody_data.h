// The eight stored melodies, as (note number, duration) pairs.
#pragma once

#include <vector>

struct NotePair {
    int note;      // 0 = rest, otherwise a note number of the note table; -1 closes
    int duration;  // clock ticks, 18.2 to the second; -1 closes
};

struct StoredMelody {
    const char* tune;             // what the melody is, for the reader of the data
    std::vector<NotePair> pairs;  // ends with the closing pair {-1, -1}
};

// Stored melodies 1 to 8 are elements 0 to 7.
const std::vector<StoredMelody>& storedMelodies();
