// Draws Tirlo's start-up title picture and writes it as a memory image
// for the 640 x 200 two-colour graphics screen.
//
// Usage: make_title_picture OUTPUT.pic [--png PREVIEW.pbm]
//
// Everything here is drawn with our own small drawing routines so that the
// picture can be rebuilt (and checked by CTest) from source alone.  The
// optional preview is a plain P4 bitmap; it can be turned into a PNG at the
// screen's 4:3 shape with "convert x.pbm -resize 640x480! x.png".

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

const int kWidth = 640;
const int kHeight = 200;

// Pixels on the real screen are about 2.4 times taller than wide, so every
// shape that should look round is drawn 2.4 times wider than tall.
const double kWiden = 2.4;

// ---------------------------------------------------------------------------
// Inks: a colour that may depend on the position, so a filled area can be
// solid, black, or shaded with a dot pattern (the only "grey" we have).

using Ink = bool (*)(int x, int y);

bool white(int, int) { return true; }
bool black(int, int) { return false; }
// Every other pixel: reads as mid grey.
bool checker(int x, int y) { return ((x + y) & 1) != 0; }
// One pixel in four: a light tint.
bool lightDots(int x, int y) { return (x % 2 == 0) && (y % 2 == 0) && ((x / 2 + y / 2) % 2 == 0); }
// Diagonal strands, used for hair.
bool strands(int x, int y) { return ((x + 2 * y) % 4) < 2; }

struct Canvas {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);

    bool inside(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

    void paint(int x, int y, Ink ink) {
        if (inside(x, y)) pixels[y * kWidth + x] = ink(x, y) ? 1 : 0;
    }

    bool at(int x, int y) const { return inside(x, y) && pixels[y * kWidth + x] != 0; }
};

// ---------------------------------------------------------------------------
// Drawing primitives.  Coordinates are doubles; a pixel is painted when its
// centre falls inside the shape, which keeps edges even and symmetric.

// Is the point inside the ellipse centred on (cx, cy)?
bool inEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

void fillEllipse(Canvas& c, double cx, double cy, double rx, double ry, Ink ink) {
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x)
            if (inEllipse(x + 0.5, y + 0.5, cx, cy, rx, ry)) c.paint(x, y, ink);
}

// A band 'tx' pixels thick sideways and 'ty' pixels thick up and down, along
// the edge of an ellipse, limited to angles from a0 to a1 (degrees, measured
// from the right-hand end, counting clockwise on the screen because y grows
// downwards).
void ellipseArc(Canvas& c, double cx, double cy, double rx, double ry, double tx, double ty, double a0, double a1,
                Ink ink) {
    const double pi = 3.14159265358979;
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!inEllipse(px, py, cx, cy, rx, ry)) continue;
            if (rx > tx && ry > ty && inEllipse(px, py, cx, cy, rx - tx, ry - ty)) continue;
            double a = std::atan2((py - cy) / ry, (px - cx) / rx) * 180.0 / pi;
            if (a < 0) a += 360.0;
            if ((a >= a0 && a <= a1) || (a + 360.0 >= a0 && a + 360.0 <= a1)) c.paint(x, y, ink);
        }
}

void ellipseOutline(Canvas& c, double cx, double cy, double rx, double ry, double tx, double ty, Ink ink) {
    ellipseArc(c, cx, cy, rx, ry, tx, ty, 0.0, 360.0, ink);
}

struct Point {
    double x, y;
};

// Even-odd scanline fill of any simple polygon.
void fillPolygon(Canvas& c, const std::vector<Point>& pts, Ink ink) {
    double top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
        const double py = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % pts.size()];
            if ((a.y <= py && b.y > py) || (b.y <= py && a.y > py))
                crossings.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = int(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x) c.paint(x, y, ink);
    }
}

// A straight stroke drawn as a thin quadrilateral, 'w' pixels wide sideways
// and 'h' pixels tall, so slanted strokes keep their weight.
void thickLine(Canvas& c, double x0, double y0, double x1, double y1, double w, double h, Ink ink) {
    const int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double x = x0 + (x1 - x0) * t;
        const double y = y0 + (y1 - y0) * t;
        for (int py = int(std::floor(y - h / 2 + 0.5)); py < int(std::floor(y + h / 2 + 0.5)); ++py)
            for (int px = int(std::floor(x - w / 2 + 0.5)); px < int(std::floor(x + w / 2 + 0.5)); ++px)
                c.paint(px, py, ink);
    }
}

