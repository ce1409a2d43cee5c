// The picture loader over any bytes. loadPicture reads a file, so each
// input is written to one temporary file that overridePicturePath names.
//
// A file the loader refuses ends the program: fatalError, exitProcess, the
// backend's shutdown, exit(1). Here the backend's shutdown throws instead,
// which unwinds the loader (its file is closed before it gives up, its
// buffer is freed by the unwinding) back to this function, and the next
// input runs in the same process. The verdict is checked against the
// memory-image format: a 7-byte header (0xFD, then segment, offset and
// length as 16-bit little-endian words) and at least `length` bytes that
// fit the 16 KiB screen memory at segment:offset. A picture that loads must
// light exactly the dots of the bytes that land in the shown part of each
// 8000-byte bank, each where the layout of the screen memory puts it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/backend.h"
#include "services/services.h"
#include "services/video.h"
#include "tests/fuzz/child_run.h"

namespace {

struct LoaderGaveUp {};

class LoaderBackend : public Backend {
  public:
    void poll() override {}
    void waitForPress(double) override { fault("picture loader: asked for a key"); }
    void emptyRead(bool) override { fault("picture loader: read a key"); }
    void playTone(float, float) override {}
    void beep() override {}
    double now() override { return 36000; }
    void shutdown() override { throw LoaderGaveUp{}; }
};

LoaderBackend loaderBackend;
std::string picturePath;
int pictureFd = -1;
int nullFd = -1;

constexpr long kScreenStart = 0xB8000;
constexpr long kScreenBytes = 0x4000;
constexpr long kMenuWidth = 640, kMenuHeight = 200;

bool acceptable(const std::uint8_t* d, std::size_t size) {
    if (size < 7 || d[0] != 0xFD) return false;
    const long start = (d[1] | d[2] << 8) * 16L + (d[3] | d[4] << 8) - kScreenStart;
    const long length = d[5] | d[6] << 8;
    return start >= 0 && start < kScreenBytes && start + length <= kScreenBytes &&
           static_cast<long>(size) - 7 >= length;
}

// The dots an accepted picture lights on the 640 x 200 menu screen: even
// lines from offset 0, odd ones from 0x2000, 80 bytes a line, the leftmost
// dot in a byte's top bit; the last 192 bytes of each bank are not shown.
std::vector<std::uint8_t> dotsOf(const std::uint8_t* d) {
    const long start = (d[1] | d[2] << 8) * 16L + (d[3] | d[4] << 8) - kScreenStart;
    const long length = d[5] | d[6] << 8;
    std::vector<std::uint8_t> dots(kMenuWidth * kMenuHeight, 0);
    for (long i = 0; i < length; ++i) {
        const long bank = (start + i) / 0x2000, inBank = (start + i) % 0x2000;
        if (inBank >= 8000) continue;
        const long y = 2 * (inBank / 80) + bank, x = inBank % 80 * 8;
        for (int b = 0; b < 8; ++b) dots[static_cast<std::size_t>(y * kMenuWidth + x + b)] = (d[7 + i] >> (7 - b)) & 1;
    }
    return dots;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    installBackend(&loaderBackend);
    char path[] = "/tmp/tirlo-fuzz-picture-XXXXXX";
    pictureFd = mkstemp(path);
    if (pictureFd < 0) fault("picture loader: no temporary file");
    picturePath = path;
    overridePicturePath(picturePath);
    nullFd = open("/dev/null", O_WRONLY);
    setMode(VideoMode::Menu);
    std::atexit([] { unlink(picturePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(pictureFd, 0) != 0 || pwrite(pictureFd, data, size, 0) != static_cast<ssize_t>(size))
        fault("picture loader: cannot write the temporary file");
    clearScreen();
    const bool wanted = acceptable(data, size);
    // The loader's message on a refused file goes nowhere; sanitizer
    // reports still reach the real standard error.
    keepSanitizerReports();
    const int savedStderr = dup(2);
    dup2(nullFd, 2);
    bool loaded = false;
    try {
        loadPicture("1.pic");
        loaded = true;
    } catch (const LoaderGaveUp&) {}
    dup2(savedStderr, 2);
    close(savedStderr);
    if (loaded != wanted)
        fault(std::string("picture loader: ") + (loaded ? "loaded a file that is no picture" : "refused a picture"));
    if (loaded) {
        const FrameBuffer& fb = frameBuffer();
        if (fb.width != kMenuWidth || fb.height != kMenuHeight) fault("picture loader: not on the menu screen");
        const std::vector<std::uint8_t> wantedDots = dotsOf(data);
        long wrong = 0, first = -1;
        for (std::size_t i = 0; i < wantedDots.size(); ++i) {
            if ((fb.pixels[i] != 0) == (wantedDots[i] != 0)) continue;
            ++wrong;
            if (first < 0) first = static_cast<long>(i);
        }
        if (wrong > 0)
            fault("picture loader: " + std::to_string(wrong) + " dots differ from the file's, the first at x " +
                  std::to_string(first % kMenuWidth) + ", y " + std::to_string(first / kMenuWidth));
    }
    return 0;
}
