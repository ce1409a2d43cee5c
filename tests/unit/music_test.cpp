// The pieces of the melody player that are not seen through the speaker:
// the note frequencies, the melody table, the melody reader, the check of
// a read pair and the choice of the next melody.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/state.h"
#include "music/melody_data.h"
#include "music/melody_player.h"
#include "music/melody_reader.h"
#include "music/melody_table.h"
#include "music/note_table.h"
#include "program/state_fields.h"
#include "services/services.h"

namespace {

// Every value of a stored melody (1 to 8) in reading order.
std::vector<float> valuesOf(int storedMelody) {
    std::vector<float> values;
    // The stored melodies are numbered from 1 and the vector from 0; at() throws for a number
    // outside them. The closing pair is included, since the reader hands it out like the others.
    for (const NotePair& pair : storedMelodies().at(static_cast<std::size_t>(storedMelody - 1)).pairs) {
        values.push_back(static_cast<float>(pair.note));
        values.push_back(static_cast<float>(pair.duration));
    }
    return values;
}

std::vector<float> readValues(std::size_t count) {
    std::vector<float> values;
    // Each call of readValue moves a reading position that all callers share, so the tests call
    // seekMelody first.
    for (std::size_t i = 0; i < count; ++i) values.push_back(readValue());
    return values;
}

}  // namespace

TEST(NoteTable, PlayedFrequencies) {
    // The table has to be built before noteFrequency is read. The values compared are the
    // frequencies after cint, whole numbers such as 441 for note 49; the silent notes below are
    // compared without it.
    buildNoteTable();
    const struct {
        int note;
        float played;
    } cases[] = {
        {7, 39}, {30, 147}, {39, 248}, {42, 294}, {49, 441}, {54, 589}, {64, 1049}, {66, 1178}, {88, 4196},
    };
    for (const auto& c : cases) EXPECT_EQ(cint(noteFrequency[c.note]), c.played) << "note " << c.note;
    for (int note = 0; note <= 6; ++note) EXPECT_EQ(noteFrequency[note], kSilence) << "note " << note;
}

TEST(MelodyTable, RowsPlayTheStoredMelodiesInOrder) {
    const int stored[kMelodyCount] = {6, 7, 8, 5, 4, 3, 2, 1};
    for (int i = 0; i < kMelodyCount; ++i) EXPECT_EQ(kMelodyTable[i].storedMelody, stored[i]) << "row " << i;
}

TEST(MelodyTable, LengthIsTheCountedStepsOfItsMelody) {
    for (int i = 0; i < kMelodyCount; ++i) {
        const auto& pairs = storedMelodies().at(static_cast<std::size_t>(kMelodyTable[i].storedMelody - 1)).pairs;
        int steps = 0;
        for (const NotePair& pair : pairs) {
            // The closing pair ends the count. A pair of note 0 and duration 1 is left out of the
            // length although it is playable, so the length can be smaller than the number of
            // pairs before the end.
            if (pair.note == -1) break;
            if (pair.note == 0 && pair.duration == 1) continue;
            ++steps;
        }
        EXPECT_EQ(kMelodyTable[i].length, steps) << "row " << i;
    }
}

// A melodyIndex from outside, as a test's `set` gives it (a fraction, past
// either end, NaN), reads a valid row.
TEST(MelodyTable, StrayIndexReadsAValidRow) {
    const StateField* melodyIndex = nullptr;
    for (const StateField& f : stateFields())
        if (std::string(f.name) == "melodyIndex") melodyIndex = &f;
    // An ASSERT, as the pointer is used below and would be null if the field had another name.
    ASSERT_NE(melodyIndex, nullptr);
    Lesson lesson;
    const struct {
        float index;
        int row;
    } cases[] = {
        {0, 0}, {5, 5}, {7, 7}, {5.9f, 5}, {7.99f, 7}, {8, 0}, {-0.5f, 0}, {-1, 0}, {1e9f, 0}, {NAN, 0},
    };
    for (const auto& c : cases) {
        melodyIndex->setNumber(lesson, c.index);
        // Comparing addresses shows that the very row of the table is returned. A fraction is cut
        // off, so 5.9 reads row 5, while 8, -1 and NaN all read row 0.
        EXPECT_EQ(&melodyRow(lesson.settings.melodyIndex), &kMelodyTable[c.row]) << "index " << c.index;
    }
    // These numbers go to melodyRow without passing through the field's setter, so the function
    // has to catch them itself, the ends of int included.
    for (int index : {INT_MIN, -8, 8, INT_MAX}) EXPECT_EQ(&melodyRow(index), &kMelodyTable[0]) << "index " << index;
}

