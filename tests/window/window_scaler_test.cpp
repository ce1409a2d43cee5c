// The window's scaler on surfaces of its own (no display needed): a repaint
// of the rows that changed leaves the surface as a whole repaint of the same
// frame would, and changes nothing outside the band it reports, which is
// all the window shows again; a surface of another pixel format gets the
// same picture converted; the picture is the centred 4:3 rectangle with
// black around it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "services/services.h"
#include "services/video.h"
#include "services/window/window_scaler.h"

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;
using Repaint = FrameScaler::Repaint;

Surface makeSurface(int width, int height, Uint32 format) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    if (!s) ADD_FAILURE() << SDL_GetError();
    return s;
}

// The surface's bytes, row by row, without the padding at the end of a row.
std::vector<std::string> rowsOf(SDL_Surface* s) {
    std::vector<std::string> rows;
    const std::size_t used = std::size_t(s->w) * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const char* row = static_cast<const char*>(s->pixels) + std::size_t(y) * s->pitch;
        rows.emplace_back(row, used);
    }
    return rows;
}

// The current frame scaled whole onto a new surface by a new scaler.
std::vector<std::string> wholePicture(int width, int height, Uint32 format) {
    Surface s = makeSurface(width, height, format);
    FrameScaler scaler;
    int top = -1;
    int bottom = -1;
    EXPECT_TRUE(scaler.compose(s.get(), Repaint::Whole, top, bottom));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, height);
    return rowsOf(s.get());
}

// The same, scaled onto a 32-bit RGB surface and converted by SDL.
std::vector<std::string> convertedPicture(int width, int height, Uint32 format) {
    Surface rgb = makeSurface(width, height, SDL_PIXELFORMAT_RGB888);
    FrameScaler scaler;
    int top = 0;
    int bottom = 0;
    EXPECT_TRUE(scaler.compose(rgb.get(), Repaint::Whole, top, bottom));
    Surface converted(SDL_ConvertSurfaceFormat(rgb.get(), format, 0));
    return rowsOf(converted.get());
}

void drawFirstFrame() {
    setMode(VideoMode::Exercise);
    fillBox(0, 0, 319, 199, 1);
    fillBox(20, 30, 120, 90, 14);
    drawLine(0, 199, 319, 0, 12);
    locate(20, 3);
    printText("casa");
}

struct Change {
    const char* what;
    void (*draw)();
};

const Change kChanges[] = {
    {"a box in the middle", [] { fillBox(100, 95, 180, 104, 4); }},
    {"the first row", [] { drawLine(0, 0, 319, 0, 15); }},
    {"the last row", [] { drawLine(10, 199, 11, 199, 15); }},
    {"one pixel", [] { fillBox(160, 120, 160, 120, 2); }},
};

struct Window {
    const char* name;
    int width;
    int height;
    Uint32 format;
};

void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

class ScalerRepaint : public ::testing::TestWithParam<Window> {};