void outlinePolygon(Canvas& c, const std::vector<Point>& pts, double w, double h, Ink ink) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        thickLine(c, a.x, a.y, b.x, b.y, w, h, ink);
    }
}

// A five-pointed star; 'r' is the vertical size of the points.
void star(Canvas& c, double cx, double cy, double r, Ink ink) {
    const double pi = 3.14159265358979;
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
        const double rr = (i % 2 == 0) ? r : r * 0.42;
        const double a = -pi / 2 + i * pi / 5;
        pts.push_back({cx + std::cos(a) * rr * kWiden, cy + std::sin(a) * rr});
    }
    fillPolygon(c, pts, ink);
}

// A small four-pointed twinkle.
void twinkle(Canvas& c, int cx, int cy, int arm) {
    thickLine(c, cx - arm * kWiden, cy, cx + arm * kWiden, cy, 2, 1, white);
    thickLine(c, cx, cy - arm, cx, cy + arm, 2, 1, white);
}

// ---------------------------------------------------------------------------
// Big block letters for the title.  Each letter is a 13 x 20 table; a '#'
// becomes a 5 x 2 pixel block, which at the screen's tall pixels makes the
// 3-wide stems and 3-tall bars come out equally heavy.

using Glyph = std::vector<std::string>;

const std::map<char, Glyph>& titleLetters() {
    // clang-format off
    static const std::map<char, Glyph> letters = {
        {'Z', {
            "#############",
            "#############",
            "#############",
            ".........####",
            "........####.",
            "........####.",
            ".......####..",
            "......####...",
            "......####...",
            ".....####....",
            "....####.....",
            "...####......",
            "...####......",
            "..####.......",
            ".####........",
            ".####........",
            "####.........",
            "#############",
            "#############",
            "#############",
        }},
        {'A', {
            "...#######...",
            ".###########.",
            "#############",
            "####.....####",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "#############",
            "#############",
            "#############",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
        }},
        {'N', {
            "####......###",
            "####......###",
            "#####.....###",
            "#####.....###",
            "######....###",
            "######....###",
            "#######...###",
            "#######...###",
            "###.####..###",
            "###.####..###",
            "###..####.###",
            "###..####.###",
            "###...#######",
            "###...#######",
            "###....######",
            "###....######",
            "###.....#####",
            "###.....#####",
            "###......####",
            "###......####",
        }},
        {'F', {
            "#############",
            "#############",
            "#############",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###########..",
            "###########..",
            "###########..",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
        }},
        {'R', {
            "##########...",
            "############.",
            "#############",
            "###......####",
            "###.......###",
            "###.......###",
            "###.......###",
            "###......####",
            "#############",
            "############.",
            "##########...",
            "###..####....",
            "###..####....",
            "###...####...",
            "###...####...",
            "###....####..",
            "###....####..",
            "###.....####.",
            "###.....####.",
            "###......####",
        }},
        {'O', {
            "...#######...",
            ".###########.",
            "#############",
            "####.....####",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "###.......###",
            "####.....####",
            "#############",
            ".###########.",
            "...#######...",
        }},
        {'E', {
            "#############",
            "#############",
            "#############",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###########..",
            "###########..",
            "###########..",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "###..........",
            "#############",
            "#############",
            "#############",
        }},
    };
    // clang-format on
    return letters;
}

const int kCellW = 5;
const int kCellH = 2;

// Calls 'paintBlock' for every '#' of every letter of 'text'.
template <typename F>
void forEachBlock(const std::string& text, int left, int top, int advance, F paintBlock) {
    int x = left;
    for (char ch : text) {
        const Glyph& g = titleLetters().at(ch);
        for (std::size_t row = 0; row < g.size(); ++row)
            for (std::size_t col = 0; col < g[row].size(); ++col)
                if (g[row][col] == '#') paintBlock(x + int(col) * kCellW, top + int(row) * kCellH);
        x += advance;
    }
}

void drawTitle(Canvas& c) {
    const std::string title = "ZANFRONE";
    const int glyphW = 13 * kCellW;
    const int advance = glyphW + 11;
    const int width = int(title.size()) * advance - 11;
    const int left = (kWidth - width) / 2;
    // The title screen scrolls the whole picture up by one text row when it
    // writes its prompt on row 24, so the lettering starts below that row.
    const int top = 10;
    auto block = [&c](int x0, int y0, int w, int h, int dx, int dy, Ink ink) {
        for (int y = y0 - dy; y < y0 + h + dy; ++y)
            for (int x = x0 - dx; x < x0 + w + dx; ++x) c.paint(x, y, ink);
    };

    // A grey drop shadow down and to the right, then a black rim around
    // the letters so they stand clear of it, then the letters themselves.
    forEachBlock(title, left + 7, top + 3, advance, [&](int x, int y) { block(x, y, kCellW, kCellH, 0, 0, checker); });
    forEachBlock(title, left, top, advance, [&](int x, int y) { block(x, y, kCellW, kCellH, 1, 1, black); });
    forEachBlock(title, left, top, advance, [&](int x, int y) { block(x, y, kCellW, kCellH, 0, 0, white); });
}

