#include "program/pupil_options.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "records/names.h"

namespace {

void say(const records::Message& m) { std::fprintf(stderr, "%s\n%s\n", m.italian.c_str(), m.english.c_str()); }

bool takePupil(const std::string& value) {
    const records::NameCheck check = records::checkPupilName(value);
    if (!check.ok) {
        say(check.message);
        return false;
    }
    pupilOptions().pupil = check.name;
    return true;
}

bool takeClass(const std::string& value) {
    std::ifstream in(value, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "Classe: impossibile leggere %s\nClass: cannot read %s\n", value.c_str(), value.c_str());
        return false;
    }
    const records::ClassList list = records::parseClassFile(content);
    for (const records::Message& m : list.messages) say(m);
    if (!list.ok) return false;
    pupilOptions().classFile = value;
    pupilOptions().classNames = list.names;
    return true;
}

}  // namespace

PupilOptions& pupilOptions() {
    static PupilOptions options;
    return options;
}

std::vector<CommandLineOption> pupilOptionRows() {
    return {
        {"--pupil", "NAME", "record this lesson for the pupil NAME", "1 to 40 letters, blanks, apostrophes or hyphens",
         takePupil},
        {"--class", "FILE", "let the child pick their name from the class in FILE", "a class file, one name a line",
         takeClass},
        {"--records", "FILE", "keep the pupils' records in FILE (default ~/.local/share/tirlo/registro.sqlite)",
         "a file name",
         [](const std::string& v) {
             pupilOptions().records = v;
             return !v.empty();
         }},
    };
}
