// The report's files: private to their owner as the records are, whatever
// the umask, and each the same whether the report is written to a file or
// to standard output, over records of many sessions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

mode_t modesOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void writeClass(const std::string& path, int sessions) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    const char* pupils[] = {"Anna", "Bruno", "Carla"};
    for (int s = 0; s < sessions; ++s) {
        char started[40];
        std::snprintf(started, sizeof started, "2026-%02d-%02dT09:%02d:00+01:00", 1 + s / 28 % 12, 1 + s % 28, s % 60);
        recorder->beginSession(session(pupils[s % 3], "", started));
        for (int w = 0; w < 5; ++w) recorder->recordWord(word(w % 2 ? "CITTA'" : "GATTO", 7, 5, w % 3, 4.5, started));
        recorder->endSession(started);
    }
}

class ReportFiles : public ::testing::TestWithParam<mode_t> {};

TEST_P(ReportFiles, AreMadeForTheirOwnerOnly) {
    TempFolder folder;
    writeClass(folder / "registro.sqlite", 6);
    const mode_t before = umask(GetParam());
    ToolRun run = report(
        folder, {"--records", folder / "registro.sqlite", "--html", folder / "r.html", "--csv", folder / "r.csv"});
    umask(before);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(modesOf(folder / "r.html"), 0600u);
    EXPECT_EQ(modesOf(folder / "r.csv"), 0600u);
}

INSTANTIATE_TEST_SUITE_P(Umasks, ReportFiles, ::testing::Values(mode_t(022), mode_t(002), mode_t(0)),
                         [](const auto& info) { return "umask" + std::to_string(info.param); });

// The report is written as it is made: a file and standard output get the
// same bytes, over sessions enough for many pieces.
TEST(ReportStream, AFileAndStandardOutputAlike) {
    TempFolder folder;
    writeClass(folder / "registro.sqlite", 300);
    for (const char* kind : {"--html", "--csv"}) {
        ToolRun toFile = report(folder, {"--records", folder / "registro.sqlite", kind, folder / "r"});
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        ToolRun toOut = report(folder, {"--records", folder / "registro.sqlite", kind, "-"});
        ASSERT_EQ(toOut.status, 0) << toOut.err;
        std::string written = fileBytes(folder / "r");
        // The page names the minute it was made: the two may differ there.
        const std::size_t made = written.find("Resoconto preparato il ");
        if (made != std::string::npos) toOut.out.replace(made, 40, written.substr(made, 40));
        EXPECT_GT(written.size(), 100000u) << kind;
        EXPECT_EQ(toOut.out, written) << kind;
    }
}

}  // namespace
