// The teacher's word file: reading it within a bounded size, decoding each
// line as UTF-8, and turning titles and words into the code page 437 texts
// of the menus and the exercise, with every fault found on the way listed.
#include "words/word_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "services/cp437.h"
#include "services/font.h"
#include "services/message_text.h"
#include "services/messages.h"

namespace {

enum class Problem {
    Missing,
    Folder,
    NoPermission,
    Unreadable,
    TooLarge,
    Empty,
    OnlyComments,
    NotUtf8,
    StrayMark,
    WordCharacter,
    WordWithoutLetters,
    WordTooShort,
    WordTooLong,
    TitleCharacter,
    TitleEmpty,
    TitleTooLong,
    TypeWithoutWords,
    TooManyTypes,
    TooManyWords,
    MoreErrors,
};

// What the teacher reads for each fault; %s stands for its detail. The
// Italian texts are po/it.po's.
const struct {
    Problem problem;
    const char* text;
} kMessages[] = {
    {Problem::Missing, trLater("the file does not exist")},
    {Problem::Folder, trLater("it is a folder, not a word file")},
    {Problem::NoPermission, trLater("there is no permission to read the file")},
    {Problem::Unreadable, trLater("the file cannot be read")},
    {Problem::TooLarge, trLater("the file is too large for a word list (more than %s bytes)")},
    {Problem::Empty, trLater("the file is empty")},
    {Problem::OnlyComments, trLater("the file holds no words, only comments")},
    {Problem::NotUtf8, trLater("the line is not UTF-8 text (byte %s): save the file in the UTF-8 encoding")},
    {Problem::StrayMark, trLater("invisible BOM character (U+FEFF), which may stand only at the start of the file: "
                                 "delete the line and write it again")},
    {Problem::WordCharacter,
     trLater("character %s not allowed in a word (only letters, blanks, the apostrophe and à è é ì ò ù)")},
    {Problem::WordWithoutLetters, trLater("word without any letter: %s (only apostrophes or blanks)")},
    {Problem::WordTooShort, trLater("word too short: %s (at least 2 characters)")},
    {Problem::WordTooLong, trLater("word too long: %s characters (at most 24)")},
    {Problem::TitleCharacter, trLater("character %s that the menu cannot show in the title")},
    {Problem::TitleEmpty, trLater("empty title after the = sign")},
    {Problem::TitleTooLong, trLater("title too long: %s characters (at most 60)")},
    {Problem::TypeWithoutWords, trLater("the type %s has no words")},
    {Problem::TooManyTypes, trLater("more than 10 word types: the eleventh starts here")},
    {Problem::TooManyWords, trLater("more than 50 words in the type %s: this is the fifty-first")},
    {Problem::MoreErrors, trLater("%s faults in all, the first 50 are shown here")},
};

std::string message(Problem problem, const std::string& detail = "") {
    for (const auto& m : kMessages)
        if (m.problem == problem) return tr(m.text, {detail});
    return "";
}

// Characters of a title that the menu font lacks, shown by what stands for
// them there: capitals with a grave accent as the words write an accent,
// typographic quotes and dashes as their plain forms.
const struct {
    char32_t codePoint;
    const char* shown;
} kTitleStandIns[] = {
    {0x00C0, "A'"}, {0x00C8, "E'"}, {0x00CC, "I'"}, {0x00D2, "O'"}, {0x00D9, "U'"}, {0x2019, "'"}, {0x2018, "'"},
    {0x00B4, "'"},  {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x2013, "-"},  {0x2014, "-"}, {0x2026, "..."},
};

// The accented vowels of a word, either case: each becomes its capital and
// an apostrophe, as the built-in list writes a final accent.
const struct {
    char32_t codePoint;
    char vowel;
} kAccentedVowels[] = {
    {0x00E0, 'A'}, {0x00E8, 'E'}, {0x00E9, 'E'}, {0x00EC, 'I'}, {0x00F2, 'O'}, {0x00F9, 'U'},
    {0x00C0, 'A'}, {0x00C8, 'E'}, {0x00C9, 'E'}, {0x00CC, 'I'}, {0x00D2, 'O'}, {0x00D9, 'U'},
};

// The typographic apostrophes and the backquote, taken as the apostrophe.
const char32_t kApostrophes[] = {U'\'', 0x2019, 0x2018, U'`'};

// Blanks: the space, the tab and the no-break space of word processors.
bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

// The byte-order mark, U+FEFF, and its UTF-8.
constexpr char32_t kMark = 0xFEFF;
const char kMarkUtf8[] = "\xEF\xBB\xBF";

// One character of a line: its code point, its column (from 1) and its
// bytes as written.
struct Character {
    char32_t codePoint;
    int column;
    std::string utf8;
};

// A fault at a place of the file; line 0 is the file as a whole.
struct Fault {
    int line;
    int column;
    std::string text;
};

// The accented vowels a vowel and a combining accent after it make, as
// macOS and some editors write them: A E I O U with U+0300 (grave) are
// U+00C0 U+00C8 U+00CC U+00D2 U+00D9, with U+0301 (acute) the code point
// after each, and the lower-case vowels 0x20 above. The acute ones the
// list does not take (á í ó ú) are made too, so that a message names the
// letter the teacher sees.
char32_t composedVowel(char32_t vowel, char32_t accent) {
    const struct {
        char32_t capital;
        char32_t grave;
    } kVowels[] = {{U'A', 0x00C0}, {U'E', 0x00C8}, {U'I', 0x00CC}, {U'O', 0x00D2}, {U'U', 0x00D9}};
    if (accent != 0x0300 && accent != 0x0301) return 0;
    const bool lower = vowel >= U'a' && vowel <= U'z';
    const char32_t capital = lower ? vowel - 0x20 : vowel;
    for (const auto& v : kVowels)
        if (v.capital == capital) return v.grave + (accent == 0x0301 ? 1 : 0) + (lower ? 0x20 : 0);
    return 0;
}

// The UTF-8 of a code point below U+0800.
std::string twoByteUtf8(char32_t cp) {
    return {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
}

// Decodes one line, a vowel and a combining accent after it made one
// accented vowel (one column). On a byte that is not well-formed UTF-8
// returns false with `badColumn` and `badByte` set.
bool decodeLine(const std::string& line, std::vector<Character>& out, int& badColumn, unsigned char& badByte) {
    out.clear();
    std::size_t i = 0;
    int column = 1;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        std::size_t length;
        char32_t cp;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (c < 0x80) {
            length = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
            if (c == 0xE0) low = 0xA0;   // no overlong forms
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            badColumn = column;
            badByte = c;
            return false;
        }
        if (i + length > line.size()) {
            badColumn = column;
            badByte = c;
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char cc = static_cast<unsigned char>(line[i + k]);
            const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
            if (cc < lo || cc > hi) {
                badColumn = column;
                badByte = c;
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        const char32_t composed = out.empty() ? 0 : composedVowel(out.back().codePoint, cp);
        if (composed) {
            out.back().codePoint = composed;
            out.back().utf8 = twoByteUtf8(composed);
        } else {
            out.push_back({cp, column, line.substr(i, length)});
            ++column;
        }
        i += length;
    }
    return true;
}

std::string hexByte(unsigned char b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// A character as a message shows it: between guillemets when it can be
// seen, as U+XXXX when it cannot (control and format characters).
std::string shown(const Character& c) {
    const char32_t cp = c.codePoint;
    const bool invisible = cp < 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0x00AD || (cp >= 0x200B && cp <= 0x200F) ||
                           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
    if (!invisible) return "«" + c.utf8 + "»";
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

std::string inGuillemets(const std::string& utf8) { return "«" + utf8 + "»"; }

// The code page 437 bytes a title character shows as, or false when the
// menu font cannot show it.
bool titleBytes(char32_t cp, std::string& bytes) {
    if (isBlank(cp)) {
        bytes = " ";
        return true;
    }
    for (const auto& s : kTitleStandIns) {
        if (s.codePoint == cp) {
            bytes = s.shown;
            return true;
        }
    }
    const int b = unicodeToCp437(cp);
    if (b < 0x20 || b == 0x7F || !fontHasGlyph(static_cast<unsigned char>(b))) return false;
    bytes = std::string(1, static_cast<char>(b));
    return true;
}

// A title as the menu shows it: runs of blanks as one, none at either end.
// Each byte remembers the column of the character it comes from.
struct Shown {
    std::string bytes;
    std::vector<int> columns;
};

void appendShown(Shown& s, const std::string& bytes, int column) {
    for (char b : bytes) {
        if (b == ' ' && (s.bytes.empty() || s.bytes.back() == ' ')) continue;
        s.bytes.push_back(b);
        s.columns.push_back(column);
    }
}

void trimEnd(Shown& s) {
    while (!s.bytes.empty() && s.bytes.back() == ' ') {
        s.bytes.pop_back();
        s.columns.pop_back();
    }
}

}  // namespace

std::string shownInMenu(const std::string& utf8) {
    std::vector<Character> chars;
    int badColumn;
    unsigned char badByte;
    if (!decodeLine(utf8, chars, badColumn, badByte)) return utf8ToCp437(utf8);
    Shown shown;
    for (const Character& c : chars) {
        std::string bytes;
        appendShown(shown, titleBytes(c.codePoint, bytes) ? bytes : "?", c.column);
    }
    trimEnd(shown);
    return shown.bytes;
}

namespace {

// The title of the words before the first title line: the file's name
// without its folder and its extension, with what the menu cannot show as
// a question mark.
std::string titleOfFile(const std::string& name) {
    std::string base = name.substr(name.find_last_of("/\\") + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    std::string title = shownInMenu(base);
    if (title.size() > static_cast<std::size_t>(kWordFileMaxTitleLength)) title.resize(kWordFileMaxTitleLength);
    return title.empty() ? "Parole" : title;
}

// What a message can quote of a line that is not UTF-8: its characters
// that code page 437 has, without blanks at either end.
std::string readablePart(const std::string& text) {
    const std::string utf8 = cp437ToUtf8(utf8ToCp437(text));
    const std::size_t first = utf8.find_first_not_of(' ');
    return first == std::string::npos ? "" : utf8.substr(first, utf8.find_last_not_of(' ') - first + 1);
}

// One type while the file is read: its title as written (for messages),
// where its title line is, and how many of its words were seen.
struct TypeBeingRead {
    WordFileType type;
    std::string writtenTitle;
    int line;
    int column;
    int wordLines = 0;
};

struct Reading {
    std::vector<TypeBeingRead> types;
    std::vector<Fault> faults;
    bool sawUnreadableLine = false;

    void fault(int line, int column, Problem p, const std::string& detail = "") {
        faults.push_back({line, column, message(p, detail)});
    }

    // A title line begins a type; the eleventh is one too many.
    void startType(const std::string& title, const std::string& writtenTitle, int line, int column) {
        types.push_back({{title, {}}, writtenTitle, line, column});
        if (types.size() == static_cast<std::size_t>(kWordFileMaxTypes) + 1) fault(line, column, Problem::TooManyTypes);
    }

    // A word line, good or not, is one of the words of the type it is in;
    // before the first title that is the type named after the file.
    TypeBeingRead& countWordLine(int line, int column, const std::string& fileName) {
        if (types.empty()) {
            const std::string title = titleOfFile(fileName);
            types.push_back({{title, {}}, cp437ToUtf8(title), line, 1});
        }
        TypeBeingRead& type = types.back();
        if (++type.wordLines == kWordFileMaxWordsPerType + 1)
            fault(line, column, Problem::TooManyWords, inGuillemets(type.writtenTitle));
        return type;
    }
};

void readTitle(Reading& r, const std::vector<Character>& chars, std::size_t equals, int line) {
    Shown title;
    std::string written;
    bool bad = false;
    for (std::size_t i = equals + 1; i < chars.size(); ++i) {
        const Character& c = chars[i];
        std::string bytes;
        if (!titleBytes(c.codePoint, bytes)) {
            r.fault(line, c.column, Problem::TitleCharacter, shown(c));
            bad = true;
            continue;
        }
        appendShown(title, bytes, c.column);
        if (!(isBlank(c.codePoint) && (written.empty() || written.back() == ' ')))
            written += isBlank(c.codePoint) ? " " : c.utf8;
    }
    trimEnd(title);
    while (!written.empty() && written.back() == ' ') written.pop_back();
    const int column = chars[equals].column;
    if (!bad && title.bytes.empty()) r.fault(line, column, Problem::TitleEmpty);
    if (title.bytes.size() > static_cast<std::size_t>(kWordFileMaxTitleLength))
        r.fault(line, title.columns[kWordFileMaxTitleLength], Problem::TitleTooLong,
                std::to_string(title.bytes.size()));

    r.startType(title.bytes, written, line, column);
}

void readWord(Reading& r, const std::vector<Character>& chars, std::size_t first, int line,
              const std::string& fileName) {
    TypeBeingRead& type = r.countWordLine(line, chars[first].column, fileName);

    Shown word;
    bool bad = false, letter = false;
    std::string written;  // as the teacher wrote it, blanks as spaces
    std::string spelled;  // the same, blanks one and apostrophes plain
    for (std::size_t i = first; i < chars.size(); ++i) {
        const Character& c = chars[i];
        const char32_t cp = c.codePoint;
        written += isBlank(cp) ? " " : c.utf8;
        const bool apostrophe =
            std::find(std::begin(kApostrophes), std::end(kApostrophes), cp) != std::end(kApostrophes);
        if (!isBlank(cp))
            spelled += apostrophe ? "'" : c.utf8;
        else if (!spelled.empty() && spelled.back() != ' ')
            spelled += ' ';
        if (isBlank(cp)) {
            appendShown(word, " ", c.column);
        } else if (cp >= U'A' && cp <= U'Z') {
            appendShown(word, std::string(1, static_cast<char>(cp)), c.column);
            letter = true;
        } else if (cp >= U'a' && cp <= U'z') {
            appendShown(word, std::string(1, static_cast<char>(cp - U'a' + U'A')), c.column);
            letter = true;
        } else if (apostrophe) {
            appendShown(word, "'", c.column);
        } else {
            const auto accent = std::find_if(std::begin(kAccentedVowels), std::end(kAccentedVowels),
                                             [cp](const auto& a) { return a.codePoint == cp; });
            if (accent != std::end(kAccentedVowels)) {
                appendShown(word, std::string(1, accent->vowel) + "'", c.column);
                letter = true;
            } else {
                r.fault(line, c.column, Problem::WordCharacter, shown(c));
                bad = true;
            }
        }
    }
    trimEnd(word);
    if (bad) return;
    const int length = static_cast<int>(word.bytes.size());
    // Apostrophes and blanks only: nothing the child could write.
    if (!letter)
        r.fault(line, chars[first].column, Problem::WordWithoutLetters,
                inGuillemets(written.substr(0, written.find_last_not_of(' ') + 1)));
    else if (length < kWordFileMinWordLength)
        r.fault(line, chars[first].column, Problem::WordTooShort, inGuillemets(chars[first].utf8));
    else if (length > kWordFileMaxWordLength)
        r.fault(line, word.columns[kWordFileMaxWordLength], Problem::WordTooLong, std::to_string(length));
    else {
        if (!spelled.empty() && spelled.back() == ' ') spelled.pop_back();
        type.type.words.push_back(word.bytes);
        type.type.spellings.push_back(spelled);
    }
}

WordFile fileFault(const std::string& name, Problem p, const std::string& detail = "") {
    WordFile result;
    result.errors.push_back(shownInMessage(name) + ": " + message(p, detail));
    return result;
}

}  // namespace

std::uint64_t fnv1a64(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

WordFile checkWordFile(const std::string& name, const std::string& bytes) {
    if (bytes.size() > kWordFileMaxBytes) return fileFault(name, Problem::TooLarge, std::to_string(kWordFileMaxBytes));

    Reading r;
    bool sawComment = false;
    // The mark at the start, however many times: a file saved with a mark
    // and saved again by a program that adds one more has two, and the
    // teacher, who sees none of them, expects the file to read as before.
    std::size_t start = 0;
    while (bytes.compare(start, 3, kMarkUtf8) == 0) start += 3;
    std::vector<Character> chars;
    for (int line = 1; start < bytes.size(); ++line) {
        // A line ends at CR LF (Windows), LF, or a CR alone (the old Mac):
        // editors show each as one line end, and so do the line numbers.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string text = bytes.substr(start, end - start);
        start = bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;

        int badColumn;
        unsigned char badByte;
        if (!decodeLine(text, chars, badColumn, badByte)) {
            r.fault(line, badColumn, Problem::NotUtf8, hexByte(badByte));
            r.sawUnreadableLine = true;
            // Still a title or a word where it stands, so that the counts of
            // types and words stay those of the lines the teacher wrote.
            const std::size_t first = text.find_first_not_of(" \t");
            if (text[first] == '=')
                r.startType("", readablePart(text.substr(first + 1)), line, static_cast<int>(first) + 1);
            else if (text[first] != '#')
                r.countWordLine(line, static_cast<int>(first) + 1, name);
            continue;
        }
        // A mark past the start is invisible and out of place: named plainly
        // in a title or word line, then passed over so that the line is
        // still read for what it is; a blank line or a comment, which is
        // not read, may hold one.
        std::size_t first = 0;
        while (first < chars.size() && (isBlank(chars[first].codePoint) || chars[first].codePoint == kMark)) ++first;
        if (first == chars.size()) continue;
        if (chars[first].codePoint == U'#') {
            sawComment = true;
            continue;
        }
        for (const Character& c : chars)
            if (c.codePoint == kMark) r.fault(line, c.column, Problem::StrayMark);
        chars.erase(std::remove_if(chars.begin(), chars.end(), [](const Character& c) { return c.codePoint == kMark; }),
                    chars.end());
        first = 0;  // still a character that is not a blank: the one found above
        while (isBlank(chars[first].codePoint)) ++first;
        if (chars[first].codePoint == U'=')
            readTitle(r, chars, first, line);
        else
            readWord(r, chars, first, line, name);
    }

    for (const TypeBeingRead& t : r.types)
        if (t.wordLines == 0) r.fault(t.line, t.column, Problem::TypeWithoutWords, inGuillemets(t.writtenTitle));
    if (r.types.empty() && !r.sawUnreadableLine)
        r.faults.push_back({0, 0, message(sawComment ? Problem::OnlyComments : Problem::Empty)});

    WordFile result;
    result.contentHash = fnv1a64(bytes);
    if (r.faults.empty()) {
        for (TypeBeingRead& t : r.types) result.types.push_back(std::move(t.type));
        return result;
    }
    std::stable_sort(r.faults.begin(), r.faults.end(), [](const Fault& a, const Fault& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    // The name as the terminal may show it: a control byte in it as \xNN.
    const std::string shownName = shownInMessage(name);
    for (const Fault& f : r.faults) {
        if (result.errors.size() == static_cast<std::size_t>(kWordFileMaxErrors)) break;
        result.errors.push_back(f.line == 0 ? shownName + ": " + f.text
                                            : shownName + ":" + std::to_string(f.line) + ":" +
                                                  std::to_string(f.column) + ": " + f.text);
    }
    if (r.faults.size() > static_cast<std::size_t>(kWordFileMaxErrors))
        result.errors.push_back(shownName + ": " + message(Problem::MoreErrors, std::to_string(r.faults.size())));
    return result;
}

WordFile readWordFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fileFault(path, Problem::Folder);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno == EACCES) return fileFault(path, Problem::NoPermission);
        if (errno == ENOENT || errno == ENOTDIR || path.empty()) return fileFault(path, Problem::Missing);
        return fileFault(path, Problem::Unreadable);
    }
    // One byte more than a word file may hold tells a file that is too large
    // without reading the rest of it.
    std::string bytes(kWordFileMaxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = std::fread(&bytes[got], 1, bytes.size() - got, file);
        if (n == 0) break;
        got += n;
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) return fileFault(path, error == EISDIR ? Problem::Folder : Problem::Unreadable);
    bytes.resize(got);
    return checkWordFile(path, bytes);
}
