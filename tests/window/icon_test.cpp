// The program's icon: the magnified T of the text font in the colour a
// magnified word starts in, crisp at every size, on a rounded black square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/font.h"
#include "services/icon.h"

namespace {

// The colour of a VGA colour number as the adapter shows it after it
// switches to its 256-colour mode, read from the reference table (6-bit
// values, scaled to 8 bits), not from the program's own palette.
std::uint32_t referenceVgaColour(int number) {
    std::ifstream file(TIRLO_REFERENCE_DIR "/vga-default-palette.csv");
    if (!file) {
        ADD_FAILURE() << "cannot read " TIRLO_REFERENCE_DIR "/vga-default-palette.csv";
        return 0;
    }
    std::string line;
    std::getline(file, line);  // the heading
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int index = -1, red = 0, green = 0, blue = 0;
        char comma;
        fields >> index >> comma >> red >> comma >> green >> comma >> blue;
        if (index != number) continue;
        auto to8 = [](int v) { return std::uint32_t(std::lround(v * 255.0 / 63.0)); };
        return to8(red) << 16 | to8(green) << 8 | to8(blue);
    }
    ADD_FAILURE() << "no colour " << number << " in the reference palette";
    return 0;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba at(const std::vector<std::uint8_t>& icon, int size, int x, int y) {
    const std::uint8_t* p = &icon[(std::size_t(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The colour of the word drawn magnified at start: colour 121.
std::uint32_t letterColour() {
    static const std::uint32_t colour = referenceVgaColour(121);
    return colour;
}

bool isLetter(const Rgba& p) {
    const std::uint32_t letter = letterColour();
    return p.a == 255 && p.r == (letter >> 16 & 0xFF) && p.g == (letter >> 8 & 0xFF) && p.b == (letter & 0xFF);
}

class IconSizes : public ::testing::TestWithParam<int> {};

TEST_P(IconSizes, EveryPixelIsTheLetterOrTheBlackGround) {
    const int size = GetParam();
    const std::vector<std::uint8_t> icon = iconRgba(size);
    ASSERT_EQ(icon.size(), std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba p = at(icon, size, x, y);
            if (isLetter(p)) continue;
            // Crisp: no pixel mixes the letter's colour with the ground.
            EXPECT_EQ(p.r, 0) << x << "," << y;
            EXPECT_EQ(p.g, 0) << x << "," << y;
            EXPECT_EQ(p.b, 0) << x << "," << y;
        }
}

TEST_P(IconSizes, TheLetterIsTheFontsCapitalTInWholeSquareDots) {
    const int size = GetParam();
    const std::vector<std::uint8_t> icon = iconRgba(size);
    // The letter's pixels, as a bounding box and a count.
    int left = size, right = -1, top = size, bottom = -1, count = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (isLetter(at(icon, size, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++count;
            }
    ASSERT_GE(right, left);
    // The glyph's lit dots and their box.
    const GlyphDots& dots = fontGlyph('T');
    int dotLeft = 8, dotRight = -1, dotTop = 8, dotBottom = -1, lit = 0;
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            if (dots[r] & (0x80 >> k)) {
                dotLeft = std::min(dotLeft, k);
                dotRight = std::max(dotRight, k);
                dotTop = std::min(dotTop, r);
                dotBottom = std::max(dotBottom, r);
                ++lit;
            }
    const int wide = dotRight - dotLeft + 1;
    const int tall = dotBottom - dotTop + 1;
    ASSERT_EQ((right - left + 1) % wide, 0);
    const int dot = (right - left + 1) / wide;
    EXPECT_EQ(bottom - top + 1, dot * tall) << "dots are squares";
    EXPECT_EQ(count, lit * dot * dot);
    // Each dot's square is all letter or all ground, as the glyph says.
    for (int r = dotTop; r <= dotBottom; ++r)
        for (int k = dotLeft; k <= dotRight; ++k) {
            const bool on = dots[r] & (0x80 >> k);
            for (int y = 0; y < dot; ++y)
                for (int x = 0; x < dot; ++x)
                    ASSERT_EQ(isLetter(at(icon, size, left + (k - dotLeft) * dot + x, top + (r - dotTop) * dot + y)),
                              on)
                        << "dot " << k << "," << r;
        }
    // Big and in the middle.
    EXPECT_GE(10 * (bottom - top + 1), 6 * size);
    EXPECT_LE(std::abs(left - (size - 1 - right)), 1);
    EXPECT_LE(std::abs(top - (size - 1 - bottom)), 1);
}

TEST_P(IconSizes, RoundedBlackSquare) {
    const int size = GetParam();
    const std::vector<std::uint8_t> icon = iconRgba(size);
    // The corners are mostly cut away (wholly from 32 pixels on); the
    // middle of each edge is solid ground.
    const int cut = size >= 32 ? 1 : 128;
    EXPECT_LT(at(icon, size, 0, 0).a, cut);
    EXPECT_LT(at(icon, size, size - 1, 0).a, cut);
    EXPECT_LT(at(icon, size, 0, size - 1).a, cut);
    EXPECT_LT(at(icon, size, size - 1, size - 1).a, cut);
    EXPECT_EQ(at(icon, size, 0, size / 2).a, 255);
    EXPECT_EQ(at(icon, size, size - 1, size / 2).a, 255);
    EXPECT_EQ(at(icon, size, size / 2, size - 1).a, 255);
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, IconSizes, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

// The window and the desktop icons of every size come from the same
// drawing: the icon depends on its size alone, not on what was drawn
// before it (no state kept from an earlier call, no memory left unset).
// There is no drawing to compare with but the function's own.
TEST(Icon, SameSizeSamePixels) {
    const std::vector<std::uint8_t> first = iconRgba(48);
    for (int other : {16, 256, 47}) iconRgba(other);
    EXPECT_EQ(iconRgba(48), first);
}

TEST(Icon, NoPixelsBelowOnePixel) {
    EXPECT_TRUE(iconRgba(0).empty());
    EXPECT_TRUE(iconRgba(-5).empty());
    EXPECT_EQ(iconRgba(1).size(), 4u);
    EXPECT_EQ(iconRgba(7).size(), 7u * 7u * 4u);
}

}  // namespace
