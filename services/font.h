// The 8 x 8 text font, code page 437, kept as a readable table in
// font_table.cpp: one glyph drawn as eight lines of '#' and '.'.
#pragma once

#include <array>
#include <cstdint>

using GlyphDots = std::array<std::uint8_t, 8>;  // row 0 first; bit 7 = leftmost dot

// True when the font has a glyph of its own for this byte.
bool fontHasGlyph(unsigned char character);

// The dots the text font draws for a byte: its own glyph, or the box that
// stands for every byte without one.
const GlyphDots& fontGlyph(unsigned char character);

// The byte whose own glyph has exactly these dots (the eight rows packed
// into 64 bits, row 0 in the top byte), or -1 when no glyph has them. The
// first byte of the code page with them wins; blank dots are never found.
int characterOfDots(std::uint64_t dots);
