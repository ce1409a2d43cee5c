// The one rule of a final accent written as the vowel and an apostrophe:
// which apostrophe is one and which accent it is, and the report's words
// and the voice's agreeing on every word, those of the built-in list and
// the ones where Italian's accent is not the rule of their ending.
#include <gtest/gtest.h>

#include <string>

#include "services/accents.h"
#include "records/report.h"
#include "words/spoken_form.h"
#include "words/word_list.h"

namespace {

struct Apostrophe {
    const char* text;
    std::size_t at;
    FinalAccent accent;
};

// clang-format off
const Apostrophe kApostrophes[] = {
    {"CITTA'",          5, FinalAccent::Grave},
    {"CAFFE'",          5, FinalAccent::Grave},
    {"PERCHE'",         6, FinalAccent::Acute},
    {"LACCHE'",         6, FinalAccent::Grave},   // the -ché words' one open è
    {"MACCHE'",         6, FinalAccent::Acute},
    {"VENTITRE'",       8, FinalAccent::Acute},
    {"TRE'",            3, FinalAccent::Grave},   // no compound of tre
    {"NE' A TE",        2, FinalAccent::Acute},
    {"FAR DA SE'",      9, FinalAccent::Acute},
    {"MERCE'",          5, FinalAccent::Acute},
    {"TESTE'",          5, FinalAccent::Acute},
    {"VICERE'",         6, FinalAccent::Acute},
    {"SCIMPANZE'",      9, FinalAccent::Acute},
    {"FE'",             2, FinalAccent::Acute},
    {"POTE'",           4, FinalAccent::Acute},
    {"RIPETE'",         6, FinalAccent::Acute},
    {"OHIME'",          5, FinalAccent::Grave},
    {"QUI NON C'E'",    9, FinalAccent::None},    // the elision
    {"QUI NON C'E'",   11, FinalAccent::Grave},   // the accent after it
    {"L'ALBERO",        1, FinalAccent::None},
    {"UN PO' DI PANE",  5, FinalAccent::None},    // cut short
    {"A MO' DI",        4, FinalAccent::None},
    {"COSI'?",          4, FinalAccent::Grave},   // no capital follows
    {"DA'CASA",         2, FinalAccent::None},    // inside a word
    {"'",               0, FinalAccent::None},
    {"CASA",            1, FinalAccent::None},    // no apostrophe
    {"CITTA'",          6, FinalAccent::None},    // past the end
    {"Parole con l'accento", 12, FinalAccent::None},
};
// clang-format on

TEST(FinalAccent, WhichApostropheIsAnAccent) {
    for (const Apostrophe& a : kApostrophes)
        EXPECT_EQ(finalAccentAt(a.text, a.at), a.accent) << a.text << " at " << a.at;
}

TEST(FinalAccent, TheAccentedVowelsInUtf8) {
    EXPECT_EQ(accentedVowel('A', FinalAccent::Grave, false), "\xc3\x80");
    EXPECT_EQ(accentedVowel('E', FinalAccent::Grave, false), "\xc3\x88");
    EXPECT_EQ(accentedVowel('E', FinalAccent::Acute, false), "\xc3\x89");
    EXPECT_EQ(accentedVowel('I', FinalAccent::Grave, false), "\xc3\x8c");
    EXPECT_EQ(accentedVowel('O', FinalAccent::Grave, false), "\xc3\x92");
    EXPECT_EQ(accentedVowel('U', FinalAccent::Grave, false), "\xc3\x99");
    EXPECT_EQ(accentedVowel('A', FinalAccent::Grave, true), "\xc3\xa0");
    EXPECT_EQ(accentedVowel('E', FinalAccent::Grave, true), "\xc3\xa8");
    EXPECT_EQ(accentedVowel('E', FinalAccent::Acute, true), "\xc3\xa9");
    EXPECT_EQ(accentedVowel('I', FinalAccent::Grave, true), "\xc3\xac");
    EXPECT_EQ(accentedVowel('O', FinalAccent::Grave, true), "\xc3\xb2");
    EXPECT_EQ(accentedVowel('U', FinalAccent::Grave, true), "\xc3\xb9");
    EXPECT_EQ(accentedVowel('E', FinalAccent::None, true), "e");
    EXPECT_EQ(accentedVowel('E', FinalAccent::None, false), "E");
}

// The report's capitals in small letters: A to Z and the accented vowels.
std::string small(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == '\xc3' && i + 1 < text.size() && (text[i + 1] & 0xE0) == 0x80) {
            out += c;
            out += static_cast<char>(text[++i] + 0x20);
        } else {
            out += c;
        }
    }
    return out;
}

// What the page shows and what the voice says of a word are one spelling,
// letter for letter, for every item of the built-in list and for the words
// whose accent is not the rule of their ending.
TEST(FinalAccent, TheReportShowsWhatTheVoiceSays) {
    useBuiltInList();
    std::vector<std::string> words = storedItems();
    for (const char* w : {"LACCHE'", "TESTE'", "VICERE'", "FE'", "POTE'", "RIPETE'", "MERCE'", "SCIMPANZE'", "TRE'",
                          "VENTITRE'", "UN PO' DI PANE", "DA'CASA", "COSI'?"})
        words.push_back(w);
    int compared = 0;
    for (const std::string& word : words) {
        bool ascii = true;
        for (char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (!ascii) continue;  // code page 437's own letters: no accent of the rule
        EXPECT_EQ(small(records::withAccents(word)), builtInSpokenForm(word)) << word;
        ++compared;
    }
    EXPECT_GT(compared, 500);
}

}  // namespace
