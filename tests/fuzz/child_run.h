// Running one fuzz input in a child process. The program keeps its state in
// globals and ends through exit(), so each input gets a fresh copy of the
// untouched fuzzer process: fork, run, and copy the child's coverage
// counters back, so that the fuzzer sees what the input reached as if it had
// run in-process.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;  // ended through exit() (else a signal)
    int code = 0;         // exit code, or signal number
    bool slow = false;    // went over the time limit with the virtual clock moving
};

// Runs body in a child with standard output and error thrown away
// (sanitizer reports still reach the real standard error). The child ends
// when body calls exit() (its code is the result) or returns (code 0). A
// child whose progress() (the virtual clock, the screen's changes, ...)
// stands still for three seconds of real time is a hang: it aborts with a
// report. One that is still running after `seconds` while it progresses is
// only slow: it is ended and reported slow, not as a fault.
ChildResult runInChild(const std::function<void()>& body, const std::function<double()>& progress, int seconds);

// From here on sanitizer reports go to the real standard error, also while
// the target has its own standard error thrown away.
void keepSanitizerReports();

// Writes a line to the real standard error (also from a child).
void reportLine(const std::string& text);

// A fault: the report, then abort(), which the fuzzer records as a crash of
// the current input.
[[noreturn]] void fault(const std::string& text);
