// The window's square voice: every sample within the square's swing, for
// every tone the window plays and at every phase, and no jump where a
// softened edge meets the end of the period.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/window/square_voice.h"

namespace {

struct Voice {
    const char* name;
    double frequency;
    double sampleRate;
    double step() const { return frequency / sampleRate; }
};

class SquareVoice : public ::testing::TestWithParam<Voice> {};

TEST_P(SquareVoice, NeverLeavesTheSwing) {
    const double dt = GetParam().step();
    // A fine sweep of the period, and the phases on either side of both
    // edges and of both ends of each softening window.
    for (int i = 0; i < 100000; ++i) {
        const double p = i / 100000.0;
        const double s = squareSample(p, dt);
        ASSERT_LE(std::fabs(s), 1.0) << "phase " << p;
    }
    for (double edge : {0.0, dt, 0.5 - dt, 0.5, 0.5 + dt, 1.0 - dt, 1.0}) {
        for (double p : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1.0)}) {
            if (p < 0.0 || p >= 1.0) continue;
            ASSERT_LE(std::fabs(squareSample(p, dt)), 1.0) << "phase " << p;
        }
    }
}

// Across each edge the wave passes through 0: the last phase before it and
// the edge itself give the same sample, not one side of the swing and the
// other.
TEST_P(SquareVoice, EdgesPassThroughZero) {
    const double dt = GetParam().step();
    if (dt >= 0.5) GTEST_SKIP() << "above half the sample rate the edges' windows overlap";
    const double beforeFall = std::nextafter(0.5, 0.0);
    const double beforeRise = std::nextafter(1.0, 0.0);
    EXPECT_NEAR(squareSample(beforeFall, dt), 0.0, 1e-9);
    EXPECT_NEAR(squareSample(0.5, dt), 0.0, 1e-9);
    EXPECT_NEAR(squareSample(beforeRise, dt), 0.0, 1e-9);
    EXPECT_NEAR(squareSample(0.0, dt), 0.0, 1e-9);
}

// Away from both edges the wave is the square itself: high in the first
// half of the period, low in the second.
TEST_P(SquareVoice, FlatAwayFromTheEdges) {
    const double dt = GetParam().step();
    if (dt >= 0.25) GTEST_SKIP() << "the softened edges cover the whole period";
    EXPECT_EQ(squareSample(0.25, dt), 1.0);
    EXPECT_EQ(squareSample(0.75, dt), -1.0);
}

INSTANTIATE_TEST_SUITE_P(Tones, SquareVoice, ::testing::Values(
    Voice{"Lowest", 20, 48000}, Voice{"Beep", 800, 48000}, Voice{"A440At44100", 440, 44100},
    Voice{"High", 4000, 22050}, Voice{"Highest", 20000, 48000},
    Voice{"HighestAt22050", 20000, 22050}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
