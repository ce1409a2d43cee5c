// The keyboard buffer, the random generator and the clock's start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

// Checks the key queue behind pressKey and readKey, the random generator and the first clock
// reading. The fixture empties the queue around each key test, because the queue outlives a single
// test. The random tests need no fixture: each one calls seedRandom before it draws, so the order
// of the tests does not matter to them.
class Keys : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty read goes on at once instead of failing the test.
        setUnitTestInputPoint([] {});
        while (keyPending()) readKey();
    }
    // Keys left over are read while the empty input point is still installed; only then is the
    // input point reset.
    void TearDown() override {
        while (keyPending()) readKey();
        resetUnitTestInputPoint();
    }
};

TEST_F(Keys, NothingPendingGivesAnEmptyText) {
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(readKey(), "");
}

TEST_F(Keys, KeysComeOutInTheOrderPressed) {
    // A two-character key, a zero character and then code 133. The list also holds "\x85", which
    // is 133 alone, so the two must stay distinct.
    const std::string f11 = std::string(1, '\0') + char(133);
    const std::vector<std::string> pressed = {"A", "\r", f11, "\x85", " "};
    for (const std::string& k : pressed) pressKey(k);
    for (const std::string& k : pressed) EXPECT_EQ(readKey(), k);
    EXPECT_EQ(readKey(), "");
}

TEST_F(Keys, TypeAheadHoldsFifteenKeys) {
    // Sixteen presses, 'A' to 'P'. The reads below give 'A' to 'O', so the newest key is the one
    // dropped.
    for (int i = 0; i < 16; ++i) pressKey(std::string(1, static_cast<char>('A' + i)));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(readKey(), std::string(1, static_cast<char>('A' + i)));
    EXPECT_FALSE(keyPending());
    EXPECT_EQ(readKey(), "");
    // Room again once read.
    pressKey("Z");
    EXPECT_EQ(readKey(), "Z");
}

TEST(Random, AlwaysBelowOneAndNotNegative) {
    for (float seed : {0.0f, 1.0f, -3.5f, 36000.0f, 86399.99f}) {
        seedRandom(seed);
        for (int i = 0; i < 200000; ++i) {
            const float r = randomNumber();
            ASSERT_GE(r, 0.0f) << "seed " << seed;
            ASSERT_LT(r, 1.0f) << "seed " << seed;
        }
    }
}

TEST(Random, SameSeedSameSequence) {
    for (float seed : {0.0f, 7.0f, 36000.25f}) {
        seedRandom(seed);
        std::vector<float> first;
        for (int i = 0; i < 50; ++i) first.push_back(randomNumber());
        // It moves the generator on, so the second run matches only if seeding replaces the whole
        // state.
        randomNumber();  // a draw in between must not matter
        seedRandom(seed);
        std::vector<float> second;
        for (int i = 0; i < 50; ++i) second.push_back(randomNumber());
        EXPECT_EQ(first, second) << "seed " << seed;
    }
}

// Values spread over [0, 1): each tenth gets some of a few thousand draws.
TEST(Random, SpreadOverTheRange) {
    seedRandom(12345);
    int tenths[10] = {};
    // A draw of 0.37 counts in tenths[3]. A draw of 1 would index past the array, so this relies
    // on the range tested above. An even spread gives about 500 per tenth.
    for (int i = 0; i < 5000; ++i) ++tenths[static_cast<int>(randomNumber() * 10)];
    for (int t = 0; t < 10; ++t) EXPECT_GT(tenths[t], 300) << "tenth " << t;
}

TEST(Clock, StartsAtTheBackendClock) { EXPECT_EQ(clockSeconds(), static_cast<float>(unitTestBackend().now())); }

}  // namespace
