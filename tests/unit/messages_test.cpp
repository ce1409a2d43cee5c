// The messages in the language asked for: the values put into a message,
// the language read from the environment as gettext reads it, each kind of
// message (the configuration file, the word file, the class file and a
// pupil's name, --help, the system's errors, the pupils' records) in
// English and in Italian from the build's catalog, and the page's reader of
// a compiled catalog against the C library's gettext on the same file.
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

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "apps/command_line.h"
#include "apps/config_file.h"
#include "program/lesson_setup.h"
#include "records/export.h"
#include "records/names.h"
#include "records/report.h"
#include "records/store.h"
#include "services/message_catalog.h"
#include "words/word_file.h"

#ifndef TIRLO_LOCALE_DIR
#error "TIRLO_LOCALE_DIR must name the build's locale folder"
#endif

namespace {

// The registration below runs while the binary's globals are set up, before main, and gtest then
// calls SetUp once ahead of the first test. gtest owns the object made with new and deletes it, so
// nothing here may.
class ItalianMessages : public ::testing::Environment {
  public:
    void SetUp() override { setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR); }
};
::testing::Environment* const italianMessages = ::testing::AddGlobalTestEnvironment(new ItalianMessages);

// For one test: the messages in `language`, Italian again after it.
class InLanguage {
  public:
    // The language is state of the whole process, and the destructor puts back Italian, not the
    // language that was set before. An InLanguage inside another would therefore leave Italian for
    // the rest of the outer one's scope. As it is a destructor, it also runs when an ASSERT leaves
    // the test early.
    explicit InLanguage(MessageLanguage language) { setUpMessages(language, TIRLO_LOCALE_DIR); }
    ~InLanguage() { setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR); }
};

// ---- Values put into a message ------------------------------------------------

struct FormatCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> values;
    const char* shown;
};

// A case as gtest (and CTest's name of it) shows it: by its name.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, PutsEachValueWhereItsPlaceholderStands) {
    const FormatCase& c = GetParam();
    std::string got;
    // A braced list has its length fixed in the source, so each number of values gets its own
    // call. The default branch reads exactly three values: a case with a fourth would lose it
    // without notice, and needs a branch of its own.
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
    FormatCase{"one_value",       "unknown option '%s'",          {"--x"},         "unknown option '--x'"},
    FormatCase{"in_order",        "%s then %s",                   {"a", "b"},      "a then b"},
    FormatCase{"reordered",       "%2$s before %1$s",             {"a", "b"},      "b before a"},
    FormatCase{"three_reordered", "%1$s, %3$s and %2$s",          {"a", "b", "c"}, "a, c and b"},
    FormatCase{"percent",         "100%% sure",                   {},              "100% sure"},
    FormatCase{"value_missing",   "a value %s left unfilled %s",  {"one"},         "a value one left unfilled %s"},
    FormatCase{"no_such_value",   "%4$s is no value",             {"a", "b", "c"}, "%4$s is no value"},
    FormatCase{"not_ours",        "%d is not ours, nor a lone %", {},              "%d is not ours, nor a lone %"},
    FormatCase{"value_not_read",  "a value is never read: %s",    {"%s and %1$s"}, "a value is never read: %s and %1$s"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- The language of the environment ----------------------------------------

// The four variables gettext reads, nullptr for one not set.
struct EnvironmentCase {
    // A null pointer and "" are different cases: the first removes the variable, the second sets
    // it to nothing. The row with "" for LC_ALL and LC_MESSAGES and it_IT.UTF-8 for LANG expects
    // Italian, so an empty variable has to be passed over as if it were not set.
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    MessageLanguage wanted;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    // Quotes go round a value that is set, so that a failure tells an empty variable, shown as "",
    // from one that is unset.
    const auto shown = [](const char* v) { return v ? "\"" + std::string(v) + "\"" : std::string("unset"); };
    *os << "LC_ALL " << shown(c.lcAll) << ", LC_MESSAGES " << shown(c.lcMessages) << ", LANG " << shown(c.lang)
        << ", LANGUAGE " << shown(c.language);
}

// The environment belongs to the process, so what a case sets would reach the tests after it.
// SetUp therefore keeps the four variables and TearDown puts them back, also when the test has
// failed.
class EnvironmentLanguage : public ::testing::TestWithParam<EnvironmentCase> {
  protected:
    // The order here is shared: saved is indexed by it, and the test lists a case's values in the
    // same order. A name moved or added must be moved or added in all of them, and in the loops'
    // bound of 4.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // Each value is copied into a string, as the pointer from getenv may not outlive a later
    // setenv. An element left empty means that the variable was not set, and TearDown then removes
    // it instead of setting it to "".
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
    // All four variables are written for every case, the unset ones by removing them, so that
    // nothing from the shell that started the tests can decide the answer.
    for (int i = 0; i < 4; ++i) values[i] ? setenv(kNames[i], values[i], 1) : unsetenv(kNames[i]);
    // Two rows show the order of precedence. LC_ALL "C" over an Italian LC_MESSAGES and LANG
    // expects English, as the first variable with a value names the locale. LANG en_GB.UTF-8 with
    // LANGUAGE "fr:de:it" expects Italian: the list is tried from the left, and neither fr nor de
    // has messages here.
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
    EnvironmentCase{"POSIX",        nullptr,        "it_IT.UTF-8",  "it",        en}),
    [](const auto& info) {
        // gtest wants each name in a suite to be unique and made of letters, digits and
        // underscores, so the row's index comes first and the locale strings are left out. The
        // first row becomes case0_en and the second case1_it.
        return "case" + std::to_string(info.index) + (info.param.wanted == MessageLanguage::Italian ? "_it" : "_en");
    });
