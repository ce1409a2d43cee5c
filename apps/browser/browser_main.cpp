// The entry point of the browser pages: the program on the page's canvas.
//
// The page hands over its address's parameters as the command line
// (?phases=1-3&lock=on is --phases 1-3 --lock), and a teacher's word list
// that it keeps as --words with the list written into the page's own file
// system. They go through the same option table and the same checks as in
// the window executables: a fault is a message on standard error, which the
// page shows, in Italian and naming the address's parameter (phases=), and
// exit code 2 before anything starts. A pupil named
// (?pupil=) or a class the page keeps (--class) is recorded in the page.
#include <string>
#include <vector>

#include "apps/browser/browser_records.h"
#include "apps/command_line.h"
#include "core/state.h"
#include "program/program.h"
#include "services/backend.h"
#include "services/browser/browser_backend.h"
#include "services/messages.h"
#include "words/word_file.h"

// What the page asks before it keeps a word file a teacher picks: the
// reader's messages ("NAME:LINE:COLUMN: what is wrong"), one a line, or ""
// when the list is good. `name` is the file's name as the page shows it.
// Only reads: the list in use stays as it is, and the program may be in
// the middle of a wait while the page calls it.
extern "C" const char* tirlo_check_word_file(const char* name, const char* bytes, int length) {
    static std::string messages;
    const std::string content = length > 0 ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
    const WordFile file = checkWordFile(name, content);
    messages.clear();
    for (const std::string& message : file.errors) messages += message + "\n";
    return messages.c_str();
}

int main(int argc, char* argv[]) {
    setUpMessages();
    CommandLine line;
    line.summary = tr("Tirlo, in a browser page: reading and writing exercises with big letters.");
    line.fromPageAddress = true;
    readCommandLine(argc, argv, line);
    checkProgramOptions(commandName(argv), line.fromPageAddress);
    BrowserBackend page;
    installBackend(&page);
    startBrowserRecords();
    // Kept apart from the stack: the page calls into the program while the
    // lesson is suspended at a wait.
    static Lesson lesson;
    runProgram(lesson);
}
