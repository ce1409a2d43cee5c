// One child, one pupil: the names a pupil may have, composed as a Mac
// types them, and two spellings of one child folded alike, in the class
// file too.
#include <gtest/gtest.h>

#include "records/names.h"

namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// ---- the names a pupil may have ------------------------------------------

struct Name {
    const char* text;
    const char* kept;  // the name as recorded; nullptr: refused
};

class ComposedName : public ::testing::TestWithParam<Name> {};

TEST_P(ComposedName, IsTakenComposedOrRefused) {
    const records::NameCheck check = records::checkPupilName(GetParam().text);
    if (GetParam().kept) {
        EXPECT_TRUE(check.ok) << GetParam().text << ": " << check.message.english;
        EXPECT_EQ(check.name, GetParam().kept);
        // A name taken is taken again as it is: the records and the class
        // screen hold what the check gave.
        EXPECT_EQ(records::checkPupilName(check.name).name, check.name);
    } else {
        EXPECT_FALSE(check.ok) << GetParam().text << " taken as " << check.name;
        EXPECT_FALSE(check.message.italian.empty());
        EXPECT_FALSE(check.message.english.empty());
    }
}

// A letter typed on a Mac is the letter and then its marks (U+0300 grave,
// U+0302 circumflex, U+0303 tilde, U+0323 dot below, U+0326 comma below,
// U+0327 cedilla).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, ComposedName, ::testing::Values(
    Name{"Nicolo\xcc\x80", "Nicol\xc3\xb2"},
    Name{"NICOLO\xcc\x80 ", "NICOL\xc3\x92"},
    Name{"\xc8\x98tefan \xc8\x9a" "epe\xc8\x99", "\xc8\x98tefan \xc8\x9a" "epe\xc8\x99"},       // Ș Ț ș
    Name{"S\xcc\xa6tefan", "\xc8\x98tefan"},                                                   // S + comma below
    Name{"\xc5\x9e" "tefan \xc5\xa2" "epe\xc5\x9f", "\xc5\x9e" "tefan \xc5\xa2" "epe\xc5\x9f"},  // Ş Ţ ş
    Name{"T\xcc\xa7" "epe", "\xc5\xa2" "epe"},                                                 // T + cedilla
    Name{"\xc5\x9e\xc3\xbckr\xc3\xbc", "\xc5\x9e\xc3\xbckr\xc3\xbc"},                          // Şükrü
    Name{"Giulia R.", "Giulia R."},
    Name{"J. R. R.", "J. R. R."},
    Name{"\xc4\x90or\xc4\x91" "e", "\xc4\x90or\xc4\x91" "e"},                                  // Đorđe, Latin Extended-A
    Name{"\xc7\x84" "ani \xc6\x8f" "li", "\xc7\x84" "ani \xc6\x8f" "li"},                       // Ǆ Ə, Latin Extended-B
    Name{"Nguye\xcc\x82\xcc\x83n", "Nguy\xe1\xbb\x85n"},                                       // e + circumflex + tilde: ễ
    Name{"Nguy\xc3\xaa\xcc\x83n", "Nguy\xe1\xbb\x85n"},                                        // ê + tilde: ễ
    // Marks below and above may come in either order: a + dot below +
    // circumflex and a + circumflex + dot below are both ậ.
    Name{"Ba\xcc\xa3\xcc\x82", "B\xe1\xba\xad"},
    Name{"Ba\xcc\x82\xcc\xa3", "B\xe1\xba\xad"},
    // Two marks above keep their order: e + tilde + circumflex is ẽ with a
    // circumflex that no letter has.
    Name{"Nguye\xcc\x83\xcc\x82n", nullptr},
    Name{"a\xcc\x85", nullptr},                      // a + overline: no such letter
    Name{"\xcc\x80" "Anna", nullptr},                // a mark with no letter before it
    Name{"\xce\x91\xce\xbd\xce\xbd\xce\xb1", nullptr},  // Greek
    Name{"\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0", nullptr},  // Cyrillic
    Name{"\xc2\xaa" "Anna", nullptr},                // the feminine ordinal is no letter of a name
    Name{"Anna_Rossi", nullptr},
    Name{"An%", nullptr},
    Name{". .", nullptr},
    // Forty letters, each typed as a letter and its mark, is forty.
    Name{"e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         "\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
    Name{"e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", nullptr}),
    [](const auto& info) { return (info.param.kept ? "taken" : "refused") + std::to_string(info.index); });
// clang-format on

