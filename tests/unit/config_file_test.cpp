// The configuration file: the lines it takes and what each gives through
// the shared options' rows (the lesson's setup), the faults it names with
// their lines, the command line winning over it, and where it is looked for.
#include "apps/config_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/lesson_setup.h"
#include "apps/pupil_options.h"
#include "services/messages.h"
#include "services/services.h"
#include "words/word_list.h"

namespace {

namespace fs = std::filesystem;

// The shared rows, and two of the test's own that keep their values, to see
// what the reader hands over (blanks trimmed, "~/" expanded): a text, and a
// file, which a relative path names from the configuration file's folder.
std::string keptText, keptFile;
std::vector<CommandLineOption> rows() {
    std::vector<CommandLineOption> all = programOptions();
    all.push_back({"--kept", "TEXT", "", "a text", [](const std::string& v) {
                       keptText = v;
                       return true;
                   }});
    all.push_back({"--keptfile", "FILE", "", "a file", [](const std::string& v) {
                       keptFile = v;
                       return true;
                   }});
    return all;
}

// A scratch folder of each test's own: CTest runs the tests of this file in
// parallel processes. The messages of these tests are the English of the
// code; the unit tests' Italian (messages_test.cpp) comes back after each.
class ConfigFile : public ::testing::Test {
  protected:
    fs::path folder =
        fs::path(::testing::TempDir()) /
        ("config_file_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()));
    std::string path = (folder / "tirlo.conf").string();
    void SetUp() override {
        setUpMessages(MessageLanguage::English, "");
        fs::remove_all(folder);
        fs::create_directories(folder);
        lessonSetup = LessonSetup{};
        keptText.clear();
        keptFile.clear();
    }
    void TearDown() override {
        fs::remove_all(folder);
        setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR);
    }
    std::vector<std::string> read(const std::string& bytes, const std::vector<std::string>& given = {}) {
        std::ofstream(path, std::ios::binary) << bytes;
        return readConfigFile(path, rows(), given);
    }
};

// ---- Good files -------------------------------------------------------------

struct GoodCase {
    const char* name;
    std::string bytes;
    int firstPhase, lastPhase, wordType, melody;  // 0 when not set
    int soundOn;                                  // -1 when not set
    bool locked;
};

class GoodFiles : public ConfigFile, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodFiles, GiveTheirSettings) {
    const GoodCase& c = GetParam();
    ASSERT_EQ(read(c.bytes), std::vector<std::string>{});
    const LessonSetup& l = lessonSetup;
    EXPECT_EQ(l.firstPhase.value_or(0), c.firstPhase);
    EXPECT_EQ(l.lastPhase.value_or(0), c.lastPhase);
    EXPECT_EQ(l.wordType.value_or(0), c.wordType);
    EXPECT_EQ(l.melodyIndex.value_or(0), c.melody);
    EXPECT_EQ(l.soundOn ? int(*l.soundOn) : -1, c.soundOn);
    EXPECT_EQ(l.locked, c.locked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodFiles,
    ::testing::Values(
        GoodCase{"empty", "", 0, 0, 0, 0, -1, false},
        GoodCase{"comments_and_blanks", "# lesson\n\n   \n  # phases = 1-1\n\t\n", 0, 0, 0, 0, -1, false},
        GoodCase{"every_setting",
                 "phases = 2-4\ntype = 7\nsound = on\nmelody = 0\nlock = on\n", 2, 4, 7, 0, 1, true},
        GoodCase{"blanks_around", "  phases\t=\t1-3  \n", 1, 3, 0, 0, -1, false},
        GoodCase{"no_blanks", "phases=5-5\nsound=off\n", 5, 5, 0, 0, 0, false},
        GoodCase{"one_phase", "phases = 2\n", 2, 2, 0, 0, -1, false},
        GoodCase{"crlf_and_mark", "\xEF\xBB\xBFmelody = 7\r\nlock = off\r\n", 0, 0, 0, 7, -1, false},
        GoodCase{"no_last_line_end", "type = 9", 0, 0, 9, 0, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Faults -----------------------------------------------------------------

struct FaultCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> faults;  // after "PATH:"
};

class FaultyFiles : public ConfigFile, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyFiles, NameEveryFaultyLine) {
    const FaultCase& c = GetParam();
    std::vector<std::string> want;
    for (const std::string& f : c.faults) want.push_back(path + ":" + f);
    EXPECT_EQ(read(c.bytes), want);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, FaultyFiles,
    ::testing::Values(
        FaultCase{"unknown_name", "# x\nphase = 3\n", {"2: unknown setting 'phase'"}},
        FaultCase{"no_help_or_version_here", "help = on\nversion = on\n",
                  {"1: unknown setting 'help'", "2: unknown setting 'version'"}},
        FaultCase{"dashes_kept", "--lock = on\n", {"1: unknown setting '--lock'"}},
        FaultCase{"no_equals", "\n\nlock\n", {"3: not a 'name = value' line: 'lock'"}},
        FaultCase{"no_name", "= 1-3\n", {"1: unknown setting ''"}},
        FaultCase{"no_value", "melody =\nlock = \n",
                  {"1: 'melody' needs a value (N)", "2: 'lock' needs a value (on|off)"}},
        FaultCase{"bad_values", "phases = 3-2\ntype = 10\nsound = si\nmelody = 8\nlock = yes\n",
                  {"1: bad value '3-2' for 'phases': two phases from 1 to 5, the first not after the last, as 1-3, "
                   "or one phase, as 3",
                   "2: bad value '10' for 'type': a word type from 0 to 9, as the F5 menu numbers them",
                   "3: bad value 'si' for 'sound': on or off", "4: bad value '8' for 'melody': a melody from 0 to 7",
                   "5: bad value 'yes' for 'lock': on or off"}},
        FaultCase{"one_phase_out_of_range", "phases = 6\n# x\nphases = 0\n",
                  {"1: bad value '6' for 'phases': two phases from 1 to 5, the first not after the last, as 1-3, "
                   "or one phase, as 3", "3: 'phases' is already set on line 1"}},
        FaultCase{"control_bytes_shown", "mel\x1body = 1\n", {"1: unknown setting 'mel\\x1Body'"}},
        // A setting given twice: which line the teacher meant is not for
        // the program to guess. Both lines named, whatever the first held.
        FaultCase{"key_given_twice", "phases = 1-1\nphases = 3-5\nlock = on\n# x\nlock = off\n",
                  {"2: 'phases' is already set on line 1", "5: 'lock' is already set on line 3"}},
        FaultCase{"key_given_three_times", "sound = on\n\nsound = on\nsound=off\n",
                  {"3: 'sound' is already set on line 1", "4: 'sound' is already set on line 1"}},
        FaultCase{"twice_after_a_bad_value", "melody = 9\nmelody =\nmelody = 3\n",
                  {"1: bad value '9' for 'melody': a melody from 0 to 7", "2: 'melody' is already set on line 1",
                   "3: 'melody' is already set on line 1"}},
        FaultCase{"good_lines_between", "phases = 1-3\nlock = maybe\nsound = on\nfoo = 1\n",
                  {"2: bad value 'maybe' for 'lock': on or off", "4: unknown setting 'foo'"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The voice is a switch of the services, not of the lesson's setup: the
// file turns it on and off, and a value other than on or off is a fault.
TEST_F(ConfigFile, TheVoice) {
    EXPECT_EQ(read("voice = on\n"), std::vector<std::string>{});
    EXPECT_TRUE(voiceOn());
    EXPECT_EQ(read("voice = off\n"), std::vector<std::string>{});
    EXPECT_FALSE(voiceOn());
    EXPECT_EQ(read("voice = si\n"), std::vector<std::string>{path + ":1: bad value 'si' for 'voice': on or off"});
    EXPECT_FALSE(voiceOn());
}

// The review lesson's settings: a switch and a number of words, each line
// checked as the command line checks its option, a bad one leaving the
// setting as it was.
TEST_F(ConfigFile, TheReview) {
    pupilOptions() = PupilOptions{};
    EXPECT_EQ(read("review = on\nreview-words = 5\n"), std::vector<std::string>{});
    EXPECT_TRUE(pupilOptions().review);
    EXPECT_EQ(pupilOptions().reviewWords, 5);
    EXPECT_EQ(read("review = off\nreview-words = 50\n"), std::vector<std::string>{});
    EXPECT_FALSE(pupilOptions().review);
    EXPECT_EQ(pupilOptions().reviewWords, 50);
    EXPECT_EQ(read("review = si\nreview-words = 51\nreview-words = 1\n"),
              (std::vector<std::string>{path + ":1: bad value 'si' for 'review': on or off",
                                        path + ":2: bad value '51' for 'review-words': a number of words from 1 to 50",
                                        path + ":3: 'review-words' is already set on line 2"}));
    EXPECT_FALSE(pupilOptions().review);
    EXPECT_EQ(pupilOptions().reviewWords, 50);
    EXPECT_EQ(read("review-words = 0\n"),
              std::vector<std::string>{path + ":1: bad value '0' for 'review-words': a number of words from 1 to 50"});
    EXPECT_EQ(read("review =\n"), std::vector<std::string>{path + ":1: 'review' needs a value (on|off)"});
    pupilOptions() = PupilOptions{};
}

// ---- The command line wins ------------------------------------------------

TEST_F(ConfigFile, AnOptionGivenOnTheCommandLineIsNotTakenFromTheFile) {
    lessonSetup.firstPhase = 4;
    lessonSetup.lastPhase = 4;
    EXPECT_EQ(read("phases = 1-2\nmelody = 3\n", {"--phases"}), std::vector<std::string>{});
    EXPECT_EQ(lessonSetup.firstPhase.value_or(0), 4);
    EXPECT_EQ(lessonSetup.lastPhase.value_or(0), 4);
    EXPECT_EQ(lessonSetup.melodyIndex.value_or(0), 3);
}

TEST_F(ConfigFile, ItsLineIsStillCheckedForItsNameAndForm) {
    EXPECT_EQ(read("phase = 1-2\nphases\n", {"--phases"}),
              (std::vector<std::string>{path + ":1: unknown setting 'phase'",
                                        path + ":2: not a 'name = value' line: 'phases'"}));
    EXPECT_EQ(read("phases = 1-2\nphases = 2-3\n", {"--phases"}),
              std::vector<std::string>{path + ":2: 'phases' is already set on line 1"});
}

// The program's own reading of its file: each fault after the program's
// name, and the exit code of the other faults of the file.
TEST_F(ConfigFile, AKeyGivenTwiceEndsTheProgramWithCodeTwo) {
    fs::create_directories(folder / "tirlo");
    std::ofstream(folder / "tirlo" / "tirlo.conf") << "lock = on\nsound = off\nlock = off\n";
    EXPECT_EXIT(
        {
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
            readProgramConfigFile("frvga", {});
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(2),
        "^frvga: " + (folder / "tirlo" / "tirlo.conf").string() + ":3: 'lock' is already set on line 1\n$");
}

// ---- Values handed over -----------------------------------------------------

TEST_F(ConfigFile, HomeFolderAtTheStartOfAValue) {
    const char* home = getenv("HOME");
    const std::string saved = home ? home : "";
    setenv("HOME", "/casa/maestra", 1);
    const auto faults = read("kept = ~/parole/seconda.txt\n");
    const std::string atStart = keptText;
    read("kept = parole/~/x # not a comment\n");
    const std::string inside = keptText;
    read("keptfile = ~/parole/seconda.txt\n");
    const std::string fileAtStart = keptFile;
    if (home)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(atStart, "/casa/maestra/parole/seconda.txt");
    EXPECT_EQ(inside, "parole/~/x # not a comment");
    EXPECT_EQ(fileAtStart, "/casa/maestra/parole/seconda.txt");
}

// A file named in the configuration file is where the teacher sees it from
// that file: a relative path starts in the configuration file's folder,
// whatever folder the program is started from.
struct FolderCase {
    const char* name;
    std::string configFile;
    std::string value;
    std::string path;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FileFromTheConfigFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FileFromTheConfigFolder, RelativePathsStartThere) {
    EXPECT_EQ(pathFromConfigFile(GetParam().configFile, GetParam().value), GetParam().path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paths, FileFromTheConfigFolder,
    ::testing::Values(
        FolderCase{"beside", "/home/m/.config/tirlo/tirlo.conf", "seconda.txt", "/home/m/.config/tirlo/seconda.txt"},
        FolderCase{"below", "/home/m/.config/tirlo/tirlo.conf", "parole/seconda.txt",
                   "/home/m/.config/tirlo/parole/seconda.txt"},
        FolderCase{"above", "/home/m/.config/tirlo/tirlo.conf", "../../parole.txt", "/home/m/.config/tirlo/../../parole.txt"},
        FolderCase{"dot", "/home/m/.config/tirlo/tirlo.conf", "./classe 2A.txt", "/home/m/.config/tirlo/./classe 2A.txt"},
        FolderCase{"absolute", "/home/m/.config/tirlo/tirlo.conf", "/srv/scuola/parole.txt", "/srv/scuola/parole.txt"},
        FolderCase{"config_in_the_current_folder", "tirlo.conf", "seconda.txt", "seconda.txt"},
        FolderCase{"config_in_a_relative_folder", "cfg/tirlo.conf", "seconda.txt", "cfg/seconda.txt"},
        FolderCase{"config_at_the_root", "/tirlo.conf", "seconda.txt", "/seconda.txt"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ConfigFile, OnlyAFileValueIsTakenFromTheConfigFolder) {
    EXPECT_EQ(read("keptfile = parole/seconda.txt\nkept = parole/seconda.txt\n"), std::vector<std::string>{});
    EXPECT_EQ(keptFile, (folder / "parole/seconda.txt").string());
    EXPECT_EQ(keptText, "parole/seconda.txt");
}

// The program's own rows, from another folder: the word list, the class
// and the records the file names relatively are those beside it, not those
// of the folder the program is started from, where files of the same names
// lie to tell them apart. A command line's relative path stays the current
// folder's. Each in a child, as the word list in use and the pupils'
// options are the process's own; the child prints what it was given.
void startIn(const fs::path& folder, const fs::path& configHome) {
    if (chdir(folder.c_str()) != 0) std::_Exit(3);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
}

[[noreturn]] void printWhatWasTaken() {
    const PupilOptions& p = pupilOptions();
    std::fprintf(stderr, "[%s] [%s] [%s] [%zu]\n", listItems()[0].c_str(), p.classFile.c_str(), p.records.c_str(),
                 p.classNames.size());
    std::_Exit(0);
}

[[noreturn]] void startWithTheCommandLine(const fs::path& folder, const fs::path& configHome) {
    startIn(folder, configHome);
    const char* argv[] = {"frvga", "--words", "parole/seconda.txt", "--class", "classe.txt", nullptr};
    const CommandLine line{"", {}, "", "", nullptr, ""};
    readProgramConfigFile("frvga", readCommandLine(5, const_cast<char**>(argv), line));
    printWhatWasTaken();
}

TEST_F(ConfigFile, TheProgramsFilesFromAnotherFolder) {
    const fs::path config = folder / "tirlo", elsewhere = folder / "altrove";
    fs::create_directories(config / "parole");
    fs::create_directories(elsewhere / "parole");
    std::ofstream(config / "tirlo.conf")
        << "words = parole/seconda.txt\nclass = classe.txt\nrecords = registro.sqlite\n";
    std::ofstream(config / "parole" / "seconda.txt") << "= Seconda\nmucca\n";
    std::ofstream(config / "classe.txt") << "Anna\nBruno\n";
    std::ofstream(elsewhere / "parole" / "seconda.txt") << "= Altrove\ncavallo\n";
    std::ofstream(elsewhere / "classe.txt") << "Carla\n";
    EXPECT_EXIT(
        {
            startIn(elsewhere, folder);
            readProgramConfigFile("frvga", {});
            printWhatWasTaken();
        },
        ::testing::ExitedWithCode(0),
        "^\\[MUCCA\\] \\[" + (config / "classe.txt").string() + "\\] \\[" + (config / "registro.sqlite").string() +
            "\\] \\[2\\]\n$");
    EXPECT_EXIT(startWithTheCommandLine(elsewhere, folder), ::testing::ExitedWithCode(0),
                "^\\[CAVALLO\\] \\[classe.txt\\] \\[" + (config / "registro.sqlite").string() + "\\] \\[1\\]\n$");
}

// A faulty word file the configuration file names relatively: its messages
// name it where it was looked for.
TEST_F(ConfigFile, AFaultyWordFileNamedWhereItWasLookedFor) {
    setUpMessages(MessageLanguage::Italian, TIRLO_LOCALE_DIR);
    fs::create_directories(folder / "tirlo");
    fs::create_directories(folder / "altrove");
    std::ofstream(folder / "tirlo" / "tirlo.conf") << "words = seconda.txt\n";
    std::ofstream(folder / "tirlo" / "seconda.txt") << "= T\nca5a\n";
    EXPECT_EXIT(
        {
            startIn(folder / "altrove", folder);
            readProgramConfigFile("frvga", {});
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(2), "^" + (folder / "tirlo" / "seconda.txt").string() + ":2:3: carattere");
}

// ---- The file itself --------------------------------------------------------

TEST_F(ConfigFile, AMissingFileIsNoFault) {
    EXPECT_EQ(readConfigFile((folder / "none.conf").string(), rows(), {}), std::vector<std::string>{});
    EXPECT_EQ(readConfigFile((folder / "none" / "tirlo.conf").string(), rows(), {}), std::vector<std::string>{});
    EXPECT_FALSE(lessonSetup.locked);
}

TEST_F(ConfigFile, AFolderIsAFault) {
    fs::create_directories(folder / "tirlo.d");
    const std::string dir = (folder / "tirlo.d").string();
    EXPECT_EQ(readConfigFile(dir, rows(), {}), std::vector<std::string>{dir + ": not a regular file"});
}

TEST_F(ConfigFile, ALargeFileIsRefusedUnread) {
    const auto faults = read("lock = on\n" + std::string(70 * 1024, '#'));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], path + ": larger than 64 KiB");
    EXPECT_FALSE(lessonSetup.locked);
}

struct PlaceCase {
    const char* name;
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string path;
};

class ConfigPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConfigPlace, FollowsTheEnvironment) {
    const PlaceCase& c = GetParam();
    const char* xdg = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    const bool hadXdg = xdg, hadHome = home;
    if (c.xdg)
        setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (c.home)
        setenv("HOME", c.home, 1);
    else
        unsetenv("HOME");
    const std::string got = configFilePath();
    if (hadXdg)
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (hadHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(got, c.path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Environment, ConfigPlace,
    ::testing::Values(PlaceCase{"xdg", "/cfg", "/home/a", "/cfg/tirlo/tirlo.conf"},
                      PlaceCase{"xdg_unset", nullptr, "/home/a", "/home/a/.config/tirlo/tirlo.conf"},
                      PlaceCase{"xdg_empty", "", "/home/a", "/home/a/.config/tirlo/tirlo.conf"},
                      PlaceCase{"xdg_relative", "cfg", "/home/a", "/home/a/.config/tirlo/tirlo.conf"},
                      PlaceCase{"nothing", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
