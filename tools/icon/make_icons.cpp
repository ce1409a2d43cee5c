// Writes the desktop icons from the program's own icon drawing: a PNG for
// each size of the hicolor theme and a scalable SVG of the same letter.
//
//   make_icons FOLDER NAME   writes FOLDER/<size>x<size>/apps/NAME.png and
//                            FOLDER/scalable/apps/NAME.svg
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/font.h"
#include "services/icon.h"
#include "services/png_writer.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The SVG on a 256-unit square: the same rounded square and the same dots as
// the 256-pixel PNG, so that both look alike at any size.
std::string iconSvg() {
    constexpr int size = 256;
    const IconLetter letter = iconLetter(size);
    const GlyphDots& dots = *letter.dots;
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(letter.rgb));
    const std::string corner = std::to_string(std::lround(letter.cornerRadius));
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += "  <rect width=\"256\" height=\"256\" rx=\"" + corner + "\" ry=\"" + corner + "\" fill=\"#000000\"/>\n";
    svg += std::string("  <g fill=\"") + colour + "\" shape-rendering=\"crispEdges\">\n";
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            if (dots[r] & (0x80 >> k))
                svg += "    <rect x=\"" + std::to_string(letter.left + k * letter.dot) + "\" y=\"" +
                       std::to_string(letter.top + r * letter.dot) + "\" width=\"" + std::to_string(letter.dot) +
                       "\" height=\"" + std::to_string(letter.dot) + "\"/>\n";
    svg += "  </g>\n</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER NAME\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const std::string name = argv[2];
    for (int size : kSizes) {
        const std::string s = std::to_string(size);
        const fs::path dir = folder / (s + "x" + s) / "apps";
        fs::create_directories(dir);
        if (!writePngRgba((dir / (name + ".png")).string(), size, size, iconRgba(size))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], dir.c_str());
            return 1;
        }
    }
    const fs::path scalable = folder / "scalable" / "apps";
    fs::create_directories(scalable);
    std::ofstream(scalable / (name + ".svg")) << iconSvg();
    return 0;
}
