// Watches a window's frames from outside, as the X server sees them: every
// present of the window's picture arrives as a batch of damage. Optionally
// presses a key first (through XTEST) and reports when the window stopped
// changing afterwards.
//
//   frame_watch WINDOW KEYSYM|- QUIET_MS TIMEOUT_MS
//
// Prints one line: frames N first_ms F last_ms L per_second R
// (times from the key press; per_second over the frames after the first).
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: frame_watch WINDOW KEYSYM|- QUIET_MS TIMEOUT_MS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const std::string keysym = argv[2];
    const double quietMs = std::atof(argv[3]);
    const double timeoutMs = std::atof(argv[4]);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame_watch: no display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "frame_watch: no damage extension\n");
        return 1;
    }
    Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    double start = nowMs();
    if (keysym != "-") {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
        if (code == 0) {
            std::fprintf(stderr, "frame_watch: unknown key %s\n", keysym.c_str());
            return 1;
        }
        start = nowMs();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }

    std::vector<double> frames;
    double lastEvent = start;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
                lastEvent = nowMs();
                if (!d.more) frames.push_back(lastEvent - start);
            }
        }
        const double t = nowMs();
        if (t - start > timeoutMs) break;
        if (!frames.empty() && t - lastEvent > quietMs) break;
        if (frames.empty() && t - start > quietMs && keysym == "-") break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);

    const double first = frames.empty() ? 0 : frames.front();
    const double last = frames.empty() ? 0 : frames.back();
    const double rate = frames.size() > 1 ? (frames.size() - 1) * 1000.0 / (last - first) : 0.0;
    std::printf("frames %zu first_ms %.1f last_ms %.1f per_second %.1f\n", frames.size(), first, last, rate);
    return 0;
}
