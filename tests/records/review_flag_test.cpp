// Which words a lesson took from the review, as the records keep it: the
// SQLite file of schema 4 and the upgrade of a schema 3 file to it, the
// file read back whole and a session at a time, and the export of version
// 3, whose word line has the field only for a word of the review, beside
// the exports of before that are still read.
#include <gtest/gtest.h>

#include "records/export.h"
#include "records/files.h"
#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// A records file as schema 3 wrote it, before the words said whether they
// came from the review: two words of one session, one with a wrong key.
void writeSchemaThree(const std::string& path) {
    const std::string sql = std::string(kSchemaOne) + R"sql(
ALTER TABLE session ADD COLUMN pupil_key TEXT NOT NULL DEFAULT '';
DROP INDEX session_pupil;
CREATE INDEX session_pupil_key ON session (pupil_key);
ALTER TABLE session ADD COLUMN type_titles TEXT NOT NULL DEFAULT '';
PRAGMA user_version = 3;
INSERT INTO session VALUES (1, 'old1', 'Anna', '2026-10-05T09:00:00+02:00', '2026-10-05T09:10:00+02:00',
    'VGA 1.0.0', 'incorporato', '', 'fasi 3-4', 'anna', '');
INSERT INTO word VALUES (1, 1, 1, 'GATTO', 7, '2026-10-05T09:01:00+02:00', '34', 5, 0, 6.5, 1);
INSERT INTO word VALUES (2, 1, 2, 'BARCA', 2, '2026-10-05T09:02:00+02:00', '34', 5, 1, 7.5, 1);
INSERT INTO wrong_key VALUES (2, 1, 'B', 'D', 3, 1);
)sql";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

records::WordPractised reviewWord(const std::string& text, bool review, const std::string& when) {
    records::WordPractised w = word(text, 0, 4, 0, 3.5, when);
    w.review = review;
    return w;
}

// Each word of the sessions as "session:TEXT:review".
std::string flagsOf(const std::vector<records::SessionRow>& sessions) {
    std::string out;
    for (const records::SessionRow& s : sessions)
        for (const records::WordRow& w : s.words)
            out += (out.empty() ? "" : " ") + s.id + ":" + w.text + ":" + (w.review ? "1" : "0");
    return out;
}

std::string flagsOfSource(records::SessionSource& source) {
    std::vector<records::SessionRow> visited;
    std::string error;
    EXPECT_TRUE(source.forEach([&](const records::SessionRow& s) { visited.push_back(s); }, error)) << error;
    return flagsOf(visited);
}

TEST(ReviewFlag, ASchemaThreeFileIsUpgradedAndKeepsItsWords) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    writeSchemaThree(path);
    ASSERT_EQ(queryNumber(path, "PRAGMA user_version"), 3);
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("anna", "new1", "2026-10-12T09:00:00+02:00"));
        recorder->recordWord(reviewWord("BARCA", true, "2026-10-12T09:01:00+02:00"));
        recorder->recordWord(reviewWord("SOLE", false, "2026-10-12T09:02:00+02:00"));
        recorder->endSession("2026-10-12T09:05:00+02:00");
        EXPECT_EQ(recorder->pendingCount(), 0u);
    }
    EXPECT_EQ(queryNumber(path, "PRAGMA user_version"), 4);
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
    // The words of before are no review's; the rest of the file as it was.
    EXPECT_EQ(queryText(path,
                        "SELECT group_concat(uid || ':' || text || ':' || review || ':' || wrong_keys, ' ') FROM"
                        " (SELECT uid, text, review, wrong_keys FROM word JOIN session ON session.id = session_id"
                        " ORDER BY word.id)"),
              "old1:GATTO:0:0 old1:BARCA:0:1 new1:BARCA:1:0 new1:SOLE:0:0");
    EXPECT_EQ(queryText(path, "SELECT asked || typed FROM wrong_key"), "BD");
    EXPECT_EQ(queryText(path, "SELECT group_concat(pupil, ' ') FROM (SELECT pupil FROM session ORDER BY id)"),
              "Anna Anna");

    // Read back whole, and a session at a time as a report reads it.
    records::Records all;
    std::string error;
    ASSERT_TRUE(records::loadRecords({path}, all, error)) << error;
    EXPECT_EQ(flagsOf(all.sessions), "old1:GATTO:0 old1:BARCA:0 new1:BARCA:1 new1:SOLE:0");
    records::RecordsFiles files;
    ASSERT_TRUE(files.open({path}, error)) << error;
    EXPECT_EQ(flagsOfSource(files), "old1:GATTO:0 old1:BARCA:0 new1:BARCA:1 new1:SOLE:0");
}

