// The melody in use: which stored melody each melodyIndex plays, and how
// many counted steps it has.
#pragma once

struct MelodyRow {
    int storedMelody;  // 1 to 8
    int length;        // counted steps: every pair but the short rests and the closing pair
};

constexpr int kMelodyCount = 8;

// melodyIndex 0 to 7 in order.
extern const MelodyRow kMelodyTable[kMelodyCount];

// The row of a melodyIndex. Anything outside 0 to 7 reads row 0, so that a
// stray value never reads past the table.
const MelodyRow& melodyRow(int melodyIndex);

struct Lesson;

// Moves melodyIndex on to the next melody, after the last back to the first.
void nextMelody(Lesson& lesson);