// clang-format on

// ---- Each kind of message, in both languages -----------------------------------

TEST(Messages, ItalianFromTheCatalogEnglishAsTheCodeWritesIt) {
    EXPECT_EQ(messageLanguage(), MessageLanguage::Italian);
    EXPECT_EQ(tr("unknown setting '%s'", {"volume"}), "impostazione sconosciuta «volume»");
    EXPECT_EQ(tr("Line %s: the name %s is there already", {"3", "Anna"}), "Riga 3: il nome Anna c'è già");
    // A message the catalog does not have stays as the code writes it.
    EXPECT_EQ(tr("no catalog has this %s", {"text"}), "no catalog has this text");
    // In a compiled catalog the empty message is the key of the header entry, and plain gettext
    // would answer it with the header's text. The expectation is that tr gives an empty text
    // instead.
    EXPECT_EQ(tr(""), "");
    EXPECT_EQ(systemErrorText(ENOENT), "File o directory non esistente");
    // From here to the end of the test the messages are English, so the Italian expectations have
    // to stand above this line.
    InLanguage english(MessageLanguage::English);
    EXPECT_EQ(messageLanguage(), MessageLanguage::English);
    EXPECT_EQ(tr("unknown setting '%s'", {"volume"}), "unknown setting 'volume'");
    EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(systemErrorText(EACCES), "Permission denied");
}

// The count is given twice: as a number, which chooses the form, and as text, which fills the
// placeholder. Zero takes the plural form in English, as two does.
TEST(Messages, PluralFormsByTheCount) {
    InLanguage english(MessageLanguage::English);
    EXPECT_EQ(trPlural("%s entry not written", "%s entries not written", 1, {"1"}), "1 entry not written");
    EXPECT_EQ(trPlural("%s entry not written", "%s entries not written", 0, {"0"}), "0 entries not written");
    EXPECT_EQ(trPlural("%s entry not written", "%s entries not written", 2, {"2"}), "2 entries not written");
}

