// The export's first lines: the format, then comments saying what the file
// holds and the day it was made; read back with them, comments anywhere
// skipped, a file of version 1 (without them) still read; and an export
// written again by tirlo-report private to its owner, with the lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/export.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

mode_t modesOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The lines as whoever opens the file reads them.
const std::string kHeaderOf22December =
    "tirlo-registro 3\n"
    "# Registro di Tirlo: nomi e errori di alunni, dati personali di minori. Da tenere al sicuro e cancellare a fine "
    "anno.\n"
    "# Creato il 22/12/2026.\n";

TEST(ExportHeader, SaysWhatTheFileHoldsAndTheDay) {
    EXPECT_EQ(records::exportHeader("22/12/2026"), kHeaderOf22December);
    // Made today, and so is a whole set of records written out.
    const std::string made = "# Creato il " + today() + ".\n";
    EXPECT_EQ(records::exportHeader().substr(records::exportHeader().size() - made.size()), made);
    records::Records none;
    EXPECT_EQ(records::exportRecords(none), records::exportHeader());
}

const std::string kSession = "S\tb1\tBruno\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n";
const std::string kWord = "W\tb1\t1\t2026-11-02T09:01:00+01:00\tGATTO\t7\t34\t5\t1\t4.5\t1\n";
const std::string kKey = "K\tT\tD\t3\t3\n";
const std::string kEnd = "E\tb1\t2026-11-02T09:10:00+01:00\n";

struct Text {
    const char* name;
    std::string text;
};

class ExportComments : public ::testing::TestWithParam<Text> {};

// Each reads as the one session of Bruno, its word and the word's wrong key.
TEST_P(ExportComments, AreSkippedWhereverTheyStand) {
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(GetParam().text, "bruno.txt", read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].pupil, "Bruno");
    EXPECT_EQ(read[0].ended, "2026-11-02T09:10:00+01:00");
    ASSERT_EQ(read[0].words.size(), 1u);
    EXPECT_EQ(read[0].words[0].text, "GATTO");
    ASSERT_EQ(read[0].words[0].wrong.size(), 1u);
    EXPECT_EQ(read[0].words[0].wrong[0].typed, "D");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ExportComments, ::testing::Values(
    Text{"WithItsHeader", kHeaderOf22December + kSession + kWord + kKey + kEnd},
    Text{"OfVersion1WithoutComments", "tirlo-registro 1\n" + kSession + kWord + kKey + kEnd},
    Text{"HeaderWithCrLf", "tirlo-registro 2\r\n# Registro di Tirlo\r\n# Creato il 22/12/2026.\r\n" + kSession + kWord +
                               kKey + kEnd},
    Text{"NoteBetweenAWordAndItsKey", kHeaderOf22December + kSession + kWord + "# corretto a mano\n" + kKey + kEnd},
    Text{"NoteAtTheEnd", kHeaderOf22December + kSession + kWord + kKey + kEnd + "#\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ExportComments, AFileOfOnlyItsHeaderHoldsNoSession) {
    std::vector<records::SessionRow> read;
    std::string error;
    EXPECT_TRUE(records::readExport(kHeaderOf22December, "vuoto.txt", read, error)) << error;
    EXPECT_TRUE(read.empty());
    // A "#" begins a comment only at the start of a line.
    EXPECT_FALSE(records::readExport(kHeaderOf22December + " # nota\n", "nota.txt", read, error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}

// An export of version 1 (Anna's and Bruno's sessions), as a browser
// downloaded it, readable by others; each change tirlo-report makes writes
// it again in format 2, with its lines, for its owner alone.
struct Rewrite {
    const char* name;
    std::vector<std::string> args;
    mode_t before;
};

class ExportRewritten : public ::testing::TestWithParam<Rewrite> {};

TEST_P(ExportRewritten, IsTheOwnersAloneAndSaysWhatItHolds) {
    TempFolder folder;
    const std::string page = folder / "registro-tirlo.txt";
    writeBytes(page, "tirlo-registro 1\n" + kSession + kWord + kKey + kEnd +
                         "S\ta1\tAnna\t2026-11-03T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n");
    ASSERT_EQ(chmod(page.c_str(), GetParam().before), 0);
    std::vector<std::string> args = {"--records", page};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    ToolRun run = report(folder, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(modesOf(page), 0600u);
    const std::string text = fileBytes(page);
    EXPECT_EQ(text.compare(0, records::exportHeader().size(), records::exportHeader()), 0) << text;
    run = report(folder, {"--records", page, "--pupils"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Bruno\t1\t"), std::string::npos) << run.out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, ExportRewritten, ::testing::Values(
    Rewrite{"forgetOfAReadableFile", {"--forget", "Anna"}, 0644},
    Rewrite{"forgetOfAFileForAll", {"--forget", "Anna"}, 0666},
    Rewrite{"forgetSessionOfAGroupsFile", {"--forget-session", "a1"}, 0660},
    Rewrite{"renameOfAReadableFile", {"--rename", "Anna", "Anna R."}, 0644},
    Rewrite{"forgetOfAPrivateFile", {"--forget", "Anna"}, 0600}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A teacher's account changing an export that another account left in a
// folder they share: the file cannot be made private before it is written
// again, only the copy that takes its place. Run as root, the tool itself
// as another user.
TEST(ExportRewritten, OfAnotherOwnerIsMadePrivateOnceItIsTheTeachers) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the tool as another user";
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const std::string page = folder / "registro-tirlo.txt";
    writeBytes(page, "tirlo-registro 1\n" + kSession + kWord + kKey + kEnd);
    ASSERT_EQ(chmod(page.c_str(), 0644), 0);
    const uid_t teacher = 65534;
    pid_t child = fork();
    if (child == 0) {
        int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (setgid(teacher) != 0 || setuid(teacher) != 0) _exit(126);
        std::string records = page;
        execl(TIRLO_REPORT_TOOL, TIRLO_REPORT_TOOL, "--records", records.c_str(), "--forget", "Bruno", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat info {};
    ASSERT_EQ(stat(page.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, teacher);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(fileBytes(page), records::exportHeader());
}

}  // namespace
