// The word list as the reader hands it out: the 500 items of the list kept
// in tests/unit/data/word_list.txt, then "END" and "0", and the known shape
// of the list (lengths, letters, duplicates).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "words/word_list.h"

namespace {

// Items 1 to 502 as the reader gives them from the start.
std::vector<std::string> readAll() {
    rewindWordList();
    std::vector<std::string> items;
    for (int i = 0; i < 502; ++i) items.push_back(readItem());
    return items;
}

// Item k, reached as the program reaches it: rewind, k - 1 reads, then one.
std::string itemAt(int k) {
    rewindWordList();
    for (int i = 1; i <= k - 1; ++i) readItem();
    return readItem();
}

// The 500 items as written down apart from the program, one a line; lines
// that start with '#' and empty lines are notes.
std::vector<std::string> writtenList() {
    std::ifstream in(TIRLO_UNIT_DATA_DIR "/word_list.txt");
    std::vector<std::string> items;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') items.push_back(line);
    return items;
}

TEST(WordList, FiveHundredItemsThenTheEndItems) {
    const std::vector<std::string> written = writtenList();
    ASSERT_EQ(written.size(), 500u) << "tests/unit/data/word_list.txt";
    const auto items = readAll();
    for (int i = 0; i < 500; ++i) EXPECT_EQ(items[i], written[i]) << "item " << i + 1;
    EXPECT_EQ(items[500], "END");
    EXPECT_EQ(items[501], "0");
    // The table the other parts index is the one the reader hands out.
    EXPECT_EQ(storedItems(), items);
}

struct KnownItem {
    int k;
    std::string text;
};

class KnownItems : public ::testing::TestWithParam<KnownItem> {};

TEST_P(KnownItems, ReachedByRewindAndReads) { EXPECT_EQ(itemAt(GetParam().k), GetParam().text); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, KnownItems,
                         ::testing::Values(KnownItem{1, "UVA"}, KnownItem{2, "OCA"}, KnownItem{3, "AGO"},
                                           KnownItem{151, "SCI"}, KnownItem{246, "SCIALACQUA IL PATRIMONIO"},
                                           KnownItem{451, "PERCHE'"}, KnownItem{483, "LA MUCCA CI DA' IL LATTE"},
                                           KnownItem{500, "QUI NON C'E'"}, KnownItem{501, "END"},
                                           KnownItem{502, "0"}));
// clang-format on

TEST(WordList, RewindStartsAgainAfterReading) {
    rewindWordList();
    for (int i = 0; i < 37; ++i) readItem();
    rewindWordList();
    EXPECT_EQ(readItem(), "UVA");
    EXPECT_EQ(readItem(), "OCA");
}

TEST(WordList, LongestAndShortestItems) {
    const auto items = readAll();
    std::vector<int> longest, shortest;
    for (int i = 0; i < 500; ++i) {
        const auto n = items[i].size();
        EXPECT_GE(n, 3u) << "item " << i + 1;
        EXPECT_LE(n, 24u) << "item " << i + 1;
        if (n == 24) longest.push_back(i + 1);
        if (n == 3) shortest.push_back(i + 1);
    }
    EXPECT_EQ(longest, (std::vector<int>{246, 483}));
    EXPECT_EQ(shortest, (std::vector<int>{1, 2, 3, 151}));
}

TEST(WordList, OnlyTheLettersOfTheAlphabetBlankAndApostrophe) {
    const auto items = readAll();
    const std::string notItalian = "JKWXY";
    for (int i = 0; i < 500; ++i) {
        const std::string& s = items[i];
        for (char c : s) {
            const bool capital = c >= 'A' && c <= 'Z' && notItalian.find(c) == std::string::npos;
            EXPECT_TRUE(capital || c == ' ' || c == '\'') << "item " << i + 1 << " \"" << s << "\"";
        }
        EXPECT_NE(s.front(), ' ') << "item " << i + 1;
        EXPECT_NE(s.back(), ' ') << "item " << i + 1;
    }
}

TEST(WordList, HundredEighteenItemsLongerThanEleven) {
    const auto items = readAll();
    int n = 0;
    for (int i = 0; i < 500; ++i) n += items[i].size() > 11;
    EXPECT_EQ(n, 118);
}

TEST(WordList, FirstTypeHasNoItemLongerThanFour) {
    const auto items = readAll();
    for (int i = 0; i < 50; ++i) EXPECT_LE(items[i].size(), 4u) << "item " << i + 1;
}

TEST(WordList, ExactlyTheKnownDuplicates) {
    const auto items = readAll();
    std::map<std::string, std::vector<int>> where;
    for (int i = 0; i < 500; ++i) where[items[i]].push_back(i + 1);
    std::map<std::string, std::vector<int>> duplicates;
    for (const auto& [text, positions] : where)
        if (positions.size() > 1) duplicates[text] = positions;
    const std::map<std::string, std::vector<int>> expected = {
        {"CUBO", {25, 161}},    {"BANANA", {62, 66}},     {"ALBERO", {65, 114}},       {"CUGINO", {67, 166}},
        {"QUADRO", {122, 258}}, {"TELEFONO", {132, 135}}, {"FRANCOBOLLO", {150, 371}}, {"ORSACCHIOTTO", {329, 375}},
    };
    EXPECT_EQ(duplicates, expected);
}

}  // namespace