TEST(Messages, WithoutACatalogTheMessagesStayEnglish) {
    // The process id makes a name that another run of the tests does not share, and the folder is
    // never created, so there is no catalog to be found under it.
    const std::string missing = ::testing::TempDir() + "/no_catalog_" + std::to_string(getpid());
    setUpMessages(MessageLanguage::Italian, missing);
    // Italian was asked for, yet the language reported has to be the one the messages really are
    // in, which is English when no catalog can be loaded.
    EXPECT_EQ(messageLanguage(), MessageLanguage::English);
    EXPECT_EQ(tr("unknown setting '%s'", {"x"}), "unknown setting 'x'");
    // Italian is put back by hand, since no InLanguage guards this test. The checks above are
    // EXPECT and not ASSERT, so a failure there still reaches this line and the later tests do not
    // read English.
    setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR);
    EXPECT_EQ(tr("unknown setting '%s'", {"x"}), "impostazione sconosciuta «x»");
}

// What a message of each kind reads in each language.
struct KindCase {
    const char* kind;
    // Called twice by the test, once in each language, so the function has to produce its texts
    // during the call and leave nothing behind that would change the second result.
    std::string (*message)();
    const char* english;
    const char* italian;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }

class Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, ReadInTheLanguageAskedFor) {
    const KindCase& c = GetParam();
    // Italian comes first because the environment has already set it; the guard made after it
    // switches to English for the second call.
    EXPECT_EQ(c.message(), c.italian) << c.kind;
    InLanguage english(MessageLanguage::English);
    EXPECT_EQ(c.message(), c.english) << c.kind;
}

