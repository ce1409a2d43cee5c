// Looks at the program's window from outside, as the X server shows it.
//
//   window_probe find TITLE TIMEOUT_MS      the window's id once it is shown
//   window_probe settle WINDOW PREVIOUS|- TIMEOUT_MS STABLE_MS
//       waits until the window's picture differs from the one PREVIOUS names
//       (a hash this command printed before; - for any) and has then stayed
//       unchanged for STABLE_MS; prints its hash
//   window_probe hash WINDOW                the picture's hash now
//   window_probe pointer                    "shown" or "hidden": the pointer
//                                           as drawn where it is now
//   window_probe min-size WINDOW            the smallest size the window asks for
//   window_probe size WINDOW                its size now
//   window_probe icon WINDOW                "icon W H same" when its icon is
//                                           the program's icon of that size
//   window_probe close WINDOW               asks the window to close, as a
//                                           desktop's close button does
//   window_probe class WINDOW               its WM_CLASS: "NAME CLASS"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "services/icon.h"

namespace {

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::string windowName(Display* d, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(d, w, &name) && name) result = name;
    if (name) XFree(name);
    return result;
}

Window findWindow(Display* d, Window parent, const std::string& title) {
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            windowName(d, children[i]) == title)
            found = children[i];
        if (!found) found = findWindow(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// FNV-1a over the window's pixels; 0 when the window cannot be read.
unsigned long long pictureHash(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return 0;
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long long h = 1469598103934665603ULL;
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(image->data) + std::size_t(y) * image->bytes_per_line;
        for (int x = 0; x < image->width * image->bits_per_pixel / 8; ++x) {
            h ^= row[x];
            h *= 1099511628211ULL;
        }
    }
    h ^= (unsigned long long)a.width << 32 | (unsigned long long)a.height;
    XDestroyImage(image);
    return h == 0 ? 1 : h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe find|settle|hash|pointer|min-size|size|icon|class|close ...\n");
        return 2;
    }
    const std::string command = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "window_probe: no display\n");
        return 1;
    }
    // Closed on every way out, so that a build with the sanitizers sees
    // nothing of the connection left over.
    struct Closer {
        Display* display;
        ~Closer() { XCloseDisplay(display); }
    } closer{d};
    XSetErrorHandler(ignoreErrors);
    const auto windowArg = [&](int i) -> Window { return i < argc ? Window(std::strtoul(argv[i], nullptr, 0)) : 0; };

    if (command == "find" && argc == 4) {
        const double deadline = nowMs() + std::atof(argv[3]);
        do {
            if (Window w = findWindow(d, DefaultRootWindow(d), argv[2])) {
                std::printf("%lu\n", w);
                return 0;
            }
            sleepMs(50);
        } while (nowMs() < deadline);
        return 1;
    }
    if (command == "hash" && argc == 3) {
        std::printf("%llx\n", pictureHash(d, windowArg(2)));
        return 0;
    }
    if (command == "settle" && argc == 6) {
        const Window w = windowArg(2);
        const std::string previous = argv[3];
        const double deadline = nowMs() + std::atof(argv[4]);
        const double stable = std::atof(argv[5]);
        unsigned long long last = 0;
        double since = nowMs();
        bool changed = previous == "-";
        while (nowMs() < deadline) {
            const unsigned long long h = pictureHash(d, w);
            char text[32];
            std::snprintf(text, sizeof text, "%llx", h);
            if (!changed && h != 0 && previous != text) changed = true;
            if (h != last) {
                last = h;
                since = nowMs();
            } else if (changed && h != 0 && nowMs() - since >= stable) {
                std::printf("%s\n", text);
                return 0;
            }
            sleepMs(25);
        }
        std::printf("%llx\n", last);
        return 1;
    }
    if (command == "pointer" && argc == 2) {
        XFixesCursorImage* cursor = XFixesGetCursorImage(d);
        if (!cursor) return 1;
        bool visible = false;
        for (int i = 0; i < cursor->width * cursor->height; ++i)
            if ((cursor->pixels[i] >> 24) & 0xFF) visible = true;
        XFree(cursor);
        std::printf("%s\n", visible ? "shown" : "hidden");
        return 0;
    }
    if (command == "min-size" && argc == 3) {
        XSizeHints hints;
        long supplied = 0;
        if (XGetWMNormalHints(d, windowArg(2), &hints, &supplied) && (hints.flags & PMinSize))
            std::printf("%d %d\n", hints.min_width, hints.min_height);
        else
            std::printf("none\n");
        return 0;
    }
    if (command == "size" && argc == 3) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, windowArg(2), &a)) return 1;
        std::printf("%d %d\n", a.width, a.height);
        return 0;
    }
    if (command == "icon" && argc == 3) {
        const Atom property = XInternAtom(d, "_NET_WM_ICON", False);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, windowArg(2), property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) != Success ||
            !data || count < 2) {
            std::printf("no icon\n");
            return 1;
        }
        // Cardinals come back as longs: width, height, then ARGB pixels.
        const long* v = reinterpret_cast<const long*>(data);
        const long width = v[0], height = v[1];
        bool same = width == height && count >= std::size_t(2 + width * height);
        if (same) {
            const std::vector<std::uint8_t> ours = iconRgba(int(width));
            for (long i = 0; i < width * height && same; ++i) {
                const std::uint8_t* p = &ours[std::size_t(i) * 4];
                const unsigned long argb =
                    (unsigned long)p[3] << 24 | (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2];
                const unsigned long got = (unsigned long)v[2 + i] & 0xFFFFFFFFUL;
                // A transparent pixel carries no colour worth comparing.
                if (p[3] == 0 ? (got >> 24) != 0 : got != argb) same = false;
            }
        }
        std::printf("icon %ld %ld %s\n", width, height, same ? "same" : "different");
        XFree(data);
        return same ? 0 : 1;
    }
    if (command == "class" && argc == 3) {
        XClassHint hint = {};
        if (!XGetClassHint(d, windowArg(2), &hint)) {
            std::printf("none\n");
            return 1;
        }
        std::printf("%s %s\n", hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "");
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return 0;
    }
    if (command == "close" && argc == 3) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = windowArg(2);
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, windowArg(2), False, NoEventMask, &e);
        XSync(d, False);
        return 0;
    }
    std::fprintf(stderr, "window_probe: unknown command or arguments\n");
    return 2;
}