// The word line of a review's word has one field more, "1"; a word of an
// ordinary lesson is written as before.
TEST(ReviewFlag, TheExportWritesTheFieldOnlyForAWordOfTheReview) {
    const std::string taken = records::exportWord("s", 1, reviewWord("BARCA", true, "2026-11-02T09:01:00+01:00"));
    const std::string ordinary = records::exportWord("s", 2, reviewWord("SOLE", false, "2026-11-02T09:02:00+01:00"));
    EXPECT_EQ(taken, "W\ts\t1\t2026-11-02T09:01:00+01:00\tBARCA\t0\t34\t4\t0\t3.5\t1\t1\n");
    EXPECT_EQ(ordinary, "W\ts\t2\t2026-11-02T09:02:00+01:00\tSOLE\t0\t34\t4\t0\t3.5\t1\n");
    EXPECT_EQ(records::exportHeader("02/11/2026").compare(0, 17, "tirlo-registro 3\n"), 0);

    // A wrong key after the field still belongs to its word.
    records::WordPractised wrong = reviewWord("DADO", true, "2026-11-02T09:03:00+01:00");
    wrong.wrongKeys = 1;
    wrong.wrong = {{"D", "B", 3, 1}};
    const std::string text = records::exportHeader() +
                             records::exportSession(session("Anna", "s", "2026-11-02T09:00:00+01:00")) + taken +
                             ordinary + records::exportWord("s", 3, wrong);
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(text, "x.txt", read, error)) << error;
    EXPECT_EQ(flagsOf(read), "s:BARCA:1 s:SOLE:0 s:DADO:1");
    ASSERT_EQ(read[0].words.size(), 3u);
    ASSERT_EQ(read[0].words[2].wrong.size(), 1u);
    EXPECT_EQ(read[0].words[2].wrong[0].typed, "B");

    // Written again whole (a pupil forgotten, one renamed), the flags stay.
    records::Records records;
    records.sessions = read;
    read.clear();
    ASSERT_TRUE(records::readExport(records::exportRecords(records), "y.txt", read, error)) << error;
    EXPECT_EQ(flagsOf(read), "s:BARCA:1 s:SOLE:0 s:DADO:1");
}

struct Lines {
    const char* name;
    std::string text;
    bool reads;
    std::string flags;  // what reads, or what the message says
};

class ReviewFieldByVersion : public ::testing::TestWithParam<Lines> {};

const std::string kStart = "S\tb1\tBruno\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n";
const std::string kPlain = "W\tb1\t1\t2026-11-02T09:01:00+01:00\tGATTO\t7\t34\t5\t1\t4.5\t1\n";
const std::string kTaken = "W\tb1\t2\t2026-11-02T09:02:00+01:00\tBARCA\t2\t34\t5\t0\t4.5\t1\t1\n";

// The exports of before read as they did; the field is version 3's alone.
TEST_P(ReviewFieldByVersion, ReadsOrIsRefused) {
    std::vector<records::SessionRow> read;
    std::string error;
    const bool ok = records::readExport(GetParam().text, "bruno.txt", read, error);
    ASSERT_EQ(ok, GetParam().reads) << error;
    if (ok)
        EXPECT_EQ(flagsOf(read), GetParam().flags);
    else
        EXPECT_NE(error.find(GetParam().flags), std::string::npos) << error;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Exports, ReviewFieldByVersion, ::testing::Values(
    Lines{"Version1", "tirlo-registro 1\n" + kStart + kPlain, true, "b1:GATTO:0"},
    Lines{"Version2", "tirlo-registro 2\n# nota\n" + kStart + kPlain, true, "b1:GATTO:0"},
    // A browser's lines kept before version 3, under the header of now.
    Lines{"Version3OfOldLines", "tirlo-registro 3\n" + kStart + kPlain, true, "b1:GATTO:0"},
    Lines{"Version3", "tirlo-registro 3\n" + kStart + kPlain + kTaken, true, "b1:GATTO:0 b1:BARCA:1"},
    Lines{"Version3WrittenZero", "tirlo-registro 3\n" + kStart +
          "W\tb1\t1\t2026-11-02T09:01:00+01:00\tGATTO\t7\t34\t5\t1\t4.5\t1\t0\n", true, "b1:GATTO:0"},
    Lines{"FieldInVersion2", "tirlo-registro 2\n" + kStart + kTaken, false, "line 3: damaged file"},
    Lines{"FieldNotAFlag", "tirlo-registro 3\n" + kStart +
          "W\tb1\t1\t2026-11-02T09:01:00+01:00\tGATTO\t7\t34\t5\t1\t4.5\t1\tsi\n", false, "line 3: damaged file"},
    Lines{"TwoFieldsMore", "tirlo-registro 3\n" + kStart +
          "W\tb1\t1\t2026-11-02T09:01:00+01:00\tGATTO\t7\t34\t5\t1\t4.5\t1\t1\t1\n", false, "line 3"}),
    [](const ::testing::TestParamInfo<Lines>& info) { return std::string(info.param.name); });
// clang-format on

// The same words through the SQLite file and through an export of it come
// back with the same flags.
TEST(ReviewFlag, TheSqliteFileAndItsExportAgree) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite", page = folder / "esportato.txt";
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
        recorder->recordWord(reviewWord("BARCA", true, "2026-11-02T09:01:00+01:00"));
        recorder->recordWord(reviewWord("SOLE", false, "2026-11-02T09:02:00+01:00"));
        recorder->recordWord(reviewWord("DADO", true, "2026-11-02T09:03:00+01:00"));
    }
    records::Records fromFile;
    std::string error;
    ASSERT_TRUE(records::loadRecords({path}, fromFile, error)) << error;
    writeBytes(page, records::exportRecords(fromFile));
    records::Records fromExport;
    ASSERT_TRUE(records::loadRecords({page}, fromExport, error)) << error;
    EXPECT_EQ(flagsOf(fromFile.sessions), "a1:BARCA:1 a1:SOLE:0 a1:DADO:1");
    EXPECT_EQ(flagsOf(fromExport.sessions), flagsOf(fromFile.sessions));
}

}  // namespace