TEST(MelodyReader, SeekStartsAtTheFirstValueOfEachMelody) {
    for (int s = 1; s <= 8; ++s) {
        seekMelody(s);
        const std::vector<float> want = valuesOf(s);
        EXPECT_EQ(readValues(4), std::vector<float>(want.begin(), want.begin() + 4)) << "melody " << s;
    }
}

TEST(MelodyReader, ReadsOnIntoTheNextMelodyAndThenOnlyClosingValues) {
    // From melody 3 straight through its closing pair into melodies 4 to 8.
    std::vector<float> want;
    // The closing pairs of melodies 3 to 8 are part of what is wanted: reading does not stop at
    // one but goes on into the next melody. After melody 8 each further value is -1.
    for (int s = 3; s <= 8; ++s) {
        const std::vector<float> values = valuesOf(s);
        want.insert(want.end(), values.begin(), values.end());
    }
    seekMelody(3);
    EXPECT_EQ(readValues(want.size()), want);
    EXPECT_EQ(readValues(5), std::vector<float>(5, -1));

    // A new seek starts over after the end was reached.
    seekMelody(8);
    EXPECT_EQ(readValue(), valuesOf(8)[0]);
}

TEST(MelodyReader, SeekOutsideTheMelodiesReadsClosingValues) {
    for (int s : {0, 9, -3}) {
        seekMelody(s);
        EXPECT_EQ(readValues(3), std::vector<float>(3, -1)) << "seek " << s;
    }
}

// A note may be 0 to 88, both ends included, and a duration must be at least 1; fractions within
// these limits pass, as 1.5 does. 88.5 and -0.5 show that the note is not rounded before the
// check, and NaN is refused in either place.
TEST(MelodyPlayer, PlayablePair) {
    const struct {
        float note, duration;
        bool playable;
    } cases[] = {
        {0, 1, true},      {49, 3, true},   {88, 1, true},     {0, 24, true},     {47, 1.5f, true},
        {89, 2, false},    {-1, 2, false},  {-0.5f, 2, false}, {88.5f, 2, false}, {49, 0, false},
        {49, 0.5f, false}, {49, -1, false}, {NAN, 2, false},   {49, NAN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playablePair(c.note, c.duration), c.playable) << "pair " << c.note << ", " << c.duration;
}

TEST(MelodyPlayer, EveryStoredPairBeforeItsClosingPairIsPlayable) {
    for (const StoredMelody& melody : storedMelodies())
        for (const NotePair& pair : melody.pairs) {
            // The closing pair's note, -1, is not playable itself, so the loop has to leave before
            // checking it.
            if (pair.note == -1) break;
            EXPECT_TRUE(playablePair(static_cast<float>(pair.note), static_cast<float>(pair.duration)))
                << melody.tune << ": " << pair.note << ", " << pair.duration;
        }
}

TEST(NextMelody, StepsThroughTheTableAndWraps) {
    Lesson lesson;
    lesson.settings.melodyIndex = 5;
    // Eight steps from row 5 go past the last row, 7, to 0 and come back to 5, so each row is
    // reached once.
    const int want[] = {6, 7, 0, 1, 2, 3, 4, 5};
    for (int w : want) {
        nextMelody(lesson);
        EXPECT_EQ(lesson.settings.melodyIndex, w);
    }
}
