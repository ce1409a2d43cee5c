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

std::string voiceName(const ::testing::TestParamInfo<Voice>& info) { return info.param.name; }

// Every tone the window plays, from the lowest to the highest, at the
// common sample rates.
const Voice kEveryTone[] = {
    {"Lowest", 20, 48000}, {"Beep", 800, 48000},      {"A440At44100", 440, 44100},
    {"High", 4000, 22050}, {"Highest", 20000, 48000}, {"HighestAt22050", 20000, 22050},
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

INSTANTIATE_TEST_SUITE_P(Tones, SquareVoice, ::testing::ValuesIn(kEveryTone), voiceName);

// Across each edge the wave passes through 0: the last phase before it and
// the edge itself give the same sample, not one side of the swing and the
// other. Only below half the sample rate: above it the edges' softening
// windows overlap. The tones of that range, up to the last one below it.
class SquareVoiceEdges : public ::testing::TestWithParam<Voice> {};

TEST_P(SquareVoiceEdges, EdgesPassThroughZero) {
    const double dt = GetParam().step();
    ASSERT_LT(dt, 0.5) << "a tone above half the sample rate";
    const double beforeFall = std::nextafter(0.5, 0.0);
    const double beforeRise = std::nextafter(1.0, 0.0);
    EXPECT_NEAR(squareSample(beforeFall, dt), 0.0, 1e-9);
    EXPECT_NEAR(squareSample(0.5, dt), 0.0, 1e-9);
    EXPECT_NEAR(squareSample(beforeRise, dt), 0.0, 1e-9);
    EXPECT_NEAR(squareSample(0.0, dt), 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Tones, SquareVoiceEdges,
                         ::testing::Values(Voice{"Lowest", 20, 48000}, Voice{"Beep", 800, 48000},
                                           Voice{"A440At44100", 440, 44100}, Voice{"High", 4000, 22050},
                                           Voice{"Highest", 20000, 48000}, Voice{"JustBelowHalfTheRate", 11000, 22050}),
                         voiceName);

// Away from both edges the wave is the square itself: high in the first
// half of the period, low in the second. Only below a quarter of the sample
// rate: above it the softened edges cover the whole period.
class SquareVoiceFlat : public ::testing::TestWithParam<Voice> {};

TEST_P(SquareVoiceFlat, FlatAwayFromTheEdges) {
    const double dt = GetParam().step();
    ASSERT_LT(dt, 0.25) << "a tone above a quarter of the sample rate";
    EXPECT_EQ(squareSample(0.25, dt), 1.0);
    EXPECT_EQ(squareSample(0.75, dt), -1.0);
}

INSTANTIATE_TEST_SUITE_P(Tones, SquareVoiceFlat,
                         ::testing::Values(Voice{"Lowest", 20, 48000}, Voice{"Beep", 800, 48000},
                                           Voice{"A440At44100", 440, 44100}, Voice{"High", 4000, 22050},
                                           Voice{"JustBelowAQuarterOfTheRate", 11999, 48000}),
                         voiceName);

}  // namespace
