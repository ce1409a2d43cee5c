// The SDL2 window backend: start and end, the window and its events, and
// when the picture is presented. The scaler is in window_scaler.cpp, the
// sound in window_sound.cpp, the process's manners in window_manners.cpp.
#include "services/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "services/adapter.h"
#include "services/cp437.h"
#include "services/icon.h"
#include "services/messages.h"
#include "services/services.h"
#include "services/video.h"
#include "services/window/espeak_voice.h"
#include "services/window/pc_keys.h"
#include "services/window/window_manners.h"

namespace {

constexpr double kPumpInterval = 0.001;
// A wait sleeps until its next event or the next thing due, however far;
// only where no signal could wake it does it look at the end signals this
// often.
constexpr double kUnwakeableSleep = 1.0;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr int kIconSize = 64;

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
    std::fprintf(stderr, "tirlo: %s\n", tr("cannot open a window: %s", {what}).c_str());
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
    catchXErrors();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) noWindow(SDL_GetError());
        return;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0) noWindow(SDL_GetError());
    std::string tried;
    for (const WindowDriver& driver : kWindowDrivers) {
        const char* where = std::getenv(driver.displayVariable);
        if (!tried.empty()) tried += ", ";
        if (!driverBuiltIn(driver.name)) {
            tried += tr("%s (not in this SDL)", {driver.name});
            continue;
        }
        tried += where != nullptr && *where != '\0'
                     ? tr("%s with %s", {driver.name, std::string(driver.displayVariable) + "=" + where})
                     : tr("%s with %s not set", {driver.name, driver.displayVariable});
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
    noWindow(tr("no display server answered (tried %s)", {tried}),
             tr("a graphical session (X11 or Wayland) is needed: start Tirlo from the desktop"));
}

// ---------------------------------------------------------------------------
// Start and end