TEST_P(ScalerRepaint, ChangedRowsAsAWholeRepaintWouldWithinTheBandReported) {
    const Window& w = GetParam();
    Surface s = makeSurface(w.width, w.height, w.format);
    ASSERT_TRUE(s);
    FrameScaler scaler;
    drawFirstFrame();
    int top = -1;
    int bottom = -1;
    ASSERT_TRUE(scaler.compose(s.get(), Repaint::Whole, top, bottom));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, w.height);
    EXPECT_EQ(rowsOf(s.get()), wholePicture(w.width, w.height, w.format));
    EXPECT_EQ(rowsOf(s.get()), convertedPicture(w.width, w.height, w.format));

    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const std::vector<std::string> before = rowsOf(s.get());
        change.draw();
        ASSERT_TRUE(scaler.compose(s.get(), Repaint::Changed, top, bottom));
        EXPECT_LE(0, top);
        EXPECT_LT(top, bottom);
        EXPECT_LE(bottom, w.height);
        const std::vector<std::string> after = rowsOf(s.get());
        for (int y = 0; y < w.height; ++y) {
            if (y < top || y >= bottom) {
                EXPECT_EQ(after[std::size_t(y)], before[std::size_t(y)]) << "row " << y;
            }
        }
        EXPECT_EQ(after, wholePicture(w.width, w.height, w.format));
        EXPECT_EQ(after, convertedPicture(w.width, w.height, w.format));
        EXPECT_FALSE(scaler.compose(s.get(), Repaint::Changed, top, bottom)) << "nothing changed since";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, ScalerRepaint, ::testing::Values(
    Window{"Exact", 640, 480, SDL_PIXELFORMAT_RGB888},
    Window{"Alpha", 800, 600, SDL_PIXELFORMAT_ARGB8888},
    Window{"WideSixteenBits", 1000, 480, SDL_PIXELFORMAT_RGB565},
    Window{"TallOtherOrder", 640, 700, SDL_PIXELFORMAT_ABGR8888},
    Window{"Odd", 333, 251, SDL_PIXELFORMAT_ARGB8888},
    Window{"SmallerThanTheFrame", 100, 70, SDL_PIXELFORMAT_RGB888},
    Window{"Large", 1920, 1080, SDL_PIXELFORMAT_BGR888}),
    [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });
// clang-format on

// A new frame size (the menus' 640 columns) or a new surface size is a
// whole repaint, whatever the caller asks for.
TEST(Scaler, NewFrameOrSurfaceSizeRepaintsWhole) {
    FrameScaler scaler;
    Surface s = makeSurface(800, 600, SDL_PIXELFORMAT_RGB888);
    drawFirstFrame();
    int top = -1;
    int bottom = -1;
    ASSERT_TRUE(scaler.compose(s.get(), Repaint::Whole, top, bottom));

    setMode(VideoMode::Menu);
    fillBox(600, 10, 639, 20, 1);
    ASSERT_TRUE(scaler.compose(s.get(), Repaint::Changed, top, bottom));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 600);
    EXPECT_EQ(rowsOf(s.get()), wholePicture(800, 600, SDL_PIXELFORMAT_RGB888));

    Surface wider = makeSurface(1200, 600, SDL_PIXELFORMAT_RGB888);
    EXPECT_TRUE(scaler.sizeChanged(wider.get()));
    ASSERT_TRUE(scaler.compose(wider.get(), Repaint::Changed, top, bottom));
    EXPECT_FALSE(scaler.sizeChanged(wider.get()));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 600);
    EXPECT_EQ(rowsOf(wider.get()), wholePicture(1200, 600, SDL_PIXELFORMAT_RGB888));
}

// A frame of one colour shows that colour exactly over the centred 4:3
// rectangle and black elsewhere, every pixel opaque on a surface with alpha.
TEST(Scaler, PictureIsTheCentredFourByThreeRectangleWithBlackAround) {
    struct Case {
        int width, height;
        SDL_Rect picture;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1000, 480, {180, 0, 640, 480}},
        {640, 600, {0, 60, 640, 480}},
        {101, 99, {0, 12, 101, 75}},
    };
    setMode(VideoMode::Exercise);
    fillBox(0, 0, 319, 199, 14);
    const std::uint32_t colour = frameToRgb()[0];
    ASSERT_NE(colour, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Surface s = makeSurface(c.width, c.height, SDL_PIXELFORMAT_ARGB8888);
        FrameScaler scaler;
        int top = -1;
        int bottom = -1;
        ASSERT_TRUE(scaler.compose(s.get(), Repaint::Whole, top, bottom));
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                     std::size_t(y) * s->pitch);
            for (int x = 0; x < c.width; ++x) {
                const SDL_Point p{x, y};
                const std::uint32_t wanted = 0xFF000000u | (SDL_PointInRect(&p, &c.picture) ? colour : 0u);
                if (row[x] != wanted && wrong++ < 5) ADD_FAILURE() << x << "," << y << ": " << std::hex << row[x];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
