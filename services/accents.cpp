// Which final apostrophe is an accent, and which accent.
#include "services/accents.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The words whose final E is the closed é, but for those the rules of
// closedFinalE take: né and sé, and the few others of school Italian.
const char* const kClosedE[] = {"NE", "SE", "MERCE", "TESTE", "VICERE", "SCIMPANZE", "FE", "POTE", "RIPETE"};

// The -ché words with the open è all the same.
const char* const kOpenChe[] = {"LACCHE"};

// Words cut short with an apostrophe, which is no accent: "un po'".
const char* const kCutShort[] = {"PO", "MO"};

template <std::size_t N>
bool inTable(const std::string& word, const char* const (&table)[N]) {
    return std::any_of(std::begin(table), std::end(table), [&](const char* w) { return word == w; });
}

bool endsWith(const std::string& word, const char* end) {
    const std::size_t n = std::strlen(end);
    return word.size() >= n && word.compare(word.size() - n, n, end) == 0;
}

// Whether a word in capitals, its accented E last, ends in the closed é.
bool closedFinalE(const std::string& word) {
    if (inTable(word, kClosedE)) return true;
    if (endsWith(word, "CHE")) return !inTable(word, kOpenChe);
    return word.size() > 3 && endsWith(word, "TRE");
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool isVowel(char c) { return c != '\0' && std::strchr("AEIOU", c) != nullptr; }

}  // namespace

FinalAccent finalAccentAt(const std::string& text, std::size_t at) {
    if (at == 0 || at >= text.size() || text[at] != '\'') return FinalAccent::None;
    const char vowel = text[at - 1];
    if (!isVowel(vowel)) return FinalAccent::None;  // an elision: L'ALBERO
    if (at + 1 < text.size() && isCapital(text[at + 1])) return FinalAccent::None;
    // The word the apostrophe ends, back to the first character that is no
    // capital; an elided word before it (the C' of C'E') is not part of it.
    std::size_t start = at;
    while (start > 0 && isCapital(text[start - 1])) --start;
    const std::string word = text.substr(start, at - start);
    if (inTable(word, kCutShort)) return FinalAccent::None;
    return vowel == 'E' && closedFinalE(word) ? FinalAccent::Acute : FinalAccent::Grave;
}

std::string accentedVowel(char vowel, FinalAccent accent, bool small) {
    if (accent == FinalAccent::None || !isVowel(vowel))
        return std::string(1, small && isCapital(vowel) ? static_cast<char>(vowel - 'A' + 'a') : vowel);
    // Latin-1's rows of the accented vowels, small ones 0x20 above: À È É Ì Ò Ù.
    unsigned code = 0;
    switch (vowel) {
        case 'A': code = 0xC0; break;
        case 'E': code = accent == FinalAccent::Acute ? 0xC9 : 0xC8; break;
        case 'I': code = 0xCC; break;
        case 'O': code = 0xD2; break;
        default: code = 0xD9; break;
    }
    if (small) code += 0x20;
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}