std::string configFileFaults() {
    namespace fs = std::filesystem;
    // The process id in the folder's name keeps two runs at the same time from writing and
    // removing each other's file.
    const fs::path folder = fs::path(::testing::TempDir()) / ("messages_test_config_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "tirlo.conf").string();
    std::ofstream(path) << "volume = 3\nphases = 9\nlock\nsound =\nmelody = 1\nmelody = 2\n";
    // lessonSetup is a global. It starts from its defaults here and is reset again after the read,
    // so that no setting from this file can reach another test.
    lessonSetup = LessonSetup{};
    std::string all;
    // The folder's path differs from run to run and is cut off. The searched text has six
    // characters and 5 is added to its position, so the colon stays: "/tmp/x/tirlo.conf:1:
    // unknown" becomes ":1: unknown".
    for (const std::string& fault : readConfigFile(path, programOptions(), {}))
        all += fault.substr(fault.find(".conf:") + 5) + "\n";
    lessonSetup = LessonSetup{};
    fs::remove_all(folder);
    return all;
}

std::string wordFileFaults() {
    std::string all;
    // Four lines, of which two are at fault: the first has nothing after its = sign and the third
    // is one letter long. The second, starting with #, and the word CANE are expected to give no
    // error.
    for (const std::string& e : checkWordFile("p.txt", "= \n# only\nx\nCANE\n").errors) all += e + "\n";
    for (const std::string& e : checkWordFile("q.txt", "").errors) all += e + "\n";
    return all;
}

std::string classFileFaults() {
    std::string all;
    // "anna" repeats "Anna" in spite of the small letter, and "R2-D2" is refused for its digits,
    // as the hyphen is allowed.
    for (const records::Message& m : records::parseClassFile("Anna\nanna\nR2-D2\n").messages) all += m.text + "\n";
    // at(0) throws when there is no message, which gtest reports as a failure, where [0] would
    // read outside the vector. The 41 letters are one more than the 40 a name may have.
    return all + records::parseClassFile("# nobody\n").messages.at(0).text + "\n" +
           records::checkPupilName(std::string(41, 'a')).message.text;
}

// The records' messages that need no file: an export's faults, the
// family's page of several pupils and of none, the question before pupils'
// data are deleted.
std::string recordsFaults() {
    std::vector<records::SessionRow> sessions;
    std::string all, error;
    records::readExport("tirlo-registro 2\nX\n", "e.txt", sessions, error);
    all += error + "\n";
    records::readExport("tirlo-registro 9\n", "f.txt", sessions, error);
    all += error + "\n";
    records::SessionRow anna, bruno;
    anna.id = "a";
    anna.pupil = "Anna";
    anna.started = "2026-11-02T09:00:00+01:00";
    // The second session is a copy of the first with another id and pupil, so that two pupils are
    // the one thing the family page can object to.
    bruno = anna;
    bruno.id = "b";
    bruno.pupil = "Bruno";
    records::Records two;
    two.sessions = {anna, bruno};
    records::familyReport(two, "02/11/2026", error);
    all += error + "\n";
    records::familyReport(records::Records{}, "02/11/2026", error);
    all += error + "\n";
    // One name and then two, so that both the singular and the plural of the question are read.
    // The word to type stays SI in both languages.
    return all + records::forgetQuestion({"Anna"}) + "\n" + records::forgetQuestion({"Anna", "Bruno"});
}

std::string helpText() {
    CommandLine line;
    line.summary = "S.";
    // The summary is the short "S." so that the usage line, the summary and the blank line each
    // end at a newline that can be counted. The nested find calls give the position of the third
    // newline, the one that ends the blank line.
    const std::string text = usageText("frvga", line);
    // The first lines and the --pupil row.
    const std::size_t options = text.find('\n', text.find('\n', text.find('\n') + 1) + 1);
    const std::size_t pupil = text.find("  --pupil");
    // The first part runs through the newline after the "Options:" heading; the second is the
    // --pupil row without its newline. If the row were gone, pupil would be npos and substr would
    // throw, which fails the test.
    return text.substr(0, text.find('\n', options + 1) + 1) + text.substr(pupil, text.find('\n', pupil) - pupil);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, Kinds, ::testing::Values(
    KindCase{"configuration file", configFileFaults,
             ":1: unknown setting 'volume'\n"
             ":2: bad value '9' for 'phases': two phases from 1 to 5, the first not after the last, as 1-3, or one phase, as 3\n"
             ":3: not a 'name = value' line: 'lock'\n"
             ":4: 'sound' needs a value (on|off)\n"
             ":6: 'melody' is already set on line 5\n",
             ":1: impostazione sconosciuta «volume»\n"
             ":2: valore «9» non valido per «phases»: due fasi da 1 a 5, la prima non dopo l'ultima, come 1-3, o una fase sola, come 3\n"
             ":3: non è una riga «nome = valore»: «lock»\n"
             ":4: «sound» vuole un valore (on|off)\n"
             ":6: «melody» è già impostato alla riga 5\n"},
    KindCase{"word file", wordFileFaults,
             "p.txt:1:1: empty title after the = sign\n"
             "p.txt:3:1: word too short: «x» (at least 2 characters)\n"
             "q.txt: the file is empty\n",
             "p.txt:1:1: titolo vuoto dopo il segno =\n"
             "p.txt:3:1: parola troppo corta: «x» (almeno 2 caratteri)\n"
             "q.txt: il file è vuoto\n"},
    KindCase{"class file and pupil's name", classFileFaults,
             "Line 2: the name anna is there already\n"
             "Line 3: A name may hold only letters, blanks, apostrophes, hyphens and full stops\n"
             "The class file holds no names\n"
             "The name is too long (at most 40 characters)",
             "Riga 2: il nome anna c'è già\n"
             "Riga 3: Il nome può contenere solo lettere, spazi, apostrofi, trattini e punti\n"
             "Il file della classe non contiene nomi\n"
             "Il nome è troppo lungo (al massimo 40 caratteri)"},
    KindCase{"records", recordsFaults,
             "Records: e.txt, line 2: damaged file\n"
             "Records: f.txt, line 1: comes from a newer Tirlo (format 9)\n"
             "Records: the family page is of one pupil\n"
             "Records: no session for the family page\n"
             "Delete the data of 1 pupil (Anna)? Type SI to confirm\n"
             "Delete the data of 2 pupils (Anna, Bruno)? Type SI to confirm",
             "Registro: e.txt, riga 2: file danneggiato\n"
             "Registro: f.txt, riga 1: viene da una versione più recente di Tirlo (formato 9)\n"
             "Registro: la pagina per la famiglia è di un solo alunno\n"
             "Registro: nessuna sessione per la pagina della famiglia\n"
             "Cancellare i dati di 1 alunno (Anna)? Scrivi SI per confermare\n"
             "Cancellare i dati di 2 alunni (Anna, Bruno)? Scrivi SI per confermare"},
    KindCase{"--help", helpText,
             "Usage: frvga [OPTION]...\nS.\n\nOptions:\n"
             "  --pupil NAME      record this lesson for the pupil NAME",
             "Uso: frvga [OPZIONE]...\nS.\n\nOpzioni:\n"
             "  --pupil NOME      registra questa lezione per l'alunno NOME"}),
    [](const auto& info) {
        std::string name = info.param.kind;
        // gtest takes only letters, digits and underscores in a name, so "--help" becomes
        // "__help". The cast is needed because isalnum is undefined for a negative char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });
// clang-format on

// Why the records are not written, as the lesson's screen says it (in
// Italian whatever the locale) and as standard error says it in Italian:
// the same words, so that the teacher reads one reason in two places.
TEST(Messages, RecordsTroubleReadsOnStandardErrorAsOnTheScreen) {
    using records::Trouble;
    // The kinds are listed by hand: one added to records::Trouble is tested only once it is added
    // here too.
    for (Trouble kind : {Trouble::Busy, Trouble::NoFolder, Trouble::ReadOnly, Trouble::DiskFull, Trouble::Damaged,
                         Trouble::DiskError, Trouble::Refused, Trouble::Other}) {
        const records::WriteTrouble trouble{kind, "/media/chiavetta"};
        const std::string screen = records::troubleItalian(trouble);
        EXPECT_EQ(records::troubleText(trouble), screen) << static_cast<int>(kind);
        // The guard lives for one round of the loop, so the next kind starts in Italian again. In
        // English troubleItalian must still give the same words, while troubleText must give
        // others.
        InLanguage english(MessageLanguage::English);
        EXPECT_EQ(records::troubleItalian(trouble), screen) << static_cast<int>(kind);
        EXPECT_NE(records::troubleText(trouble), screen) << static_cast<int>(kind);
    }
}

// ---- The page's reader of a compiled catalog ------------------------------------

std::vector<unsigned char> fileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector and no error here; the caller's ASSERT on
    // catalog.read is what then stops the test.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MessageCatalogReader, GivesWhatTheCLibrarysGettextGivesForEveryMessage) {
    const std::vector<unsigned char> bytes = fileBytes(std::string(TIRLO_LOCALE_DIR) + "/it/LC_MESSAGES/tirlo.mo");
    MessageCatalog catalog;
    ASSERT_TRUE(catalog.read(bytes.data(), bytes.size()));
    const std::vector<std::string> messages = catalog.messages();
    // Without this check a reader that lists no messages would pass, as the loop below would
    // compare nothing.
    ASSERT_FALSE(messages.empty());
    for (const std::string& english : messages) {
        const char* found = catalog.find(english);
        ASSERT_NE(found, nullptr) << english;
        // dgettext answers in the language set for the process, so this relies on the Italian put
        // up by the environment. When it finds no translation it returns the text it was given, so
        // a catalog it could not load would show up as differences.
        EXPECT_STREQ(found, dgettext("tirlo", english.c_str())) << english;
    }
    EXPECT_EQ(catalog.find("no catalog has this"), nullptr);
}

// A catalog as msgfmt writes one, of the entries given (the header first),
// in either byte order.
std::vector<unsigned char> catalogBytes(const std::vector<std::pair<std::string, std::string>>& entries,
                                        bool bigEndian) {
    std::vector<unsigned char> out;
    // Appends four bytes, the lowest first or the highest first. The number 28 becomes 1c 00 00 00
    // in little-endian order and 00 00 00 1c in big-endian order.
    const auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(w >> (bigEndian ? 8 * (3 - i) : 8 * i)));
    };
    const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
    // The header is seven words, 28 bytes, and each table has 8 bytes for an entry: a length and
    // an offset. With the three entries of kSmallCatalog the originals' table is at 28, the
    // translations' at 52 and the strings start at 76.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    std::string strings;
    std::vector<std::uint32_t> table;
    // The first pass adds the originals and the second the translations, so the one vector holds
    // both tables one after the other, just as the offsets in the header place them.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : entries) {
            const std::string& s = pass == 0 ? e.first : e.second;
            // The length leaves out the zero byte that follows each string, but the offset of the
            // next string counts it. With three entries, the empty original has length 0 at offset
            // 76, "the file is empty" has length 17 at 77, and the next original starts at 95.
            table.push_back(static_cast<std::uint32_t>(s.size()));
            table.push_back(at + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    // After the magic number come the revision, the number of strings and the places of the two
    // tables. The last two words describe the optional hash table, and zeros say that there is
    // none.
    for (std::uint32_t w : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(w);
    for (std::uint32_t w : table) word(w);
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// Two texts joined as the forms of a plural message are.
std::string forms(const std::string& one, const std::string& other) { return one + '\0' + other; }

// One entry of each sort: the header under the empty key, a plain message and a plural one. The
// rule n != 1 in the header selects form 0 for one and form 1 for any other count. The tests below
// rely on the number of entries and on these texts.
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
        // Three entries were written, but the header is not counted among the messages.
        EXPECT_EQ(catalog.messages().size(), 2u);
        EXPECT_STREQ(catalog.find("the file is empty"), "il file \xc3\xa8 vuoto");
        // A plural message is looked up by its singular alone, although the stored key holds both
        // forms with a zero byte between them.
        EXPECT_STREQ(catalog.findPlural("%s entry not written", 1), "%s voce non scritta");
        EXPECT_STREQ(catalog.findPlural("%s entry not written", 0), "%s voci non scritte");
        EXPECT_STREQ(catalog.findPlural("%s entry not written", 7), "%s voci non scritte");
        EXPECT_EQ(catalog.find(""), nullptr) << "the header is no message";
        // "the file" is only the beginning of a stored message, and a key must match whole.
        EXPECT_EQ(catalog.findPlural("the file", 2), nullptr);
    }
}

TEST(MessageCatalogReader, RefusesBytesThatAreNoCatalog) {
    // Each bad catalog below is this one with a single fault, so a refusal can come only from that
    // fault. The byte positions count on the little-endian order asked for here.
    const std::vector<unsigned char> good = catalogBytes(kSmallCatalog, false);
    std::vector<std::vector<unsigned char>> bad;
    bad.emplace_back();                                 // nothing
    bad.emplace_back(good.begin(), good.begin() + 19);  // shorter than the header
    bad.emplace_back(good.begin(), good.end() - 1);     // the last string's zero byte cut off
    bad.push_back(good);
    bad.back().back() = 'x';  // the last string's zero byte another byte
    bad.push_back(good);
    bad.back()[0] ^= 1;  // another magic number
    bad.push_back(good);
    // Bytes 4 to 7 are the revision, whose upper 16 bits are the major number. Byte 6 is the
    // lowest of that half, so the 2 lands there.
    bad.back()[6] = 2;  // a major revision of 2
    bad.push_back(good);
    // Byte 8 is the lowest of the string count, which goes from 3 to 200. The originals' table
    // alone would then end at 28 + 8 * 200 = 1628, far past the last byte.
    bad.back()[8] = 200;  // more strings than the tables hold
    bad.push_back(good);
    // The first original's offset is the word at 28 + 4, and 3 more reaches its highest byte: 76
    // becomes 0x7F00004C.
    bad.back()[28 + 4 + 3] = 0x7F;  // an original far outside the bytes
    for (std::size_t i = 0; i < bad.size(); ++i) {
        MessageCatalog catalog;
        EXPECT_FALSE(catalog.read(bad[i].data(), bad[i].size())) << "case " << i;
        // A refused catalog must also answer nothing, so that a caller cannot get a text out of
        // bytes that were only partly accepted.
        EXPECT_EQ(catalog.find("the file is empty"), nullptr) << "case " << i;
    }
}

}  // namespace
