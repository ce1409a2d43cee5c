// The end signals: noted by a handler, acted on by the program's own flow.
#include "services/end_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t pendingSignal = 0;
// The writing end of endSignalPipe's pipe, -1 until it is made.
volatile std::sig_atomic_t signalPipeWriter = -1;
int signalPipeReader = -1;
void (*endWork)() = nullptr;

extern "C" void noteSignal(int signal) {
    pendingSignal = signal;
    const int writer = signalPipeWriter;
    if (writer < 0) return;
    // A full pipe holds bytes enough to wake its reader: this one may go.
    const int saved = errno;
    const char byte = 1;
    (void)!write(writer, &byte, 1);
    errno = saved;
}

sigset_t endSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void catchEndSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: a wait ends at the signal
        sigaction(signal, &action, nullptr);
    }
}

int pendingEndSignal() { return pendingSignal; }

int endSignalPipe() {
    if (signalPipeReader >= 0) return signalPipeReader;
    int ends[2];
    if (pipe(ends) != 0) return -1;
    for (int end : ends) fcntl(end, F_SETFD, FD_CLOEXEC);
    // The handler never waits on a full pipe.
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    signalPipeReader = ends[0];
    signalPipeWriter = ends[1];
    return signalPipeReader;
}

int waitingEndSignal() {
    if (pendingSignal != 0) return pendingSignal;
    sigset_t waiting;
    if (sigpending(&waiting) == 0)
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            if (sigismember(&waiting, signal)) return signal;
    return 0;
}

EndSignalsBlocked::EndSignalsBlocked() {
    const sigset_t ends = endSignals();
    pthread_sigmask(SIG_BLOCK, &ends, &before_);
}

EndSignalsBlocked::~EndSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

bool waitReadable(int fd) {
    sigset_t open;
    pthread_sigmask(SIG_SETMASK, nullptr, &open);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigdelset(&open, signal);
    for (;;) {
        if (pendingSignal != 0) return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        const int ready = pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &open);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // the read that follows reports it
    }
}

void setEndWork(void (*work)()) { endWork = work; }

void endProcessBySignal(int signal) {
    if (void (*work)() = endWork) {
        endWork = nullptr;
        work();
    }
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);
}
