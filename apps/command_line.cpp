/*
 * Turns an argument vector into calls on a table of options, and ends the process with a message
 * when an argument does not fit. The table is built afresh from the executable's own rows, the
 * shared rows and the two rows for help and version; the parser and the usage text both work from
 * it, so a new row reaches both. Taking an option changes program state at once, through the row's
 * function, so arguments before a faulty one have already had their effect when the process exits.
 * Checks that depend on several options together run in a separate call after parsing.
 */
#include "apps/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "program/lesson_setup.h"
#include "program/word_choice_screen.h"
#include "words/word_list.h"
#include "apps/pupil_options.h"
#include "services/message_text.h"
#include "services/messages.h"
#include "services/services.h"

#ifndef TIRLO_VERSION
#error "TIRLO_VERSION must name the version"
#endif

namespace {

constexpr int kUsageExit = 2;

// The program's name, the message, and on a command line the pointer to
// --help (on a page there is none to read).
[[noreturn]] void refuse(const std::string& program, const std::string& what, bool fromPageAddress = false) {
    // Flushed first so that output already written comes before the message when both streams go
    // to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program.c_str(), what.c_str());
    if (!fromPageAddress) std::fprintf(stderr, "%s\n", tr("Try '%s --help' for more information.", {program}).c_str());
    std::exit(kUsageExit);
}

// How a message names an option: '--phases' on the command line, the
// parameter 'phases=' of a page's address.
std::string shownName(const std::string& option, bool fromPageAddress) {
    if (!fromPageAddress) return option;
    // "--phases" has its first other character at 2, which gives "phases="; a name made only of
    // dashes gives "=".
    const std::size_t first = option.find_first_not_of('-');
    return (first == std::string::npos ? "" : option.substr(first)) + "=";
}

[[noreturn]] void refuseValue(const std::string& program, const std::string& option, const std::string& value,
                              const std::string& accepted, bool fromPageAddress) {
    const std::string name = shownName(option, fromPageAddress), shown = shownInMessage(value);
    refuse(program,
           fromPageAddress ? tr("bad value '%s' for '%s' in the page's address: %s", {shown, name, accepted})
                           : tr("bad value '%s' for option '%s': %s", {shown, name, accepted}),
           fromPageAddress);
}

[[noreturn]] void printAndEnd(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; ferror
    // catches a write that failed before it. Either one makes the exit code 1 instead of 0.
    const bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok) std::perror("standard output");
    std::exit(ok ? 0 : 1);
}

// The rows --help lists: the executable's options, the shared ones, then
// --help and --version.
std::vector<CommandLineOption> allOptions(const CommandLine& line) {
    std::vector<CommandLineOption> all = line.options;
    for (CommandLineOption& o : programOptions()) all.push_back(std::move(o));
    // These two rows have no function to call: readCommandLine must act on both names before it
    // reaches `take`, since calling an empty std::function throws.
    all.push_back({"--help", "", tr("show this help and exit"), "", nullptr});
    all.push_back({"--version", "", tr("show the version and exit"), "", nullptr});
    return all;
}

// A word file with any fault starts nothing: its messages, one a line, and
// the usage exit code.
bool takeWordFile(const std::string& path) {
    // Never returns false: the reader's messages already say what is wrong and where, so the
    // process ends here and the row's `accepted` text stays empty.
    const std::vector<std::string> errors = useWordFile(path);
    if (errors.empty()) return true;
    std::fflush(stdout);
    for (const std::string& message : errors) std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(kUsageExit);
}

// The voice is a switch of the services: with it off nothing is said and
// no speech engine starts.
bool takeVoice(const std::string& value) {
    if (value != "on" && value != "off") return false;
    setVoiceOn(value == "on");
    return true;
}

std::string wordTypesAccepted() {
    // Counted from the list in use at the time of the call: with 5 types the text says 0 to 4. The
    // text in a table row is therefore fixed when the table is built, while checkProgramOptions
    // asks for it again.
    return tr("a word type from 0 to %s, as the F5 menu numbers them", {std::to_string(wordTypeCount() - 1)});
}

}  // namespace

