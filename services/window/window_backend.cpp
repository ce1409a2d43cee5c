// The SDL2 window backend.
#include "services/window/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "services/adapter.h"
#include "services/cp437.h"
#include "services/icon.h"
#include "services/video.h"
#include "services/window/pc_keys.h"
#include "services/window/square_voice.h"

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kAmplitude = 0.15;         // of full scale: the speaker is no fanfare
constexpr double kLowestTone = 20.0;        // below and above this the voice is silent
constexpr double kHighestTone = 20000.0;
constexpr double kGainTime = 0.0005;        // seconds; softens the start and end of a tone
// The program's clock counts a tone as over this long before its end, as
// when playTone handed back with that much left to play.
constexpr double kClockMargin = 0.02;
// A tone wait hands back with this much still queued (at least three
// device buffers), so that the next tone is queued long before the device
// could run dry.
constexpr double kDrainSeconds = 0.04;
// While a frame waits to be shown, the program queues tones this far ahead
// before the frame is presented, so that the queue outlasts the present.
constexpr double kLeastLookahead = 0.15;
constexpr double kMostLookahead = 0.5;
// The sound device is let go this long after the last tone has ended.
constexpr double kRestAfter = 2.0;
constexpr double kPumpInterval = 0.001;
constexpr int kLongestSleepMs = 1000;       // a waiting program wakes once a second
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr int kIconSize = 64;

// ---------------------------------------------------------------------------
// Signals: Ctrl+C in the terminal and a polite kill end the program as they
// end any program, after the window and the sound device are let go.

volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void noteSignal(int signal) { pendingSignal = signal; }

void catchEndSignals() {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old;
        // A signal ignored by whoever started us (a background job) stays so.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: a wait ends at the signal
        sigaction(signal, &action, nullptr);
    }
}

sigset_t endSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// ---------------------------------------------------------------------------
// A window destroyed from outside: the display server reports an error for
// every request on it still under way, and Xlib's own handler would end the
// process with exit code 1 and an error text. The errors about our window
// are taken as its end instead, as is the server's notice that it is gone.

#if defined(SDL_VIDEO_DRIVER_X11)
using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction previousXErrorHandler = nullptr;
unsigned long watchedXWindow = 0;
#endif
volatile bool windowGone = false;

