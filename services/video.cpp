// The screen services: modes, text placement, drawing and the picture file.
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/adapter.h"
#include "services/backend.h"
#include "services/font.h"
#include "services/messages.h"
#include "services/palette.h"
#include "services/service_boundary.h"
#include "services/video.h"

namespace {

FrameBuffer screen;
std::uint64_t generation = 0;

void changed() { ++generation; }

// The exercise mode of each adapter: all that tells the two adapters apart
// in the screen services. (The menu mode is black and white on both.)
struct ExerciseMode {
    // The foreground colour as the mode starts: text and drawings are in it.
    // Only the VGA adapter's setColours changes it; the CGA adapter's stays 3.
    int startForeground;
    // A colour number as the screen memory keeps it.
    std::uint8_t (*keptColour)(int colour);
    // What setColours(first, second) sets.
    void (*setColours)(FrameBuffer& screen, int first, int second);
    // A kept colour number as 0xRRGGBB.
    std::uint32_t (*rgb)(const FrameBuffer& screen, int colour);
};

// clang-format off
constexpr ExerciseMode kExerciseModes[] = {
    // VGA 256-colour mode: the lowest 8 bits kept, setColours(foreground),
    // the default palette.
    {15,
     [](int colour) { return static_cast<std::uint8_t>(colour & 0xFF); },
     [](FrameBuffer& s, int first, int) { s.foreground = first & 0xFF; },
     [](const FrameBuffer&, int colour) { return vgaColour(colour); }},
    // CGA four-colour mode: anything above 3 drawn as 3,
    // setColours(background, palette), colour 0 the background and 1 to 3
    // from the palette.
    {3,
     [](int colour) { return static_cast<std::uint8_t>(colour < 0 ? 0 : std::min(colour, 3)); },
     [](FrameBuffer& s, int first, int second) {
         s.background = first & 0x0F;
         if (second >= 0) s.palette = second & 1;
     },
     [](const FrameBuffer& s, int colour) {
         return cgaFourColour(colour, s.background, s.palette);
     }},
};
// clang-format on
static_assert(static_cast<int>(Adapter::Vga) == 0 && static_cast<int>(Adapter::Cga) == 1,
              "kExerciseModes is in the order of Adapter");
constexpr const ExerciseMode& kExerciseMode = kExerciseModes[static_cast<int>(kAdapter)];

// Colour numbers as the mode keeps them; the menu mode has black and white.
std::uint8_t storedColour(int colour) {
    if (colour == kForeground) colour = screen.foreground;
    if (screen.mode == VideoMode::Menu) return colour != 0 ? 1 : 0;
    return kExerciseMode.keptColour(colour);
}

// The colour text is written in: the foreground colour.
std::uint8_t textColour() {
    if (screen.mode == VideoMode::Menu) return 1;
    return kExerciseMode.keptColour(screen.foreground);
}

void plot(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return;
    screen.pixels[std::size_t(y) * screen.width + x] = c;
}

int pixelOf(float v) { return cintToInt(v); }

// How far outside the screen a line's end may lie before the line is cut
// to the screen first; nearer ends are walked as they are, pixel for pixel.
constexpr int kLineMargin = 1024;

bool farOutside(int x, int y) {
    return x < -kLineMargin || y < -kLineMargin || x > screen.width + kLineMargin || y > screen.height + kLineMargin;
}

// Cuts the line to the screen widened by the margin (Liang-Barsky); false
// when nothing of it is left.
bool clipLine(int& x1, int& y1, int& x2, int& y2) {
    const double xMin = -kLineMargin, yMin = -kLineMargin;
    const double xMax = screen.width + kLineMargin, yMax = screen.height + kLineMargin;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xMin, xMax - x1, y1 - yMin, yMax - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const int a = int(std::lround(x1 + t0 * dx)), b = int(std::lround(y1 + t0 * dy));
    const int d = int(std::lround(x1 + t1 * dx)), e = int(std::lround(y1 + t1 * dy));
    x1 = a, y1 = b, x2 = d, y2 = e;
    return true;
}

void line(int x1, int y1, int x2, int y2, std::uint8_t c) {
    if ((farOutside(x1, y1) || farOutside(x2, y2)) && !clipLine(x1, y1, x2, y2)) return;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void fillRect(int x1, int y1, int x2, int y2, std::uint8_t c) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, screen.width - 1);
    y2 = std::min(y2, screen.height - 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) screen.pixels[std::size_t(y) * screen.width + x] = c;
}

