// What the voice says for a word: every item of the built-in list against
// its Italian spelling, written down apart in tests/data/spoken_forms.txt;
// the accents of words beyond the list that follow its spelling; a
// teacher's words as the file writes them; and the names of the letters.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "services/cp437.h"
#include "words/spoken_form.h"
#include "words/word_file.h"
#include "words/word_list.h"

namespace {

struct Spoken {
    std::string item;  // code page 437, as the list holds it
    std::string said;  // UTF-8
};

// The lines "ITEM<TAB>SPOKEN FORM" of the file, notes left out.
std::vector<Spoken> writtenSpokenForms() {
    std::ifstream in(TIRLO_TEST_DATA_DIR "/spoken_forms.txt");
    std::vector<Spoken> forms;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        forms.push_back({tab == std::string::npos ? line : line.substr(0, tab),
                         tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
    return forms;
}

TEST(SpokenForm, EveryItemOfTheBuiltInList) {
    useBuiltInList();
    const std::vector<Spoken> written = writtenSpokenForms();
    ASSERT_EQ(written.size(), 500u) << "tests/data/spoken_forms.txt";
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The file follows the list, item for item.
        ASSERT_EQ(written[i].item, storedItems()[i]) << "line of item " << i + 1;
        EXPECT_EQ(spokenForm(written[i].item), written[i].said) << "item " << i + 1 << " " << written[i].item;
    }
}

// The list's spelling of a final accent in words it does not hold: which
// E is closed, a cut-short word, an accent before a blank or after an
// elision, a lone vowel with no accent.
// clang-format off
const Spoken kBeyondTheList[] = {
    {"VENTITRE'",         "ventitré"},
    {"TRENTATRE' GATTI",  "trentatré gatti"},
    {"POICHE' PIOVE",     "poiché piove"},
    {"AFFINCHE'",         "affinché"},
    {"BENCHE'",           "benché"},
    {"MACCHE'",           "macché"},
    {"MERCE'",            "mercé"},
    {"LACCHE'",           "lacchè"},
    {"CAFFE'",            "caffè"},
    {"UN TE'",            "un tè"},
    {"CIOE'",             "cioè"},
    {"AHIME'",            "ahimè"},
    {"TRE",               "tre"},
    {"E' TRE",            "è tre"},
    {"CITTA'",            "città"},
    {"PIU' SU",           "più su"},
    {"UN PO' DI PANE",    "un po' di pane"},
    {"A MO' DI",          "a mo' di"},
    {"DALL'ALBA",         "dall'alba"},
    {"L'E'",              "l'è"},
    {"'",                 "'"},
    {"A",                 "a"},
};
// clang-format on

TEST(SpokenForm, TheListsSpellingBeyondTheList) {
    for (const Spoken& s : kBeyondTheList) EXPECT_EQ(builtInSpokenForm(s.item), s.said) << s.item;
}

// A teacher's file, read by the real reader: each word is said as written.
TEST(SpokenForm, ATeachersWordsAsTheFileWritesThem) {
    const WordFile file = checkWordFile("parole.txt",
                                        "= Accenti\n"
                                        "Perché\n"
                                        "  città   di   mare \n"
                                        "c\xE2\x80\x99\xC3\xA8\n"  // c’è, the typographic apostrophe
                                        "PERO'\n"
                                        "ne\xCC\x81\n"  // n, e and a combining acute: né
                                        "UVA\n");
    ASSERT_TRUE(file.errors.empty()) << file.errors[0];
    useWordTypes(file.types);
    // clang-format off
    const Spoken kWords[] = {
        {"PERCHE'",       "Perché"},
        {"CITTA' DI MARE", "città di mare"},
        {"C'E'",          "c'è"},
        {"PERO'",         "PERO'"},
        {"NE'",           "né"},
        {"UVA",           "UVA"},
        {"MELA",          "MELA"},  // no word of the list: its letters as they are
    };
    // clang-format on
    for (const Spoken& s : kWords) EXPECT_EQ(spokenForm(s.item), s.said) << s.item;
    useBuiltInList();
    EXPECT_EQ(spokenForm("PERO'"), "però");
    EXPECT_EQ(spokenForm("UVA"), "uva");
}

// Words handed over without their spellings are spelt as their texts read.
TEST(SpokenForm, WordsWithoutSpellings) {
    useWordTypes({{"Sola", {"SI'", "NO"}}});
    EXPECT_EQ(spokenForm("SI'"), "SI'");
    EXPECT_EQ(spokenForm("NO"), "NO");
    useBuiltInList();
    EXPECT_EQ(spokenForm("SI'"), "sì");
}

// The names of the letters, as an Italian child hears them at school.
// clang-format off
const struct {
    unsigned char character;
    const char* name;
} kNames[] = {
    {'A', "a"},     {'B', "bi"},   {'C', "ci"},    {'D', "di"},        {'E', "e"},
    {'F', "effe"},  {'G', "gi"},   {'H', "acca"},  {'I', "i"},         {'J', "i lunga"},
    {'K', "cappa"}, {'L', "elle"}, {'M', "emme"},  {'N', "enne"},      {'O', "o"},
    {'P', "pi"},    {'Q', "cu"},   {'R', "erre"},  {'S', "esse"},      {'T', "ti"},
    {'U', "u"},     {'V', "vu"},   {'W', "doppia vu"}, {'X', "ics"},   {'Y', "ipsilon"},
    {'Z', "zeta"},  {'\'', "apostrofo"}, {' ', "spazio"},
    {0x85, "a con l'accento"}, {0x8A, "e con l'accento"}, {0x82, "e con l'accento acuto"},
    {0x90, "e con l'accento acuto"}, {0x8D, "i con l'accento"}, {0x95, "o con l'accento"},
    {0x97, "u con l'accento"},
    // No name: a digit, punctuation, the zero byte, a letter Italian lacks.
    {'1', ""}, {'?', ""}, {'-', ""}, {0, ""}, {0xA4 /* ñ */, ""},
};
// clang-format on

TEST(LetterName, EveryCharacterOfAWord) {
    for (const auto& n : kNames) {
        EXPECT_EQ(letterName(n.character), n.name) << "character " << int(n.character);
        if (n.character >= 'A' && n.character <= 'Z') {
            EXPECT_EQ(letterName(static_cast<unsigned char>(n.character - 'A' + 'a')), n.name) << n.name;
        }
    }
}

// Every character of every item of the list has a name, and no two
// characters share one: a hint never names the wrong letter.
TEST(LetterName, EveryCharacterOfTheListNamedApart) {
    std::set<unsigned char> used;
    for (int i = 0; i < kWordCount; ++i)
        for (unsigned char c : storedItems()[i]) used.insert(c);
    for (unsigned char c : used) EXPECT_NE(letterName(c), "") << "character " << int(c);
    std::set<std::string> names;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) names.insert(letterName(c));
    for (unsigned char c : {'\'', ' '}) names.insert(letterName(c));
    for (unsigned char c : {0x85, 0x8A, 0x82, 0x8D, 0x95, 0x97}) names.insert(letterName(c));
    EXPECT_EQ(names.size(), 26u + 2u + 6u);
}

}  // namespace