// ---------------------------------------------------------------------------
// The little girl reading a book, in the bottom-left corner.

void drawReader(Canvas& c) {
    const double cx = 60;  // the middle of her face

    // Pigtails, behind the head.
    for (int side = -1; side <= 1; side += 2) {
        const double px = cx + side * 50;
        fillEllipse(c, px, 101, 13, 10, white);
        fillEllipse(c, px, 101, 11, 9, strands);
    }

    // Hair: a white rim around a strand-shaded cap.
    fillEllipse(c, cx, 84, 44, 24, black);
    fillEllipse(c, cx, 84, 42, 23, white);
    fillEllipse(c, cx, 84, 40, 22, strands);

    // Face: a white oval with a black rim to part it from the hair.
    fillEllipse(c, cx, 90, 36, 17, black);
    fillEllipse(c, cx, 90, 34, 16, white);

    // A scalloped fringe over the forehead.
    for (int i = 0; i < 5; ++i) fillEllipse(c, cx - 28 + i * 14, 76, 9, 5.5, black);
    for (int i = 0; i < 5; ++i) fillEllipse(c, cx - 28 + i * 14, 76, 7.5, 4.5, strands);
    // Close the gap between the top of the fringe and the cap.
    for (int y = 62; y < 76; ++y)
        for (int x = int(cx - 40); x <= int(cx + 40); ++x)
            if (inEllipse(x + 0.5, y + 0.5, cx, 84, 40, 22) && !inEllipse(x + 0.5, y + 0.5, cx, 90, 36, 17))
                c.paint(x, y, strands);

    // Bows where the pigtails meet the head: two triangles and a knot.
    for (int side = -1; side <= 1; side += 2) {
        const double bx = cx + side * 44, by = 95;
        for (int wing = -1; wing <= 1; wing += 2) {
            const std::vector<Point> w = {{bx, by}, {bx + wing * 10, by - 4.5}, {bx + wing * 10, by + 4.5}};
            fillPolygon(c, {{bx, by - 1.5}, {bx + wing * 12, by - 6}, {bx + wing * 12, by + 6}, {bx, by + 1.5}}, black);
            fillPolygon(c, w, white);
        }
        fillEllipse(c, bx, by, 4.5, 3, black);
        fillEllipse(c, bx, by, 3, 2, white);
    }

    // Eyes looking down at the page: lowered lids.
    for (int side = -1; side <= 1; side += 2) ellipseArc(c, cx + side * 15, 87, 8, 4, 2.4, 1.2, 0, 180, black);
    // Rosy cheeks, tinted with a dot pattern.
    for (int side = -1; side <= 1; side += 2)
        fillEllipse(c, cx + side * 24, 96, 6, 2.5, [](int x, int y) { return x % 2 != 0 || y % 2 != 0; });
    // A small nose and a wide smile.
    thickLine(c, cx - 1, 93, cx + 1, 93, 2, 1, black);
    ellipseArc(c, cx, 97, 11, 5, 2.4, 1.2, 15, 165, black);

    // Neck.
    fillPolygon(c, {{cx - 6, 105}, {cx + 6, 105}, {cx + 6, 110}, {cx - 6, 110}}, white);

    // Body: a striped jumper, outlined, reaching the bottom of the screen.
    const std::vector<Point> jumper = {{cx - 22, 108}, {cx + 22, 108}, {cx + 40, 117},
                                       {cx + 46, 200}, {cx - 46, 200}, {cx - 40, 117}};
    fillPolygon(c, jumper, white);
    const std::vector<Point> inner = {{cx - 21, 110},   {cx + 21, 110},   {cx + 38, 118.5},
                                      {cx + 43.5, 200}, {cx - 43.5, 200}, {cx - 38, 118.5}};
    fillPolygon(c, inner, [](int, int y) { return (y % 6) < 2; });
    // Round collar.
    fillEllipse(c, cx, 109, 15, 4, white);
    fillEllipse(c, cx, 108, 7, 2.5, white);

    // The open book, held up in front of her with both hands.
    const std::vector<Point> cover = {{cx - 50, 131}, {cx, 139}, {cx + 50, 131},
                                      {cx + 50, 168}, {cx, 176}, {cx - 50, 168}};
    fillPolygon(c, cover, white);
    const std::vector<Point> leftPage = {{cx - 47, 127}, {cx - 1, 134}, {cx - 1, 171}, {cx - 47, 164}};
    const std::vector<Point> rightPage = {{cx + 1, 134}, {cx + 47, 127}, {cx + 47, 164}, {cx + 1, 171}};
    fillPolygon(c, leftPage, black);
    fillPolygon(c, rightPage, black);
    outlinePolygon(c, leftPage, 2, 1, white);
    outlinePolygon(c, rightPage, 2, 1, white);
    // Lines of writing on the pages, sloping with the paper.
    for (int line = 0; line < 5; ++line) {
        const double y = 139 + line * 6;
        const double shortBy = (line == 4) ? 14 : 0;
        thickLine(c, cx - 40, y - 5.5, cx - 8 - shortBy, y, 2, 1, white);
        thickLine(c, cx + 8, y, cx + 40 - shortBy, y - 5.5, 2, 1, white);
    }
    // Hands holding the outer edges, thumbs over the pages.
    for (int side = -1; side <= 1; side += 2) {
        const double hx = cx + side * 45;
        fillEllipse(c, hx, 151, 9, 6.5, black);
        fillEllipse(c, hx, 151, 7, 5.5, white);
        fillEllipse(c, hx - side * 7, 148, 6, 2.5, black);
        fillEllipse(c, hx - side * 7, 148, 4.5, 1.6, white);
    }
}

