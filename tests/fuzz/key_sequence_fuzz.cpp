// The soak driver with its choices taken from the fuzzer's bytes: keys,
// bursts of function keys, waits and settings, then F10 and the farewell's
// key when the bytes run out, under every check of the soak. A broken check
// prints the replay script of the input and aborts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/backend.h"
#include "services/video.h"
#include "tests/fuzz/child_run.h"
#include "tools/soak/soak_driver.h"

namespace {
std::vector<std::string> recorded;
double linesDone = 0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ChildResult r = runInChild(
        [&] {
            static ByteChoices choices(data, size);
            SoakRun run;
            run.choices = &choices;
            run.keyBudget = 1u << 30;  // the bytes end the run
            run.picture = TIRLO_PICTURE_FILE;
            run.programSeed = 1;
            run.record = [](const std::string& line) {
                recorded.push_back(line);
                linesDone += 1;
            };
            run.onFailure = [](const std::string&, const std::string& message) {
                std::string script;
                for (const std::string& line : recorded) script += line + "\n";
                fault(message + "replay script of this input (--seed 1):\n" + script);
            };
            runSoak(run);
        },
        [] { return backend().now() + linesDone + static_cast<double>(frameGeneration()); }, 20);
    if (r.slow) return 0;
    if (!r.exited || r.code != 0)
        fault(std::string("key sequence: the run ended with ") + (r.exited ? "exit code " : "signal ") +
              std::to_string(r.code));
    return 0;
}
