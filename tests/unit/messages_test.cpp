// The messages in the language asked for: the values put into a message,
// the language read from the environment as gettext reads it, the messages
// in English and in Italian from the build's catalog, and the page's reader
// of a compiled catalog against the C library's gettext on the same file.
//
// The unit tests read the messages in Italian, as the teachers they are
// written for do: an environment of this file's sets the build's Italian
// catalog up for every test of the binary, and a test that reads English
// says so and puts Italian back after it.
#include "services/messages.h"

#include <gtest/gtest.h>
#include <libintl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/message_catalog.h"

#ifndef TIRLO_LOCALE_DIR
#error "TIRLO_LOCALE_DIR must name the build's locale folder"
#endif

namespace {

class ItalianMessages : public ::testing::Environment {
  public:
    void SetUp() override { setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR); }
};
::testing::Environment* const italianMessages = ::testing::AddGlobalTestEnvironment(new ItalianMessages);

// For one test: the messages in `language`, Italian again after it.
class InLanguage {
  public:
    explicit InLanguage(MessageLanguage language) { setUpMessages(language, TIRLO_LOCALE_DIR); }
    ~InLanguage() { setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR); }
};

// ---- Values put into a message ------------------------------------------------

struct FormatCase {
    const char* pattern;
    std::vector<std::string> values;
    const char* shown;
};

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, PutsEachValueWhereItsPlaceholderStands) {
    const FormatCase& c = GetParam();
    std::string got;
    switch (c.values.size()) {
        case 0: got = formatMessage(c.pattern, {}); break;
        case 1: got = formatMessage(c.pattern, {c.values[0]}); break;
        case 2: got = formatMessage(c.pattern, {c.values[0], c.values[1]}); break;
        default: got = formatMessage(c.pattern, {c.values[0], c.values[1], c.values[2]}); break;
    }
    EXPECT_EQ(got, c.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, Format, ::testing::Values(
    FormatCase{"unknown option '%s'",          {"--x"},             "unknown option '--x'"},
    FormatCase{"%s then %s",                   {"a", "b"},          "a then b"},
    FormatCase{"%2$s before %1$s",             {"a", "b"},          "b before a"},
    FormatCase{"%1$s, %3$s and %2$s",          {"a", "b", "c"},     "a, c and b"},
    FormatCase{"100%% sure",                   {},                  "100% sure"},
    FormatCase{"a value %s left unfilled %s",  {"one"},             "a value one left unfilled %s"},
    FormatCase{"%4$s is no value",             {"a", "b", "c"},     "%4$s is no value"},
    FormatCase{"%d is not ours, nor a lone %", {},                  "%d is not ours, nor a lone %"},
    FormatCase{"a value is never read: %s",    {"%s and %1$s"},     "a value is never read: %s and %1$s"}));
// clang-format on

// ---- The language of the environment ----------------------------------------

// The four variables gettext reads, nullptr for one not set.
struct EnvironmentCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    MessageLanguage wanted;
};

class EnvironmentLanguage : public ::testing::TestWithParam<EnvironmentCase> {
  protected:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::optional<std::string> saved[4];
    void SetUp() override {
        for (int i = 0; i < 4; ++i)
            if (const char* v = getenv(kNames[i])) saved[i] = v;
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) saved[i] ? setenv(kNames[i], saved[i]->c_str(), 1) : unsetenv(kNames[i]);
    }
};

TEST_P(EnvironmentLanguage, GivesTheLanguageGettextWould) {
    const EnvironmentCase& c = GetParam();
    const char* values[] = {c.lcAll, c.lcMessages, c.lang, c.language};
    for (int i = 0; i < 4; ++i) values[i] ? setenv(kNames[i], values[i], 1) : unsetenv(kNames[i]);
    EXPECT_EQ(languageOfEnvironment(), c.wanted);
}

