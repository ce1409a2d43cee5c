// The replay backend's clock jump gives exactly what its loop of 1 ms
// steps would give, rounding included, wherever the clock stands.
#include <gtest/gtest.h>

#include "services/replay/replay_backend.h"

namespace {

double stepByStep(double clock, double step, double target) {
    while (clock < target) clock += step;
    return clock;
}

struct Jump {
    double clock, step, target;
};

TEST(ReplayClock, JumpEqualsTheLoopOfSteps) {
    // clang-format off
    const Jump jumps[] = {
        {36000, 0.001, 36000 + 86400},          // a day's wait from the default clock: two binades
        {0, 0.001, 86400},                      // from midnight: through every binade above 0
        {0.0005, 0.001, 3.3},                   // small clocks, fine ulps
        {36000.16483516483, 0.001, 36012.345},  // after tones of fractional ticks
        {65535.9995, 0.001, 65536.0004},        // across a binade's end
        {86399.99, 0.001, 172799.99},
        {122400, 0.001, 122400.0005},           // less than one step to go
        {36000, 0.001, 36000},                  // nothing to go
        {1, 0.375, 1000},                       // a step of few bits
        {131072, 5 * 0x1p-36, 131072.0001},     // two and a half ulps: ties to even
        {131072 + 0x1p-35, 5 * 0x1p-36, 131072.0001},  // the same from an odd multiple of the ulp
    };
    // clang-format on
    for (const Jump& j : jumps)
        EXPECT_EQ(clockAfterSteps(j.clock, j.step, j.target), stepByStep(j.clock, j.step, j.target))
            << "from " << j.clock << " by " << j.step << " to " << j.target;
}

}  // namespace
