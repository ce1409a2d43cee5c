// The checks of a pupil's name and of a class file.
#include "records/names.h"

#include <algorithm>

namespace records {

namespace {

// Decodes one UTF-8 character at text[i], moving i past it; -1 when the
// bytes there are not well-formed UTF-8.
long nextCodePoint(const std::string& text, std::size_t& i) {
    unsigned char first = static_cast<unsigned char>(text[i++]);
    if (first < 0x80) return first;
    int extra = first >= 0xF0 && first < 0xF5 ? 3 : first >= 0xE0 ? 2 : first >= 0xC2 && first < 0xE0 ? 1 : -1;
    if (extra < 0 || first >= 0xF5) return -1;
    long code = first & (0x3F >> extra);
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size()) return -1;
        unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    static const long kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return -1;
    return code;
}

// The Latin letters, plain and accented: ASCII, Latin-1 and Latin Extended-A.
bool isLetter(long c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7);
}

bool isApostrophe(long c) { return c == '\'' || c == 0x2019; }

std::string trimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

NameCheck checkPupilName(const std::string& utf8) {
    NameCheck check;
    check.name = trimBlanks(utf8);
    int characters = 0;
    bool letter = false;
    for (std::size_t i = 0; i < check.name.size();) {
        long c = nextCodePoint(check.name, i);
        if (c < 0) {
            check.message = {"Il nome contiene byte che non sono testo UTF-8",
                             "The name holds bytes that are not UTF-8 text"};
            return check;
        }
        if (!isLetter(c) && c != ' ' && c != '-' && !isApostrophe(c)) {
            check.message = {"Il nome pu\xc3\xb2 contenere solo lettere, spazi, apostrofi e trattini",
                             "A name may hold only letters, blanks, apostrophes and hyphens"};
            return check;
        }
        letter = letter || isLetter(c);
        ++characters;
    }
    if (characters == 0 || !letter) {
        check.message = {"Il nome deve contenere almeno una lettera", "A name needs at least one letter"};
        return check;
    }
    if (characters > kLongestName) {
        check.message = {"Il nome \xc3\xa8 troppo lungo (al massimo " + std::to_string(kLongestName) + " caratteri)",
                         "The name is too long (at most " + std::to_string(kLongestName) + " characters)"};
        return check;
    }
    check.ok = true;
    return check;
}

ClassList parseClassFile(const std::string& content) {
    ClassList list;
    std::string text = content;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::size_t start = 0;
    int lineNumber = 0;
    int tooMany = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = trimBlanks(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::string where = std::to_string(lineNumber);
        NameCheck check = checkPupilName(line);
        if (!check.ok) {
            list.messages.push_back(
                {"Riga " + where + ": " + check.message.italian, "Line " + where + ": " + check.message.english});
        } else if (std::find(list.names.begin(), list.names.end(), check.name) != list.names.end()) {
            list.messages.push_back({"Riga " + where + ": il nome " + check.name + " c'\xc3\xa8 gi\xc3\xa0",
                                     "Line " + where + ": the name " + check.name + " is there already"});
        } else if (list.names.size() == static_cast<std::size_t>(kClassSize)) {
            if (tooMany++ == 0)
                list.messages.push_back({"Riga " + where + ": pi\xc3\xb9 di " + std::to_string(kClassSize) + " nomi",
                                         "Line " + where + ": more than " + std::to_string(kClassSize) + " names"});
        } else {
            list.names.push_back(check.name);
        }
    }
    if (list.names.empty() && list.messages.empty())
        list.messages.push_back({"Il file della classe non contiene nomi", "The class file holds no names"});
    list.ok = list.messages.empty();
    return list;
}

}  // namespace records
