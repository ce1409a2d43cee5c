// The program's icon: the capital T of the text font, magnified as the
// exercise magnifies a letter (every lit dot a filled square), in the colour
// the magnified word starts in, on a black square with rounded corners.
//
// A pure function of the size, so that the window and the desktop icons of
// every size come from the same drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "services/font.h"

// The icon as size x size pixels, row by row from the top, four bytes a
// pixel: red, green, blue and alpha (not premultiplied). Outside the rounded
// corners the pixels are transparent. A size below 1 gives no pixels.
std::vector<std::uint8_t> iconRgba(int size);

// Where the letter sits in an icon of that size: the side of one dot and
// the top-left pixel of the glyph's 8 x 8 cell, all whole pixels, so that
// every dot is a crisp square; the letter's glyph and colour (0xRRGGBB),
// and the radius of the square's rounded corners.
struct IconLetter {
    int dot;
    int left;
    int top;
    const GlyphDots* dots;
    std::uint32_t rgb;
    double cornerRadius;
};
IconLetter iconLetter(int size);
