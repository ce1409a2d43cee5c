// What the real-time backends share: the program's clock that counts tones
// as played when they are queued, the tones a voice can sound, and whole
// frames of sound with the fraction carried on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/backend_clock.h"
#include "services/services.h"

namespace {

// The clock reads seconds since midnight: differences of it are good to
// about a nanosecond.
constexpr double kSameTime = 1e-9;

TEST(ProgramClock, StartsAtTheTimeOfDayAndFollowsTheSteadyClock) {
    ProgramClock clock;
    const double start = clock.now(0.0);
    EXPECT_GE(start, 0.0);
    EXPECT_LT(start, 86400.0);
    EXPECT_NEAR(clock.now(2.5) - start, 2.5, kSameTime);
    // A deadline on the program's clock is that far away on the steady one.
    EXPECT_NEAR(clock.secondsUntil(start + 4.0, 2.5), 1.5, kSameTime);
}

TEST(ProgramClock, CountsQueuedTonesAsPlayedButTheMargin) {
    ProgramClock clock;
    const double start = clock.now(0.0);
    clock.scheduleTone(1.0, 0.0);
    clock.scheduleTone(0.5, 0.1);  // after the first one, not from 0.1
    EXPECT_DOUBLE_EQ(clock.tonesEnd(), 1.5);
    EXPECT_NEAR(clock.now(0.2) - start, 1.5 - ProgramClock::kClockMargin, kSameTime);
    // Past the tones the steady clock leads again.
    EXPECT_NEAR(clock.now(3.0) - start, 3.0, kSameTime);
}

TEST(ProgramClock, ANewToneAfterAPauseStartsNow) {
    ProgramClock clock;
    clock.scheduleTone(1.0, 0.0);
    clock.scheduleTone(1.0, 5.0);
    EXPECT_DOUBLE_EQ(clock.tonesEnd(), 6.0);
    clock.extendTonesTo(5.5);  // earlier than the end: no change
    EXPECT_DOUBLE_EQ(clock.tonesEnd(), 6.0);
    clock.extendTonesTo(7.0);
    EXPECT_DOUBLE_EQ(clock.tonesEnd(), 7.0);
}

TEST(ProgramClock, NeverFallsBack) {
    ProgramClock clock;
    clock.scheduleTone(2.0, 0.0);
    const double ahead = clock.now(0.0);
    EXPECT_GE(clock.now(1.0), ahead);
    // A steady clock read that lies behind the last one (two threads, a
    // coarse timer): the program's clock stays where it was.
    const double later = clock.now(3.0);
    EXPECT_GE(clock.now(2.5), later);
}

struct ToneCase {
    const char* name;
    double frequency;
    double seconds;
    double soundedFrequency;
    double soundedSeconds;
};

class VoiceTones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(VoiceTones, AreClampedToWhatAVoiceSounds) {
    const ToneCase& c = GetParam();
    const VoiceTone tone = voiceTone(c.frequency, c.seconds);
    EXPECT_EQ(tone.frequency, c.soundedFrequency);
    EXPECT_EQ(tone.seconds, c.soundedSeconds);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VoiceTones, ::testing::Values(
    ToneCase{"Audible", 440.0, 0.5, 440.0, 0.5},
    ToneCase{"LowestAudible", 20.0, 0.5, 20.0, 0.5},
    ToneCase{"BelowHearing", 19.99, 0.5, 0.0, 0.5},
    ToneCase{"HighestAudible", 20000.0, 0.5, 20000.0, 0.5},
    ToneCase{"TheSilenceFrequency", kSilence, 0.5, 0.0, 0.5},
    ToneCase{"NegativeFrequency", -440.0, 0.5, 0.0, 0.5},
    ToneCase{"FrequencyNotANumber", kNaN, 0.5, 0.0, 0.5},
    ToneCase{"NoDuration", 440.0, 0.0, 440.0, 0.0},
    ToneCase{"NegativeDuration", 440.0, -1.0, 440.0, 0.0},
    ToneCase{"DurationNotANumber", 440.0, kNaN, 440.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FrameCarry, ARunOfTonesKeepsItsTotalLength) {
    // 1000 one-tick tones at 44.1 kHz: 2423.08 frames each. Cut off one by
    // one they would lose 80 frames; carried on, the run is the total's
    // whole frames.
    FrameCarry carry;
    const double seconds = 1.0 / kTicksPerSecond;
    const double rate = 44100.0;
    double total = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const double whole = carry.wholeFrames(seconds, rate);
        EXPECT_EQ(whole, std::floor(whole));
        total += whole;
    }
    EXPECT_NEAR(total, std::floor(1000 * seconds * rate), 1.0);
}

TEST(FrameCarry, ANewRunStartsOnAWholeFrame) {
    FrameCarry carry;
    EXPECT_EQ(carry.wholeFrames(0.75, 2.0), 1.0);  // half a frame carried
    EXPECT_EQ(carry.wholeFrames(0.25, 2.0), 1.0);  // with it, a whole one
    EXPECT_EQ(carry.wholeFrames(0.75, 2.0), 1.0);
    carry.reset();
    EXPECT_EQ(carry.wholeFrames(0.25, 2.0), 0.0);  // the half frame is gone
}

}  // namespace
