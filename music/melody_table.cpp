#include "music/melody_table.h"

#include "core/state.h"
#include "services/services.h"

// clang-format off
const MelodyRow kMelodyTable[kMelodyCount] = {
    // stored melody, length
    {6, 93},
    {7, 76},
    {8, 40},
    {5, 88},
    {4, 80},
    {3, 70},
    {2, 151},
    {1, 51},
};
// clang-format on

const MelodyRow& melodyRow(int melodyIndex) {
    if (melodyIndex < 0 || melodyIndex > kMelodyCount - 1) return kMelodyTable[0];
    return kMelodyTable[melodyIndex];
}

void nextMelody(Lesson& lesson) {
    int& index = lesson.settings.melodyIndex;
    index = index + 1;
    if (index > 7) index = 0;
}