#if defined(SDL_VIDEO_DRIVER_X11)
int onXError(Display* display, XErrorEvent* error) {
    if (windowGone || (watchedXWindow != 0 && error->resourceid == watchedXWindow)) {
        windowGone = true;
        return 0;
    }
    return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

// The display server itself gone (stopped, or its connection lost): Xlib's
// own handler would print its text and end the process from inside the
// library. The program says so in its own line and ends with 1, as when it
// finds no display at start, without a word more to the server.
int onXIOError(Display*) {
    windowGone = true;
    std::fputs("tirlo: the display has gone away\n", stderr);
    exitProcess(1);
}
#endif

void watchWindowEnd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Xlib is already loaded by SDL; its handler is set through it.
    using Setter = XErrorHandlerFunction (*)(XErrorHandlerFunction);
    const auto setHandler = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    if (setHandler == nullptr) return;
    watchedXWindow = info.info.x11.window;
    previousXErrorHandler = setHandler(onXError);
    using IOHandler = int (*)(Display*);
    using IOSetter = IOHandler (*)(IOHandler);
    if (const auto setIOHandler =
            reinterpret_cast<IOSetter>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        setIOHandler(onXIOError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool isWindowEndEvent(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* msg = event.syswm.msg;
    return msg != nullptr && msg->subsystem == SDL_SYSWM_X11 &&
           msg->msg.x11.event.type == DestroyNotify &&
           msg->msg.x11.event.xdestroywindow.window == watchedXWindow;
#else
    (void)event;
    return false;
#endif
}

// ---------------------------------------------------------------------------
// Standard error while the sound drivers are tried: the libraries behind
// them print their own complaints about a machine without a sound card,
// which are no message of the program's.

class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// ---------------------------------------------------------------------------
// The picture

// The largest 4:3 rectangle centred in an area.
SDL_Rect pictureRect(int width, int height) {
    SDL_Rect r;
    if (std::int64_t(width) * 3 >= std::int64_t(height) * 4) {
        r.h = height;
        r.w = height * 4 / 3;
    } else {
        r.w = width;
        r.h = width * 3 / 4;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

// Blends two 0xRRGGBB colours, the second by weight/256.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t w = std::uint32_t(weight);
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return rb | g;
}

// ---------------------------------------------------------------------------
// The video drivers that show a window, in the order they are tried when
// the user names none in SDL_VIDEODRIVER, with the variable that tells each
// where its display server is. SDL's other drivers draw off-screen or take
// over the console, which shows a child nothing on a desktop.

struct WindowDriver {
    const char* name;
    const char* displayVariable;
};
constexpr WindowDriver kWindowDrivers[] = {
    {"x11", "DISPLAY"},
    {"wayland", "WAYLAND_DISPLAY"},
};

bool driverBuiltIn(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (SDL_strcasecmp(SDL_GetVideoDriver(i), name) == 0) return true;
    return false;
}

[[noreturn]] void noWindow(const std::string& what, const std::string& hint = "") {
    std::fprintf(stderr, "tirlo: cannot open a window: %s\n", what.c_str());
    if (!hint.empty()) std::fprintf(stderr, "tirlo: %s\n", hint.c_str());
    SDL_Quit();
    std::exit(1);
}

}  // namespace

// The video subsystem on a driver that shows a window: the user's own
// choice when SDL_VIDEODRIVER names one, else the first of kWindowDrivers
// whose display server answers. Without one the program says what it
// tried and ends with 1.
void WindowBackend::openVideo() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) noWindow(SDL_GetError());
        return;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0) noWindow(SDL_GetError());
    std::string tried;
    for (const WindowDriver& driver : kWindowDrivers) {
        const char* where = std::getenv(driver.displayVariable);
        tried += tried.empty() ? "tried " : ", ";
        tried += driver.name;
        if (!driverBuiltIn(driver.name)) {
            tried += " (not in this SDL)";
            continue;
        }
        tried += where != nullptr && *where != '\0'
                     ? std::string(" with ") + driver.displayVariable + "=" + where
                     : std::string(" with ") + driver.displayVariable + " not set";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.name);
        bool opened;
        {
            // The display libraries print their own complaints about a
            // server that is not there.
            QuietStandardError quiet;
            opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
        if (opened) return;
    }
    noWindow("no display server answered (" + tried + ")",
             "a graphical session (X11 or Wayland) is needed: start Tirlo from the desktop");
}

// ---------------------------------------------------------------------------
// Start and end

