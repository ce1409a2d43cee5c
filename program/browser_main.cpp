// The entry point of the browser pages: the program on the page's canvas.
// The page's parameters come as the command line.
#include "program/browser_records.h"
#include "program/command_line.h"
#include "program/program.h"
#include "services/backend.h"
#include "services/browser/browser_backend.h"

int main(int argc, char* argv[]) {
    CommandLine line;
    line.summary = "Tirlo in the browser: reading and writing exercises with big letters.";
    readCommandLine(argc, argv, line);
    checkProgramOptions(commandName(argv));
    BrowserBackend page;
    installBackend(&page);
    startBrowserRecords();
    runProgram();
}
