// The end of the school year: tirlo-report --forget-class and --forget-all
// clear a whole class from an SQLite file and an export at once, after a
// question naming how many pupils and who; only SI goes on, and anything
// else leaves every file as it was, byte for byte. Afterwards nothing of
// those pupils is in the files' bytes nor in SQLite's tables, and the
// pupils of another class are all there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "records/export.h"
#include "records/report.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// The class file of 2B, with a pupil who never practised.
const char* const kClass2B =
    "# Classe 2B\n"
    "Anna Rossi\n"
    "Bruno Esposito\n"
    "Carla Neri\n"
    "Zeno\n";

// One practice session of one word. Each word is found nowhere else in the two lists, so a word
// still in a file's bytes tells which session was left behind.
struct Practised {
    const char* pupil;
    const char* word;  // a word of this session alone, looked for in the bytes
    const char* started;
};

// 2B's Anna Rossi (two spellings), Bruno Esposito and Carla Neri, and
// Dario and Elena of another class, in the PC's file; Anna Rossi and Dario
// again in a browser's export.
const std::vector<Practised> kPc = {
    {"Anna Rossi", "QZAA", "2026-10-05T09:00:00+02:00"}, {"Bruno Esposito", "QZBA", "2026-10-05T10:00:00+02:00"},
    {"Dario", "QZDA", "2026-10-06T09:00:00+02:00"},      {"anna  ROSSI", "QZAB", "2026-10-12T09:00:00+02:00"},
    {"Carla Neri", "QZCA", "2026-10-12T10:00:00+02:00"}, {"Elena", "QZEA", "2026-10-13T09:00:00+02:00"},
};
// Anna Rossi comes here in a third spelling, so clearing the class must match her across files and
// not only within one. Dario is in both files, which lets a test see that his sessions are still
// counted together afterwards.
const std::vector<Practised> kBrowser = {
    {"ANNA ROSSI", "QZAC", "2026-11-02T09:00:00+01:00"},
    {"Dario", "QZDB", "2026-11-03T09:00:00+01:00"},
};

// The words of the class's five sessions, then the names in the capitals they were written with
// and in the small letters of pupil_key. A name gone from one column but left in the other is thus
// still found.
const std::vector<std::string> kGoneTraces = {"QZAA",     "QZAB",     "QZAC",  "QZBA",  "QZCA",
                                              "Rossi",    "ROSSI",    "rossi", "Bruno", "bruno",
                                              "Esposito", "esposito", "Carla", "carla", "Neri"};
// What the PC's file alone holds of the other class. QZDB is missing because it is only in the
// export, so a test over both files adds it by itself.
const std::vector<std::string> kKeptTraces = {"QZDA", "QZEA", "Dario", "Elena"};

struct Files {
    std::string pc, browser, classFile;
};

// Writes the same starting point for each test: six sessions through the recorder, two as export
// text, and the class file. A test that needs another class file writes over this one or removes
// it.
Files writeFiles(const TempFolder& folder) {
    Files files{folder / "registro.sqlite", folder / "registro-tirlo.txt", folder / "classe-2b.txt"};
    std::string error;
    {
        // The recorder lives only in this block, so it is gone before a test copies the file's
        // bytes or runs the tool on it.
        auto recorder = records::Recorder::open(files.pc, error);
        EXPECT_TRUE(recorder) << error;
        for (const Practised& p : kPc) {
            recorder->beginSession(session(p.pupil, "", p.started));
            recorder->recordWord(word(p.word, 0, 4, 1, 4.5, p.started));
            recorder->endSession(p.started);
        }
    }
    std::string text = records::exportHeader();
    int n = 0;
    for (const Practised& p : kBrowser) {
        const std::string id = "web" + std::to_string(++n);
        // The word carries the id of the session just before it, web1 or web2, which is what ties
        // the two together in the export.
        text += records::exportSession(session(p.pupil, id, p.started)) +
                records::exportWord(id, 1, word(p.word, 0, 4, 1, 4.5, p.started));
    }
    writeBytes(files.browser, text);
    writeBytes(files.classFile, kClass2B);
    return files;
}