// A thought bubble above her with the first letters of the alphabet.
// clang-format off
const std::vector<std::string> kSmallABC = {
    "..###...####....###.",
    ".#...#..#...#..#...#",
    ".#...#..#...#..#....",
    ".#####..####...#....",
    ".#...#..#...#..#....",
    ".#...#..#...#..#...#",
    ".#...#..####....###.",
};
// clang-format on

void drawThought(Canvas& c) {
    const double bx = 158, by = 65;
    ellipseOutline(c, bx, by, 38, 13, 2.4, 1, white);
    ellipseOutline(c, 126, 81, 6, 2.5, 2.4, 1, white);
    fillEllipse(c, 114, 86, 3, 1.4, white);
    const int left = int(bx) - 32, top = int(by) - 7;
    for (std::size_t row = 0; row < kSmallABC.size(); ++row)
        for (std::size_t col = 0; col < kSmallABC[row].size(); ++col)
            if (kSmallABC[row][col] == '#')
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 3; ++x) c.paint(left + int(col) * 3 + x, top + int(row) * 2 + y, white);
}

// ---------------------------------------------------------------------------
// A rainbow between two clouds, with stars, to the right of the girl.

void drawCloud(Canvas& c, double cx, double bottom) {
    struct Puff {
        double dx, dy, rx, ry;
    };
    const std::vector<Puff> puffs = {{-26, -6, 16, 7}, {-8, -12, 18, 9}, {12, -10, 17, 8}, {28, -5, 14, 6}};
    // Paint the whole cloud white, then hollow it out slightly smaller,
    // which leaves one clean outline around the union of the puffs.
    for (int pass = 0; pass < 2; ++pass) {
        const double sx = pass == 0 ? 0 : 2.4, sy = pass == 0 ? 0 : 1;
        for (int y = int(bottom) - 24; y < int(bottom); ++y)
            for (int x = int(cx) - 48; x <= int(cx) + 48; ++x) {
                if (y + 0.5 > bottom - sy) continue;
                bool in = false;
                for (const Puff& p : puffs)
                    in = in || inEllipse(x + 0.5, y + 0.5, cx + p.dx, bottom + p.dy, p.rx - sx, p.ry - sy);
                in = in || (y + 0.5 > bottom - 7 && std::fabs(x + 0.5 - cx) < 30 - sx);
                if (in) c.paint(x, y, pass == 0 ? white : black);
            }
    }
}

