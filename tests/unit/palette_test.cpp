// The adapters' colour tables against the reference colours kept in
// tests/data/reference: the VGA default palette (6-bit DAC values, shown as 8-bit
// v * 255 / 63 rounded), the 16 CGA colours, and the CGA four-colour mode,
// whose colour 0 is the background and 1 to 3 the high-intensity palette 0
// (light green, light red, yellow) or 1 (light cyan, light magenta, white).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/palette.h"

namespace {

// The number fields of a reference CSV's rows, after its heading; a field
// that is not a number (a colour's name) is left out.
std::vector<std::vector<int>> referenceRows(const std::string& file) {
    std::ifstream in(std::string(TIRLO_REFERENCE_DIR) + "/" + file);
    std::vector<std::vector<int>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<int> numbers;
        std::stringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');)
            if (!f.empty() && f.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stoi(f));
        if (!numbers.empty()) rows.push_back(numbers);
    }
    return rows;
}

std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b); }

int eightBit(int dac) { return int(std::lround(dac * 255.0 / 63.0)); }

std::vector<std::uint32_t> cgaReference() {
    std::vector<std::uint32_t> colours;
    for (const auto& row : referenceRows("cga-colours.csv")) colours.push_back(rgb(row.at(1), row.at(2), row.at(3)));
    return colours;
}

TEST(Palette, VgaDefaultPaletteIsTheReference) {
    const auto rows = referenceRows("vga-default-palette.csv");
    ASSERT_EQ(rows.size(), 256u) << "vga-default-palette.csv in " << TIRLO_REFERENCE_DIR;
    for (const auto& row : rows) {
        const int n = row.at(0);
        const std::uint32_t want = rgb(eightBit(row.at(1)), eightBit(row.at(2)), eightBit(row.at(3)));
        EXPECT_EQ(vgaColour(n), want) << "colour " << n;
        // Only the lowest 8 bits of a colour number count.
        EXPECT_EQ(vgaColour(n + 256), want) << "colour " << n + 256;
    }
}

TEST(Palette, CgaColoursAreTheReference) {
    const auto want = cgaReference();
    ASSERT_EQ(want.size(), 16u) << "cga-colours.csv in " << TIRLO_REFERENCE_DIR;
    for (int n = 0; n < 16; ++n) EXPECT_EQ(cgaColour(n), want[std::size_t(n)]) << "colour " << n;
}

TEST(Palette, CgaFourColourModeShowsTheHighIntensityPalettes) {
    const auto cga = cgaReference();
    ASSERT_EQ(cga.size(), 16u);
    const int high[2][3] = {{10, 12, 14}, {11, 13, 15}};
    for (int palette = 0; palette < 2; ++palette)
        for (int background = 0; background < 16; ++background) {
            EXPECT_EQ(cgaFourColour(0, background, palette), cga[std::size_t(background)])
                << "background " << background;
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(cgaFourColour(n, background, palette), cga[std::size_t(high[palette][n - 1])])
                    << "palette " << palette << ", colour " << n;
        }
}

}  // namespace
