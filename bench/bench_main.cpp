// The benchmark executable of one build: the headless backend, the
// program's own start-up, then the benchmarks.
#include <benchmark/benchmark.h>

#include <utility>

#include "bench/bench_backend.h"
#include "bench/typing_right.h"
#include "core/display_profile.h"
#include "program/startup.h"
#include "services/backend.h"
#include "services/services.h"

namespace {

std::function<void()>& inputPointHook() {
    static std::function<void()> hook = [] {};
    return hook;
}

}  // namespace

ReplayBackend& benchBackend() {
    static ReplayBackend backend(36000, [] { inputPointHook()(); });
    return backend;
}

void setInputPoint(std::function<void()> inputPoint) { inputPointHook() = std::move(inputPoint); }

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    installBackend(&benchBackend());
    overridePicturePath(TIRLO_TITLE_PICTURE);
    // Start-up as the program does it: a blank ends each title screen.
    setInputPoint([] { pressKey(" "); });
    // The lesson the word passes then practise.
    startUp(typingLesson());
    // What the title screens left in the type-ahead buffer goes.
    setInputPoint([] {});
    while (!readKey().empty()) {}

    benchmark::AddCustomContext("build", kProfile.name);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