// --- text -----------------------------------------------------------------

void paintCell(int row, int column, unsigned char ch) {
    const GlyphDots& dots = fontGlyph(ch);
    const std::uint8_t fg = textColour();
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 8;
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) plot(x0 + k, y0 + r, (dots[r] & (0x80 >> k)) ? fg : 0);
}

// Rows 1 to 24 move up by one text row; row 24 becomes blank; row 25 stays.
void scrollUp() {
    const std::size_t rowBytes = std::size_t(screen.width) * 8;
    std::copy(screen.pixels.begin() + rowBytes, screen.pixels.begin() + 24 * rowBytes, screen.pixels.begin());
    std::fill(screen.pixels.begin() + 23 * rowBytes, screen.pixels.begin() + 24 * rowBytes, 0);
}

// Moving on to the next row, by a line end or a wrap.
void nextRow() {
    screen.cursorColumn = 1;
    if (screen.cursorRow >= 24) {
        scrollUp();
        screen.cursorRow = 24;
    } else {
        ++screen.cursorRow;
    }
}

// A line end: printLine's, or printNumber's when it ends the line.
void endLine() {
    nextRow();
    changed();
}

void writeText(const std::string& text) {
    const int rest = screen.columns - screen.cursorColumn + 1;
    if (static_cast<int>(text.size()) > rest && screen.cursorColumn > 1) nextRow();
    for (unsigned char ch : text) {
        if (screen.cursorColumn > screen.columns) nextRow();
        paintCell(screen.cursorRow, screen.cursorColumn, ch);
        ++screen.cursorColumn;
    }
    changed();
}

void resetMode(VideoMode mode) {
    screen.mode = mode;
    screen.width = mode == VideoMode::Menu ? 640 : 320;
    screen.height = 200;
    screen.columns = mode == VideoMode::Menu ? 80 : 40;
    screen.pixels.assign(std::size_t(screen.width) * screen.height, 0);
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
    screen.foreground = mode == VideoMode::Menu ? 1 : kExerciseMode.startForeground;
    screen.background = 0;
    screen.palette = 1;
    changed();
    backend().screenChanged();
}

// --- the picture file ------------------------------------------------------

constexpr long kScreenSegmentStart = 0xB8000;  // linear address of the screen memory
constexpr long kScreenMemorySize = 0x4000;     // 16 KiB

// One byte of the 16 KiB screen memory: two interleaved banks of 100 lines
// of 80 bytes (even lines from offset 0, odd ones from 0x2000).
void storeScreenByte(long offset, std::uint8_t value) {
    const long bank = offset / 0x2000, inBank = offset % 0x2000;
    if (inBank >= 8000) return;  // the unused tail of each bank
    const int y = static_cast<int>(2 * (inBank / 80) + bank);
    const int byteInLine = static_cast<int>(inBank % 80);
    if (screen.mode == VideoMode::Menu) {
        for (int b = 0; b < 8; ++b) plot(byteInLine * 8 + b, y, (value >> (7 - b)) & 1);
    } else {
        for (int p = 0; p < 4; ++p) plot(byteInLine * 4 + p, y, (value >> (6 - 2 * p)) & 3);
    }
}

}  // namespace

const FrameBuffer& frameBuffer() { return screen; }
std::uint64_t frameGeneration() { return generation; }

