// Lines, boxes and circles: both corners included, halves rounded to the
// even pixel, everything past the screen clipped (run these under the
// sanitizer build as well: a write outside the frame buffer shows there),
// and the colour numbers each mode keeps.
#include <gtest/gtest.h>

#include <queue>
#include <utility>
#include <vector>

#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

// These tests draw through the services' calls and read the screen back with readPixel, as single
// pixels, as a count of lit ones or as a whole map. Each test sets the mode first, and the counts
// rely on that leaving every pixel at colour 0. Suites that run in both modes take the mode as
// their parameter and get the right edge from widthOf; the height is 200 rows in both. An exact
// count beside a few pixel checks shows that nothing else on the screen was lit.
int widthOf(VideoMode mode) { return mode == VideoMode::Menu ? 640 : 320; }

int litCount(VideoMode mode) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < widthOf(mode); ++x) n += readPixel(x, y) != 0;
    return n;
}

// Every pixel of the rectangle (corners included) has colour c, and the
// pixels just outside it do not.
void expectRectangle(int x1, int y1, int x2, int y2, int c) {
    // ASSERT_EQ leaves this helper at the first wrong pixel, so a misplaced box gives one failure
    // and not one for each pixel; the calling test goes on.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) ASSERT_EQ(readPixel(x, y), c) << x << "," << y;
    // The rim check needs a free pixel on each side. For a rectangle touching the screen's edge it
    // would prove nothing, as readPixel gives 0 out there anyway.
    for (int x = x1; x <= x2; ++x) {
        EXPECT_EQ(readPixel(x, y1 - 1), 0);
        EXPECT_EQ(readPixel(x, y2 + 1), 0);
    }
    for (int y = y1; y <= y2; ++y) {
        EXPECT_EQ(readPixel(x1 - 1, y), 0);
        EXPECT_EQ(readPixel(x2 + 1, y), 0);
    }
}

TEST(Drawing, FillBoxIncludesBothCornersInEitherOrder) {
    setMode(VideoMode::Exercise);
    fillBox(10, 20, 13, 22, 5);
    expectRectangle(10, 20, 13, 22, 5);
    // Columns 10 to 13 and rows 20 to 22 make 4 x 3 = 12 pixels.
    EXPECT_EQ(litCount(VideoMode::Exercise), 12);

    // Without a fresh screen the first box would still be lit, and the swapped corners would pass
    // even if they drew nothing.
    setMode(VideoMode::Exercise);
    fillBox(13, 22, 10, 20, 5);
    expectRectangle(10, 20, 13, 22, 5);
}

TEST(Drawing, DrawBoxIsTheOutlineOnly) {
    setMode(VideoMode::Exercise);
    drawBox(10, 20, 15, 25, 7);
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(readPixel(10 + k, 20), 7);
        EXPECT_EQ(readPixel(10 + k, 25), 7);
        EXPECT_EQ(readPixel(10, 20 + k), 7);
        EXPECT_EQ(readPixel(15, 20 + k), 7);
    }
    // Four sides of 6 pixels share their 4 corners: 24 - 4 = 20.
    EXPECT_EQ(litCount(VideoMode::Exercise), 20);
    EXPECT_EQ(readPixel(12, 22), 0);
    EXPECT_EQ(readPixel(9, 20), 0);
    EXPECT_EQ(readPixel(16, 25), 0);
}

TEST(Drawing, LineIncludesBothEnds) {
    setMode(VideoMode::Exercise);
    drawLine(3, 4, 9, 4, 2);
    drawLine(20, 30, 20, 36, 2);
    drawLine(50, 50, 55, 55, 2);
    for (int k = 0; k <= 6; ++k) {
        EXPECT_EQ(readPixel(3 + k, 4), 2);
        EXPECT_EQ(readPixel(20, 30 + k), 2);
    }
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(readPixel(50 + k, 50 + k), 2);
    // Both ends count, so 3 to 9 is 7 pixels and 50 to 55 is 6. The three lines have no pixel in
    // common, which lets the lengths be added.
    EXPECT_EQ(litCount(VideoMode::Exercise), 7 + 7 + 6);
}

TEST(Drawing, LineOfOnePoint) {
    setMode(VideoMode::Exercise);
    drawLine(40, 41, 40, 41, 3);
    EXPECT_EQ(readPixel(40, 41), 3);
    EXPECT_EQ(litCount(VideoMode::Exercise), 1);
}

// Halves go to the even neighbour.
struct RoundingCase {
    float coordinate;
    int pixel;
};

class Rounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(Rounding, EveryShapeRoundsTheSameWay) {
    const float v = GetParam().coordinate;
    const int p = GetParam().pixel;
    setMode(VideoMode::Exercise);
    fillBox(v, 10, v, 10, 4);
    drawLine(v, 20, v, 20, 4);
    drawBox(10, v, 10, v, 4);
    EXPECT_EQ(readPixel(p, 10), 4);
    EXPECT_EQ(readPixel(p, 20), 4);
    EXPECT_EQ(readPixel(10, p), 4);
    // Each shape shrinks to one pixel, so a count of 3 shows that no half lit both its neighbours.
    // A case rounding to pixel 10 would not fit here: the filled box and the outline would fall on
    // the same pixel.
    EXPECT_EQ(litCount(VideoMode::Exercise), 3);
}