// Looks in the file and in those SQLite may keep beside it. Deleted text can live on in a
// write-ahead log or a rollback journal after the main file has lost it, so the main file alone
// would prove too little.
bool inFile(const std::string& path, const std::string& text) {
    for (const char* end : {"", "-wal", "-shm", "-journal"})
        if (fileBytes(path + end).find(text) != std::string::npos) return true;
    return false;
}

// Three pupils, though the class file has four names and Anna Rossi has three spellings: Zeno has
// no sessions, and the spellings count as one pupil. The order is that of the class file.
const std::string kQuestionOf2B =
    "Delete the data of 3 pupils (Anna Rossi, Bruno Esposito, Carla Neri)? Type SI to confirm";

// Nothing of 2B left in either file; the other class whole.
void expectClassGone(const Files& files) {
    // Searches the raw bytes, as SQLite can leave a deleted row's text in free space where no
    // query would show it. The queries further down check the tables themselves.
    for (const std::string& trace : kGoneTraces) {
        EXPECT_FALSE(inFile(files.pc, trace)) << trace << " in " << files.pc;
        EXPECT_FALSE(inFile(files.browser, trace)) << trace << " in " << files.browser;
    }
    for (const char* trace : {"QZDA", "QZEA", "Dario", "Elena"}) EXPECT_TRUE(inFile(files.pc, trace)) << trace;
    for (const char* trace : {"QZDB", "Dario"}) EXPECT_TRUE(inFile(files.browser, trace)) << trace;
    // Six sessions were written and four were the class's: Anna Rossi's two, Bruno Esposito's and
    // Carla Neri's. Dario's and Elena's are left.
    EXPECT_EQ(queryNumber(files.pc, "SELECT count(*) FROM session"), 2);
    // Asks by key and by name, so a row counts as left over even if only one of its two columns
    // still points to the class.
    EXPECT_EQ(queryNumber(files.pc,
                          "SELECT count(*) FROM session WHERE pupil_key IN ('anna rossi', 'bruno esposito', 'carla "
                          "neri') OR pupil NOT IN ('Dario', 'Elena')"),
              0);
    EXPECT_EQ(queryNumber(files.pc, "SELECT count(*) FROM word"), 2);
    // Each session was written with one word and one wrong key, so two of each must stay. A higher
    // number means rows left without their session, a lower one that the other class lost some.
    EXPECT_EQ(queryNumber(files.pc, "SELECT count(*) FROM wrong_key"), 2);
    // The inner query sorts the words first, so that the joined text can be compared whatever
    // order the rows are stored in.
    EXPECT_EQ(queryText(files.pc, "SELECT group_concat(text, '|') FROM (SELECT text FROM word ORDER BY text)"),
              "QZDA|QZEA");
    EXPECT_EQ(queryText(files.pc, "PRAGMA integrity_check"), "ok");
}

// The typed text is all that the tool gets on standard input, line ends included. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct Answer {
    const char* name;
    std::string typed;
    bool confirms;
};

class ForgetClassAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(ForgetClassAnswer, OnlySiClearsTheClassAndAnythingElseLeavesAll) {
    TempFolder folder;
    const Files files = writeFiles(folder);
    // Copied before the tool runs, to be compared byte for byte when the answer is no
    // confirmation.
    const std::string pcBefore = fileBytes(files.pc), browserBefore = fileBytes(files.browser);
    ToolRun run = report(folder, {"--records", files.pc, "--records", files.browser, "--forget-class", files.classFile},
                         GetParam().typed);
    EXPECT_NE(run.err.find(kQuestionOf2B), std::string::npos) << run.err;
    // An absent pupil is told but does not stop the rest: the same run still clears the other
    // three when SI is typed.
    EXPECT_NE(run.err.find("Not in the records: Zeno\n"), std::string::npos) << run.err;
    if (!GetParam().confirms) {
        // An answer other than SI ends with 1, apart from the 2 of a command that is refused
        // before the question.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Nothing deleted."), std::string::npos) << run.err;
        EXPECT_EQ(fileBytes(files.pc), pcBefore);
        EXPECT_EQ(fileBytes(files.browser), browserBefore);
        EXPECT_FALSE(exists(files.pc + "-journal"));
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    // The counts are sessions for each file, in the order the files were given: QZAA, QZAB, QZBA
    // and QZCA in the first, QZAC in the second. The last line counts pupils over both.
    EXPECT_EQ(run.out, files.pc + ": 4 sessions deleted\n" + files.browser +
                           ": 1 session deleted\n"
                           "Deleted the data of 3 pupils: Anna Rossi, Bruno Esposito, Carla Neri.\n");
    expectClassGone(files);
    // Reads both files again through the tool itself. Dario has one session in each, so 2 in all,
    // and his last is the browser's of 3 November.
    run = report(folder, {"--records", files.pc, "--records", files.browser, "--pupils"}, "");
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nDario\t2\t2026-11-03\nElena\t1\t2026-10-13\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Typed, ForgetClassAnswer, ::testing::Values(
    Answer{"Si", "SI\n", true},
    Answer{"siSmall", "si\n", true},
    Answer{"siBlanks", "  SI \t\n", true},
    Answer{"siWithAccent", "s\xc3\xac\n", true},
    Answer{"siCapitalAccentNoLineEnd", "S\xc3\x8c", true},
    Answer{"siCrLf", "SI\r\n", true},
    Answer{"nothing", "", false},
    Answer{"emptyLine", "\n", false},
    Answer{"no", "no\n", false},
    Answer{"s", "S\n", false},
    Answer{"yes", "yes\n", false},
    Answer{"twice", "SI SI\n", false},
    Answer{"longer", "SII\n", false},
    Answer{"siOnTheSecondLine", "\nSI\n", false},
    Answer{"ok", "OK\n", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A script answers with --yes: nothing is asked, nothing read.
TEST(ForgetClass, WithYesAsksNothing) {
    TempFolder folder;
    const Files files = writeFiles(folder);
    // The input holds a no on purpose: if the tool read it, nothing would be deleted and the
    // checks below would fail.
    ToolRun run =
        report(folder, {"--records", files.pc, "--records", files.browser, "--forget-class", files.classFile, "--yes"},
               "no\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Delete the data"), std::string::npos) << run.err;
    expectClassGone(files);
}

TEST(ForgetClass, AllOfEveryFile) {
    TempFolder folder;
    const Files files = writeFiles(folder);
    ToolRun run = report(folder, {"--records", files.pc, "--records", files.browser, "--forget-all"}, "SI\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Five pupils over the two files together. Dario is in both and is named once.
    EXPECT_NE(run.err.find("Delete the data of 5 pupils (Anna Rossi, Bruno Esposito, Carla Neri, Dario, Elena)? "
                           "Type SI to confirm"),
              std::string::npos)
        << run.err;
    std::vector<std::string> traces = kGoneTraces;
    traces.insert(traces.end(), kKeptTraces.begin(), kKeptTraces.end());
    traces.push_back("QZDB");
    for (const std::string& trace : traces) {
        EXPECT_FALSE(inFile(files.pc, trace)) << trace;
        EXPECT_FALSE(inFile(files.browser, trace)) << trace;
    }
    // The tables must still be there and empty; a missing one would make the query fail.
    for (const char* table : {"session", "word", "wrong_key"})
        EXPECT_EQ(queryNumber(files.pc, std::string("SELECT count(*) FROM ") + table), 0) << table;
    EXPECT_EQ(queryText(files.pc, "PRAGMA integrity_check"), "ok");
    // The export is left a readable export of no session, with its header.
    EXPECT_EQ(fileBytes(files.browser), records::exportHeader());
}

// Args holds only what follows the two records files on the command line. The word CLASS stands
// for the class file, whose path is not known until the test has made its folder.
struct Refusal {
    const char* name;
    std::string classText;  // written to the class file given; "-": none written
    std::vector<std::string> args;
    const char* says;
};

class ForgetClassRefused : public ::testing::TestWithParam<Refusal> {};

// Exit status 2, a message, and every file as it was; nothing asked.
TEST_P(ForgetClassRefused, ChangesNothing) {
    TempFolder folder;
    const Files files = writeFiles(folder);
    // The class file is there already from writeFiles, so the case without one has to remove it.
    if (GetParam().classText != "-")
        writeBytes(files.classFile, GetParam().classText);
    else
        std::remove(files.classFile.c_str());
    const std::string pcBefore = fileBytes(files.pc), browserBefore = fileBytes(files.browser);
    std::vector<std::string> args = {"--records", files.pc, "--records", files.browser};
    for (std::string arg : GetParam().args) args.push_back(arg == "CLASS" ? files.classFile : arg);
    // SI is ready on the input, so a command wrongly let through would really delete and the byte
    // comparisons would show it.
    ToolRun run = report(folder, args, "SI\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Delete the data"), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(files.pc), pcBefore);
    EXPECT_EQ(fileBytes(files.browser), browserBefore);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Classes, ForgetClassRefused, ::testing::Values(
    Refusal{"nobodyOfTheClass", "Zeno\nUgo\n", {"--forget-class", "CLASS"}, "no pupil of"},
    Refusal{"aNameTwice", "Anna Rossi\nanna rossi\n", {"--forget-class", "CLASS"}, "Line 2: the name anna rossi is there already"},
    Refusal{"noClassFile", "-", {"--forget-class", "CLASS"}, "cannot read the class file"},
    Refusal{"aFolder", "-", {"--forget-class", "/tmp"}, "not a regular file"},
    Refusal{"classMissing", kClass2B, {"--forget-class"}, "missing the value of --forget-class"},
    Refusal{"yesAlone", kClass2B, {"--yes", "--pupils"}, "--yes goes only with"},
    Refusal{"twoActions", kClass2B, {"--forget-class", "CLASS", "--forget-all"}, "--forget-all [--yes]"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// What the browser's page deletes: each pupil's every spelling in its
// store, which keeps entries by the spelling they were written with.
TEST(ForgetClass, NamesEverySpellingOfEachPupil) {
    std::vector<records::SessionRow> sessions;
    for (const auto* list : {&kPc, &kBrowser})
        for (const Practised& p : *list) {
            records::SessionRow row;
            row.pupil = p.pupil;
            row.started = p.started;
            sessions.push_back(row);
        }
    // The class is given in another order and other capitals than the records, to tell apart what
    // is taken from each: the order comes from the class, the spelling shown from the sessions.
    const records::PupilsToForget chosen =
        records::pupilsOfClass(sessions, {"carla neri", "Zeno", "ANNA rossi", "Bruno Esposito"});
    EXPECT_EQ(chosen.pupils, (std::vector<std::string>{"Carla Neri", "Anna Rossi", "Bruno Esposito"}));
    // Spellings are exact, double blank and capitals included, and stay grouped by pupil, in the
    // order the sessions have them.
    EXPECT_EQ(chosen.spellings,
              (std::vector<std::string>{"Carla Neri", "Anna Rossi", "anna  ROSSI", "ANNA ROSSI", "Bruno Esposito"}));
    EXPECT_EQ(chosen.absent, std::vector<std::string>{"Zeno"});
    EXPECT_EQ(records::forgetQuestion(chosen.pupils),
              "Delete the data of 3 pupils (Carla Neri, Anna Rossi, Bruno Esposito)? Type SI to confirm");
    const records::PupilsToForget all = records::everyPupil(sessions);
    // Sorted by name, not by first session: Dario practised before Carla Neri but comes after her.
    EXPECT_EQ(all.pupils, (std::vector<std::string>{"Anna Rossi", "Bruno Esposito", "Carla Neri", "Dario", "Elena"}));
    // Eight sessions give seven spellings: three of Anna Rossi and one for each of the other four,
    // as Dario's two sessions spell him alike.
    EXPECT_EQ(all.spellings.size(), 7u);
    EXPECT_EQ(records::forgetQuestion({"Dario"}), "Delete the data of 1 pupil (Dario)? Type SI to confirm");
}

}  // namespace