std::vector<std::uint32_t> frameToRgb() {
    std::vector<std::uint32_t> out(screen.pixels.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int c = screen.pixels[i];
        if (screen.mode == VideoMode::Menu)
            out[i] = c ? 0xFFFFFF : 0x000000;
        else
            out[i] = kExerciseMode.rgb(screen, c);
    }
    return out;
}

std::array<std::uint8_t, 8> glyphDots(unsigned char character) {
    serviceBoundary();
    return fontGlyph(character);
}

void setMode(VideoMode mode) {
    serviceBoundary();
    resetMode(mode);
}

void clearScreen() {
    serviceBoundary();
    std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
    changed();
}

void locate(int row, int column) {
    serviceBoundary();
    screen.cursorRow = std::clamp(row, 1, kTextRows);
    screen.cursorColumn = std::clamp(column, 1, screen.columns);
}

void placeCursor(int row, int column) {
    serviceBoundary();
    screen.cursorRow = std::clamp(row, 1, kTextRows);
    screen.cursorColumn = std::clamp(column, 1, screen.columns + 1);
}

int cursorRow() {
    serviceBoundary();
    return screen.cursorRow;
}

int cursorColumn() {
    serviceBoundary();
    return screen.cursorColumn;
}

VideoMode currentMode() {
    serviceBoundary();
    return screen.mode;
}

void printText(const std::string& text) {
    serviceBoundary();
    writeText(text);
}

void printLine(const std::string& text) {
    serviceBoundary();
    writeText(text);
    endLine();
}

void printNumber(float x, bool endsLine) {
    serviceBoundary();
    char digits[64];
    const double magnitude = std::fabs(static_cast<double>(x));
    std::snprintf(digits, sizeof digits, "%.0f", magnitude);
    writeText(std::string(x < 0 ? "-" : " ") + digits + " ");
    if (endsLine) endLine();
}

void setColours(int first, int second) {
    serviceBoundary();
    if (screen.mode == VideoMode::Exercise) kExerciseMode.setColours(screen, first, second);
    changed();
    backend().screenChanged();
}

void drawLine(float x1, float y1, float x2, float y2, int colour) {
    serviceBoundary();
    line(pixelOf(x1), pixelOf(y1), pixelOf(x2), pixelOf(y2), storedColour(colour));
    changed();
}

void drawBox(float x1, float y1, float x2, float y2, int colour) {
    serviceBoundary();
    const std::uint8_t c = storedColour(colour);
    const int a = pixelOf(x1), b = pixelOf(y1), d = pixelOf(x2), e = pixelOf(y2);
    line(a, b, d, b, c);
    line(a, e, d, e, c);
    line(a, b, a, e, c);
    line(d, b, d, e, c);
    changed();
}

void fillBox(float x1, float y1, float x2, float y2, int colour) {
    serviceBoundary();
    fillRect(pixelOf(x1), pixelOf(y1), pixelOf(x2), pixelOf(y2), storedColour(colour));
    changed();
}

// An outline that looks round on the 4:3 picture: the pixels of the exercise
// mode are taller than wide, so the vertical radius is 5/6 of the horizontal
// one (5/12 in the menu mode).
void drawCircle(float x, float y, float radius, int colour) {
    serviceBoundary();
    const std::uint8_t c = storedColour(colour);
    const int cx = pixelOf(x), cy = pixelOf(y);
    // A circle wider than this cannot be told from its own clipped arcs on
    // a 640-pixel screen; the limit keeps the walk short.
    constexpr double kLargestRadius = 16384;
    double rx = std::fabs(static_cast<double>(radius));
    if (!(rx <= kLargestRadius)) rx = rx == rx ? kLargestRadius : 0;
    const double ry = rx * (screen.mode == VideoMode::Menu ? 5.0 / 12.0 : 5.0 / 6.0);
    if (rx < 0.5) {
        plot(cx, cy, c);
        changed();
        return;
    }
    // Walk the outline in small angle steps; neighbouring points join up.
    const int steps = toInt(std::ceil(8 * rx)) * 4;
    int px = cx + toInt(std::nearbyint(rx)), py = cy;
    for (int i = 1; i <= steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        const int qx = cx + toInt(std::nearbyint(rx * std::cos(a)));
        const int qy = cy - toInt(std::nearbyint(ry * std::sin(a)));
        line(px, py, qx, qy, c);
        px = qx;
        py = qy;
    }
    changed();
}

