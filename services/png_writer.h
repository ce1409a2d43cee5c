// A small PNG writer for screenshots of the frame buffer and the icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGB PNG; pixels are 0xRRGGBB, row by row. False when the
// file cannot be written, with the reason in *reason when it is given. A
// file is written whole or not at all: to a temporary file beside it, then
// renamed; a device or FIFO that already stands there is written directly.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string* reason = nullptr);

// Writes an 8-bit RGBA PNG; four bytes a pixel, row by row. False when the
// file cannot be written or there are too few bytes.
bool writePngRgba(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
