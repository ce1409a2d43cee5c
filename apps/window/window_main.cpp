// The entry point of the window executables: the program in an SDL window.
#include <SDL.h>  // on some platforms SDL wraps main to set itself up

#include "apps/command_line.h"
#include "apps/config_file.h"
#include "core/state.h"
#include "program/program.h"
#include "apps/pupil_records.h"
#include "services/backend.h"
#include "services/messages.h"
#include "services/window/window_backend.h"

namespace {

#if TIRLO_CGA
// A constant is set before any language is chosen, so the text is only marked here and main passes
// it through tr.
constexpr const char* kSummary =
    trLater("Tirlo, CGA build: reading and writing exercises with big letters, in a window.");
#else
constexpr const char* kSummary =
    trLater("Tirlo, VGA build: reading and writing exercises with big letters, in a window.");
#endif

}  // namespace

// SDL may rename main to its own SDL_main, which needs exactly this argc and argv signature.
int main(int argc, char* argv[]) {
    // Comes before the first tr below, which already builds the help text.
    setUpMessages();
    CommandLine line;
    line.summary = tr(kSummary);
    line.notes =
        tr("Keys: F1 to F10 as the main menu (F2) lists them, F10 ends the program;\n"
           "Alt+Enter switches full screen on and off.\n"
           "Exit status: 0 at the end through F10 or when the window is closed, 1 when\n"
           "the title picture cannot be read or no window can open, 2 for a command\n"
           "line or a configuration file it does not take.\n"
           "Configuration: the options of the lesson's setup, one 'name = value' a line\n"
           "(phases = 1-3, lock = on), are also read at start from\n"
           "$XDG_CONFIG_HOME/tirlo/tirlo.conf (~/.config/tirlo/tirlo.conf); the command\n"
           "line wins over the file.\n");
    // The options given here go on to the configuration file's reader, which needs them to let the
    // command line win.
    const std::vector<std::string> given = readCommandLine(argc, argv, line);
    readProgramConfigFile(commandName(argv), given);
    // Runs once both sources are in, so it covers their combined result.
    checkProgramOptions(commandName(argv));
    startPupilRecords();
    WindowBackend window;
    // The backend is installed by address, so window has to stay alive until runProgram is done.
    installBackend(&window);
    Lesson lesson;
    runProgram(lesson);
}
