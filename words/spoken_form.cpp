// The spoken form of the list's words and the names of the letters.
#include "words/spoken_form.h"

#include <algorithm>
#include <cstring>

#include "services/cp437.h"
#include "words/word_list.h"

namespace {

// The words whose final E is the closed é, but for those the rules of
// closedFinalE take: né and sé, and the few others of school Italian.
const char* const kClosedE[] = {"NE", "SE", "MERCE", "TESTE", "VICERE", "SCIMPANZE", "POTE", "RIPETE"};

// The -ché words with the open è all the same.
const char* const kOpenChe[] = {"LACCHE"};

// Words cut short with an apostrophe, which is no accent: "un po'".
const char* const kCutShort[] = {"PO", "MO"};

bool inTable(const std::string& word, const char* const* first, const char* const* last) {
    return std::any_of(first, last, [&](const char* w) { return word == w; });
}

bool endsWith(const std::string& word, const char* end) {
    const std::size_t n = std::strlen(end);
    return word.size() >= n && word.compare(word.size() - n, n, end) == 0;
}

// Whether a word (capitals, the accented E last) ends in the closed é: the
// -ché words (perché, finché, poiché, affinché, benché), the compounds of
// tre (ventitré, trentatré), and the table's.
bool closedFinalE(const std::string& word) {
    if (inTable(word, std::begin(kClosedE), std::end(kClosedE))) return true;
    if (endsWith(word, "CHE")) return !inTable(word, std::begin(kOpenChe), std::end(kOpenChe));
    return word.size() > 3 && endsWith(word, "TRE");
}

bool isCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isVowel(unsigned char c) { return std::strchr("AEIOU", c) != nullptr && c != '\0'; }

// A capital of code page 437 as its small letter, in UTF-8: A to Z, and the
// accented capitals (É, Ä, Ç, ...) one row of Latin-1 below.
std::string smallLetter(unsigned char c) {
    if (isCapital(c)) return std::string(1, static_cast<char>(c - 'A' + 'a'));
    char32_t u = cp437ToUnicode(c);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) u += 0x20;
    return utf8Of(u);
}

}  // namespace

std::string builtInSpokenForm(const std::string& item) {
    std::string spoken;
    std::size_t wordStart = 0;  // where the word of the letters before i begins
    for (std::size_t i = 0; i < item.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(item[i]);
        if (!isCapital(c)) {
            if (c != '\'') {
                spoken += smallLetter(c);
                wordStart = i + 1;
                continue;
            }
            // An elision drops a vowel, so its apostrophe follows a
            // consonant (L'ALBERO, C'E', QUELL'ORTO); after a vowel the
            // apostrophe is the list's accent.
            const bool afterVowel = i > 0 && isVowel(static_cast<unsigned char>(item[i - 1]));
            const std::string word = item.substr(wordStart, i - wordStart);
            wordStart = i + 1;
            if (!afterVowel || inTable(word, std::begin(kCutShort), std::end(kCutShort))) {
                spoken += '\'';
                continue;
            }
            // The vowel just written becomes the accented one.
            spoken.pop_back();
            switch (item[i - 1]) {
                case 'A': spoken += "à"; break;
                case 'E': spoken += closedFinalE(word) ? "é" : "è"; break;
                case 'I': spoken += "ì"; break;
                case 'O': spoken += "ò"; break;
                default: spoken += "ù"; break;
            }
            continue;
        }
        spoken += smallLetter(c);
    }
    return spoken;
}

std::string spokenForm(const std::string& item) {
    if (builtInListInUse()) return builtInSpokenForm(item);
    const std::vector<std::string>& items = listItems();
    const std::vector<std::string>& spellings = listSpellings();
    const auto end = items.begin() + std::min<std::ptrdiff_t>(listWordCount(), spellings.size());
    const auto found = std::find(items.begin(), end, item);
    if (found != end) return spellings[static_cast<std::size_t>(found - items.begin())];
    return cp437ToUtf8(item);
}

namespace {

// Every character of a word with its name as a child hears it at school:
// the letters (either case), the apostrophe, the blank, and the accented
// vowels of code page 437.
// clang-format off
const struct {
    unsigned char character;
    const char* name;
} kCharacterNames[] = {
    {'A', "a"},     {'B', "bi"},        {'C', "ci"},    {'D', "di"},       {'E', "e"},
    {'F', "effe"},  {'G', "gi"},        {'H', "acca"},  {'I', "i"},        {'J', "i lunga"},
    {'K', "cappa"}, {'L', "elle"},      {'M', "emme"},  {'N', "enne"},     {'O', "o"},
    {'P', "pi"},    {'Q', "cu"},        {'R', "erre"},  {'S', "esse"},     {'T', "ti"},
    {'U', "u"},     {'V', "vu"},        {'W', "doppia vu"}, {'X', "ics"},  {'Y', "ipsilon"},
    {'Z', "zeta"},
    {'\'', "apostrofo"},
    {' ', "spazio"},
    {0x85, "a con l'accento"},          // à
    {0x8A, "e con l'accento"},          // è
    {0x82, "e con l'accento acuto"},    // é
    {0x90, "e con l'accento acuto"},    // É
    {0x8D, "i con l'accento"},          // ì
    {0x95, "o con l'accento"},          // ò
    {0x97, "u con l'accento"},          // ù
};
// clang-format on

}  // namespace

std::string letterName(unsigned char character) {
    const unsigned char capital = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    for (const auto& c : kCharacterNames)
        if (c.character == capital) return c.name;
    return "";
}