// 2.5 and 3.5 belong together: rounding halves up would turn 2.5 into 3, and cutting the fraction
// would turn 3.5 into 3. Only halves to even gives 2 and 4.
INSTANTIATE_TEST_SUITE_P(Cases, Rounding,
                         ::testing::Values(RoundingCase{2.5f, 2}, RoundingCase{3.5f, 4}, RoundingCase{0.5f, 0},
                                           RoundingCase{4.5f, 4}, RoundingCase{1.4f, 1}, RoundingCase{1.6f, 2},
                                           RoundingCase{7.0f, 7}));

// ---------------------------------------------------------------------------
// Clipping: what lies on the screen is drawn, nothing else is written.

class Clipping : public ::testing::TestWithParam<VideoMode> {};

TEST_P(Clipping, FillBoxPastEveryEdgeFillsTheScreen) {
    setMode(GetParam());
    const int w = widthOf(GetParam());
    fillBox(-50, -50, w + 80, 300, 1);
    EXPECT_EQ(litCount(GetParam()), w * 200);
}

TEST_P(Clipping, LinesPastTheEdges) {
    setMode(GetParam());
    const int w = widthOf(GetParam());
    drawLine(-100, 50, w + 100, 50, 1);
    drawLine(30, -100, 30, 400, 1);
    EXPECT_EQ(readPixel(0, 50), 1);
    EXPECT_EQ(readPixel(w - 1, 50), 1);
    EXPECT_EQ(readPixel(30, 0), 1);
    EXPECT_EQ(readPixel(30, 199), 1);
    // The lines cross at (30, 50), which is counted once: 320 + 200 - 1 = 519 in Exercise mode,
    // 640 + 200 - 1 = 839 in Menu mode.
    EXPECT_EQ(litCount(GetParam()), w + 200 - 1);
}

// Nothing of a shape past the right edge may come back at the left of the
// next pixel row.
TEST_P(Clipping, NothingWrapsAroundTheRightEdge) {
    setMode(GetParam());
    const int w = widthOf(GetParam());
    drawLine(w - 3, 5, w + 20, 5, 1);
    fillBox(w - 2, 10, w + 20, 12, 1);
    drawBox(w - 4, 20, w + 10, 30, 1);
    // In a buffer of consecutive rows, x = w + 20 would land on x = 20 of the next row. The shapes
    // overshoot by 20 at most, so the first 30 columns would show every such pixel.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(readPixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(readPixel(w - 1, 5), 1);
    EXPECT_EQ(readPixel(w - 1, 12), 1);
    EXPECT_EQ(readPixel(w - 4, 25), 1);
}

TEST_P(Clipping, BoxWhollyOutsideDrawsNothing) {
    setMode(GetParam());
    const int w = widthOf(GetParam());
    // This box surrounds the screen: all four of its sides lie outside, and an outline has no
    // inside to draw.
    drawBox(-10, -10, w + 10, 210, 1);
    fillBox(-30, -30, -5, -5, 1);
    // x = w and, in the next call, y = 200 are the first column and row off the screen, where a
    // limit wrong by one would show.
    fillBox(w, 0, w + 50, 199, 1);
    fillBox(0, 200, 50, 260, 1);
    drawLine(-5, -5, -50, 100, 1);
    EXPECT_EQ(litCount(GetParam()), 0);
}

TEST_P(Clipping, ReadPixelOutsideTheScreenGivesZero) {
    setMode(GetParam());
    const int w = widthOf(GetParam());
    // With every pixel lit, a read that wrapped or was moved to the nearest edge would give 1. On
    // a black screen it would give 0 and go unnoticed.
    fillBox(0, 0, w - 1, 199, 1);
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {w, 0}, {0, 200}, {w, 199}, {-1, -1}, {100000, 5}};
    for (const auto& p : outside) EXPECT_EQ(readPixel(p.first, p.second), 0) << p.first << "," << p.second;
    EXPECT_EQ(readPixel(w - 1, 199), 1);
    EXPECT_EQ(readPixel(0, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Clipping, ::testing::Values(VideoMode::Exercise, VideoMode::Menu));

// ---------------------------------------------------------------------------
// Colour numbers.

struct ColourCase {
    VideoMode mode;
    int given;
    int kept;
};

class Colours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colours, KeptAsTheModeKeepsThem) {
    const ColourCase& c = GetParam();
    setMode(c.mode);
    fillBox(0, 0, 20, 20, 1);  // so that a kept 0 shows as a change
    fillBox(5, 5, 6, 6, c.given);
    drawLine(10, 5, 12, 5, c.given);
    EXPECT_EQ(readPixel(5, 5), c.kept);
    EXPECT_EQ(readPixel(11, 5), c.kept);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Colours,
                         ::testing::Values(ColourCase{VideoMode::Exercise, 256, 0},
                                           ColourCase{VideoMode::Exercise, 257, 1},
                                           ColourCase{VideoMode::Exercise, 31, 31},
                                           ColourCase{VideoMode::Exercise, 255, 255},
                                           ColourCase{VideoMode::Exercise, 0, 0},
                                           ColourCase{VideoMode::Menu, 0, 0},
                                           ColourCase{VideoMode::Menu, 1, 1}));
