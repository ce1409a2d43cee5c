// The replay tool's script reader over any bytes: the tool itself, run on
// the input as its script. A script error ends the tool with exit code 2,
// the end of the script with 0, so each input runs in a child of its own
// (child_run.h). Anything else (a crash, a sanitizer report, another exit
// code) is a fault. A `shot FILE` line writes to one private file instead
// of FILE, so that the fuzzer never writes where it pleases.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "services/backend.h"
#include "services/video.h"
#include "tests/fuzz/child_run.h"

int replayToolMain(int argc, char** argv);

namespace {

std::string privatePath(const char* what) { return "/tmp/tirlo-fuzz-" + std::to_string(getpid()) + what; }

std::string withPrivateShots(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.rfind("shot ", 0) == 0 && line.size() > 5) line = "shot " + privatePath(".png");
        out += line;
        if (!last) out += '\n';
        at = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string scriptPath = privatePath(".replay");
    std::ofstream(scriptPath, std::ios::binary | std::ios::trunc) << withPrivateShots(data, size);
    const ChildResult r = runInChild(
        [] {
            std::string a0 = "frvga-replay", a1 = "--picture", a2 = TIRLO_PICTURE_FILE, a3 = scriptPath;
            char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
            replayToolMain(4, argv);
        },
        [] { return backend().now() + static_cast<double>(frameGeneration()); }, 20);
    if (r.slow) return 0;
    if (!r.exited || (r.code != 0 && r.code != 2))
        fault(std::string("replay script: the tool ended with ") + (r.exited ? "exit code " : "signal ") +
              std::to_string(r.code));
    return 0;
}
