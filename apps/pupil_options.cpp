/*
 * Checks the values of the pupil options and keeps them in one shared object. The rows built at
 * the end pair each option with a handler that takes the raw value and returns false to refuse it.
 * Accepted values land in the object behind pupilOptions(), which startPupilRecords reads later,
 * so the command line has to be read before the records are started.
 */
#include "apps/pupil_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/command_line.h"
#include "records/names.h"
#include "records/review.h"
#include "services/message_text.h"
#include "services/messages.h"

namespace {

void say(const records::Message& m) { std::fprintf(stderr, "%s\n", m.text.c_str()); }

bool takePupil(const std::string& value) {
    const records::NameCheck check = records::checkPupilName(value);
    if (!check.ok) {
        say(check.message);
        return false;
    }
    // The name as the check returns it is kept, not the raw value.
    pupilOptions().pupil = check.name;
    return true;
}

// More than 36 names and their comments ever need.
constexpr std::size_t kLargestClassFile = 64 * 1024;

void cannotRead(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s\n", tr("Class: cannot read %s: %s", {shownInMessage(path), why}).c_str());
}

bool takeClass(const std::string& value) {
    // A regular file of a bounded size only: a folder, a device or a FIFO
    // is refused before anything is read from it.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is taken like the file itself.
    if (stat(value.c_str(), &info) != 0) {
        cannotRead(value, systemErrorText(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        cannotRead(value, S_ISDIR(info.st_mode) ? tr("is a folder") : tr("not a regular file"));
        return false;
    }
    // Exactly 65536 bytes still pass; 65537 are refused, and the message gives the limit as 64.
    if (static_cast<std::size_t>(info.st_size) > kLargestClassFile) {
        cannotRead(value, tr("larger than %s KiB", {std::to_string(kLargestClassFile / 1024)}));
        return false;
    }
    std::ifstream in(value, std::ios::binary);
    std::ostringstream bytes;
    // With an empty file this insertion sets the fail bit on bytes, not on in, so the empty
    // content goes on to the parser, which decides.
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        cannotRead(value, systemErrorText(errno));
        return false;
    }
    const std::string content = bytes.str();
    const records::ClassList list = records::parseClassFile(content);
    // Shown even when the list is accepted, so the parser's remarks on a usable file are seen too.
    for (const records::Message& m : list.messages) say(m);
    if (!list.ok) return false;
    // Set only once the whole list is accepted: a refused file leaves path and names as they were.
    pupilOptions().classFile = value;
    pupilOptions().classNames = list.names;
    return true;
}

// A switch of the command line: "" (the bare flag) or "on" turns it on,
// "off" off, as the configuration file and a page's address write it.
bool takeReview(const std::string& value) {
    if (value != "" && value != "on" && value != "off") return false;
    pupilOptions().review = value != "off";
    return true;
}

// Digits only, as the lesson's other numbers are written, within the
// review's bounds.
bool takeReviewWords(const std::string& value) {
    // The limit of four digits keeps std::stoi from overflowing and throwing. Leading zeros pass,
    // so "0020" gives 20, while "0" gets through here and is refused by the bounds below.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    const int words = std::stoi(value);
    if (words < records::kReviewSmallestSize || words > records::kReviewLargestSize) return false;
    pupilOptions().reviewWords = words;
    return true;
}

}  // namespace

PupilOptions& pupilOptions() {
    // Built at the first call and the same object ever after, so what a handler writes is what
    // later callers read.
    static PupilOptions options;
    return options;
}

std::vector<CommandLineOption> pupilOptionRows() {
    return {
        {"--pupil", trLater("NAME"), tr("record this lesson for the pupil NAME"),
         tr("1 to 40 letters, blanks, apostrophes, hyphens or full stops"), takePupil},
        {"--class", trLater("FILE"), tr("let the child pick their name from the class in FILE"),
         tr("a class file, one name a line"), takeClass},
        {"--records", trLater("FILE"),
         tr("keep the pupils' records in FILE; a folder: in this PC's own file there"
            " (default ~/.local/share/tirlo/registro.sqlite)"),
         tr("a file or folder name"),
         [](const std::string& v) {
             pupilOptions().records = v;
             return !v.empty();
         }},
        {"--review", "",
         tr("begin with the pupil's review: the words their records say are due, and words for the letters"
            " they confuse"),
         tr("on or off"), takeReview},
        {"--review-words", trLater("N"), tr("give at most N words in the review (1 to 50, default 20)"),
         tr("a number of words from 1 to 50"), takeReviewWords},
    };
}