constexpr MessageLanguage it = MessageLanguage::Italian, en = MessageLanguage::English;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, EnvironmentLanguage, ::testing::Values(
    //              LC_ALL          LC_MESSAGES     LANG            LANGUAGE
    EnvironmentCase{nullptr,        nullptr,        nullptr,        nullptr,     en},
    EnvironmentCase{nullptr,        nullptr,        "it_IT.UTF-8",  nullptr,     it},
    EnvironmentCase{nullptr,        nullptr,        "it_CH.UTF-8",  nullptr,     it},
    EnvironmentCase{nullptr,        nullptr,        "it",           nullptr,     it},
    EnvironmentCase{nullptr,        nullptr,        "en_US.UTF-8",  nullptr,     en},
    EnvironmentCase{nullptr,        nullptr,        "fr_FR.UTF-8",  nullptr,     en},
    EnvironmentCase{nullptr,        nullptr,        "C.UTF-8",      nullptr,     en},
    EnvironmentCase{nullptr,        nullptr,        "italian",      nullptr,     en},
    EnvironmentCase{nullptr,        "it_IT.UTF-8",  "C",            nullptr,     it},
    EnvironmentCase{"C",            "it_IT.UTF-8",  "it_IT.UTF-8",  nullptr,     en},
    EnvironmentCase{"it_IT.UTF-8",  "C",            "C",            nullptr,     it},
    EnvironmentCase{"",             "",             "it_IT.UTF-8",  nullptr,     it},
    // LANGUAGE's list, but never under the C locale.
    EnvironmentCase{nullptr,        nullptr,        "en_US.UTF-8",  "it",        it},
    EnvironmentCase{nullptr,        nullptr,        "C.UTF-8",      "it_IT:en",  it},
    EnvironmentCase{nullptr,        nullptr,        "it_IT.UTF-8",  "en_US:en",  en},
    EnvironmentCase{nullptr,        nullptr,        "en_GB.UTF-8",  "fr:de:it",  it},
    EnvironmentCase{nullptr,        nullptr,        "it_IT.UTF-8",  "fr:de",     en},
    EnvironmentCase{nullptr,        nullptr,        "it_IT.UTF-8",  "",          it},
    EnvironmentCase{nullptr,        nullptr,        "C",            "it",        en},
    EnvironmentCase{nullptr,        nullptr,        nullptr,        "it",        en},
    EnvironmentCase{"POSIX",        nullptr,        "it_IT.UTF-8",  "it",        en}));
// clang-format on

// ---- Each kind of message, in both languages -----------------------------------

TEST(Messages, ItalianFromTheCatalogEnglishAsTheCodeWritesIt) {
    EXPECT_EQ(messageLanguage(), MessageLanguage::Italian);
    EXPECT_EQ(tr("Permission denied"), "Permesso negato");
    // A message the catalog does not have stays as the code writes it.
    EXPECT_EQ(tr("no catalog has this %s", {"text"}), "no catalog has this text");
    EXPECT_EQ(tr(""), "");
    EXPECT_EQ(systemErrorText(ENOENT), "File o directory non esistente");
    InLanguage english(MessageLanguage::English);
    EXPECT_EQ(messageLanguage(), MessageLanguage::English);
    EXPECT_EQ(tr("Permission denied"), "Permission denied");
    EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(systemErrorText(EACCES), "Permission denied");
}

TEST(Messages, PluralFormsByTheCount) {
    InLanguage english(MessageLanguage::English);
    EXPECT_EQ(trPlural("%s entry not written", "%s entries not written", 1, {"1"}), "1 entry not written");
    EXPECT_EQ(trPlural("%s entry not written", "%s entries not written", 0, {"0"}), "0 entries not written");
    EXPECT_EQ(trPlural("%s entry not written", "%s entries not written", 2, {"2"}), "2 entries not written");
}

TEST(Messages, WithoutACatalogTheMessagesStayEnglish) {
    const std::string missing = ::testing::TempDir() + "/no_catalog_" + std::to_string(getpid());
    setUpMessages(MessageLanguage::Italian, missing);
    EXPECT_EQ(messageLanguage(), MessageLanguage::English);
    EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
    setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR);
    EXPECT_EQ(systemErrorText(ENOENT), "File o directory non esistente");
}

