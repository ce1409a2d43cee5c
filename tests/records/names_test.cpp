// Which pupils' names are taken, and how a class file is read.
#include <gtest/gtest.h>

#include "records/names.h"

namespace {

// For a refused name, kept is not looked at, since the test compares it only when the check says
// ok.
struct Name {
    const char* text;
    bool ok;
    const char* kept;  // the name as recorded, when taken
};

class PupilName : public ::testing::TestWithParam<Name> {};

// A taken name is compared with its recorded form, which may differ from the text: the blanks
// around Anna Maria are dropped and the one inside stays. A refused name must bring a message.
TEST_P(PupilName, IsTakenOrRefusedWithAMessage) {
    records::NameCheck check = records::checkPupilName(GetParam().text);
    EXPECT_EQ(check.ok, GetParam().ok) << GetParam().text;
    if (check.ok) {
        EXPECT_EQ(check.name, GetParam().kept);
    } else {
        EXPECT_FALSE(check.message.text.empty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, PupilName, ::testing::Values(
    Name{"Anna", true, "Anna"},
    Name{"  Anna Maria  ", true, "Anna Maria"},
    Name{"D'Amico", true, "D'Amico"},
    Name{"D\xe2\x80\x99" "Amico", true, "D\xe2\x80\x99" "Amico"},
    Name{"Jean-Luc", true, "Jean-Luc"},
    Name{"Nicol\xc3\xb2 \xc3\x89lodie \xc5\xa0" "ar\xc4\x8d" "evi\xc4\x87", true,
         "Nicol\xc3\xb2 \xc3\x89lodie \xc5\xa0" "ar\xc4\x8d" "evi\xc4\x87"},
    Name{"A", true, "A"},
    // 40 characters, accented letters counting one each.
    Name{"\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", true,
         "\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
    Name{"\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", false, ""},
    Name{"", false, ""},
    Name{"   ", false, ""},
    Name{"'-'", false, ""},
    Name{"Anna2", false, ""},
    Name{"<b>Anna</b>", false, ""},
    Name{"Anna;DROP", false, ""},
    Name{"Anna\tRossi", false, ""},
    Name{"Anna\nRossi", false, ""},
    Name{"Ann\xc3", false, ""},            // cut in the middle of a character
    Name{"\xc0\xc1", false, ""},           // overlong encoding
    Name{"Anna \xc3\x97 2", false, ""}),  // the multiplication sign is no letter
    [](const auto& info) { return (info.param.ok ? "taken" : "refused") + std::to_string(info.index); });
// clang-format on

TEST(ClassFile, NamesCommentsAndBlankLines) {
    // Mixes what editors leave in a file: a byte order mark before the first #, both kinds of line
    // end, an empty line, and a comment after a name. Three names come out of six lines, and
    // Carla, behind a #, is not one of them.
    records::ClassList list = records::parseClassFile(
        "\xEF\xBB\xBF# Classe 2B\r\nAnna Rossi\r\n\n   Bruno   # il nuovo\nNicol\xc3\xb2\n#Carla\n");
    EXPECT_TRUE(list.ok);
    EXPECT_EQ(list.names, (std::vector<std::string>{"Anna Rossi", "Bruno", "Nicol\xc3\xb2"}));
}

// The line is looked for as text inside the first message, so the fault of each case must be the
// first one reported.
struct BadClass {
    const char* name;
    std::string content;
    const char* line;  // the line the first message names, if any
};

class ClassFileFault : public ::testing::TestWithParam<BadClass> {};

TEST_P(ClassFileFault, IsRefusedNamingTheLine) {
    records::ClassList list = records::parseClassFile(GetParam().content);
    EXPECT_FALSE(list.ok);
    // Stops the test here when there is no message, as the next line reads the first one.
    ASSERT_FALSE(list.messages.empty());
    EXPECT_NE(list.messages[0].text.find(GetParam().line), std::string::npos) << list.messages[0].text;
}

// Makes names that differ only in their last two letters: 0 gives Aa, 25 gives Az, 26 gives Ba and
// 36 gives Bk. They use letters because a digit in a name is refused, so the number of names is
// the only fault.
std::string names(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Alunno " + std::string(1, char('A' + i / 26)) + char('a' + i % 26) + "\n";
    return text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ClassFileFault, ::testing::Values(
    BadClass{"badCharacter", "Anna\nBruno 2\n", "2"},
    BadClass{"twice", "Anna\nBruno\nAnna\n", "3"},
    BadClass{"notUtf8", "Anna\nNicol\xf2\n", "2"},
    BadClass{"tooMany", names(37), "37"},
    BadClass{"empty", "# nessuno\n\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ClassFile, ThirtySixNamesFit) {
    records::ClassList list = records::parseClassFile(names(36));
    EXPECT_TRUE(list.ok);
    EXPECT_EQ(list.names.size(), 36u);
}

}  // namespace