// Every letter of Latin-1 Supplement, Latin Extended-A, -B and Additional
// is a name's letter, composed or typed as a letter and its marks; the
// blocks' neighbours are not.
TEST(ComposedName, EveryLetterOfTheLatinBlocks) {
    int letters = 0;
    for (char32_t c = 0xC0; c <= 0x1EFF; ++c) {
        if (c == 0xD7 || c == 0xF7 || (c > 0x24F && c < 0x1E00)) continue;
        const records::NameCheck check = records::checkPupilName(utf8(c));
        EXPECT_TRUE(check.ok) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(check.name, utf8(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        ++letters;
    }
    EXPECT_EQ(letters, 0x40 - 2 + 0x150 + 0x100);
    for (char32_t c : {0xBFu, 0xD7u, 0xF7u, 0x250u, 0x2BCu, 0x300u, 0x1DFFu, 0x1F00u, 0x2019u})
        EXPECT_FALSE(records::checkPupilName(utf8(c)).ok) << "U+" << std::hex << static_cast<unsigned>(c);
}

// ---- two spellings of one child ------------------------------------------

struct Spellings {
    const char* a;
    const char* b;
    bool samePupil;
};

class FoldedName : public ::testing::TestWithParam<Spellings> {};

TEST_P(FoldedName, TellsOnePupilFromTwo) {
    EXPECT_EQ(records::foldedName(GetParam().a) == records::foldedName(GetParam().b), GetParam().samePupil)
        << GetParam().a << " / " << GetParam().b << ": " << records::foldedName(GetParam().a) << " / "
        << records::foldedName(GetParam().b);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, FoldedName, ::testing::Values(
    Spellings{"Anna", "anna", true},
    Spellings{"Anna", "ANNA ", true},
    Spellings{"Anna Rossi", "Anna  Rossi", true},
    Spellings{"Anna Rossi", " anna\trossi ", true},
    Spellings{"D'Amico", "D\xe2\x80\x99" "Amico", true},
    Spellings{"D'Amico", "d\xe2\x80\x99" "amico", true},
    Spellings{"Nicol\xc3\xb2", "NICOLO\xcc\x80", true},
    Spellings{"\xc8\x98tefan", "\xc8\x99TEFAN", true},
    Spellings{"\xc5\x81ukasz", "\xc5\x82ukasz", true},          // Ł ł
    Spellings{"\xc4\x90or\xc4\x91" "e", "\xc4\x91" "OR\xc4\x90" "E", true},
    Spellings{"\xc3\x89lodie", "\xc3\xa9LODIE", true},
    Spellings{"Stra\xc3\x9f", "STRASS", true},
    Spellings{"Anna", "Anna Rossi", false},
    Spellings{"Anna", "Ana", false},
    Spellings{"Anna", "a_na", false},
    Spellings{"Anna", "An%", false},
    Spellings{"Anna Rossi", "AnnaRossi", false},
    Spellings{"Nicol\xc3\xb2", "Nicolo", false},
    Spellings{"Nicol\xc3\xb2", "Nicol\xc3\xb3", false},
    Spellings{"D'Amico", "DAmico", false},
    Spellings{"Jean-Luc", "Jean Luc", false}),
    [](const auto& info) { return (info.param.samePupil ? "same" : "other") + std::to_string(info.index); });
// clang-format on

struct ClassCase {
    const char* name;
    std::string content;
    bool ok;
};

class FoldedClassFile : public ::testing::TestWithParam<ClassCase> {};

// A class file that names one child twice would give two children one
// pupil's records: the second spelling is refused, naming its line.
TEST_P(FoldedClassFile, NamesOneChildOnce) {
    const records::ClassList list = records::parseClassFile(GetParam().content);
    EXPECT_EQ(list.ok, GetParam().ok);
    if (!GetParam().ok) {
        ASSERT_EQ(list.messages.size(), 1u);
        EXPECT_NE(list.messages[0].english.find("Line 3: the name"), std::string::npos) << list.messages[0].english;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, FoldedClassFile, ::testing::Values(
    ClassCase{"case", "Anna\nBruno\nanna\n", false},
    ClassCase{"blankAtTheEnd", "Anna\nBruno\nANNA \t# di nuovo\n", false},
    ClassCase{"innerBlanks", "Anna Rossi\nBruno\nAnna  Rossi\n", false},
    ClassCase{"apostrophe", "D'Amico\nBruno\nD\xe2\x80\x99" "Amico\n", false},
    ClassCase{"typedOnAMac", "Nicol\xc3\xb2\nBruno\nNicolo\xcc\x80\n", false},
    ClassCase{"allOthers", "Anna\nAnna Rossi\nAna\nNicolo\nNicol\xc3\xb2\nGiulia R.\nGiulia S.\n", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