std::string commandName(char** argv) {
    const std::string path = argv[0] ? argv[0] : "tirlo";
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void checkProgramOptions(const std::string& program, bool fromPageAddress) {
    const std::optional<int>& type = lessonSetup.wordType;
    // Types count from 0, so with 5 types a 5 is already refused. Call this after the options are
    // read, when --words has settled which list is counted; without a type set there is nothing to
    // check.
    if (type && *type >= wordTypeCount())
        refuseValue(program, "--type", std::to_string(*type), wordTypesAccepted(), fromPageAddress);
}

std::vector<CommandLineOption> programOptions() {
    std::vector<CommandLineOption> rows = {
        {"--words", trLater("FILE"), tr("practise the words of a teacher's word file instead of the built-in list"), "",
         takeWordFile},
        {"--phases", trLater("A-B"), tr("run phases A to B (1 to 5) for each word; a single N is N-N"),
         tr("two phases from 1 to 5, the first not after the last, as 1-3, or one phase, as 3"), takePhases},
        {"--type", trLater("T"), tr("practise word type T, numbered from 0 as the F5 menu shows them"),
         wordTypesAccepted(), takeWordType},
        {"--sound", trLater("on|off"), tr("start with the sound on or off (F7)"), tr("on or off"), takeSound},
        {"--melody", trLater("N"), tr("start with melody N, 0 to 7 (F8 steps through them)"),
         tr("a melody from 0 to 7"), takeMelody},
        {"--lock", "", tr("lock the lesson: every function key is ignored, F10 too"), tr("on or off"), takeLock},
        {"--voice", trLater("on|off"), tr("say the words aloud in Italian, or not (off unless given)"), tr("on or off"),
         takeVoice},
    };
    for (CommandLineOption& row : pupilOptionRows()) rows.push_back(std::move(row));
    return rows;
}

std::string usageText(const std::string& program, const CommandLine& line) {
    const std::vector<CommandLineOption> options = allOptions(line);
    std::string text = tr("Usage: %s [OPTION]...", {program});
    if (!line.operandName.empty()) text += " [" + line.operandName + "]";
    text += "\n" + line.summary + "\n\n" + tr("Options:") + "\n";
    std::size_t width = 0;
    // Widths in characters, not bytes: a translated value's name may have
    // letters of more than one byte.
    const auto characters = [](const std::string& s) {
        std::size_t n = 0;
        // Counts every byte except UTF-8 continuation bytes, which have the form 10xxxxxx: "ù" is
        // C3 B9, and only C3 is counted.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    const auto left = [](const CommandLineOption& o) {
        return o.valueName.empty() ? o.name : o.name + " " + tr(o.valueName.c_str());
    };
    // The width must cover every string padded below, the operand's name included: the padding is
    // an unsigned subtraction and would wrap round for a longer one. With a width of 14, the 12
    // characters of "--phases A-B" get 14 - 12 + 2 = 4 spaces.
    for (const CommandLineOption& o : options) width = std::max(width, characters(left(o)));
    if (!line.operandName.empty()) width = std::max(width, characters(line.operandName));
    for (const CommandLineOption& o : options) {
        const std::string l = left(o);
        text += "  " + l + std::string(width - characters(l) + 2, ' ') + o.help + "\n";
    }
    if (!line.operandName.empty())
        text += "  " + line.operandName + std::string(width - characters(line.operandName) + 2, ' ') +
                line.operandHelp + "\n";
    if (!line.notes.empty()) text += "\n" + line.notes;
    return text;
}

std::string versionText(const std::string& program) { return program + " (Tirlo) " TIRLO_VERSION "\n"; }

std::vector<std::string> readCommandLine(int argc, char** argv, const CommandLine& line) {
    const std::string program = commandName(argv);
    const bool page = line.fromPageAddress;
    std::vector<std::string> taken;
    const std::vector<CommandLineOption> options = allOptions(line);
    bool optionsOver = false, operandTaken = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone "-" is an operand, and so is everything after the first "--", even a second "--".
        const bool isOption = !optionsOver && word.size() > 1 && word[0] == '-';
        if (!isOption) {
            if (line.operandName.empty()) refuse(program, tr("unexpected argument '%s'", {shownInMessage(word)}), page);
            if (operandTaken)
                refuse(program, tr("one %s only: '%s' is one too many", {line.operandName, shownInMessage(word)}),
                       page);
            operandTaken = true;
            line.takeOperand(word);
            continue;
        }
        if (word == "--") {
            optionsOver = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Split at the first '=' only: "--words=a=b" is the name "--words" and the value "a=b".
        // Without an '=' the count is npos and substr keeps the whole word.
        const std::string name = word.substr(0, equals);
        const CommandLineOption* option = nullptr;
        for (const CommandLineOption& o : options)
            if (o.name == name) option = &o;
        const std::string shown = shownInMessage(shownName(name, page));
        if (!option)
            refuse(
                program,
                page ? tr("unknown parameter '%s' in the page's address", {shown}) : tr("unknown option '%s'", {shown}),
                page);
        // Even "--lock=" with nothing after it is refused, because the test is for the sign and
        // not for a value.
        if (option->valueName.empty() && equals != std::string::npos)
            refuse(program,
                   page ? tr("'%s' in the page's address takes no value", {shown})
                        : tr("option '%s' takes no value", {shown}),
                   page);
        // Reached in argument order: a fault before --help is refused first, and what follows
        // --help is never looked at.
        if (name == "--help") printAndEnd(usageText(program, line));
        if (name == "--version") printAndEnd(versionText(program));
        std::string value;
        if (!option->valueName.empty()) {
            if (equals != std::string::npos)
                value = word.substr(equals + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            else
                refuse(program,
                       page
                           ? tr("'%s' in the page's address needs a value (%s)", {shown, tr(option->valueName.c_str())})
                           : tr("option '%s' needs a value (%s)", {shown, tr(option->valueName.c_str())}),
                       page);
        }
        // An empty value, as from "--words=", also gets here, so each row's function has to judge
        // it.
        if (!option->take(value)) refuseValue(program, name, value, option->accepted, page);
        // Kept with its dashes and without its value, the form in which readConfigFile compares
        // names to let the command line win; an option given twice is taken twice and listed
        // twice.
        taken.push_back(name);
    }
    return taken;
}
