// Checks a screenshot of the replay tool against the adapters' reference
// colours: every pixel of the PNG must have the RGB that the reference gives
// for the colour number the program drew there.
//
//   shot_colours PNG PIXELS REFERENCE_DIR vga
//   shot_colours PNG PIXELS REFERENCE_DIR cga BACKGROUND PALETTE
//   shot_colours PNG PIXELS REFERENCE_DIR menu
//
// PIXELS is the replay tool's output with a line "pixel X Y C" for every
// pixel of the screen. The reference folder holds vga-default-palette.csv
// (6-bit DAC values, made 8-bit as v * 255 / 63 rounded) and cga-colours.csv
// (8-bit). In the CGA four-colour mode colour 0 is the background and 1 to 3
// come from the high-intensity palette 0 (light green, light red, yellow) or
// 1 (light cyan, light magenta, white); the menu mode is black and white.
//
// Prints one line "colour C R,G,B N" for each colour number seen (N pixels)
// and exits 0, or names the pixels that differ and exits 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "shot_colours: %s\n", message.c_str());
    std::exit(2);
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The zlib stream's data. Only stored deflate blocks are read: that is what
// the project's PNG writer makes; anything else is refused, not guessed at.
std::vector<std::uint8_t> inflateStored(const std::vector<std::uint8_t>& z) {
    if (z.size() < 6 || (z[0] & 0x0F) != 8) fail("not a zlib stream");
    std::vector<std::uint8_t> out;
    std::size_t pos = 2;
    for (bool last = false; !last;) {
        if (pos + 5 > z.size()) fail("zlib stream cut short");
        const int header = z[pos];
        last = header & 1;
        if ((header >> 1 & 3) != 0) fail("a compressed deflate block; this checker reads stored blocks only");
        const std::size_t len = z[pos + 1] | z[pos + 2] << 8;
        const std::size_t nlen = z[pos + 3] | z[pos + 4] << 8;
        if ((len ^ 0xFFFF) != nlen) fail("stored block length and its complement disagree");
        pos += 5;
        if (pos + len > z.size()) fail("stored block runs past the stream");
        out.insert(out.end(), z.begin() + long(pos), z.begin() + long(pos + len));
        pos += len;
    }
    return out;
}

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

Image readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(signature.begin(), signature.end(), b.begin())) fail(path + ": not a PNG file");
    Image image;
    std::vector<std::uint8_t> idat;
    for (std::size_t pos = 8; pos + 12 <= b.size();) {
        const std::size_t len = be32(b, pos);
        const std::string type(b.begin() + long(pos + 4), b.begin() + long(pos + 8));
        if (pos + 12 + len > b.size()) fail(path + ": chunk runs past the file");
        const std::size_t data = pos + 8;
        if (type == "IHDR") {
            image.width = int(be32(b, data));
            image.height = int(be32(b, data + 4));
            if (b[data + 8] != 8 || b[data + 9] != 2) fail(path + ": not 8-bit RGB");
        } else if (type == "IDAT") {
            idat.insert(idat.end(), b.begin() + long(data), b.begin() + long(data + len));
        }
        pos += 12 + len;
    }
    const std::vector<std::uint8_t> raw = inflateStored(idat);
    const std::size_t rowBytes = 1 + 3 * std::size_t(image.width);
    if (raw.size() != rowBytes * std::size_t(image.height)) fail(path + ": wrong amount of image data");
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = &raw[std::size_t(y) * rowBytes];
        if (row[0] != 0) fail(path + ": a filtered row; this checker reads unfiltered rows only");
        for (int x = 0; x < image.width; ++x) image.pixels.push_back({row[1 + 3 * x], row[2 + 3 * x], row[3 + 3 * x]});
    }
    return image;
}

// The rows of a reference CSV after its heading, split at the commas.
std::vector<std::vector<std::string>> readCsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path + ": cannot be read");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

std::vector<Rgb> vgaReference(const std::string& dir) {
    std::vector<Rgb> colours;
    for (const auto& f : readCsv(dir + "/vga-default-palette.csv")) {
        auto eight = [](const std::string& v) { return int(std::lround(std::stoi(v) * 255.0 / 63.0)); };
        colours.push_back({eight(f.at(1)), eight(f.at(2)), eight(f.at(3))});
    }
    if (colours.size() != 256) fail("the VGA reference does not have 256 colours");
    return colours;
}

std::vector<Rgb> cgaReference(const std::string& dir) {
    std::vector<Rgb> colours;
    for (const auto& f : readCsv(dir + "/cga-colours.csv"))
        colours.push_back({std::stoi(f.at(2)), std::stoi(f.at(3)), std::stoi(f.at(4))});
    if (colours.size() != 16) fail("the CGA reference does not have 16 colours");
    return colours;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) fail("usage: shot_colours PNG PIXELS REFERENCE_DIR vga|cga|menu [BACKGROUND PALETTE]");
    const std::string mode = argv[4];
    const Image image = readPng(argv[1]);

    // The colour each number must show as, in this mode.
    std::vector<Rgb> expected;
    if (mode == "vga") {
        expected = vgaReference(argv[3]);
    } else if (mode == "cga" && argc == 7) {
        const std::vector<Rgb> cga = cgaReference(argv[3]);
        const int background = std::stoi(argv[5]), palette = std::stoi(argv[6]);
        const int high[2][3] = {{10, 12, 14}, {11, 13, 15}};
        expected.push_back(cga.at(std::size_t(background)));
        for (int n : high[palette & 1]) expected.push_back(cga[std::size_t(n)]);
    } else if (mode == "menu") {
        expected.push_back({0, 0, 0});
        expected.push_back({255, 255, 255});
    } else {
        fail("unknown mode or missing background and palette: " + mode);
    }

    std::ifstream pixels(argv[2]);
    std::map<int, int> seen;
    int checked = 0, wrong = 0;
    for (std::string line; std::getline(pixels, line);) {
        std::istringstream words(line);
        std::string word;
        int x, y, c;
        if (!(words >> word >> x >> y >> c) || word != "pixel") continue;
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) fail("pixel outside the image: " + line);
        if (c < 0 || std::size_t(c) >= expected.size()) {
            if (++wrong <= 10) std::printf("pixel %d %d: colour number %d has no colour in this mode\n", x, y, c);
            continue;
        }
        const Rgb got = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
        const Rgb& want = expected[std::size_t(c)];
        ++checked;
        ++seen[c];
        if (!(got == want) && ++wrong <= 10)
            std::printf("pixel %d %d: colour %d shows as %d,%d,%d, the reference has %d,%d,%d\n", x, y, c, got.r, got.g,
                        got.b, want.r, want.g, want.b);
    }
    if (checked + wrong != image.width * image.height) {
        std::printf("%d of the image's %d pixels were listed\n", checked + wrong, image.width * image.height);
        return 1;
    }
    for (const auto& [c, n] : seen) {
        const Rgb& rgb = expected[std::size_t(c)];
        std::printf("colour %d %d,%d,%d %d\n", c, rgb.r, rgb.g, rgb.b, n);
    }
    if (wrong) std::printf("%d pixels differ from the reference\n", wrong);
    return wrong ? 1 : 0;
}
