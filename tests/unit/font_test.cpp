// The text font must be complete, and every glyph must be told apart from
// every other one, because the program reads text back from pixels.
#include "services/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const unsigned char kBlank[] = {0x00, 0x20, 0xFF};

bool isBlankByte(int code) {
    for (unsigned char b : kBlank) {
        if (b == code) return true;
    }
    return false;
}

std::string hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// The glyph as '#' and '.' lines, so that a failure shows what is drawn.
std::string picture(const GlyphDots& dots) {
    std::string out;
    for (std::uint8_t row : dots) {
        for (int bit = 7; bit >= 0; --bit) out += (row >> bit) & 1 ? '#' : '.';
        out += '\n';
    }
    return out;
}

bool isEmpty(const GlyphDots& dots) {
    for (std::uint8_t row : dots) {
        if (row != 0) return false;
    }
    return true;
}

bool columnLit(const GlyphDots& dots, int column) {
    for (std::uint8_t row : dots) {
        if (row & (0x80 >> column)) return true;
    }
    return false;
}

std::vector<int> bytesWithGlyph() {
    std::vector<int> out;
    for (int b = 0; b < 256; ++b) {
        if (fontHasGlyph(static_cast<unsigned char>(b))) out.push_back(b);
    }
    return out;
}

const GlyphDots& glyph(int code) { return fontGlyph(static_cast<unsigned char>(code)); }

}  // namespace

// A malformed row or a byte drawn twice makes the table throw on first use.
TEST(Font, TableIsWellFormed) { ASSERT_NO_THROW(fontHasGlyph('A')); }

TEST(Font, EveryNeededByteHasItsOwnGlyph) {
    struct Range {
        int first, last;
    };
    const Range needed[] = {
        {0x00, 0x00}, {0x20, 0x7E}, {0x80, 0xA5}, {0xA6, 0xA8}, {0xAD, 0xAF},
        {0xF1, 0xF1}, {0xF8, 0xF8}, {0xFA, 0xFA}, {0xFF, 0xFF},
    };
    for (const Range& range : needed) {
        for (int b = range.first; b <= range.last; ++b) {
            EXPECT_TRUE(fontHasGlyph(static_cast<unsigned char>(b))) << hex(b);
        }
    }
}

TEST(Font, BlankBytesDrawNothing) {
    for (unsigned char b : kBlank) {
        EXPECT_TRUE(fontHasGlyph(b)) << hex(b);
        EXPECT_TRUE(isEmpty(fontGlyph(b))) << hex(b) << "\n" << picture(fontGlyph(b));
    }
}

TEST(Font, EveryOtherGlyphHasDots) {
    for (int b : bytesWithGlyph()) {
        if (isBlankByte(b)) continue;
        EXPECT_FALSE(isEmpty(glyph(b))) << hex(b) << " has a glyph with no dots";
    }
}

TEST(Font, NoTwoBytesLookAlike) {
    std::map<GlyphDots, int> seen;
    for (int b : bytesWithGlyph()) {
        if (isBlankByte(b)) continue;
        const auto placed = seen.emplace(glyph(b), b);
        EXPECT_TRUE(placed.second) << hex(b) << " looks like " << hex(placed.first->second) << "\n"
                                   << picture(glyph(b));
    }
}

TEST(Font, BytesWithoutGlyphDrawTheBox) {
    std::vector<int> boxed;
    for (int b = 0; b < 256; ++b) {
        if (!fontHasGlyph(static_cast<unsigned char>(b))) boxed.push_back(b);
    }
    ASSERT_FALSE(boxed.empty());
    const GlyphDots& box = glyph(boxed.front());
    EXPECT_FALSE(isEmpty(box)) << "the box would make unknown bytes invisible";
    for (int b : boxed) {
        EXPECT_EQ(glyph(b), box) << hex(b) << " draws something other than the box";
    }
    for (int b : bytesWithGlyph()) {
        EXPECT_NE(glyph(b), box) << hex(b) << " looks like the box";
    }
}

// Letters and digits keep to their rows and never reach column 7, so that
// words stay evenly spaced and readable.
TEST(Font, LettersKeepTheirRows) {
    struct Group {
        const char* name;
        const char* letters;
        bool topRowLit;   // reaches row 0 (capitals, digits, ascenders)
        bool xHeightLit;  // has dots in row 2, where short letters start
        bool descends;    // uses row 7
    };
    // clang-format off
    const Group groups[] = {
        {"capitals", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, true, false},
        {"digits", "0123456789", true, true, false},
        {"ascenders", "bdhkl", true, true, false},
        {"short letters", "acemnorsuvwxz", false, true, false},
        {"descenders", "gpqy", false, true, true},
    };
    // clang-format on
    for (const Group& group : groups) {
        for (const char* c = group.letters; *c; ++c) {
            const GlyphDots& dots = glyph(static_cast<unsigned char>(*c));
            SCOPED_TRACE(std::string(group.name) + " '" + *c + "'\n" + picture(dots));
            EXPECT_EQ(dots[0] != 0, group.topRowLit);
            if (!group.topRowLit) {
                EXPECT_EQ(dots[1], 0);
            }
            EXPECT_EQ(dots[2] != 0, group.xHeightLit);
            EXPECT_EQ(dots[7] != 0, group.descends);
            EXPECT_NE(dots[6], 0) << "does not sit on the baseline";
            EXPECT_FALSE(columnLit(dots, 7));
        }
    }
}

// An accented letter is the plain letter with a mark added: the accent in
// rows 0-1 above it, or the cedilla in row 7 below it.
TEST(Font, AccentedLettersKeepThePlainLetter) {
    struct Accented {
        int code;
        char base;
        int firstMarkRow, lastMarkRow;
    };
    // clang-format off
    const Accented letters[] = {
        {0x85, 'a', 0, 1}, {0xA0, 'a', 0, 1}, {0x83, 'a', 0, 1}, {0x84, 'a', 0, 1},
        {0x86, 'a', 0, 1}, {0x8A, 'e', 0, 1}, {0x82, 'e', 0, 1}, {0x88, 'e', 0, 1},
        {0x89, 'e', 0, 1}, {0x8D, 'i', 0, 1}, {0xA1, 'i', 0, 1}, {0x8C, 'i', 0, 1},
        {0x8B, 'i', 0, 1}, {0x95, 'o', 0, 1}, {0xA2, 'o', 0, 1}, {0x93, 'o', 0, 1},
        {0x94, 'o', 0, 1}, {0x97, 'u', 0, 1}, {0xA3, 'u', 0, 1}, {0x96, 'u', 0, 1},
        {0x81, 'u', 0, 1}, {0x98, 'y', 0, 1}, {0x87, 'c', 7, 7},
    };
    // clang-format on
    for (const Accented& letter : letters) {
        const GlyphDots& accented = glyph(letter.code);
        const GlyphDots& plain = glyph(static_cast<unsigned char>(letter.base));
        SCOPED_TRACE(hex(letter.code) + " over '" + letter.base + "'\n" + picture(accented));
        bool marked = false;
        for (int r = 0; r < 8; ++r) {
            const std::size_t row = static_cast<std::size_t>(r);
            if (r >= letter.firstMarkRow && r <= letter.lastMarkRow) {
                marked = marked || accented[row] != 0;
            } else {
                EXPECT_EQ(accented[row], plain[row]) << "row " << r;
            }
        }
        EXPECT_TRUE(marked) << "the mark is missing";
    }
}