WindowBackend::WindowBackend() : start_(Clock::now()) {
    // The title picture of the VGA build is checked before anything opens:
    // a program that cannot show it ends with its message, no window
    // flashing up and gone.
    if (kAdapter == Adapter::Vga) checkPictureFile("1.pic");
    const std::time_t t = std::time(nullptr);
    if (const std::tm* local = std::localtime(&t))
        startOfDay_ = local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
    lastPump_ = start_;
    if (const char* timing = std::getenv("TIRLO_TIMING"))
        timing_ = *timing != '\0' && std::string(timing) != "0";
    if (timing_) {
        timespec wall;
        clock_gettime(CLOCK_REALTIME, &wall);
        std::fprintf(stderr, "tirlo timing: start at %lld.%06ld\n",
                     static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000);
    }

    // The end signals go to this thread alone: every thread the libraries
    // start from here on keeps them blocked.
    const sigset_t ends = endSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ends, &before);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface, filled here: no graphics library behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window like any other: let the desktop compositor and screen saver
    // carry on while it waits for a child's key.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's class is its menu entry's, so that a dock shows the
    // running program as that entry (a class set by the user stays).
    setenv("SDL_VIDEO_X11_WMCLASS", TIRLO_WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TIRLO_WINDOW_CLASS, 0);
    openVideo();

    // A comfortable size, smaller when the desktop is small.
    int width = 960;
    int height = 720;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        const double fit = std::min(desktop.w * 0.9 / width, desktop.h * 0.85 / height);
        if (fit < 1.0) {
            width = std::max(kMinimumWidth, int(width * fit));
            height = std::max(kMinimumHeight, int(height * fit));
        }
        if (desktop.refresh_rate > 0) refreshSeconds_ = 1.0 / desktop.refresh_rate;
    }
    // Hidden until its icon and size limits are set, so that the desktop
    // sees them from the start.
    window_ = SDL_CreateWindow("Tirlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        std::fprintf(stderr, "tirlo: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    std::vector<std::uint8_t> icon = iconRgba(kIconSize);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_ShowWindow(window_);
    if (SDL_GetWindowSurface(window_) == nullptr) {
        std::fprintf(stderr, "tirlo: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        SDL_Quit();
        std::exit(1);
    }
    watchWindowEnd(window_);

    SDL_StartTextInput();
    openAudio();

    catchEndSignals();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    present();
}

WindowBackend::~WindowBackend() { shutdown(); }

void WindowBackend::shutdown() {
    if (closed_) return;
    closed_ = true;
    closeAudio();
    if (windowGone) {
        // The window and whatever the server held for it are gone already;
        // talking to the server about them would only raise more errors.
        return;
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

void WindowBackend::endIfAsked() {
    if (pendingSignal != 0) endBySignal(pendingSignal);
    if (windowGone) exitProcess(0);
}

void WindowBackend::endBySignal(int signal) {
    std::fflush(stdout);
    shutdown();
    // Ended by the signal, as the shell and whoever else started us expect
    // (exit status 128 + the signal's number).
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);
}

// ---------------------------------------------------------------------------
// Clock

double WindowBackend::steadySeconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

double WindowBackend::now() {
    // Tones queued ahead count as played: the program's clock runs by their
    // durations, wherever the device is.
    double t = std::max(steadySeconds(), scheduledEnd_ - kClockMargin);
    t = std::max(t, lastNow_);
    lastNow_ = t;
    return startOfDay_ + t;
}

// ---------------------------------------------------------------------------
// Events and waiting

void WindowBackend::poll() {
    // Called at every service call, so it looks at the clock only; events
    // are taken in a few times a millisecond at most.
    endIfAsked();
    const Clock::time_point t = Clock::now();
    if (std::chrono::duration<double>(t - lastPump_).count() >= kPumpInterval) {
        lastPump_ = t;
        pumpEvents();
    }
    presentIfDue();
}

void WindowBackend::waitForPress(double deadline) {
    presentIfPending();
    noteWait();
    restAudioIfIdle();
    double seconds = kLongestSleepMs / 1000.0;
    if (deadline >= 0.0) {
        // The deadline is on the program's clock, which may run ahead of
        // the wall clock by the tones queued; it is reached on the wall
        // clock at the same number.
        const double left = deadline - (startOfDay_ + steadySeconds());
        if (left <= 0.0 || deadline <= now()) {
            pumpEvents();
            return;
        }
        seconds = std::min(seconds, left);
    }
    waitForEvents(seconds);
    presentIfPending();
}

void WindowBackend::emptyRead(bool repeated) {
    if (repeated) {
        // The program polls the keyboard in a loop: it waits for a key, so
        // it sleeps here until something happens.
        presentIfPending();
        noteWait();
        restAudioIfIdle();
        waitForEvents(kLongestSleepMs / 1000.0);
        presentIfPending();
    } else {
        lastPump_ = Clock::now();
        pumpEvents();
        presentIfDue();
    }
}

void WindowBackend::screenChanged() { wholeRepaint_ = true; }

void WindowBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    endIfAsked();
}

void WindowBackend::waitForEvents(double seconds) {
    const int milliseconds =
        std::clamp(int(std::ceil(seconds * 1000.0)), 1, kLongestSleepMs);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        handleEvent(event);
        pumpEvents();
    }
    lastPump_ = Clock::now();
    endIfAsked();
}

void WindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        exitProcess(0);
    case SDL_KEYDOWN:
        noteKeyEvent();
        showPointer(false);
        handleKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        noteKeyEvent();
        showPointer(false);
        handleText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.xrel != 0 || event.motion.yrel != 0) showPointer(true);
        break;
    case SDL_MOUSEBUTTONDOWN:
        showPointer(true);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            wholeRepaint_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_SYSWMEVENT:
        if (isWindowEndEvent(event)) windowGone = true;
        break;
    default:
        break;
    }
}

void WindowBackend::handleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;

    // Ctrl+C in the window is Ctrl+C in a terminal.
    if ((mod & KMOD_CTRL) && sym == SDLK_c) endBySignal(SIGINT);
    // Alt+Enter is the window's own.
    if ((sym == SDLK_RETURN || sym == SDLK_RETURN2 || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        if (!key.repeat) toggleFullscreen();
        return;
    }
    const std::string pressed = pcKey(sym, key.keysym.scancode, mod);
    if (!pressed.empty()) pressKey(pressed);
}

void WindowBackend::handleText(const char* utf8) {
    for (unsigned char byte : utf8ToCp437(utf8)) {
        // Control characters, and the code page's symbols in 1-31 and 127,
        // would read as control keys, so they are no keys.
        if (byte < 32 || byte == 127) continue;
        pressKey(std::string(1, static_cast<char>(byte)));
    }
}

void WindowBackend::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // In full screen the pointer is out of the way until the mouse moves.
    if (!full) showPointer(false);
    wholeRepaint_ = true;
}

