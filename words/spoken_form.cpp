// The spoken form of the list's words and the names of the letters.
#include "words/spoken_form.h"

#include <algorithm>

#include "services/accents.h"
#include "services/cp437.h"
#include "words/word_list.h"

namespace {

bool isCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }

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
    for (std::size_t i = 0; i < item.size(); ++i) {
        const FinalAccent accent = finalAccentAt(item, i);
        if (accent == FinalAccent::None) {
            spoken += smallLetter(static_cast<unsigned char>(item[i]));
            continue;
        }
        // The vowel just written becomes the accented one.
        spoken.pop_back();
        spoken += accentedVowel(item[i - 1], accent, true);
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
