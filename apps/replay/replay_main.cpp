// The replay tool: runs the program on a virtual screen, keyboard, speaker
// and clock, driven by a script (its language in apps/replay/script.h). See
// the README for the commands.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "apps/command_line.h"
#include "apps/pupil_records.h"
#include "apps/replay/script.h"
#include "program/program.h"
#include "services/backend.h"
#include "services/end_signals.h"
#include "services/messages.h"

namespace {

#if TIRLO_CGA
constexpr const char* kSummary = trLater(
    "The replay tool of Tirlo's CGA build: the program on a virtual screen, keyboard,\n"
    "speaker and clock, driven by a script (see the README for its commands).");
#else
constexpr const char* kSummary = trLater(
    "The replay tool of Tirlo's VGA build: the program on a virtual screen, keyboard,\n"
    "speaker and clock, driven by a script (see the README for its commands).");
#endif

}  // namespace

int main(int argc, char** argv) {
    double startClock = 36000;
    std::string scriptPath;
    setUpMessages();
    CommandLine line;
    line.summary = tr(kSummary);
    line.options = {
        {"--picture", trLater("PATH"), tr("read the title picture from PATH instead of 1.pic"), "",
         [](const std::string& v) {
             overridePicturePath(v);
             return true;
         }},
        {"--clock", trLater("SECONDS"), tr("the clock's seconds since midnight at start (default 36000)"),
         tr("a decimal number from 0 up to but not including 86400"),
         [&](const std::string& v) {
             return readDecimal(v, startClock) && startClock >= 0 && startClock < kLongestWait;
         }},
        {"--seed", trLater("N"), tr("the seed of the random generator at start (default: a fixed one)"),
         tr("a whole number from 0 to 18446744073709551615, digits only"),
         [](const std::string& v) {
             // Digits only: strtoull alone would take "" as 0 and wrap "-1".
             if (v.empty() || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
                 return false;
             errno = 0;
             const unsigned long long seed = std::strtoull(v.c_str(), nullptr, 10);
             if (errno == ERANGE) return false;
             setRandomSeed(seed);
             return true;
         }},
    };
    line.operandName = "SCRIPT";
    line.operandHelp = tr("the script; standard input when absent or -");
    line.takeOperand = [&](const std::string& operand) { scriptPath = operand; };
    line.notes =
        tr("Exit status: 0 at the end of the script or when the program ends (F10); 1 when\n"
           "the title picture cannot be read, standard output cannot be written or a shot\n"
           "cannot be written; 2 for a script line, a script path or a command line that\n"
           "the tool does not take.\n");
    readCommandLine(argc, argv, line);
    checkProgramOptions(commandName(argv));

    // The end signals wait, blocked, for the points where the tool reads its
    // script; there the records are closed before the process ends by one.
    static EndSignalsBlocked endSignalsWait;
    catchEndSignals();
    startPupilRecords();
    // A reader that has gone away is a failed write, reported as such,
    // rather than a silent end by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    readScript(scriptPath);
    Lesson lesson;
    startReplay(startClock, lesson);
    runProgram(lesson);
}