void WindowBackend::showPointer(bool shown) {
    if (shown == pointerShown_) return;
    pointerShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// ---------------------------------------------------------------------------
// Display

bool WindowBackend::framePending() const {
    return wholeRepaint_ || frameGeneration() != shownGeneration_;
}

void WindowBackend::presentIfDue() {
    if (!framePending()) return;
    const double t = steadySeconds();
    // At most once a display refresh, and a slow present leaves the
    // program twice its own time to draw before the next one.
    if (lastPresentStart_ >= 0.0 && t < lastPresentStart_ + refreshSeconds_) return;
    if (lastPresentEnd_ >= 0.0 && t < lastPresentEnd_ + 2.0 * (lastPresentEnd_ - lastPresentStart_))
        return;
    if (!presentSafeForAudio()) return;
    present();
}

void WindowBackend::presentIfPending() {
    if (framePending()) present();
}

void WindowBackend::present() {
    const double t0 = steadySeconds();
    shownGeneration_ = frameGeneration();
    bool whole = wholeRepaint_;
    wholeRepaint_ = false;

    SDL_Surface* surface = closed_ ? nullptr : SDL_GetWindowSurface(window_);
    if (surface != nullptr) {
        if (surface->w != surfaceWidth_ || surface->h != surfaceHeight_) whole = true;
        int top = 0;
        int bottom = 0;
        if (composeFrame(surface, whole, top, bottom)) {
            if (whole) {
                SDL_UpdateWindowSurface(window_);
            } else {
                const SDL_Rect rows{0, top, surface->w, bottom - top};
                SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
            }
        }
    }
    const double t1 = steadySeconds();
    lastPresentStart_ = t0;
    lastPresentEnd_ = t1;
    slowPresent_ = std::max(t1 - t0, slowPresent_ * 0.9);
    if (timing_) notePresent(t1);
}

void WindowBackend::noteKeyEvent() {
    if (!timing_ || keyFirstFrame_ >= 0.0) return;
    // A key that changed nothing on the screen yet gives way to the next.
    keyAt_ = steadySeconds();
}

void WindowBackend::notePresent(double end) {
    if (++presents_ == 1)
        std::fprintf(stderr, "tirlo timing: first frame %.2f ms after start\n", end * 1000.0);
    if (keyAt_ >= 0.0 && keyFirstFrame_ < 0.0) keyFirstFrame_ = end;
}

void WindowBackend::noteWait() {
    if (!timing_) return;
    if (!screenReported_ && presents_ > 1) {
        screenReported_ = true;
        std::fprintf(stderr, "tirlo timing: first screen finished %.2f ms after start\n",
                     lastPresentEnd_ * 1000.0);
    }
    if (keyAt_ < 0.0 || keyFirstFrame_ < 0.0) return;
    std::fprintf(stderr, "tirlo timing: key to first frame %.2f ms, to finished frame %.2f ms\n",
                 (keyFirstFrame_ - keyAt_) * 1000.0, (lastPresentEnd_ - keyAt_) * 1000.0);
    keyAt_ = -1.0;
    keyFirstFrame_ = -1.0;
}

// Scales the frame into the surface. Only the rows of the window that show
// frame rows changed since the last present are worked out again, unless
// `whole`. Gives the window rows written, [top, bottom); false when there
// is nothing to show.
bool WindowBackend::composeFrame(SDL_Surface* target, bool whole, int& top, int& bottom) {
    const FrameBuffer& fb = frameBuffer();
    const int w = fb.width;
    const int h = fb.height;
    std::vector<std::uint32_t> rgb = frameToRgb();
    if (w <= 0 || h <= 0 || rgb.size() < std::size_t(w) * std::size_t(h)) return false;
    const int sw = target->w;
    const int sh = target->h;
    if (sw <= 0 || sh <= 0) return false;

    if (whole || w != shownWidth_ || h != shownHeight_ || sw != surfaceWidth_ ||
        sh != surfaceHeight_) {
        whole = true;
        surfaceWidth_ = sw;
        surfaceHeight_ = sh;
        shownWidth_ = w;
        shownHeight_ = h;
        // Both modes fill the same 4:3 picture. The frame is first blown up
        // by whole factors, every pixel the same number of texels, and only
        // then filtered down to the picture, so that no row or column ends
        // up thicker than its neighbours. The two steps are done at once:
        // each window pixel is filtered from the two texels around its
        // centre, and a texel is its frame pixel.
        const SDL_Rect picture = pictureRect(sw, sh);
        pictureX_ = picture.x;
        pictureY_ = picture.y;
        pictureW_ = picture.w;
        pictureH_ = picture.h;
        const auto taps = [](int out, int size) {
            std::vector<Tap> result(std::size_t(std::max(out, 0)));
            if (out <= 0) return result;
            const int factor = std::max(1, (out + size - 1) / size);
            const int texels = size * factor;
            for (int i = 0; i < out; ++i) {
                double u = (i + 0.5) * texels / out - 0.5;
                u = std::clamp(u, 0.0, double(texels - 1));
                const int t0 = int(std::floor(u));
                const int t1 = std::min(t0 + 1, texels - 1);
                int weight = int(std::lround((u - t0) * 256.0));
                int first = t0 / factor;
                int second = t1 / factor;
                if (weight >= 256) {
                    first = second;
                    weight = 0;
                }
                if (weight == 0 || first == second) {
                    second = first;
                    weight = 0;
                }
                result[std::size_t(i)] = Tap{first, second, weight};
            }
            return result;
        };
        columnTaps_ = taps(pictureW_, w);
        rowTaps_ = taps(pictureH_, h);
        rowCache_.assign(std::size_t(h) * std::size_t(std::max(pictureW_, 0)), 0);
        shownRgb_.clear();
    }

    // The frame rows that changed.
    int firstRow = 0;
    int lastRow = h - 1;
    if (!whole && shownRgb_.size() == rgb.size()) {
        firstRow = h;
        lastRow = -1;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* a = &rgb[std::size_t(y) * w];
            const std::uint32_t* b = &shownRgb_[std::size_t(y) * w];
            if (!std::equal(a, a + w, b)) {
                firstRow = std::min(firstRow, y);
                lastRow = y;
            }
        }
        if (lastRow < 0) return false;
    }

    // The frame rows scaled across.
    for (int y = firstRow; y <= lastRow; ++y) {
        const std::uint32_t* src = &rgb[std::size_t(y) * w];
        std::uint32_t* dst = &rowCache_[std::size_t(y) * pictureW_];
        for (int x = 0; x < pictureW_; ++x) {
            const Tap& c = columnTaps_[std::size_t(x)];
            dst[x] = c.weight == 0 ? src[c.first] : blend(src[c.first], src[c.second], c.weight);
        }
    }

    // The window rows that show them.
    int outFirst = 0;
    int outLast = pictureH_ - 1;
    if (!whole) {
        outFirst = pictureH_;
        outLast = -1;
        for (int i = 0; i < pictureH_; ++i) {
            const Tap& r = rowTaps_[std::size_t(i)];
            if ((r.first >= firstRow && r.first <= lastRow) ||
                (r.second >= firstRow && r.second <= lastRow)) {
                outFirst = std::min(outFirst, i);
                outLast = i;
            }
        }
        if (outLast < 0) return false;
    }

    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888 ||
                        target->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!direct) composed_.resize(std::size_t(sw) * std::size_t(sh));
    const bool locked = SDL_MUSTLOCK(target);
    if (locked && SDL_LockSurface(target) != 0) return false;
    const auto rowOf = [&](int y) -> std::uint32_t* {
        if (direct)
            return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                    std::size_t(y) * target->pitch);
        return &composed_[std::size_t(y) * sw];
    };
    const std::uint32_t opaque = target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;

    if (whole) {
        for (int y = 0; y < sh; ++y) std::fill_n(rowOf(y), sw, opaque);
    }
    for (int i = outFirst; i <= outLast; ++i) {
        const Tap& r = rowTaps_[std::size_t(i)];
        const std::uint32_t* a = &rowCache_[std::size_t(r.first) * pictureW_];
        const std::uint32_t* b = &rowCache_[std::size_t(r.second) * pictureW_];
        std::uint32_t* out = rowOf(pictureY_ + i) + pictureX_;
        if (r.weight == 0) {
            for (int x = 0; x < pictureW_; ++x) out[x] = a[x] | opaque;
        } else {
            for (int x = 0; x < pictureW_; ++x) out[x] = blend(a[x], b[x], r.weight) | opaque;
        }
    }
    top = whole ? 0 : pictureY_ + outFirst;
    bottom = whole ? sh : pictureY_ + outLast + 1;
    if (!direct) {
        SDL_ConvertPixels(sw, bottom - top, SDL_PIXELFORMAT_RGB888, &composed_[std::size_t(top) * sw],
                          sw * 4, target->format->format,
                          static_cast<std::uint8_t*>(target->pixels) + std::size_t(top) * target->pitch,
                          target->pitch);
    }
    if (locked) SDL_UnlockSurface(target);
    shownRgb_ = std::move(rgb);
    return true;
}

