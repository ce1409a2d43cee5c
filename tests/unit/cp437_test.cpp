// Code page 437: the accented letters the children type, and what the UTF-8
// conversion drops.
#include "services/cp437.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Two table-driven suites check the conversions between UTF-8, code points and code page 437
// bytes. Accents sends each vowel through the string function and the single-character ones, so
// all of them must agree on the same byte. Conversions goes one way only, because a character that
// was dropped cannot be brought back.
struct Accent {
    const char* utf8;
    char32_t codePoint;
    unsigned char byte;
};

class Accents : public ::testing::TestWithParam<Accent> {};

TEST_P(Accents, BothWays) {
    const Accent& a = GetParam();
    // The expected string is one char long although the input is two: è is C3 A8 in UTF-8 and the
    // single byte 8A here.
    EXPECT_EQ(utf8ToCp437(a.utf8), std::string(1, static_cast<char>(a.byte)));
    EXPECT_EQ(cp437ToUnicode(a.byte), a.codePoint);
    EXPECT_EQ(unicodeToCp437(a.codePoint), a.byte);
    EXPECT_EQ(utf8Of(a.codePoint), a.utf8);
}

INSTANTIATE_TEST_SUITE_P(ItalianVowels, Accents,
                         ::testing::Values(Accent{"à", 0xE0, 0x85}, Accent{"è", 0xE8, 0x8A}, Accent{"é", 0xE9, 0x82},
                                           Accent{"ì", 0xEC, 0x8D}, Accent{"ò", 0xF2, 0x95}, Accent{"ù", 0xF9, 0x97}));

struct Conversion {
    const char* name;
    std::string utf8;
    std::string bytes;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside Conversion.
// A failing case then prints its name instead of its raw bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class Conversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(Conversions, Cp437Bytes) { EXPECT_EQ(utf8ToCp437(GetParam().utf8), GetParam().bytes); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversions,
    ::testing::Values(
        Conversion{"AsciiStaysItself", "PERCHE' 09", "PERCHE' 09"},
        Conversion{"MixedText", "perché è", "perch\x82 \x8A"},
        Conversion{"LackingCharactersDropped", "A\u20ACB\u4E2D\U0001F600C", "ABC"},
        Conversion{"StrayContinuationDropped", "\x80" "A\xBF", "A"},
        Conversion{"CutSequenceBeforeAsciiDropped", "\xC3" "A", "A"},
        Conversion{"CutSequenceBeforeLetterDropped", "\xE2\x82" "\xC3\xA8", "\x8A"},
        Conversion{"CutSequenceAtEndDropped", "B\xE2\x82", "B"},
        Conversion{"InvalidLeadBytesDropped", "\xF8" "A\xFF" "B\xFE", "AB"},
        Conversion{"OverlongEncodingDropped", "\xC1\x81" "Z", "Z"},
        Conversion{"EmptyText", "", ""}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
