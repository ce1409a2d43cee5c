// The pupils' names: what a name may hold, when two names are one pupil's,
// and the class file that lists the names of a class.
#pragma once

#include <string>
#include <vector>

#include "records/report.h"

namespace records {

// A message for the caller, in the language of the messages
// (services/messages.h).
struct Message {
    std::string text;
};

constexpr int kLongestName = 40;
constexpr int kClassSize = 36;

struct NameCheck {
    bool ok = false;
    std::string name;  // the name composed (NFC), without blanks at its ends
    Message message;   // why it was refused
};

// A name is 1 to 40 characters, letters of the Latin alphabets (Latin-1,
// Latin Extended-A, -B and Additional), blanks, apostrophes, hyphens and
// full stops, with at least one letter; blanks at its ends are dropped. The
// text is UTF-8; a letter typed as a base letter and combining marks (as a
// Mac keyboard gives it) is composed first, and counts as one character.
NameCheck checkPupilName(const std::string& utf8);

// The name as two spellings of one pupil are compared: composed, in small
// letters, blanks folded into one and trimmed, the typographic apostrophe
// as the apostrophe. "Anna", "anna" and "ANNA " fold alike, as do
// "D'Amico" and "D\u2019Amico". Any text folds, a refused name too.
std::string foldedName(const std::string& utf8);

// Gives each pupil one spelling: every session whose pupil folds alike is
// put under the spelling of the earliest of them (by its start; of two
// starting together, the one first in the list).
void giveFirstSpellings(std::vector<SessionRow>& sessions);

// The spelling the sessions give the pupil whose name folds as `name`
// does, or "" when no session is theirs.
std::string spellingIn(const std::vector<SessionRow>& sessions, const std::string& name);

struct ClassList {
    bool ok = false;
    std::vector<std::string> names;
    std::vector<Message> messages;  // one per fault, each naming its line
};

// A class file: one name a line, UTF-8, "#" starting a comment, blank lines
// skipped, at most 36 names and none twice (two names that fold alike are
// the same name).
ClassList parseClassFile(const std::string& content);

}  // namespace records
