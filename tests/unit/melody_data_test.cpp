// Checks the eight stored melodies against the shape each one must have:
// how many pairs, how many short rests, how many counted steps, the note
// range, the set of durations and the exact opening values.
#include "music/melody_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <set>
#include <vector>

namespace {

// Compares every stored melody with a row of expected figures, so that a lost, added or altered
// pair shows up as a failed test. Each row of kShapes becomes the parameter of one run of the
// StoredMelodyTest cases; its number picks the melody, and body() cuts the pairs off before the
// closing pair. The counts, note range, durations and opening are then worked out from those pairs
// and compared with the row.
struct MelodyShape {
    int number;  // stored melody 1..8
    int pairs;   // pairs before the closing pair
    int shortRests;
    // Pairs less short rests: 73 - 22 = 51 for melody 1. Longer rests do count.
    int length;  // counted steps
    // Rests, stored as note 0, are left out of both limits.
    int lowestNote;
    int highestNote;
    std::set<int> durations;
    std::vector<int> firstValues;  // note, duration, note, duration ...
};

// GoogleTest prints a parameter through this operator, so a failure names the melody. It must stay
// in the namespace of MelodyShape to be found.
std::ostream& operator<<(std::ostream& out, const MelodyShape& shape) {
    return out << "stored melody " << shape.number;
}

// clang-format off
const MelodyShape kShapes[] = {
    {1, 73, 22, 51, 30, 56, {1, 2, 3, 5, 8},
     {42, 1, 0, 1, 42, 1, 0, 1, 42, 1, 0, 1, 47, 1, 0, 5, 51, 1, 0, 3}},
    {2, 151, 0, 151, 41, 66, {2, 4, 6, 8, 14, 16},
     {42, 4, 42, 4, 46, 4, 49, 4, 49, 4, 0, 4, 61, 2, 0, 2, 61, 2, 0, 6}},
    {3, 70, 0, 70, 47, 61, {1, 2, 3, 6, 18, 24},
     {47, 3, 0, 2, 49, 1, 47, 3, 0, 2, 49, 1, 51, 3, 0, 2, 54, 1}},
    {4, 80, 0, 80, 42, 61, {2, 4, 6},
     {47, 2, 0, 2, 47, 2, 49, 2, 0, 2, 49, 2, 51, 2, 54, 2}},
    {5, 88, 0, 88, 46, 65, {2, 4, 6, 8},
     {55, 2, 54, 2, 54, 4, 55, 2, 54, 2, 54, 4, 55, 2, 54, 2}},
    {6, 93, 0, 93, 30, 56, {1, 2, 3, 5, 6, 9},
     {37, 1, 0, 2, 30, 1, 0, 5, 42, 3, 42, 3, 41, 3, 39, 3}},
    {7, 76, 0, 76, 49, 66, {2, 4, 6, 8},
     {52, 2, 57, 2, 0, 2, 52, 2, 57, 2, 0, 2, 52, 2, 57, 6}},
    {8, 40, 0, 40, 39, 52, {4, 8, 12, 16},
     {49, 8, 49, 8, 51, 12, 0, 4, 49, 8, 49, 8, 51, 12, 0, 4}},
};
// clang-format on

bool isShortRest(const NotePair& pair) { return pair.note == 0 && pair.duration == 1; }
bool isClosing(const NotePair& pair) { return pair.note == -1 && pair.duration == -1; }

// The pairs of a melody up to, not including, its first closing pair.
std::vector<NotePair> body(const StoredMelody& melody) {
    // Without a closing pair find_if gives end(), and the whole list is returned.
    const auto& pairs = melody.pairs;
    auto closing = std::find_if(pairs.begin(), pairs.end(), isClosing);
    return std::vector<NotePair>(pairs.begin(), closing);
}

class StoredMelodyTest : public ::testing::TestWithParam<MelodyShape> {
  protected:
    // Numbers start at 1 and the index at 0; at() throws if a number has no melody.
    const StoredMelody& melody() const { return storedMelodies().at(static_cast<std::size_t>(GetParam().number - 1)); }
};

TEST(StoredMelodies, ThereAreEight) { EXPECT_EQ(storedMelodies().size(), 8u); }

TEST_P(StoredMelodyTest, HasATuneName) {
    // Checked apart, because the comparison below counts a null pointer as different from "" and
    // would pass.
    ASSERT_NE(melody().tune, nullptr);
    EXPECT_STRNE(melody().tune, "");
}

TEST_P(StoredMelodyTest, EndsWithTheClosingPairAndNothingAfterIt) {
    const auto& pairs = melody().pairs;
    // Stops the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(pairs.empty());
    EXPECT_TRUE(isClosing(pairs.back()));
    // The first closing pair must be the last pair: nothing may follow it.
    EXPECT_EQ(body(melody()).size() + 1, pairs.size());
}

TEST_P(StoredMelodyTest, PairCountsMatch) {
    const MelodyShape& shape = GetParam();
    const std::vector<NotePair> pairs = body(melody());
    const auto shortRests = std::count_if(pairs.begin(), pairs.end(), isShortRest);

    EXPECT_EQ(static_cast<int>(pairs.size()), shape.pairs);
    EXPECT_EQ(shortRests, shape.shortRests);
    EXPECT_EQ(static_cast<int>(pairs.size() - static_cast<std::size_t>(shortRests)), shape.length);
}

TEST_P(StoredMelodyTest, NoteRangeMatches) {
    const MelodyShape& shape = GetParam();
    // Both start values lie outside the range of notes, so the first note replaces them. A melody
    // of rests alone would keep them and fail.
    int lowest = 1000;
    int highest = -1000;
    for (const NotePair& pair : body(melody())) {
        if (pair.note == 0) continue;
        EXPECT_GE(pair.note, 30);
        EXPECT_LE(pair.note, 66);
        lowest = std::min(lowest, pair.note);
        highest = std::max(highest, pair.note);
    }
    EXPECT_EQ(lowest, shape.lowestNote);
    EXPECT_EQ(highest, shape.highestNote);
}

TEST_P(StoredMelodyTest, DurationSetMatches) {
    std::set<int> durations;
    for (const NotePair& pair : body(melody())) {
        EXPECT_GE(pair.duration, 1);
        EXPECT_LE(pair.duration, 24);
        // Rests are included here, unlike in the note range.
        durations.insert(pair.duration);
    }
    EXPECT_EQ(durations, GetParam().durations);
}

TEST_P(StoredMelodyTest, BeginsWithTheStoredOpening) {
    const std::vector<int>& expected = GetParam().firstValues;
    const std::vector<NotePair> pairs = body(melody());
    // Keeps the loop below inside the list: 20 expected values need at least 10 pairs.
    ASSERT_GE(pairs.size() * 2, expected.size());

    std::vector<int> actual;
    for (std::size_t i = 0; actual.size() < expected.size(); ++i) {
        actual.push_back(pairs[i].note);
        actual.push_back(pairs[i].duration);
    }
    // Values are added two at a time, so an expected list of odd length, say 5, would leave 6
    // here; the extra one is cut.
    actual.resize(expected.size());
    EXPECT_EQ(actual, expected);
}

TEST_P(StoredMelodyTest, ShortRestsOnlyInTheFirstMelody) {
    // Melody 1 passes without a check here; its 22 short rests are counted in PairCountsMatch.
    if (GetParam().number == 1) return;
    for (const NotePair& pair : body(melody())) EXPECT_FALSE(isShortRest(pair));
}

INSTANTIATE_TEST_SUITE_P(AllEight, StoredMelodyTest, ::testing::ValuesIn(kShapes));

}  // namespace
