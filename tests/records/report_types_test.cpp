// The word types as the report names them: by the titles each session keeps
// of its word list (a teacher's), carried through the SQLite file, its
// migration from the schema that had no titles, and the export; by the
// built-in table for the built-in list.
#include <gtest/gtest.h>

#include "records/export.h"
#include "records/files.h"
#include "records/report.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// A records file as schema 1 wrote it, before the sessions kept titles:
// one session of the built-in list and one of a teacher's.
void writeSchemaOne(const std::string& path) {
    const std::string sql = std::string(kSchemaOne) + R"sql(
INSERT INTO session VALUES (1, 'old1', 'Anna', '2026-10-05T09:00:00+02:00', '2026-10-05T09:10:00+02:00',
    'VGA 1.0.0', 'incorporato', '', 'fasi 3-4');
INSERT INTO session VALUES (2, 'old2', 'Anna', '2026-10-12T09:00:00+02:00', NULL,
    'VGA 1.0.0', 'animali.txt', '0123456789abcdef', 'fasi 3-4');
INSERT INTO word VALUES (1, 1, 1, 'GATTO', 7, '2026-10-05T09:01:00+02:00', '34', 5, 0, 6.5, 1);
INSERT INTO word VALUES (2, 2, 1, 'VOLPE', 1, '2026-10-12T09:01:00+02:00', '34', 5, 1, 7.5, 1);
INSERT INTO wrong_key VALUES (2, 1, 'P', 'B', 3, 4);
)sql";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

records::SessionStart teachersList(const std::string& id, const std::string& started) {
    records::SessionStart start = session("Anna", id, started);
    start.wordList = "animali.txt";
    start.wordListHash = "0123456789abcdef";
    start.typeTitles = "Animali della fattoria\nAnimali del bosco\nAnimali del mare";
    return start;
}

// The titles the page gives each type of Anna's, in the table's order.
std::string typesShown(const std::string& html) {
    std::string shown;
    for (std::size_t at = 0; (at = html.find(" data-title=\"", at)) != std::string::npos;) {
        at += 13;
        shown += (shown.empty() ? "" : "|") + html.substr(at, html.find('"', at) - at);
    }
    return shown;
}

TEST(ReportTypes, AnOlderFileIsMigratedAndKeepsItsSessions) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    writeSchemaOne(path);
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(teachersList("new1", "2026-10-19T09:00:00+02:00"));
        recorder->recordWord(word("PESCE", 2, 5, 0, 5, "2026-10-19T09:01:00+02:00"));
        recorder->endSession("2026-10-19T09:05:00+02:00");
    }
    EXPECT_EQ(queryNumber(path, "PRAGMA user_version"), records::kSchemaVersion);
    EXPECT_EQ(queryText(path, "SELECT group_concat(uid || ':' || type_titles, '|') FROM session ORDER BY id"),
              "old1:|old2:|new1:Animali della fattoria\nAnimali del bosco\nAnimali del mare");
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");

    ToolRun run = report(folder, {"--records", path, "--html", folder / "r.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The teacher's list of before has no titles: its type by number, never
    // by the built-in list's name of that number.
    EXPECT_EQ(typesShown(fileBytes(folder / "r.html")),
              "1) Tipo 1 (animali.txt)|2) Animali del mare (animali.txt)|7) Doppie (parole di Tirlo)");
}

TEST(ReportTypes, TheExportCarriesTheTitles) {
    records::Records written;
    written.sessions.push_back({"e1",
                                "Anna",
                                "2026-11-02T09:00:00+01:00",
                                "",
                                "VGA 1.0.0",
                                "animali.txt",
                                "0123456789abcdef",
                                "fasi 3-4",
                                {},
                                "Animali della fattoria\nAnimali del bosco"});
    written.sessions.push_back(
        {"e2", "Anna", "2026-11-03T09:00:00+01:00", "", "VGA 1.0.0", "incorporato", "", "fasi 3-4", {}, ""});
    for (records::SessionRow& s : written.sessions)
        s.words.push_back({"VOLPE", 1, "34", 5, 0, 5, true, "2026-11-02T09:01:00+01:00", {}});
    const std::string text = records::exportRecords(written);
    // A session of the built-in list is written as before the titles were kept.
    EXPECT_NE(text.find("S\te2\tAnna\t2026-11-03T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n"),
              std::string::npos)
        << text;
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(text, "x.txt", read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].typeTitles, "Animali della fattoria\nAnimali del bosco");
    EXPECT_EQ(read[1].typeTitles, "");

    records::Records again;
    records::mergeSessions(again, read);
    const std::string html = records::htmlReport(again, "oggi");
    EXPECT_EQ(typesShown(html),
              "1) Animali del bosco (animali.txt)|1) Parole semplici pi\xc3\xb9 lunghe, anche con articolo "
              "(parole di Tirlo)");
}

struct Title {
    const char* titles;
    int type;
    const char* shown;
};

class TypeTitle : public ::testing::TestWithParam<Title> {};

TEST_P(TypeTitle, FromTheSessionOrTheBuiltInList) {
    EXPECT_EQ(records::typeTitle(GetParam().titles, GetParam().type), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Titles, TypeTitle, ::testing::Values(
    Title{"", 0, "0) Parole semplici di due sillabe"},
    Title{"", 9, "9) Accenti"},
    Title{"Accenti", 0, "0) Accenti"},
    Title{"Doppie facili\nDoppie nelle frasi", 1, "1) Doppie nelle frasi"},
    Title{"Doppie facili\nDoppie nelle frasi", 2, "2) Tipo 2"}),
    [](const auto& info) { return "title" + std::to_string(info.index); });
// clang-format on

}  // namespace
