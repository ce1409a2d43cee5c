// The pupils' names: what a name may hold, and the class file that lists
// the names of a class.
#pragma once

#include <string>
#include <vector>

namespace records {

// A message for the caller, in both languages.
struct Message {
    std::string italian;
    std::string english;
};

constexpr int kLongestName = 40;
constexpr int kClassSize = 36;

struct NameCheck {
    bool ok = false;
    std::string name;  // the name without blanks at its ends
    Message message;   // why it was refused
};

// A name is 1 to 40 characters, letters (accented ones too), blanks,
// apostrophes and hyphens, with at least one letter; blanks at its ends
// are dropped. The text is UTF-8.
NameCheck checkPupilName(const std::string& utf8);

struct ClassList {
    bool ok = false;
    std::vector<std::string> names;
    std::vector<Message> messages;  // one per fault, each naming its line
};

// A class file: one name a line, UTF-8, "#" starting a comment, blank lines
// skipped, at most 36 names and none twice.
ClassList parseClassFile(const std::string& content);

}  // namespace records
