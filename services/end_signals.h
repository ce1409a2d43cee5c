// The signals that end a program politely: Ctrl+C in the terminal (SIGINT),
// a polite kill or the system shutting down (SIGTERM), the terminal closed
// (SIGHUP). They are noted, never acted on inside a handler: the program's
// own flow (the backend's event loop, the replay tool's wait for its
// script) looks at pendingEndSignal and ends through endProcessBySignal,
// which first does the program's own end work (the pupil's records).
#pragma once

#include <csignal>

// Catches the three end signals (a signal ignored by whoever started us, a
// background job, stays ignored). No call is restarted after one: a wait
// ends at the signal.
void catchEndSignals();
// The end signal that has come, or 0.
int pendingEndSignal();
// The same, counting one that waits while the end signals are blocked (a
// system call: for a program that keeps them blocked, not for every step).
int waitingEndSignal();

// The reading end of a pipe that is given a byte at every end signal caught
// from the first call on (writing to a pipe is all a handler may safely
// do), for a thread that wakes a wait the signal itself cannot end. Made at
// the first call, before the signals are caught; -1 when the system gives
// no pipe.
int endSignalPipe();

// The end signals blocked on this thread while it lives, so that a thread
// started meanwhile keeps them blocked and they go to the program's thread
// alone.
class EndSignalsBlocked {
  public:
    EndSignalsBlocked();
    ~EndSignalsBlocked();
    EndSignalsBlocked(const EndSignalsBlocked&) = delete;
    EndSignalsBlocked& operator=(const EndSignalsBlocked&) = delete;

  private:
    sigset_t before_;
};

// Waits until fd can be read, the end signals let in for the wait alone (so
// that one cannot slip in between a look at pendingEndSignal and the wait).
// False when an end signal has come instead. The caller keeps the end
// signals blocked (EndSignalsBlocked) everywhere else.
bool waitReadable(int fd);

// What the program does before the process ends by a signal; run once, on
// the program's own thread, never in a handler.
void setEndWork(void (*work)());

// Does the end work, then ends the process by `signal`, as the shell and
// whoever else started us expect (exit status 128 + the signal's number).
[[noreturn]] void endProcessBySignal(int signal);