int readPixel(int x, int y) {
    serviceBoundary();
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
    return screen.at(x, y);
}

namespace {

// A picture file read and found good: the bytes it puts into the screen
// memory, from `start` on.
struct Picture {
    std::vector<unsigned char> bytes;
    long start = 0;
    long length = 0;
};

// The bytes of a picture file, at most as many as a picture can hold (the
// header and the whole screen memory) and one more, so that reading a
// device or an endless file costs no more than reading a picture. Only a
// regular file is a picture: opening does not wait for a pipe's writer.
// Gives what is wrong with the file, or the empty text.
std::string readPictureFile(const std::string& path, std::vector<unsigned char>& bytes) {
    if (path.empty()) return tr("no file named");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return err == ENOENT ? tr("file not found") : systemErrorText(err);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return folder ? tr("is a folder, not a picture file") : tr("not a regular file");
    }
    constexpr std::size_t kMostBytes = 7 + kScreenMemorySize + 1;
    bytes.assign(kMostBytes, 0);
    std::size_t got = 0;
    while (got < kMostBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, kMostBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return systemErrorText(err);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return "";
}

// Reads the file at `path` as a picture; gives what is wrong with it, or
// the empty text.
std::string readPicture(const std::string& path, Picture& picture) {
    std::vector<unsigned char>& bytes = picture.bytes;
    const std::string unreadable = readPictureFile(path, bytes);
    if (!unreadable.empty()) return unreadable;
    if (bytes.size() < 7) return tr("too short for a picture header");
    if (bytes[0] != 0xFD) return tr("not a picture file (first byte is not 0xFD)");
    const long segment = bytes[1] | (bytes[2] << 8);
    const long offset = bytes[3] | (bytes[4] << 8);
    picture.length = bytes[5] | (bytes[6] << 8);
    picture.start = segment * 16 + offset - kScreenSegmentStart;
    if (picture.start < 0 || picture.start >= kScreenMemorySize)
        return tr("its bytes would go outside the screen memory");
    if (picture.start + picture.length > kScreenMemorySize)
        return tr("its length reaches past the end of the screen memory");
    if (static_cast<long>(bytes.size()) - 7 < picture.length) return tr("shorter than its header says");
    return "";
}

// The first good picture among the places for `file`. A bad file in one
// place gives way to a good one in the next; when none is good the program
// ends with a message that names every place tried and what was wrong there.
Picture findPicture(const std::string& file) {
    const std::vector<PicturePlace> places = picturePlaces(file);
    std::string problems;
    for (const PicturePlace& place : places) {
        Picture picture;
        const std::string problem = readPicture(place.path, picture);
        if (problem.empty()) return picture;
        const std::string named = place.path.empty() ? "\"\"" : place.path;
        if (places.size() == 1) fatalError(named + ": " + problem);
        problems += "\n  " + named + " (" + tr(place.where) + "): " + problem;
    }
    fatalError(tr("no good picture %s in any place tried:%s", {file, problems}));
}

}  // namespace

void checkPictureFile(const std::string& file) { findPicture(file); }

void loadPicture(const std::string& file) {
    serviceBoundary();
    const Picture picture = findPicture(file);
    for (long i = 0; i < picture.length; ++i) storeScreenByte(picture.start + i, picture.bytes[std::size_t(7 + i)]);
    changed();
}

std::uint64_t cellDots(const FrameBuffer& fb, int row, int column) {
    std::uint64_t dots = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            dots = (dots << 1) | (fb.at((column - 1) * 8 + x, (row - 1) * 8 + y) != 0 ? 1u : 0u);
    return dots;
}
