// The command line of the executables: the options each one takes, as a
// table, and the handling that is the same for all of them (--help,
// --version, an unknown option, a missing or bad value).
#pragma once

#include <functional>
#include <string>
#include <vector>

// One option: its name, the name of its value (empty for an option that
// takes none), one line of help, and what taking it does. `take` gets the
// value (empty for an option without one) and returns false when the
// value is bad; `accepted` says what a good value looks like. The help and
// `accepted` are messages in the language of the messages (tr()); the
// value's name is kept in English, as the program tells a FILE by it, and
// is translated where a message shows it (mark it with trLater()).
struct CommandLineOption {
    std::string name;       // "--clock"
    std::string valueName;  // "SECONDS", or "" for none
    std::string help;
    std::string accepted;  // for the message on a bad value
    std::function<bool(const std::string& value)> take;
};

// What an executable takes: what it is, its own options, and the one
// operand it may take (none when operandName is empty).
struct CommandLine {
    std::string summary;  // one line: what the executable is
    std::vector<CommandLineOption> options;
    std::string operandName;  // "SCRIPT"
    std::string operandHelp;
    std::function<void(const std::string& operand)> takeOperand;
    std::string notes;  // lines after the options in --help
    // The options come from a browser page's address (?phases=1-3 is
    // --phases 1-3): a message names the address's parameter ('phases=')
    // rather than the option, and points to no --help.
    bool fromPageAddress = false;
};

// The options every executable of the program takes besides its own: the
// teacher's word list, the lesson's setup and the pupil's records. The
// configuration file takes the same rows, by their names without the
// dashes; there an option without a value takes "on" or "off".
std::vector<CommandLineOption> programOptions();

// Once the command line (and the configuration file) are read: what one
// option can only check against another, such as a word type of the list
// in use whatever the order of --type and --words. A fault is refused as a
// bad value of its option (of the address's parameter when the options
// came from a page's address), exit code 2.
void checkProgramOptions(const std::string& program, bool fromPageAddress = false);

// Reads the command line: every option's `take` runs in the order given.
// --help prints the usage on standard output and --version the version,
// each ending the process with exit code 0. An unknown option, a missing
// or bad value, or an operand too many: a message on standard error that
// names it, exit code 2. "--name=value" is the same as "--name value";
// "--" ends the options. Returns the names of the options taken, in order.
std::vector<std::string> readCommandLine(int argc, char** argv, const CommandLine& line);

// The executable's name as messages give it: the last part of argv[0].
std::string commandName(char** argv);

// The usage text that --help prints, for `program`.
std::string usageText(const std::string& program, const CommandLine& line);

// "frvga (Tirlo) 1.0.0" for `program`.
std::string versionText(const std::string& program);
