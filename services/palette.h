// Colours of the two adapters, as 0xRRGGBB.
#pragma once

#include <cstdint>

// VGA 256-colour mode, default palette; only the lowest 8 bits count.
std::uint32_t vgaColour(int number);
// One of the 16 CGA colours (0 to 15).
std::uint32_t cgaColour(int number);
// CGA four-colour mode: colour 0 is the background, 1 to 3 come from the
// high-intensity palette 0 or 1.
std::uint32_t cgaFourColour(int number, int background, int palette);