// ---------------------------------------------------------------------------
// Sound

// Opens the sound device and sets the voice to its rate; false when there
// is none to open.
bool WindowBackend::openAudioDevice() {
    SDL_AudioSpec have;
    SDL_zero(have);
    {
        QuietStandardError quiet;
        if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want;
            SDL_zero(want);
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            // About 21 ms a buffer: a beep still follows its key at once,
            // and the device's thread wakes half as often as with 512
            // while the program plays.
            want.samples = 1024;
            want.callback = &WindowBackend::audioCallback;
            want.userdata = this;
            audioDevice_ = SDL_OpenAudioDevice(
                nullptr, 0, &want, &have,
                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        }
    }
    if (audioDevice_ == 0) return false;
    sampleRate_ = have.freq > 0 ? have.freq : 48000;
    const int deviceSamples = have.samples > 0 ? have.samples : 512;
    drainSamples_ = std::max<std::int64_t>(std::llround(sampleRate_ * kDrainSeconds),
                                           3 * std::int64_t(deviceSamples));
    gainStep_ = 1.0 - std::exp(-1.0 / (sampleRate_ * kGainTime));
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void WindowBackend::openAudio() {
    if (openAudioDevice()) return;
    // Nothing to play on: no driver threads left running for nothing.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    goSilent("tirlo: no sound device; running silent", 0.0);
}

void WindowBackend::closeAudio() {
    if (resting_.joinable()) resting_.join();
    // A device whose thread hangs in the driver would hang the close too.
    if (audioDevice_ != 0 && !audioStalled_) SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
}

// While nothing plays the device is let go, so that its thread does not
// wake every buffer to play silence: once the last tone has ended and the
// voice has rung down, kRestAfter later. Its last buffers were silence, so
// letting it go makes no click.
void WindowBackend::restAudioIfIdle() {
    if (silent_ || audioDevice_ == 0 || audioStalled_) return;
    if (steadySeconds() < scheduledEnd_ + kRestAfter) return;
    {
        std::lock_guard<std::mutex> lock(audioLock_);
        if (!tones_.empty() || gain_ != 0.0) return;
    }
    // Closing waits for the device's thread to end, a buffer or two: a
    // thread of its own does it, so that a key pressed meanwhile is not
    // kept waiting. Nothing else of the sound is touched until it is done.
    const std::uint32_t device = audioDevice_;
    audioDevice_ = 0;
    const bool timing = timing_;
    const sigset_t ends = endSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ends, &before);
    resting_ = std::thread([device, timing] {
        const Clock::time_point t0 = Clock::now();
        SDL_CloseAudioDevice(device);
        if (timing)
            std::fprintf(stderr, "tirlo timing: sound device let go in %.2f ms\n",
                         std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    audioResting_ = true;
}

// The device again for the next tone, before the tone is scheduled, so
// that the time taken to open it delays the run as a whole and no tone of
// it comes late against the next.
void WindowBackend::wakeAudio() {
    if (!audioResting_) return;
    audioResting_ = false;
    const double t0 = steadySeconds();
    if (resting_.joinable()) resting_.join();
    // The old device's thread has ended: the voice starts afresh.
    runPlaying_ = false;
    runHeld_ = false;
    gain_ = 0.0;
    sampleRemainder_ = 0.0;
    // The device's new thread keeps the end signals blocked, as the first
    // one did: they go to this thread alone.
    const sigset_t ends = endSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ends, &before);
    const bool opened = openAudioDevice();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!opened) {
        goSilent("tirlo: the sound device cannot be opened again; running silent", 0.0);
        return;
    }
    if (timing_)
        std::fprintf(stderr, "tirlo timing: sound device opened again in %.2f ms\n",
                     (steadySeconds() - t0) * 1000.0);
}

void WindowBackend::goSilent(const char* message, double queuedSeconds) {
    if (!silent_) std::fprintf(stderr, "%s\n", message);
    silent_ = true;
    scheduledEnd_ = std::max(scheduledEnd_, steadySeconds() + queuedSeconds);
}

void WindowBackend::audioCallback(void* self, std::uint8_t* stream, int length) {
    static_cast<WindowBackend*>(self)->fillAudio(reinterpret_cast<float*>(stream),
                                                 length / int(sizeof(float)));
}

void WindowBackend::fillAudio(float* out, int count) {
    std::lock_guard<std::mutex> lock(audioLock_);
    ++callbacks_;
    // A new run of tones shorter than this buffer waits for the next one:
    // the program is queueing the rest of the run this very moment, and the
    // buffer would otherwise go silent between its first tone and the next.
    bool hold = false;
    if (!runPlaying_ && !tones_.empty()) {
        if (queuedSamples_ < count && !runHeld_) {
            runHeld_ = true;
            hold = true;
        } else {
            runPlaying_ = true;
            runHeld_ = false;
        }
    }
    for (int i = 0; i < count; ++i) {
        double target = 0.0;
        if (!hold && !tones_.empty()) {
            Tone& tone = tones_.front();
            if (tone.frequency > 0.0) {
                voiceFrequency_ = tone.frequency;
                target = 1.0;
            }
            --queuedSamples_;
            if (--tone.samples <= 0) tones_.pop_front();
            if (tones_.empty()) runPlaying_ = false;
        }
        gain_ += (target - gain_) * gainStep_;
        // After a tone the voice rings on at its pitch while the gain dies
        // away, so that stopping does not click; a new pitch carries the
        // phase on, so changing does not click either.
        if (gain_ < 1e-6 && target == 0.0) {
            gain_ = 0.0;
            out[i] = 0.0f;
            continue;
        }
        const double dt = voiceFrequency_ / sampleRate_;
        out[i] = static_cast<float>(kAmplitude * gain_ * squareSample(voicePhase_, dt));
        voicePhase_ += dt;
        voicePhase_ -= std::floor(voicePhase_);
    }
}

void WindowBackend::queueTone(double frequency, double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;
    if (!(frequency >= kLowestTone && frequency <= kHighestTone)) frequency = 0.0;
    wakeAudio();
    scheduledEnd_ = std::max(scheduledEnd_, steadySeconds()) + seconds;
    if (silent_) return;
    // Whole samples, with the fraction carried to the next tone so that a
    // run of tones never drifts from its total length.
    const double exact = seconds * sampleRate_ + sampleRemainder_;
    const double whole = std::floor(exact);
    sampleRemainder_ = exact - whole;
    const std::int64_t samples = static_cast<std::int64_t>(whole);
    if (samples <= 0) return;
    std::lock_guard<std::mutex> lock(audioLock_);
    if (!tones_.empty() && tones_.back().frequency == frequency)
        tones_.back().samples += samples;
    else
        tones_.push_back(Tone{frequency, samples});
    queuedSamples_ += samples;
}

std::int64_t WindowBackend::queuedSamples() {
    std::lock_guard<std::mutex> lock(audioLock_);
    return queuedSamples_;
}

std::int64_t WindowBackend::lookaheadSamples() const {
    const double seconds = std::clamp(double(drainSamples_) / sampleRate_ + 3.0 * slowPresent_,
                                      kLeastLookahead, kMostLookahead);
    return std::llround(seconds * sampleRate_);
}

bool WindowBackend::presentSafeForAudio() {
    if (silent_ || audioDevice_ == 0) return true;
    // Between two tones a present may only come when the queue outlasts it.
    const std::int64_t queued = queuedSamples();
    return queued == 0 || queued >= lookaheadSamples();
}

// After a tone is queued: hands back while the queue is short enough for
// the next tone to follow, and shows a pending frame only once the queue
// holds enough to outlast the present. So a tone never waits for a frame,
// and the frame drawn before a run of tones is shown as the run starts.
void WindowBackend::toneWait() {
    std::uint64_t lastCallbacks = 0;
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        endIfAsked();
        if (silent_) {
            presentIfPending();
            const double left = scheduledEnd_ - kDrainSeconds - steadySeconds();
            if (left <= 0.0) return;
            waitForEvents(left);
            continue;
        }
        std::int64_t queued;
        std::uint64_t callbacks;
        {
            std::lock_guard<std::mutex> lock(audioLock_);
            queued = queuedSamples_;
            callbacks = callbacks_;
        }
        if (framePending()) {
            if (queued < lookaheadSamples()) return;  // the program queues on
            present();
            continue;
        }
        if (queued <= drainSamples_) return;
        const Clock::time_point t = Clock::now();
        if (callbacks != lastCallbacks) {
            lastCallbacks = callbacks;
            lastProgress = t;
        } else if (t - lastProgress > std::chrono::seconds(1)) {
            // The device has stopped asking for audio: go on by the clock
            // rather than wait for ever.
            audioStalled_ = true;
            goSilent("tirlo: the sound device stopped; running silent",
                     double(queued) / sampleRate_);
            continue;
        }
        waitForEvents(std::min(0.05, double(queued - drainSamples_) / sampleRate_));
    }
}

void WindowBackend::playTone(float frequency, float ticks) {
    queueTone(frequency, double(ticks) / kTicksPerSecond);
    toneWait();
}

void WindowBackend::beep() {
    queueTone(800.0, 0.25);
    toneWait();
}