// ---- The page's reader of a compiled catalog ------------------------------------

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MessageCatalogReader, GivesWhatTheCLibrarysGettextGivesForEveryMessage) {
    const std::vector<unsigned char> bytes = fileBytes(std::string(TIRLO_LOCALE_DIR) + "/it/LC_MESSAGES/tirlo.mo");
    MessageCatalog catalog;
    ASSERT_TRUE(catalog.read(bytes.data(), bytes.size()));
    const std::vector<std::string> messages = catalog.messages();
    ASSERT_FALSE(messages.empty());
    for (const std::string& english : messages) {
        const char* found = catalog.find(english);
        ASSERT_NE(found, nullptr) << english;
        EXPECT_STREQ(found, dgettext("tirlo", english.c_str())) << english;
    }
    EXPECT_EQ(catalog.find("no catalog has this"), nullptr);
}

// A catalog as msgfmt writes one, of the entries given (the header first),
// in either byte order.
std::vector<unsigned char> catalogBytes(const std::vector<std::pair<std::string, std::string>>& entries,
                                        bool bigEndian) {
    std::vector<unsigned char> out;
    const auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(w >> (bigEndian ? 8 * (3 - i) : 8 * i)));
    };
    const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    std::string strings;
    std::vector<std::uint32_t> table;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : entries) {
            const std::string& s = pass == 0 ? e.first : e.second;
            table.push_back(static_cast<std::uint32_t>(s.size()));
            table.push_back(at + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    for (std::uint32_t w : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(w);
    for (std::uint32_t w : table) word(w);
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// Two texts joined as the forms of a plural message are.
std::string forms(const std::string& one, const std::string& other) { return one + '\0' + other; }

const std::vector<std::pair<std::string, std::string>> kSmallCatalog = {
    {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n"},
    {"the file is empty", "il file \xc3\xa8 vuoto"},
    {forms("%s entry not written", "%s entries not written"), forms("%s voce non scritta", "%s voci non scritte")},
};

TEST(MessageCatalogReader, ReadsEitherByteOrderAndThePluralForms) {
    for (bool bigEndian : {false, true}) {
        const std::vector<unsigned char> bytes = catalogBytes(kSmallCatalog, bigEndian);
        MessageCatalog catalog;
        ASSERT_TRUE(catalog.read(bytes.data(), bytes.size())) << bigEndian;
        EXPECT_EQ(catalog.messages().size(), 2u);
        EXPECT_STREQ(catalog.find("the file is empty"), "il file \xc3\xa8 vuoto");
        EXPECT_STREQ(catalog.findPlural("%s entry not written", 1), "%s voce non scritta");
        EXPECT_STREQ(catalog.findPlural("%s entry not written", 0), "%s voci non scritte");
        EXPECT_STREQ(catalog.findPlural("%s entry not written", 7), "%s voci non scritte");
        EXPECT_EQ(catalog.find(""), nullptr) << "the header is no message";
        EXPECT_EQ(catalog.findPlural("the file", 2), nullptr);
    }
}

TEST(MessageCatalogReader, RefusesBytesThatAreNoCatalog) {
    const std::vector<unsigned char> good = catalogBytes(kSmallCatalog, false);
    std::vector<std::vector<unsigned char>> bad;
    bad.emplace_back();                                 // nothing
    bad.emplace_back(good.begin(), good.begin() + 19);  // shorter than the header
    bad.emplace_back(good.begin(), good.end() - 1);     // the last string's zero byte cut off
    bad.push_back(good);
    bad.back()[0] ^= 1;  // another magic number
    bad.push_back(good);
    bad.back()[6] = 2;  // a major revision of 2
    bad.push_back(good);
    bad.back()[8] = 200;  // more strings than the tables hold
    bad.push_back(good);
    bad.back()[28 + 4 + 3] = 0x7F;  // an original far outside the bytes
    for (std::size_t i = 0; i < bad.size(); ++i) {
        MessageCatalog catalog;
        EXPECT_FALSE(catalog.read(bad[i].data(), bad[i].size())) << "case " << i;
        EXPECT_EQ(catalog.find("the file is empty"), nullptr) << "case " << i;
    }
}

}  // namespace