// clang-format on

TEST(Colours, MenuModeHasOnlyBlackAndWhite) {
    setMode(VideoMode::Menu);
    // Only the range is fixed here: which of the two a colour above 1 becomes is left open.
    for (int colour : {2, 3, 15, 31, 255}) {
        fillBox(0, 0, 3, 3, colour);
        const int kept = readPixel(1, 1);
        EXPECT_TRUE(kept == 0 || kept == 1) << colour << " kept as " << kept;
    }
}

TEST(Colours, ForegroundDrawsInTheSetTextColour) {
    setMode(VideoMode::Exercise);
    // The calls below pass no colour, so 42 can reach the screen only through this setting.
    setColours(42);
    fillBox(3, 3, 4, 4);
    drawLine(8, 3, 9, 3);
    EXPECT_EQ(readPixel(3, 3), 42);
    EXPECT_EQ(readPixel(9, 3), 42);
}

// ---------------------------------------------------------------------------
// Circles: a closed outline, symmetric about its centre, clipped.

std::vector<std::vector<bool>> litMap(VideoMode mode) {
    std::vector<std::vector<bool>> lit(200, std::vector<bool>(widthOf(mode)));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < widthOf(mode); ++x) lit[y][x] = readPixel(x, y) != 0;
    return lit;
}

// Whether the unlit pixels reachable from (x, y) touch the edge of the screen.
bool reachesEdge(const std::vector<std::vector<bool>>& lit, int x, int y) {
    const int w = static_cast<int>(lit[0].size());
    std::vector<std::vector<bool>> seen(200, std::vector<bool>(w));
    std::queue<std::pair<int, int>> todo;
    todo.push({x, y});
    // Pixels are marked when queued, not when taken out, so none enters the queue twice. The start
    // is not tested for being lit; the caller does that.
    seen[y][x] = true;
    while (!todo.empty()) {
        const auto [px, py] = todo.front();
        todo.pop();
        // This test also guards the indexing below: a pixel that gets past it lies at least one
        // step inside, so its four neighbours are all in the map.
        if (px == 0 || py == 0 || px == w - 1 || py == 199) return true;
        // Steps go sideways and up or down, never diagonally. An outline whose pixels touch only
        // at their corners therefore counts as closed.
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = px + dx[k], ny = py + dy[k];
            if (!lit[ny][nx] && !seen[ny][nx]) {
                seen[ny][nx] = true;
                todo.push({nx, ny});
            }
        }
    }
    return false;
}

class Circles : public ::testing::TestWithParam<VideoMode> {};

TEST_P(Circles, ClosedAndSymmetric) {
    setMode(GetParam());
    const int cx = 160, cy = 100;
    drawCircle(cx, cy, 40, 6);
    const auto lit = litMap(GetParam());
    EXPECT_FALSE(lit[cy][cx]);
    EXPECT_FALSE(reachesEdge(lit, cx, cy)) << "the outline has a gap";
    int n = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < widthOf(GetParam()); ++x) {
            if (!lit[y][x]) continue;
            ++n;
            // The mirror of x about 160 is 320 - x: a lit pixel at 120 needs one at 200 in the
            // same row.
            ASSERT_TRUE(lit[y][2 * cx - x]) << x << "," << y;
            ASSERT_TRUE(lit[2 * cy - y][x]) << x << "," << y;
        }
    // With nothing lit, the loop above would have no pixel to check and would pass.
    EXPECT_GT(n, 0);
    // The radius is checked across only, as 40 pixels in either mode; how far the circle reaches
    // up and down is not fixed here.
    EXPECT_TRUE(lit[cy][cx + 40]);
    EXPECT_TRUE(lit[cy][cx - 40]);
}

TEST_P(Circles, ClippedAtTheEdges) {
    setMode(GetParam());
    const int w = widthOf(GetParam());
    drawCircle(w - 5, 100, 30, 6);
    // This circle lights left-hand columns rightly. Even at a full 30 rows of height it reaches up
    // only to row 165, so the scan below, which ends at row 149, misses it.
    drawCircle(5, 195, 30, 6);
    drawCircle(-100, -100, 20, 6);
    // Nothing of the right-hand circle comes back on the left.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(readPixel(x, y), 0) << x << "," << y;
    // The outermost points still on the screen must be drawn: w - 5 - 30 = w - 35 for the first
    // circle, 5 + 30 = 35 for the second.
    EXPECT_NE(readPixel(w - 35, 100), 0);
    EXPECT_NE(readPixel(35, 195), 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Circles, ::testing::Values(VideoMode::Exercise, VideoMode::Menu));

}  // namespace
