#include "tests/fuzz/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sanitizer/common_interface_defs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The inline 8-bit counters of the coverage instrumentation: one section,
// bounded by these linker-made symbols.
extern "C" {
extern std::uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern std::uint8_t __stop___sancov_cntrs[] __attribute__((weak));
}

namespace {

int realStderr = -1;
std::uint8_t* sharedCounters = nullptr;
std::size_t counterBytes = 0;

constexpr int kSlowExit = 86;

void setUp() {
    if (realStderr >= 0) return;
    realStderr = dup(2);
    // Sanitizer reports go to the real standard error also while a child
    // has thrown its own away.
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(realStderr)));
    if (__start___sancov_cntrs && __stop___sancov_cntrs) {
        counterBytes = static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
        void* p =
            mmap(nullptr, counterBytes ? counterBytes : 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            std::perror("mmap");
            std::abort();
        }
        sharedCounters = static_cast<std::uint8_t*>(p);
    }
}

// Every way out of the child goes through exit(); on its way the counters
// go to the parent, and the process ends at once, without the handlers the
// fuzzer registered for its own process.
void leaveChild(int status, void*) {
    if (sharedCounters) std::memcpy(sharedCounters, __start___sancov_cntrs, counterBytes);
    _exit(status);
}

std::function<double()> childProgress;
double lastProgress = -1;
int ticks = 0, tickLimit = 0, stillTicks = 0;

void onTick(int) {
    const double now = childProgress ? childProgress() : 0;
    ++ticks;
    stillTicks = now == lastProgress ? stillTicks + 1 : 0;
    if (stillTicks >= 3) {
        const char text[] = "fuzz child: no progress for three seconds: a hang\n";
        if (write(realStderr, text, sizeof text - 1) < 0) {}
        std::abort();
    }
    lastProgress = now;
    if (ticks > tickLimit) _exit(kSlowExit);
}

}  // namespace

void keepSanitizerReports() { setUp(); }

void reportLine(const std::string& text) {
    setUp();
    const std::string line = text + "\n";
    if (write(realStderr, line.data(), line.size()) < 0) {}
}

void fault(const std::string& text) {
    reportLine(text);
    std::abort();
}

ChildResult runInChild(const std::function<void()>& body, const std::function<double()>& progress, int seconds) {
    setUp();
    if (sharedCounters) std::memset(sharedCounters, 0, counterBytes);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) fault("fork failed");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A report file set by another process is closed and replaced by one
        // of the sanitizer's own; set it again as this child's.
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(realStderr)));
        // TIRLO_FUZZ_CHILD_OUTPUT=1 keeps the child's own output, to see
        // what one input does.
        if (!std::getenv("TIRLO_FUZZ_CHILD_OUTPUT")) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        on_exit(leaveChild, nullptr);
        childProgress = progress;
        tickLimit = seconds;
        signal(SIGALRM, onTick);
        itimerval every{{1, 0}, {1, 0}};
        setitimer(ITIMER_REAL, &every, nullptr);
        body();
        std::exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    if (sharedCounters)
        for (std::size_t i = 0; i < counterBytes; ++i)
            if (sharedCounters[i] > __start___sancov_cntrs[i]) __start___sancov_cntrs[i] = sharedCounters[i];
    ChildResult r;
    r.exited = WIFEXITED(status);
    r.code = r.exited ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    r.slow = r.exited && r.code == kSlowExit;
    if (r.slow) reportLine("fuzz child: slow input (over " + std::to_string(seconds) + " s) dropped");
    return r;
}
