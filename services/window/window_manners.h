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

// A wait for the window's events ends at an end signal, and when the
// display server's errors tell the window is gone, as it ends at an event:
// SDL's wait takes itself up again after a signal, until its time is out.
// A thread of ours ("tirlo-wake"), woken through endSignalPipe or by the
// error handler, hands the wait an event of its own (SDL_PushEvent wakes a
// waiting SDL_WaitEventTimeout); the backend takes it as no event at all
// and looks at what has come, as after any wait. Started once SDL's events
// are, the end signals kept blocked on the thread so that they still go to
// the program's own; stopped before SDL quits.
// False when a signal cannot wake a wait (no pipe or no thread to be had).
bool startWaitWaker();
void stopWaitWaker();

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
