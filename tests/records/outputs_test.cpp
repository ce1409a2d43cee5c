// tirlo-report never writes over the records it reads: an output that is
// an input (by the same name, through a link or by another name), a file
// SQLite keeps beside one, the other output, or any records file or
// export is refused before anything is written, exit status 2, with a
// message naming it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/records/records_helpers.h"

namespace {

using namespace records_test;

// Every file and link in the folder with its bytes (links as their targets'
// names), but for the tool's own output.
std::map<std::string, std::string> folderContents(const TempFolder& folder) {
    std::map<std::string, std::string> contents;
    const std::string list = folder / "list.txt";
    std::system(("cd '" + folder.path() + "' && find . \\( -type f -o -type l \\) ! -name list.txt " +
                 "! -name 'tool.*' > list.txt")
                    .c_str());
    std::string names = fileBytes(list), name;
    for (std::size_t at = 0, end; at < names.size(); at = end + 1) {
        end = names.find('\n', at);
        name = names.substr(at, end - at);
        char target[4096];
        const ssize_t n = readlink((folder / name).c_str(), target, sizeof target);
        contents[name] = n > 0 ? "-> " + std::string(target, static_cast<std::size_t>(n)) : fileBytes(folder / name);
    }
    return contents;
}

// A records file of one session of one word.
void writeOneSession(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
    recorder->recordWord(word("CASA", 0, 4, 1));
    recorder->endSession("2026-11-02T09:10:00+01:00");
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // names in the test's folder, or options
    const char* named;              // the output the message must name
};

class ReportOutputRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReportOutputRefused, NothingWrittenAndTheOutputNamed) {
    TempFolder folder;
    const std::string records = folder / "registro.sqlite";
    ASSERT_NO_FATAL_FAILURE(writeOneSession(records));
    {
        std::string error;
        ASSERT_TRUE(records::Recorder::open(folder / "altro.sqlite", error)) << error;
    }
    writeBytes(folder / "esportato.txt", "tirlo-registro 1\n");
    ASSERT_EQ(mkdir((folder / "sotto").c_str(), 0700), 0);
    ASSERT_EQ(symlink("registro.sqlite", (folder / "collegamento.sqlite").c_str()), 0);
    ASSERT_EQ(symlink("pagina.html", (folder / "alla-pagina.html").c_str()), 0);  // not made yet
    setenv("XDG_DATA_HOME", (folder / "dati").c_str(), 1);
    ASSERT_EQ(mkdir((folder / "dati").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "dati/tirlo").c_str(), 0700), 0);
    ASSERT_EQ(symlink("../../registro.sqlite", (folder / "dati/tirlo/registro.sqlite").c_str()), 0);
    const auto before = folderContents(folder);

    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) args.push_back(arg.rfind("--", 0) == 0 ? arg : folder / arg);
    const ToolRun run = report(folder, args);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(folder / GetParam().named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folderContents(folder), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outputs, ReportOutputRefused, ::testing::Values(
    Refusal{"PageOverTheRecordsRead", {"--records", "registro.sqlite", "--html", "registro.sqlite"}, "registro.sqlite"},
    Refusal{"TableOverTheRecordsRead", {"--records", "registro.sqlite", "--csv", "registro.sqlite"}, "registro.sqlite"},
    Refusal{"PageOverTheMachinesRecords", {"--html", "dati/tirlo/registro.sqlite"}, "dati/tirlo/registro.sqlite"},
    Refusal{"ThroughALinkToTheRecords", {"--records", "registro.sqlite", "--html", "collegamento.sqlite"},
            "collegamento.sqlite"},
    Refusal{"RecordsReadThroughALink", {"--records", "collegamento.sqlite", "--csv", "registro.sqlite"},
            "registro.sqlite"},
    Refusal{"ByAnotherName", {"--records", "registro.sqlite", "--html", "sotto/../registro.sqlite"},
            "sotto/../registro.sqlite"},
    Refusal{"TheRecordsLog", {"--records", "registro.sqlite", "--html", "registro.sqlite-wal"}, "registro.sqlite-wal"},
    Refusal{"TheRecordsJournal", {"--records", "registro.sqlite", "--csv", "registro.sqlite-journal"},
            "registro.sqlite-journal"},
    Refusal{"PageAndTableTheSameFile", {"--records", "registro.sqlite", "--html", "uscita", "--csv", "uscita"},
            "uscita"},
    Refusal{"PageAndTableThroughALink",
            {"--records", "registro.sqlite", "--html", "pagina.html", "--csv", "alla-pagina.html"}, "pagina.html"},
    Refusal{"AnotherRecordsFile", {"--records", "registro.sqlite", "--html", "altro.sqlite"}, "altro.sqlite"},
    Refusal{"AnExport", {"--records", "registro.sqlite", "--csv", "esportato.txt"}, "esportato.txt"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// What is no records file is written as before: a new file, and an old
// report written again.
TEST(ReportOutputAllowed, NewFilesAndOldReports) {
    TempFolder folder;
    const std::string records = folder / "registro.sqlite";
    ASSERT_NO_FATAL_FAILURE(writeOneSession(records));
    writeBytes(folder / "vecchia.html", "<html>la pagina di ieri</html>\n");
    const std::string bytes = fileBytes(records);
    const ToolRun run =
        report(folder, {"--records", records, "--html", folder / "vecchia.html", "--csv", folder / "tabella.csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(fileBytes(folder / "vecchia.html").find("Anna"), std::string::npos);
    EXPECT_NE(fileBytes(folder / "tabella.csv").find("CASA"), std::string::npos);
    EXPECT_EQ(fileBytes(records), bytes);
}

}  // namespace
