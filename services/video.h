// The video model shared by every backend: the frame buffer of the current
// mode as colour numbers, the text cursor and the colour settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/services.h"

struct FrameBuffer {
    VideoMode mode = VideoMode::Exercise;
    int width = 320;
    int height = 200;
    int columns = 40;  // text cells across; always 25 rows
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(320 * 200, 0);

    // Text cursor, counted from 1. column = columns + 1 is the pending wrap:
    // a text that exactly filled its row leaves the cursor at its end, and
    // only the next character or line end moves on.
    int cursorRow = 1;
    int cursorColumn = 1;

    int foreground = 15;  // VGA exercise mode: the text colour
    int background = 0;   // CGA exercise mode: colour shown for 0
    int palette = 1;      // CGA exercise mode: 0 or 1

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

constexpr int kTextRows = 25;

// The dots of one text cell (row and column counted from 1) whatever their
// colours, packed as the font's glyphs are: row 0 in the top byte, the
// leftmost dot in each byte's top bit; 0 for a blank cell.
std::uint64_t cellDots(const FrameBuffer& fb, int row, int column);

const FrameBuffer& frameBuffer();

// The screen as 0xRRGGBB, row by row, in the adapter's colours: what the
// window and the browser page show and the replay tool's shots hold.
std::vector<std::uint32_t> frameToRgb();

// Counts every change of the frame buffer, so that a backend can tell
// whether there is anything new to show.
std::uint64_t frameGeneration();
