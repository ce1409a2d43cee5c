// Each of the eight melodies played whole, as a one-word range plays it: the
// tones the speaker gets, pair by pair, up to and not past the closing pair.
// The tones expected are worked out here from the stored pairs by the rules
// of the player: a note sounds at 36.8 Hz * 2^((n - 6) / 12), rounded to
// whole hertz with halves to even, and 0 to 6 are silence (32767); the
// short rest (0, 1) gets one more tick of silence and is not counted; every
// counted rest and every note outside 39 to 64 gets a tick of silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "core/state.h"
#include "music/melody_data.h"
#include "music/melody_player.h"
#include "music/melody_reader.h"
#include "music/note_table.h"
#include "tests/unit/test_backend.h"

namespace {

struct MelodyCase {
    int melodyIndex;
    int storedMelody;
    int length;  // counted steps
};

std::ostream& operator<<(std::ostream& out, const MelodyCase& c) { return out << "melodyIndex " << c.melodyIndex; }

// melodyIndex, the stored melody it plays and that melody's length.
const MelodyCase kCases[] = {
    {0, 6, 93}, {1, 7, 76}, {2, 8, 40}, {3, 5, 88}, {4, 4, 80}, {5, 3, 70}, {6, 2, 151}, {7, 1, 51},
};

std::string tone(double frequency, int ticks) {
    return "tone " + formatNumber(float(frequency)) + " " + formatNumber(float(ticks));
}

const std::string kTickOfSilence = "tone 32767 1";

std::string noteTone(int note, int ticks) {
    if (note <= 6) return tone(32767, ticks);
    const float stored = float(36.8 * std::pow(2.0, (note - 6) / 12.0));
    return tone(std::nearbyint(stored), ticks);
}

class MelodyPlayedWhole : public ::testing::TestWithParam<MelodyCase> {};

TEST_P(MelodyPlayedWhole, EveryPairWithItsTicksOfSilence) {
    const MelodyCase& c = GetParam();
    const auto& pairs = storedMelodies().at(std::size_t(c.storedMelody - 1)).pairs;
    std::vector<std::string> want;
    int counted = 0;
    for (const NotePair& p : pairs) {
        if (p.note == -1) break;
        want.push_back(noteTone(p.note, p.duration));
        if (p.note == 0 && p.duration == 1) {
            want.push_back(kTickOfSilence);
            continue;
        }
        ++counted;
        if (p.note < 39 || p.note > 64) want.push_back(kTickOfSilence);  // counted rests included
    }
    ASSERT_EQ(counted, c.length) << "counted steps of stored melody " << c.storedMelody;

    buildNoteTable();
    Lesson lesson;
    lesson.settings.melodyIndex = c.melodyIndex;
    lesson.settings.soundOn = true;
    // A range of one word: the stretch is the whole melody.
    lesson.settings.firstWord = 2;
    lesson.settings.lastWord = 2;
    lesson.run.wordIndex = 2;
    lesson.run.restartMarker = false;
    std::size_t dropped = 0;
    unitTestBackend().takeSounds(dropped);
    setUnitTestInputPoint([] {});  // no key is ever pressed
    chooseMelody(lesson);
    resetUnitTestInputPoint();

    EXPECT_EQ(unitTestBackend().takeSounds(dropped), want);
    EXPECT_EQ(lesson.melodyLength, c.length);
    EXPECT_TRUE(lesson.run.restartMarker);
    // It stopped right before the closing pair.
    EXPECT_EQ(readValue(), -1);
    EXPECT_EQ(readValue(), -1);
}

INSTANTIATE_TEST_SUITE_P(AllEight, MelodyPlayedWhole, ::testing::ValuesIn(kCases));

}  // namespace
