#include "apps/config_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "services/message_text.h"
#include "services/messages.h"

namespace {

constexpr int kConfigErrorExit = 2;
// Far more than any setup needs; a larger file is refused, not read.
constexpr std::size_t kLargestFile = 64 * 1024;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string expandedHome(const std::string& value) {
    if (value.compare(0, 2, "~/") != 0) return value;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return value;
    return std::string(home) + value.substr(1);
}

}  // namespace

std::string configFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tirlo/tirlo.conf";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/tirlo/tirlo.conf";
    return "";
}

std::vector<std::string> readConfigFile(const std::string& path, const std::vector<CommandLineOption>& options,
                                        const std::vector<std::string>& givenOnCommandLine) {
    std::vector<std::string> faults;
    if (path.empty()) return faults;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return faults;  // no file: nothing to set up
        faults.push_back(shownInMessage(path) + ": " + systemErrorText(errno));
        return faults;
    }
    if (!S_ISREG(info.st_mode)) {
        faults.push_back(shownInMessage(path) + ": " + tr("not a regular file"));
        return faults;
    }
    if (static_cast<std::size_t>(info.st_size) > kLargestFile) {
        faults.push_back(shownInMessage(path) + ": " + tr("larger than %s KiB", {std::to_string(kLargestFile / 1024)}));
        return faults;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.push_back(shownInMessage(path) + ": " + systemErrorText(errno));
        return faults;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

    std::istringstream lines(text);
    std::string line;
    std::map<std::string, int> firstLine;  // the line each setting is on
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = shownInMessage(path) + ":" + std::to_string(number) + ": ";
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) {
            faults.push_back(where + tr("not a 'name = value' line: '%s'", {shownInMessage(content)}));
            continue;
        }
        const std::string name = trimmed(content.substr(0, equals));
        const std::string value = expandedHome(trimmed(content.substr(equals + 1)));
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const CommandLineOption& o) { return o.name == "--" + name; });
        if (name.empty() || option == options.end()) {
            faults.push_back(where + tr("unknown setting '%s'", {shownInMessage(name)}));
            continue;
        }
        // A setting given twice: which line the teacher meant is not for
        // the program to guess, so the second is a fault naming the first.
        const auto first = firstLine.emplace(name, number);
        if (!first.second) {
            faults.push_back(where + tr("'%s' is already set on line %s", {name, std::to_string(first.first->second)}));
            continue;
        }
        if (value.empty()) {
            faults.push_back(where + tr("'%s' needs a value (%s)",
                                        {name, tr(option->valueName.empty() ? "on|off" : option->valueName.c_str())}));
            continue;
        }
        const bool overridden =
            std::find(givenOnCommandLine.begin(), givenOnCommandLine.end(), option->name) != givenOnCommandLine.end();
        if (overridden) continue;
        // A file named here is where the teacher sees it from this file: a
        // relative path starts in its folder, not in the one the program
        // happens to be started from.
        const std::string taken = option->valueName == "FILE" ? pathFromConfigFile(path, value) : value;
        // A flag of the command line is "on" or "off" here; "" is no value.
        if (!option->take(taken))
            faults.push_back(where +
                             tr("bad value '%s' for '%s': %s", {shownInMessage(value), name, option->accepted}));
    }
    return faults;
}

std::string pathFromConfigFile(const std::string& configFile, const std::string& value) {
    if (value.empty() || value[0] == '/') return value;
    const std::size_t slash = configFile.rfind('/');
    if (slash == std::string::npos) return value;  // the file is in the current folder
    return configFile.substr(0, slash + 1) + value;
}

void readProgramConfigFile(const std::string& program, const std::vector<std::string>& givenOnCommandLine) {
    const std::vector<std::string> faults = readConfigFile(configFilePath(), programOptions(), givenOnCommandLine);
    if (faults.empty()) return;
    for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s\n", program.c_str(), fault.c_str());
    std::exit(kConfigErrorExit);
}
