// The shared key wait: keys typed before it are discarded, and a timed wait
// adds its time to elapsedSeconds and writes the total.
#include <gtest/gtest.h>

#include "core/key_wait.h"
#include "core/state.h"
#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

class SharedKeyWait : public ::testing::Test {
  protected:
    void SetUp() override {
        lesson.run.restartMarker = false;
        lesson.totals.elapsedSeconds = 1;
    }
    void TearDown() override { resetUnitTestInputPoint(); }
    Lesson lesson;
};

TEST_F(SharedKeyWait, DiscardsKeysTypedBeforeItAndWaitsForANewOne) {
    pressKey("a");
    pressKey("b");
    setUnitTestInputPoint([] { pressKey("c"); });
    sharedKeyWait(lesson);
    EXPECT_EQ(lesson.run.keyText, "c");
}

TEST_F(SharedKeyWait, ReturnsAtOnceWhileTheRestartMarkerIsSet) {
    lesson.run.restartMarker = true;
    lesson.run.keyText = "old";
    setUnitTestInputPoint([] { FAIL() << "the wait asked for a key"; });
    sharedKeyWait(lesson);
    EXPECT_EQ(lesson.run.keyText, "old");
}

// On a menu screen the total goes to row 22, column 30, as the counters of
// the exercise screen are not there.
TEST_F(SharedKeyWait, TimedWaitOnAMenuScreenWritesTheTotalAtRow22Column30) {
    setMode(VideoMode::Menu);
    lesson.run.timingAnswer = true;
    int inputPoints = 0;
    setUnitTestInputPoint([&] {
        if (inputPoints++ == 0)
            unitTestBackend().startWait(5);  // five seconds go by with no key
        else
            pressKey("x");
    });
    sharedKeyWait(lesson);
    EXPECT_EQ(lesson.totals.elapsedSeconds, 6);
    EXPECT_FALSE(lesson.run.timingAnswer);
    EXPECT_TRUE(cellShows(22, 30, ' '));
    EXPECT_TRUE(cellShows(22, 31, '6'));
    EXPECT_TRUE(cellShows(22, 32, ' '));
}

}  // namespace
