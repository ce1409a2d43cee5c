// The window executable's manners as a process: the end signals (Ctrl+C in
// the terminal, a polite kill), a window destroyed from outside or a display
// server gone, and the complaints the system's libraries print on standard
// error while the drivers are tried.
#pragma once

#include "services/end_signals.h"

struct SDL_Window;
union SDL_Event;

// The end signals (SIGINT, SIGTERM, SIGHUP) are those of services/end_signals.h:
// noted, not acted on, until the backend looks at pendingEndSignal.

// The display server's errors go to the program's own handler, set before
// the video driver opens so that the driver keeps it as the one it found:
// the driver hands that one back as it closes its connections to the
// server, and an error the server reports only then (an event the driver
// sent to wake itself, read by the server after the window it names was
// destroyed, as a busy server may) is no reason to end with Xlib's text
// and exit code 1.
void catchXErrors();
// Takes the display server's errors about the window, and its notice that
// the window is destroyed, as the window's end; the server itself gone ends
// the process with a line of the program's and exit code 1.
void watchWindowEnd(SDL_Window* window);
// The event that tells the window has been destroyed from outside.
bool isWindowEndEvent(const SDL_Event& event);
bool windowGone();
void noteWindowGone();

// Standard error sent to /dev/null while it lives: the libraries behind the
// video and sound drivers print their own complaints about a machine without
// a display server or a sound card, which are no message of the program's.
class QuietStandardError {
  public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};
