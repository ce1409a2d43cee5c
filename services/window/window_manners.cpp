// The window executable's manners as a process.
#include "services/window/window_manners.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "services/backend.h"
#include "services/messages.h"

namespace {

// ---------------------------------------------------------------------------
// The thread that wakes a wait: it sleeps on the end signals' pipe and on a
// pipe of its own, which the error handler gives a byte to wake a wait
// (kWake) and stopWaitWaker one to end the thread (kStop).

constexpr char kWake = 'w';
constexpr char kStop = 'q';
std::thread waker;
int wakerPipe[2] = {-1, -1};
Uint32 wakeEvent = SDL_USEREVENT;

// From the error handler too: a byte to a pipe is all it does.
void pokeWaker(char byte) {
    if (wakerPipe[1] >= 0) (void)!write(wakerPipe[1], &byte, 1);
}

void runWaker(int signals, int own) {
    pthread_setname_np(pthread_self(), "tirlo-wake");
    pollfd ends[2] = {{signals, POLLIN, 0}, {own, POLLIN, 0}};
    for (;;) {
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bool wake = false;
        char bytes[64];
        if (ends[0].revents != 0) {
            if (read(signals, bytes, sizeof bytes) > 0)
                wake = true;
            else
                ends[0].fd = -1;  // nothing more will come through it
        }
        if (ends[1].revents != 0) {
            const ssize_t count = read(own, bytes, sizeof bytes);
            if (count <= 0) return;
            for (ssize_t i = 0; i < count; ++i) {
                if (bytes[i] == kStop) return;
                wake = true;
            }
        }
        if (wake) {
            SDL_Event event;
            SDL_zero(event);
            event.type = wakeEvent;
            SDL_PushEvent(&event);
        }
    }
}

// ---------------------------------------------------------------------------
// A window destroyed from outside: the display server reports an error for
// every request on it still under way, and Xlib's own handler would end the
// process with exit code 1 and an error text. The errors about our window
// are taken as its end instead, as is the server's notice that it is gone.

#if defined(SDL_VIDEO_DRIVER_X11)
using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction previousXErrorHandler = nullptr;
bool xErrorsCaught = false;
unsigned long watchedXWindow = 0;
#endif
volatile bool windowEnded = false;

#if defined(SDL_VIDEO_DRIVER_X11)
// The request that sends an event to another client's window (X_SendEvent
// of the protocol). The library answers other clients through it, and the
// window it names may be gone by the time the server reads it: that is no
// fault of ours and no reason to end.
constexpr unsigned char kSendEventRequest = 25;

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == kSendEventRequest) return 0;
    if (windowEnded || (watchedXWindow != 0 && error->resourceid == watchedXWindow)) {
        // Read while SDL waits, an error is no event and would not end
        // the wait.
        if (!windowEnded) pokeWaker(kWake);
        windowEnded = true;
        return 0;
    }
    return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

// The display server itself gone (stopped, or its connection lost): Xlib's
// own handler would print its text and end the process from inside the
// library. The program says so in its own line and ends with 1, as when it
// finds no display at start, without a word more to the server.
int onXIOError(Display*) {
    windowEnded = true;
    std::fprintf(stderr, "tirlo: %s\n", tr("the display has gone away").c_str());
    exitProcess(1);
}
#endif

}  // namespace

bool windowGone() { return windowEnded; }
void noteWindowGone() { windowEnded = true; }

bool startWaitWaker() {
    if (waker.joinable()) return true;
    if (pipe(wakerPipe) != 0) {
        wakerPipe[0] = wakerPipe[1] = -1;
        return false;
    }
    for (int end : wakerPipe) fcntl(end, F_SETFD, FD_CLOEXEC);
    // The error handler never waits on a full pipe.
    fcntl(wakerPipe[1], F_SETFL, fcntl(wakerPipe[1], F_GETFL) | O_NONBLOCK);
    const Uint32 registered = SDL_RegisterEvents(1);
    if (registered != Uint32(-1)) wakeEvent = registered;
    const int signals = endSignalPipe();
    EndSignalsBlocked blocked;
    try {
        waker = std::thread(runWaker, signals, wakerPipe[0]);
    } catch (const std::system_error&) {
        for (int& end : wakerPipe) {
            close(end);
            end = -1;
        }
        return false;
    }
    return signals >= 0;
}

void stopWaitWaker() {
    if (!waker.joinable()) return;
    if (waker.get_id() == std::this_thread::get_id()) {
        // The display lost while the thread was waking a wait: the process
        // ends from here, and the thread with it.
        waker.detach();
        return;
    }
    // The thread empties its pipe as bytes come: a full one is only a
    // moment's wait for it.
    while (write(wakerPipe[1], &kStop, 1) < 0 && (errno == EAGAIN || errno == EINTR))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    waker.join();
    for (int& end : wakerPipe) {
        close(end);
        end = -1;
    }
}

void catchXErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (xErrorsCaught) return;
    // Xlib comes with SDL; its handler is set through it.
    using Setter = XErrorHandlerFunction (*)(XErrorHandlerFunction);
    const auto setHandler = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    if (setHandler == nullptr) return;
    previousXErrorHandler = setHandler(onXError);
    xErrorsCaught = true;
#endif
}

void watchWindowEnd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Caught already, unless Xlib could not be reached before the driver
    // opened.
    catchXErrors();
    if (!xErrorsCaught) return;
    watchedXWindow = info.info.x11.window;
    using IOHandler = int (*)(Display*);
    using IOSetter = IOHandler (*)(IOHandler);
    if (const auto setIOHandler = reinterpret_cast<IOSetter>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        setIOHandler(onXIOError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool isWindowEndEvent(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* msg = event.syswm.msg;
    return msg != nullptr && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
           msg->msg.x11.event.xdestroywindow.window == watchedXWindow;
#else
    (void)event;
    return false;
#endif
}

// ---------------------------------------------------------------------------
// Standard error while the drivers are tried.

QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
}

QuietStandardError::~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
}