WindowBackend::WindowBackend() : start_(Clock::now()) {
    // The title picture of the VGA build is checked before anything opens:
    // a program that cannot show it ends with its message, no window
    // flashing up and gone.
    if (kAdapter == Adapter::Vga) checkPictureFile("1.pic");
    lastPump_ = start_;
    if (const char* timing = std::getenv("TIRLO_TIMING")) timing_ = *timing != '\0' && std::string(timing) != "0";
    if (timing_) {
        timespec wall;
        clock_gettime(CLOCK_REALTIME, &wall);
        std::fprintf(stderr, "tirlo timing: start at %lld.%06ld\n", static_cast<long long>(wall.tv_sec),
                     wall.tv_nsec / 1000);
    }

    // The end signals go to this thread alone: every thread the libraries
    // start from here on keeps them blocked.
    std::optional<EndSignalsBlocked> blocked(std::in_place);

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
    window_ = SDL_CreateWindow("Tirlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        std::fprintf(stderr, "tirlo: %s\n", tr("cannot open a window: %s", {SDL_GetError()}).c_str());
        SDL_Quit();
        std::exit(1);
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    std::vector<std::uint8_t> icon = iconRgba(kIconSize);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                                  SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_ShowWindow(window_);
    if (SDL_GetWindowSurface(window_) == nullptr) {
        std::fprintf(stderr, "tirlo: %s\n", tr("cannot draw in the window: %s", {SDL_GetError()}).c_str());
        SDL_DestroyWindow(window_);
        SDL_Quit();
        std::exit(1);
    }
    watchWindowEnd(window_);

    SDL_StartTextInput();
    openAudio();
    if (voiceOn() && !espeakBuiltIn())
        std::fprintf(stderr, "%s\n",
                     tr("tirlo: this build has no voice (eSpeak NG was missing when it was built); "
                        "the words are not spoken")
                         .c_str());

    signalsWakeWaits_ = startWaitWaker();
    catchEndSignals();
    blocked.reset();
    present();
}

WindowBackend::~WindowBackend() { shutdown(); }

void WindowBackend::shutdown() {
    if (closed_) return;
    closed_ = true;
    stopWaitWaker();
    closeAudio();
    if (windowGone()) {
        // The window and whatever the server held for it are gone already;
        // talking to the server about them would only raise more errors.
        return;
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

void WindowBackend::endIfAsked() {
    if (const int signal = pendingEndSignal()) endBySignal(signal);
    if (windowGone()) exitProcess(0);
}

void WindowBackend::endBySignal(int signal) {
    std::fflush(stdout);
    shutdown();
    endProcessBySignal(signal);
}

// ---------------------------------------------------------------------------
// Clock

double WindowBackend::steadySeconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

double WindowBackend::now() {
    // Tones queued ahead count as played: the program's clock runs by their
    // durations, wherever the device is.
    return clock_.now(steadySeconds());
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
    double seconds = -1.0;  // no end but an event
    if (deadline >= 0.0) {
        // The deadline is on the program's clock, which may run ahead of
        // the wall clock by the tones queued; it is reached on the wall
        // clock at the same number.
        const double left = clock_.secondsUntil(deadline, steadySeconds());
        if (left <= 0.0 || deadline <= now()) {
            pumpEvents();
            return;
        }
        seconds = left;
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
        waitForEvents(-1.0);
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
    const auto sooner = [&seconds](double other) {
        if (other >= 0.0 && (seconds < 0.0 || other < seconds)) seconds = other;
    };
    sooner(secondsUntilRest());
    if (!signalsWakeWaits_) sooner(kUnwakeableSleep);
    const int milliseconds =
        seconds < 0.0 ? -1 : int(std::clamp(std::ceil(seconds * 1000.0), 1.0, double(std::numeric_limits<int>::max())));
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
        case SDL_QUIT: exitProcess(0);
        case SDL_KEYDOWN:
            noteKeyEvent();
            showPointer(false);
            handleKeyDown(event.key);
            break;
        case SDL_KEYUP: keyRepeating_ = false; break;
        case SDL_TEXTINPUT:
            noteKeyEvent();
            showPointer(false);
            // The text of a repeat comes after its key event.
            if (!keyRepeating_) handleText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.xrel != 0 || event.motion.yrel != 0) showPointer(true);
            break;
        case SDL_MOUSEBUTTONDOWN: showPointer(true); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: wholeRepaint_ = true; break;
                default: break;
            }
            break;
        case SDL_SYSWMEVENT:
            if (isWindowEndEvent(event)) noteWindowGone();
            break;
        default: break;
    }
}

void WindowBackend::handleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;

    // Ctrl+C in the window is Ctrl+C in a terminal, but for a locked
    // lesson, which no key a child can press ends: there it is no key at all.
    if ((mod & KMOD_CTRL) && sym == SDLK_c) {
        if (functionKeysAreLocked()) return;
        endBySignal(SIGINT);
    }
    // Alt+Enter is the window's own.
    if ((sym == SDLK_RETURN || sym == SDLK_RETURN2 || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        if (!key.repeat) toggleFullscreen();
        return;
    }
    // A key held down is one key, as in the browser pages: a child resting
    // a finger on a key would make thirty wrong keys a second, and a key
    // held on the class screen or on a question would go on to the next
    // screen. No key of the program is meant to be held.
    keyRepeating_ = key.repeat != 0;
    if (keyRepeating_) return;
    const std::string pressed = pcKey(sym, key.keysym.scancode, mod);
    if (!pressed.empty()) pressKey(pressed);
}

void WindowBackend::handleText(const char* utf8) {
    for (unsigned char byte : utf8ToCp437(utf8)) pressTypedCharacter(byte);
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

bool WindowBackend::framePending() const { return wholeRepaint_ || frameGeneration() != shownGeneration_; }

void WindowBackend::presentIfDue() {
    if (!framePending()) return;
    const double t = steadySeconds();
    // At most once a display refresh, and a slow present leaves the
    // program twice its own time to draw before the next one.
    if (lastPresentStart_ >= 0.0 && t < lastPresentStart_ + refreshSeconds_) return;
    if (lastPresentEnd_ >= 0.0 && t < lastPresentEnd_ + 2.0 * (lastPresentEnd_ - lastPresentStart_)) return;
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
        if (scaler_.sizeChanged(surface)) whole = true;
        int top = 0;
        int bottom = 0;
        const FrameScaler::Repaint repaint = whole ? FrameScaler::Repaint::Whole : FrameScaler::Repaint::Changed;
        if (scaler_.compose(surface, repaint, top, bottom)) {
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
    if (++presents_ == 1) std::fprintf(stderr, "tirlo timing: first frame %.2f ms after start\n", end * 1000.0);
    if (keyAt_ >= 0.0 && keyFirstFrame_ < 0.0) keyFirstFrame_ = end;
}

void WindowBackend::noteWait() {
    if (!timing_) return;
    if (!screenReported_ && presents_ > 1) {
        screenReported_ = true;
        std::fprintf(stderr, "tirlo timing: first screen finished %.2f ms after start\n", lastPresentEnd_ * 1000.0);
    }
    if (keyAt_ < 0.0 || keyFirstFrame_ < 0.0) return;
    std::fprintf(stderr, "tirlo timing: key to first frame %.2f ms, to finished frame %.2f ms\n",
                 (keyFirstFrame_ - keyAt_) * 1000.0, (lastPresentEnd_ - keyAt_) * 1000.0);
    keyAt_ = -1.0;
    keyFirstFrame_ = -1.0;
}
