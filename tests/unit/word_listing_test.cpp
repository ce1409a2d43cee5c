// The word listing of the word choice screen: 50 entries of 16 characters,
// the item number right-aligned in 4, ")" and the first 11 characters of the
// word padded with blanks. It fills rows 7 to 16 of the 80-column screen.
#include <gtest/gtest.h>

#include <string>

#include "program/word_choice_screen.h"
#include "words/word_list.h"

namespace {

struct ListingCase {
    int type;
    int item;
    const char* entry;
};

class WordListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(WordListing, EntryOfItem) {
    const ListingCase& c = GetParam();
    const std::string listing = wordListing(c.type);
    ASSERT_EQ(listing.size(), 800u);
    const std::size_t at = static_cast<std::size_t>(c.item - (50 * c.type + 1)) * 16;
    EXPECT_EQ(listing.substr(at, 16), c.entry);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Entries, WordListing, ::testing::Values(
    ListingCase{0, 1, "   1)UVA        "},
    ListingCase{0, 2, "   2)OCA        "},
    ListingCase{0, 10, "  10)MELA       "},
    ListingCase{1, 99, "  99)TE NE VAI  "},
    ListingCase{3, 151, " 151)SCI        "},
    ListingCase{3, 200, " 200)CUCINAVA IL"},
    ListingCase{4, 246, " 246)SCIALACQUA "},
    ListingCase{9, 500, " 500)QUI NON C'E"}));
// clang-format on

// The listing reads the shared word list: afterwards the reader stands one
// item past the type's last word, which is why the exercise repositions it.
TEST(WordListingReader, LeavesTheReaderOnePastTheType) {
    wordListing(2);
    EXPECT_EQ(readItem(), storedItems()[151]);
}

}  // namespace
