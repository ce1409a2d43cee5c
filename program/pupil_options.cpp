/*
 * Checks the values given to the pupil, class and records options and gathers them in one shared
 * PupilOptions, which startPupilRecords reads later. Each row of the option table pairs a flag and
 * its help text with the reader that takes its value. A reader returns false to refuse a value;
 * those for the pupil and the class first explain why on stderr and leave the stored options as
 * they were.
 */
#include "program/pupil_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "program/command_line.h"
#include "records/names.h"
#include "services/message_text.h"

namespace {

void say(const records::Message& m) { std::fprintf(stderr, "%s\n%s\n", m.italian.c_str(), m.english.c_str()); }

bool takePupil(const std::string& value) {
    const records::NameCheck check = records::checkPupilName(value);
    if (!check.ok) {
        say(check.message);
        return false;
    }
    // Keeps the name as the check returns it, not the raw value.
    pupilOptions().pupil = check.name;
    return true;
}

// More than 36 names and their comments ever need.
constexpr std::size_t kLargestClassFile = 64 * 1024;

void cannotRead(const std::string& path, const std::string& why) {
    const std::string shown = shownInMessage(path);
    std::fprintf(stderr, "Classe: impossibile leggere %s: %s\nClass: cannot read %s: %s\n", shown.c_str(), why.c_str(),
                 shown.c_str(), why.c_str());
}

bool takeClass(const std::string& value) {
    // A regular file of a bounded size only: a folder, a device or a FIFO
    // is refused before anything is read from it.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (stat(value.c_str(), &info) != 0) {
        cannotRead(value, std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        cannotRead(value, S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file");
        return false;
    }
    // Exactly 65536 bytes still passes; 65537 is refused.
    if (static_cast<std::size_t>(info.st_size) > kLargestClassFile) {
        cannotRead(value, "larger than " + std::to_string(kLargestClassFile / 1024) + " KiB");
        return false;
    }
    std::ifstream in(value, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    // An empty file marks only bytes as failed, not in, so it goes on to parseClassFile as empty
    // text.
    if (!in || in.bad()) {
        cannotRead(value, std::strerror(errno));
        return false;
    }
    const std::string content = bytes.str();
    const records::ClassList list = records::parseClassFile(content);
    // Printed before the verdict is tested, so an accepted list can bring messages too.
    for (const records::Message& m : list.messages) say(m);
    if (!list.ok) return false;
    pupilOptions().classFile = value;
    pupilOptions().classNames = list.names;
    return true;
}

}  // namespace

PupilOptions& pupilOptions() {
    // Built on the first call; every caller shares this one object.
    static PupilOptions options;
    return options;
}

std::vector<CommandLineOption> pupilOptionRows() {
    return {
        {"--pupil", "NAME", "record this lesson for the pupil NAME",
         "1 to 40 letters, blanks, apostrophes, hyphens or full stops", takePupil},
        {"--class", "FILE", "let the child pick their name from the class in FILE", "a class file, one name a line",
         takeClass},
        {"--records", "FILE",
         "keep the pupils' records in FILE; a folder: in this PC's own file there"
         " (default ~/.local/share/tirlo/registro.sqlite)",
         "a file or folder name",
         [](const std::string& v) {
             pupilOptions().records = v;
             return !v.empty();
         }},
    };
}
