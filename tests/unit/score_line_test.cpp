// The word circles of the score line: one group for each word done, in
// rows of 20 that run down off the screen. However many words are done,
// the line is drawn, and groups that would lie below the screen change
// nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "exercise/score_line.h"
#include "services/backend.h"
#include "services/services.h"
#include "services/video.h"
#include "tests/unit/test_backend.h"

namespace {

// The exercise screen's pixels after the score line for so many words,
// without text rows 22 and 23, whose counters show the number itself.
std::vector<std::uint8_t> circlesFor(int wordsDone) {
    Lesson lesson;
    setMode(VideoMode::Exercise);
    setRandomSeed(1);  // the same colours every time
    lesson.totals.wordsDone = wordsDone;
    showScoreLine(lesson);
    const FrameBuffer& fb = frameBuffer();
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < fb.height; ++y) {
        if (y >= 21 * 8 && y < 23 * 8) continue;
        for (int x = 0; x < fb.width; ++x) pixels.push_back(fb.at(x, y));
    }
    return pixels;
}

struct CirclePair {
    const char* what;
    int fewer;
    int more;
    bool same;
};

class WordCircles : public ::testing::TestWithParam<CirclePair> {};

TEST_P(WordCircles, ShowTheGroupsOnTheScreen) {
    const CirclePair& c = GetParam();
    EXPECT_EQ(circlesFor(c.fewer) == circlesFor(c.more), c.same) << c.fewer << " and " << c.more << " words";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, WordCircles, ::testing::Values(
    // The last group of the lowest row that still shows on the screen.
    CirclePair{"LastVisibleGroup", 208, 209, false},
    CirclePair{"FirstOfARow", 20, 21, false},
    // The groups after the 230th lie below the screen.
    CirclePair{"BelowTheScreen", 230, 231, true},
    CirclePair{"ManyWords", 230, 5000, true},
    CirclePair{"MostAWholeNumberHolds", 230, INT_MAX, true}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
