#include "program/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "program/lesson_setup.h"
#include "words/word_choice_screen.h"
#include "words/word_list.h"
#include "program/pupil_options.h"
#include "services/message_text.h"

#ifndef TIRLO_VERSION
#error "TIRLO_VERSION must name the version"
#endif

namespace {

constexpr int kUsageExit = 2;

[[noreturn]] void refuse(const std::string& program, const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.c_str(), what.c_str(),
                 program.c_str());
    std::exit(kUsageExit);
}

[[noreturn]] void printAndEnd(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    const bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) std::perror("standard output");
    std::exit(ok ? 0 : 1);
}

// The rows --help lists: the executable's options, the shared ones, then
// --help and --version.
std::vector<CommandLineOption> allOptions(const CommandLine& line) {
    std::vector<CommandLineOption> all = line.options;
    for (CommandLineOption& o : programOptions()) all.push_back(std::move(o));
    all.push_back({"--help", "", "show this help and exit", "", nullptr});
    all.push_back({"--version", "", "show the version and exit", "", nullptr});
    return all;
}

// A word file with any fault starts nothing: its messages, one a line, and
// the usage exit code.
bool takeWordFile(const std::string& path) {
    const std::vector<std::string> errors = useWordFile(path);
    if (errors.empty()) return true;
    std::fflush(stdout);
    for (const std::string& message : errors) std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(kUsageExit);
}

}  // namespace

std::string commandName(char** argv) {
    const std::string path = argv[0] ? argv[0] : "tirlo";
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void checkProgramOptions(const std::string& program) {
    const std::optional<int>& type = lessonSetup.wordType;
    if (type && *type >= wordTypeCount())
        refuse(program, "bad value '" + std::to_string(*type) + "' for option '--type': a word type from 0 to " +
                            std::to_string(wordTypeCount() - 1) + ", as the F5 menu numbers them");
}

std::vector<CommandLineOption> programOptions() {
    std::vector<CommandLineOption> rows = {
        {"--words", "FILE", "practise the words of a teacher's word file instead of the built-in list", "",
         takeWordFile},
        {"--phases", "A-B", "run phases A to B (1 to 5) for each word",
         "two phases from 1 to 5, the first not after the last, as 1-3", takePhases},
        {"--type", "T", "practise word type T, numbered from 0 as the F5 menu shows them",
         "a word type from 0 to " + std::to_string(wordTypeCount() - 1) + ", as the F5 menu numbers them",
         takeWordType},
        {"--sound", "on|off", "start with the sound on or off (F7)", "on or off", takeSound},
        {"--melody", "N", "start with melody N, 0 to 7 (F8 steps through them)", "a melody from 0 to 7", takeMelody},
        {"--lock", "", "lock the lesson: every function key is ignored, F10 too", "on or off", takeLock},
    };
    for (CommandLineOption& row : pupilOptionRows()) rows.push_back(std::move(row));
    return rows;
}

std::string usageText(const std::string& program, const CommandLine& line) {
    const std::vector<CommandLineOption> options = allOptions(line);
    std::string text = "Usage: " + program + " [OPTION]...";
    if (!line.operandName.empty()) text += " [" + line.operandName + "]";
    text += "\n" + line.summary + "\n\nOptions:\n";
    std::size_t width = 0;
    const auto left = [](const CommandLineOption& o) {
        return o.valueName.empty() ? o.name : o.name + " " + o.valueName;
    };
    for (const CommandLineOption& o : options) width = std::max(width, left(o).size());
    if (!line.operandName.empty()) width = std::max(width, line.operandName.size());
    for (const CommandLineOption& o : options) {
        const std::string l = left(o);
        text += "  " + l + std::string(width - l.size() + 2, ' ') + o.help + "\n";
    }
    if (!line.operandName.empty())
        text +=
            "  " + line.operandName + std::string(width - line.operandName.size() + 2, ' ') + line.operandHelp + "\n";
    if (!line.notes.empty()) text += "\n" + line.notes;
    return text;
}

std::string versionText(const std::string& program) { return program + " (Tirlo) " TIRLO_VERSION "\n"; }

std::vector<std::string> readCommandLine(int argc, char** argv, const CommandLine& line) {
    const std::string program = commandName(argv);
    std::vector<std::string> taken;
    const std::vector<CommandLineOption> options = allOptions(line);
    bool optionsOver = false, operandTaken = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool isOption = !optionsOver && word.size() > 1 && word[0] == '-';
        if (!isOption) {
            if (line.operandName.empty()) refuse(program, "unexpected argument '" + shownInMessage(word) + "'");
            if (operandTaken)
                refuse(program, "one " + line.operandName + " only: '" + shownInMessage(word) + "' is one too many");
            operandTaken = true;
            line.takeOperand(word);
            continue;
        }
        if (word == "--") {
            optionsOver = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const CommandLineOption* option = nullptr;
        for (const CommandLineOption& o : options)
            if (o.name == name) option = &o;
        if (!option) refuse(program, "unknown option '" + shownInMessage(name) + "'");
        if (option->valueName.empty() && equals != std::string::npos)
            refuse(program, "option '" + name + "' takes no value");
        if (name == "--help") printAndEnd(usageText(program, line));
        if (name == "--version") printAndEnd(versionText(program));
        std::string value;
        if (!option->valueName.empty()) {
            if (equals != std::string::npos)
                value = word.substr(equals + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            else
                refuse(program, "option '" + name + "' needs a value (" + option->valueName + ")");
        }
        if (!option->take(value))
            refuse(program, "bad value '" + shownInMessage(value) + "' for option '" + name + "': " + option->accepted);
        taken.push_back(name);
    }
    return taken;
}
