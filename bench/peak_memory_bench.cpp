// Peak memory against the number of words practised: a run types every key
// right through phases 1 to 5, word after word over the whole list, in a
// child process of its own, and reports its peak resident set (VmHWM). The
// child starts from the benchmark process as it stands, so its peak counts
// everything already resident; what the words add is the growth.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_backend.h"
#include "bench/typing_right.h"
#include "core/state.h"
#include "words/word_list.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

struct ChildReport {
    long rssAtStartKiB = -1;
    long peakKiB = -1;
    bool everyKeyRight = false;
};

// In the child: practise the given number of words, then report.
[[noreturn]] void practiseAndReport(long words, int out) {
    ChildReport report;
    report.rssAtStartKiB = statusKiB("VmRSS");
    if (startWholeListTypedRight()) {
        typingLesson().totals = ScoreTotals{};
        double keys = 0;
        for (long w = 0; w < words; ++w) {
            keys += keysOfWord(storedItems()[static_cast<std::size_t>(w % kWordCount)]);
            mainLoopStep();  // the word pass
            mainLoopStep();  // its restart pass
        }
        report.everyKeyRight = typingLesson().totals.wrongKeys == 0 && typingLesson().totals.rightKeys == keys &&
                               typingLesson().totals.wordsDone == words;
    }
    report.peakKiB = statusKiB("VmHWM");
    const bool written = write(out, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    _exit(written ? 0 : 1);
}

void PeakMemoryWordsTypedRight(benchmark::State& state) {
    const long words = static_cast<long>(state.range(0));
    ChildReport report;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            state.SkipWithError("no child");
            return;
        }
        if (pid == 0) {
            close(pipeEnds[0]);
            practiseAndReport(words, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        const bool got = read(pipeEnds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run ended without its report");
            return;
        }
        if (!report.everyKeyRight) {
            state.SkipWithError("the words were not practised every key right, the sound off");
            return;
        }
    }
    using benchmark::Counter;
    const auto bytes = [](long kib) {
        return Counter(1024.0 * static_cast<double>(kib), Counter::kDefaults, Counter::kIs1024);
    };
    state.counters["words"] = Counter(static_cast<double>(words));
    state.counters["peak"] = bytes(report.peakKiB);
    state.counters["at_start"] = bytes(report.rssAtStartKiB);
    state.counters["growth"] = bytes(report.peakKiB - report.rssAtStartKiB);
}
// The peak of one run is the figure: one run of each, whatever repetitions
// the command line asks for. The work is in the child: real time.
BENCHMARK(PeakMemoryWordsTypedRight)
    ->ArgName("words")
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
