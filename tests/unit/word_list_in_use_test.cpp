// The list in use: a teacher's types numbered consecutively from item 1,
// each knowing its first and last item, the end items after its last word,
// the reader and the word listing walking it; and the built-in list as the
// case of ten types of 50, put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/word_choice_screen.h"
#include "words/word_list.h"

namespace {

// Types of 3, 1 and 50 words: a short type, a one-word type and a full one.
std::vector<WordFileType> uneven() {
    std::vector<WordFileType> types = {
        {"Animali", {"MUCCA", "CAVALLO", "L'OCA"}}, {"Uno solo", {"PERCHE'"}}, {"Cinquanta", {}}};
    for (int i = 1; i <= 50; ++i) types[2].words.push_back("PAROLA " + std::to_string(i));
    return types;
}

class ListInUse : public ::testing::Test {
  protected:
    void SetUp() override { useWordTypes(uneven()); }
    void TearDown() override { useBuiltInList(); }
};

struct TypeBounds {
    std::size_t type;
    int firstItem, lastItem;
    const char* menuLine;
};

TEST_F(ListInUse, TypesAreConsecutiveItems) {
    const TypeBounds want[] = {{0, 1, 3, "0) Animali"}, {1, 4, 4, "1) Uno solo"}, {2, 5, 54, "2) Cinquanta"}};
    ASSERT_EQ(wordTypes().size(), 3u);
    for (const TypeBounds& b : want) {
        SCOPED_TRACE(b.type);
        EXPECT_EQ(wordTypes()[b.type].firstItem, b.firstItem);
        EXPECT_EQ(wordTypes()[b.type].lastItem, b.lastItem);
        EXPECT_EQ(wordTypes()[b.type].menuLine, b.menuLine);
    }
    EXPECT_EQ(typePrompt(), "Scegliere il numero (0/2)");
}

TEST_F(ListInUse, ReaderWalksTheWordsThenTheEndItems) {
    EXPECT_EQ(listWordCount(), 54);
    rewindWordList();
    std::vector<std::string> read;
    for (int i = 0; i < 57; ++i) read.push_back(readItem());
    EXPECT_EQ(read[0], "MUCCA");
    EXPECT_EQ(read[3], "PERCHE'");
    EXPECT_EQ(read[53], "PAROLA 50");
    EXPECT_EQ(read[54], "END");
    EXPECT_EQ(read[55], "0");
    EXPECT_EQ(read[56], "");
}

TEST_F(ListInUse, StartRangeCoversTheWholeList) {
    // Positions 2 to 55: items 1 to 54.
    EXPECT_EQ(startLastWord(), 55.0f);
}

struct ListingCase {
    int type;
    std::size_t entry;
    std::string text;
};

const std::string kBlankEntry(16, ' ');

TEST_F(ListInUse, ListingOfEachType) {
    const ListingCase cases[] = {
        {0, 0, "   1)MUCCA      "}, {0, 2, "   3)L'OCA      "}, {0, 3, kBlankEntry},         {1, 0, "   4)PERCHE'    "},
        {1, 1, kBlankEntry},        {2, 0, "   5)PAROLA 1   "}, {2, 49, "  54)PAROLA 50  "},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.entry));
        const std::string listing = wordListing(c.type);
        ASSERT_EQ(listing.size(), 800u);
        EXPECT_EQ(listing.substr(c.entry * 16, 16), c.text);
    }
    // A short type is padded out: nothing but blanks after its words.
    EXPECT_EQ(wordListing(1).find_first_not_of(' ', 16), std::string::npos);
}

TEST_F(ListInUse, ListingLeavesTheReaderOnePastTheType) {
    wordListing(0);
    EXPECT_EQ(readItem(), "PAROLA 1");  // item 4 was the dropped read
    wordListing(2);
    EXPECT_EQ(readItem(), "0");  // "END" was the dropped read
}

TEST_F(ListInUse, OneTypePrompt) {
    useWordTypes({{"Sola", {"SI", "NO"}}});
    EXPECT_EQ(typePrompt(), "Scegliere il numero (0)");
    EXPECT_EQ(wordTypes().size(), 1u);
    EXPECT_EQ(startLastWord(), 3.0f);
}

TEST(BuiltInList, TenTypesOfFiftyByTheSameRule) {
    useBuiltInList();
    ASSERT_EQ(wordTypes().size(), 10u);
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(wordTypes()[t].firstItem, 50 * t + 1);
        EXPECT_EQ(wordTypes()[t].lastItem, 50 * t + 50);
        EXPECT_EQ(wordTypes()[t].menuLine[0], '0' + t);
    }
    EXPECT_EQ(wordTypes()[8].menuLine, "8)Apostrofo e troncamento");
    EXPECT_EQ(typePrompt(), "Scegliere il numero (1/9)");
    EXPECT_EQ(listItems(), storedItems());
    // The built-in list starts on items 1 to 499.
    EXPECT_EQ(startLastWord(), 500.0f);
}

TEST(BuiltInList, PutBackAfterAFile) {
    useWordTypes({{"Sola", {"SI", "NO"}}});
    useBuiltInList();
    rewindWordList();
    EXPECT_EQ(readItem(), "UVA");
    EXPECT_EQ(listWordCount(), kWordCount);
}

}  // namespace
