#include "services/icon.h"

#include <algorithm>
#include <cmath>

#include "services/font.h"
#include "services/palette.h"

namespace {

constexpr unsigned char kLetter = 'T';
// The colour of a magnified word at start: drawColour 1 plus the word's
// offset of 120 in the VGA profile.
constexpr int kLetterColour = 121;

// The lit dots' bounding box in the glyph cell: columns and rows.
struct DotBox {
    int left = 8, right = -1, top = 8, bottom = -1;
};

DotBox litBox() {
    const GlyphDots& dots = fontGlyph(kLetter);
    DotBox box;
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            if (dots[r] & (0x80 >> k)) {
                box.left = std::min(box.left, k);
                box.right = std::max(box.right, k);
                box.top = std::min(box.top, r);
                box.bottom = std::max(box.bottom, r);
            }
    return box;
}

// How much of the pixel (x, y) lies inside the rounded square that fills
// the icon, from 4 x 4 samples.
double backgroundCover(int x, int y, int size, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4.0;
            const double py = y + (sy + 0.5) / 4.0;
            // Distance beyond the corner circle's centre, per axis.
            const double dx = std::max({radius - px, px - (size - radius), 0.0});
            const double dy = std::max({radius - py, py - (size - radius), 0.0});
            if (dx * dx + dy * dy <= radius * radius) ++inside;
        }
    return inside / 16.0;
}

}  // namespace

IconLetter iconLetter(int size) {
    const DotBox box = litBox();
    const int wide = box.right - box.left + 1;
    const int tall = box.bottom - box.top + 1;
    // A margin of a sixteenth of the icon on each side of the letter.
    const int margin = size / 16;
    const int dot = std::max(1, (size - 2 * margin) / std::max(wide, tall));
    IconLetter letter;
    letter.dot = dot;
    letter.left = (size - dot * wide) / 2 - dot * box.left;
    letter.top = (size - dot * tall) / 2 - dot * box.top;
    letter.dots = &fontGlyph(kLetter);
    letter.rgb = vgaColour(kLetterColour);
    letter.cornerRadius = size / 8.0;
    return letter;
}

std::vector<std::uint8_t> iconRgba(int size) {
    if (size < 1) return {};
    const IconLetter letter = iconLetter(size);
    const GlyphDots& dots = *letter.dots;
    const std::uint32_t colour = letter.rgb;

    std::vector<std::uint8_t> pixels(std::size_t(size) * std::size_t(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * size + x) * 4];
            const int k = (x - letter.left) >= 0 ? (x - letter.left) / letter.dot : -1;
            const int r = (y - letter.top) >= 0 ? (y - letter.top) / letter.dot : -1;
            const bool lit = k >= 0 && k < 8 && r >= 0 && r < 8 && (dots[r] & (0x80 >> k));
            if (lit) {
                p[0] = std::uint8_t(colour >> 16);
                p[1] = std::uint8_t(colour >> 8);
                p[2] = std::uint8_t(colour);
                p[3] = 255;
            } else {
                p[3] = std::uint8_t(std::lround(255 * backgroundCover(x, y, size, letter.cornerRadius)));
            }
        }
    return pixels;
}