void drawRainbow(Canvas& c) {
    const double cx = 420, base = 110;
    // Bands from the outside in, each 6 rows deep, with alternating shades.
    const Ink bands[] = {white, checker, white, lightDots};
    const double outer = 56, depth = 6;
    for (int y = int(base - outer); y < int(base); ++y)
        for (int x = int(cx - outer * kWiden); x <= int(cx + outer * kWiden); ++x) {
            const double dx = (x + 0.5 - cx) / kWiden, dy = y + 0.5 - base;
            const double r = std::sqrt(dx * dx + dy * dy);
            const int band = int((outer - r) / depth);
            if (r <= outer && band >= 0 && band < 4) c.paint(x, y, bands[band]);
        }
    drawCloud(c, cx - 128, base + 1);
    drawCloud(c, cx + 128, base + 1);

    star(c, 236, 66, 7, white);
    star(c, 598, 64, 8, white);
    star(c, 420, 88, 6, white);
    twinkle(c, 224, 98, 3);
    twinkle(c, 620, 98, 3);
    twinkle(c, 530, 58, 2);
    twinkle(c, 310, 58, 2);
}

// ---------------------------------------------------------------------------
// The program writes text over parts of the picture (and scrolls it up by
// one text row first), so those cells must be left black.  Rows and
// columns are 1-based text cells of 8 x 8 pixels.

struct CellBox {
    int firstRow, lastRow, firstCol, lastCol;
};
const CellBox kKeepBlack[] = {{15, 17, 23, 80}, {17, 25, 15, 80}};

// The title screen scrolls rows 1 to 24 up by one row and leaves row 25
// where it is, so whatever stood on row 25 would end up apart from the rest
// of the drawing, below a blank row. It is left black.
void clearLastRow(Canvas& c) {
    for (int y = 8 * 24; y < 8 * 25; ++y)
        for (int x = 0; x < 640; ++x) c.paint(x, y, black);
}

bool reservedAreasAreBlack(const Canvas& c) {
    for (const CellBox& b : kKeepBlack)
        for (int y = 8 * (b.firstRow - 1); y < 8 * b.lastRow; ++y)
            for (int x = 8 * (b.firstCol - 1); x < 8 * b.lastCol; ++x)
                if (c.at(x, y)) {
                    std::cerr << "pixel " << x << "," << y << " is lit inside a text area\n";
                    return false;
                }
    return true;
}

// ---------------------------------------------------------------------------
// Output.

// The screen memory interleaves rows: even rows fill the first 8 KB bank,
// odd rows the second, 80 bytes a row, leftmost pixel in the top bit.
std::vector<std::uint8_t> screenMemory(const Canvas& c) {
    std::vector<std::uint8_t> mem(0x4000, 0);
    for (int y = 0; y < kHeight; ++y) {
        const int rowStart = (y % 2 == 0 ? 0 : 0x2000) + (y / 2) * 80;
        for (int x = 0; x < kWidth; ++x)
            if (c.at(x, y)) mem[rowStart + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
    return mem;
}

bool writePic(const Canvas& c, const std::string& path) {
    const std::vector<std::uint8_t> mem = screenMemory(c);
    std::vector<std::uint8_t> out;
    out.push_back(0xFD);
    for (unsigned word : {0xB800u, 0x0000u, unsigned(mem.size())}) {
        out.push_back(std::uint8_t(word & 0xFF));
        out.push_back(std::uint8_t(word >> 8));
    }
    out.insert(out.end(), mem.begin(), mem.end());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

// P4 bitmap: a set bit is black there, the opposite of the screen.
bool writePbm(const Canvas& c, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    f << "P4\n" << kWidth << " " << kHeight << "\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 8) {
            std::uint8_t byte = 0;
            for (int b = 0; b < 8; ++b)
                if (!c.at(x + b, y)) byte |= std::uint8_t(0x80 >> b);
            f.put(char(byte));
        }
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string picPath, previewPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png" && i + 1 < argc)
            previewPath = argv[++i];
        else if (picPath.empty())
            picPath = arg;
        else
            picPath.clear(), i = argc;
    }
    if (picPath.empty()) {
        std::cerr << "usage: make_title_picture OUTPUT.pic [--png PREVIEW.pbm]\n";
        return 2;
    }

    Canvas canvas;
    drawTitle(canvas);
    drawRainbow(canvas);
    drawThought(canvas);
    drawReader(canvas);
    clearLastRow(canvas);

    if (!reservedAreasAreBlack(canvas)) return 1;
    if (!writePic(canvas, picPath)) {
        std::cerr << "cannot write " << picPath << "\n";
        return 1;
    }
    if (!previewPath.empty() && !writePbm(canvas, previewPath)) {
        std::cerr << "cannot write " << previewPath << "\n";
        return 1;
    }
    return 0;
}
