// The export of the records, as the browser pages write it: read back as
// written, damaged or foreign files refused with a message naming the file
// and the line, and tirlo-report merging an export with an SQLite file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "records/export.h"
#include "records/files.h"
#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

records::WordPractised practisedWord(const std::string& text, int type, int right, double seconds,
                                     std::vector<records::WrongKey> wrong, bool finished = true) {
    records::WordPractised w = word(text, type, right, 0, seconds, "2026-11-02T09:01:00+01:00");
    w.wrong = std::move(wrong);
    w.wrongKeys = static_cast<int>(w.wrong.size());
    w.finished = finished;
    return w;
}

// Texts that a line-oriented file must carry through: tabs, line ends,
// backslashes, quotes, accents; and seconds that are no round number.
records::Records awkward() {
    records::Records r;
    records::SessionRow s;
    s.id = "0123456789abcdef0123456789abcdef";
    s.pupil = "Zo\xc3\xab D'Annunzio-Rossi";
    s.started = "2026-11-02T09:00:00+01:00";
    s.ended = "2026-11-02T09:10:00+01:00";
    s.build = "VGA 1.0.0";
    s.wordList = "parole\tdi\\classe.txt";
    s.wordListHash = "00ff00ff00ff00ff";
    s.settings = "fasi 3-4, parole 1-500";
    records::WordRow w;
    w.text = "PERCH\xc3\x89";
    w.type = 9;
    w.phases = "345";
    w.rightKeys = 6;
    w.wrongKeys = 2;
    w.seconds = 0.1 + 0.2;
    w.finished = true;
    w.when = "2026-11-02T09:01:00+01:00";
    w.wrong = {{"\xc3\x89", "\\", 4, 6}, {"R", "\n\r\t", 5, 4}};
    s.words.push_back(w);
    w.text = "L'ALBERO";
    w.type = 8;
    w.seconds = 12;
    w.finished = false;
    w.wrong.clear();
    w.wrongKeys = 0;
    s.words.push_back(w);
    r.sessions.push_back(s);
    s.id = "second";
    s.ended.clear();
    s.words.clear();
    r.sessions.push_back(s);
    return r;
}

void expectSame(const records::Records& a, const std::vector<records::SessionRow>& b) {
    ASSERT_EQ(a.sessions.size(), b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const records::SessionRow &x = a.sessions[i], &y = b[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.pupil, y.pupil);
        EXPECT_EQ(x.started, y.started);
        EXPECT_EQ(x.ended, y.ended);
        EXPECT_EQ(x.build, y.build);
        EXPECT_EQ(x.wordList, y.wordList);
        EXPECT_EQ(x.wordListHash, y.wordListHash);
        EXPECT_EQ(x.settings, y.settings);
        ASSERT_EQ(x.words.size(), y.words.size());
        for (std::size_t j = 0; j < x.words.size(); ++j) {
            const records::WordRow &v = x.words[j], &w = y.words[j];
            EXPECT_EQ(v.text, w.text);
            EXPECT_EQ(v.type, w.type);
            EXPECT_EQ(v.phases, w.phases);
            EXPECT_EQ(v.rightKeys, w.rightKeys);
            EXPECT_EQ(v.wrongKeys, w.wrongKeys);
            EXPECT_EQ(v.seconds, w.seconds);
            EXPECT_EQ(v.finished, w.finished);
            EXPECT_EQ(v.when, w.when);
            ASSERT_EQ(v.wrong.size(), w.wrong.size());
            for (std::size_t k = 0; k < v.wrong.size(); ++k) {
                EXPECT_EQ(v.wrong[k].asked, w.wrong[k].asked);
                EXPECT_EQ(v.wrong[k].typed, w.wrong[k].typed);
                EXPECT_EQ(v.wrong[k].phase, w.wrong[k].phase);
                EXPECT_EQ(v.wrong[k].position, w.wrong[k].position);
            }
        }
    }
}

TEST(Export, ReadsBackWhatItWrote) {
    const records::Records written = awkward();
    const std::string text = records::exportRecords(written);
    EXPECT_EQ(text.compare(0, 17, "tirlo-registro 3\n"), 0);
    // One line a record: the awkward texts are escaped, never split a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 1 + 2 + 2 + 1 + 1);
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(text, "x.txt", read, error)) << error;
    expectSame(written, read);
}

// An export that went through a program that writes CR LF line ends (an
// editor, a mail, a Windows share) reads as it was.
TEST(Export, ReadsTheSameWithCarriageReturns) {
    const records::Records written = awkward();
    std::string text;
    for (char c : records::exportRecords(written)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(text, "x.txt", read, error)) << error;
    expectSame(written, read);
}

// The page writes the lines one entry at a time, and two tabs of the same
// browser may write at once: the sessions' lines come mixed, a word may
// come twice, an end may be missing.
// The page's own store: the words, wrong keys and end of a session whose
// start is gone are left out, the rest kept as it stands.
TEST(Export, AStoreLosesTheLinesOfASessionWithoutItsStart) {
    const std::string kept =
        "S\tid\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi\n"
        "W\tid\t1\t2026-11-02T09:01:00+01:00\tUVA\t0\t34\t3\t1\t2.5\t1\n"
        "K\tV\tB\t3\t2\n"
        "E\tid\t2026-11-02T09:10:00+01:00\n";
    const std::string orphans =
        "W\tvia\t1\t2026-11-02T09:01:00+01:00\tOCA\t0\t34\t3\t1\t2.5\t1\n"
        "K\tC\tX\t3\t2\n"
        "E\tvia\t2026-11-02T09:10:00+01:00\n";
    EXPECT_EQ(records::withoutSessionlessLines(orphans + kept), kept);
    std::vector<records::SessionRow> read;
    std::string error;
    EXPECT_FALSE(records::readExport(records::exportHeader() + orphans + kept, "x.txt", read, error));
    ASSERT_TRUE(records::readExport(records::exportHeader() + records::withoutSessionlessLines(orphans + kept), "x.txt",
                                    read, error))
        << error;
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].words.size(), 1u);
    EXPECT_EQ(read[0].words[0].wrong.size(), 1u);
}

TEST(Export, TakesSessionsMixedAndWordsWrittenTwice) {
    const std::string a = "aaaa", b = "bbbb";
    records::SessionStart first = session("Anna", a, "2026-11-02T09:00:00+01:00");
    records::SessionStart second = session("Bruno", b, "2026-11-02T09:00:05+01:00");
    const records::WordPractised uva = practisedWord("UVA", 0, 3, 2.5, {{"V", "B", 3, 2}});
    const records::WordPractised oca = practisedWord("OCA", 0, 3, 3.5, {});
    const std::string text = records::exportHeader() + records::exportSession(first) + records::exportSession(second) +
                             records::exportWord(b, 1, oca) + records::exportWord(a, 1, uva) +
                             records::exportWord(a, 1, uva) + records::exportWord(a, 2, oca) +
                             records::exportEnd(a, "2026-11-02T09:05:00+01:00");
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(text, "x.txt", read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].pupil, "Anna");
    ASSERT_EQ(read[0].words.size(), 2u);
    EXPECT_EQ(read[0].words[0].text, "UVA");
    EXPECT_EQ(read[0].words[0].wrong.size(), 1u);
    EXPECT_EQ(read[0].words[1].text, "OCA");
    EXPECT_EQ(read[0].ended, "2026-11-02T09:05:00+01:00");
    ASSERT_EQ(read[1].words.size(), 1u);
    EXPECT_EQ(read[1].ended, "");
}

// A session's start may stand twice in an export (an entry of the page's
// store written again, two exports joined into one file): written by hand
// here, the start repeated at the top, between the words and after the end.
// It is still one session, each word once.
struct RepeatedStart {
    const char* name;
    std::string text;
};

void PrintTo(const RepeatedStart& start, std::ostream* out) { *out << start.name; }

class ExportRepeatedStart : public ::testing::TestWithParam<RepeatedStart> {};

const std::string kStart = "S\tpagina1\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n";
const std::string kUva =
    "W\tpagina1\t1\t2026-11-02T09:01:00+01:00\tUVA\t0\t34\t3\t1\t2.5\t1\n"
    "K\tV\tB\t3\t2\n";
const std::string kOca = "W\tpagina1\t2\t2026-11-02T09:02:00+01:00\tOCA\t0\t34\t3\t0\t3.5\t1\n";
const std::string kEnd = "E\tpagina1\t2026-11-02T09:05:00+01:00\n";

TEST_P(ExportRepeatedStart, IsOneSessionWithEachWordOnce) {
    const std::string text = "tirlo-registro 1\n" + GetParam().text;
    std::vector<records::SessionRow> read;
    std::string error;
    ASSERT_TRUE(records::readExport(text, "x.txt", read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].id, "pagina1");
    EXPECT_EQ(read[0].ended, "2026-11-02T09:05:00+01:00");
    ASSERT_EQ(read[0].words.size(), 2u);
    EXPECT_EQ(read[0].words[0].text, "UVA");
    ASSERT_EQ(read[0].words[0].wrong.size(), 1u);
    EXPECT_EQ(read[0].words[0].wrong[0].asked, "V");
    EXPECT_EQ(read[0].words[1].text, "OCA");
    EXPECT_TRUE(read[0].words[1].wrong.empty());

    // And so in the teacher's report made from the file.
    TempFolder folder;
    writeBytes(folder / "registro-tirlo.txt", text);
    ToolRun run =
        report(folder, {"--records", folder / "registro-tirlo.txt", "--csv", "-", "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n"
              "Anna,2026-11-02T09:00:00+01:00,UVA,0,34,3,1,2.50,s\xc3\xac\r\n"
              "Anna,2026-11-02T09:00:00+01:00,OCA,0,34,3,0,3.50,s\xc3\xac\r\n");
    run = report(folder, {"--records", folder / "registro-tirlo.txt", "--pupils"});
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t1\t2026-11-02\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, ExportRepeatedStart, ::testing::Values(
    RepeatedStart{"AtTheTop", kStart + kStart + kUva + kOca + kEnd},
    RepeatedStart{"BetweenTheWords", kStart + kUva + kStart + kOca + kEnd},
    RepeatedStart{"AfterTheEnd", kStart + kUva + kOca + kEnd + kStart}),
    [](const ::testing::TestParamInfo<RepeatedStart>& info) { return std::string(info.param.name); });
// clang-format on

struct Damage {
    const char* name;
    std::string text;
    const char* says;  // in the message, with the file's name and the line
};

class ExportRefused : public ::testing::TestWithParam<Damage> {};

TEST_P(ExportRefused, WithAMessageAndNothingRead) {
    std::vector<records::SessionRow> read;
    std::string error;
    EXPECT_FALSE(records::readExport(GetParam().text, "esportato.txt", read, error));
    EXPECT_TRUE(read.empty());
    EXPECT_NE(error.find("esportato.txt"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

const std::string kGood = "tirlo-registro 1\nS\tid\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi\n";
const std::string kWord = "W\tid\t1\t2026-11-02T09:01:00+01:00\tUVA\t0\t34\t3\t1\t2.5\t1\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Damaged, ExportRefused, ::testing::Values(
    Damage{"Empty", "", "the file is empty"},
    Damage{"Foreign", "nome,classe\nAnna,2A\n", "line 1: not an export of Tirlo's records"},
    Damage{"Newer", "tirlo-registro 4\n", "format 4"},
    Damage{"CutShort", kGood + "W\tid\t1\t2026", "line 3: the file is cut short"},
    Damage{"UnknownLine", kGood + "X\tid\n", "line 3: damaged file"},
    Damage{"FieldMissing", kGood + "W\tid\t1\t2026-11-02T09:01:00+01:00\tUVA\t0\t34\t3\t1\t2.5\n", "line 3"},
    Damage{"BadNumber", kGood + "W\tid\t1\tora\tUVA\t0\t34\ttre\t1\t2.5\t1\n", "line 3: damaged file"},
    Damage{"BadFinished", kGood + "W\tid\t1\tora\tUVA\t0\t34\t3\t1\t2.5\tsi\n", "line 3"},
    Damage{"NegativeSeconds", kGood + "W\tid\t1\tora\tUVA\t0\t34\t3\t1\t-2\t1\n", "line 3"},
    Damage{"BadEscape", kGood + "W\tid\t1\tora\tUV\\qA\t0\t34\t3\t1\t2.5\t1\n", "line 3"},
    Damage{"WordOfNoSession", kGood + "W\taltro\t1\tora\tUVA\t0\t34\t3\t1\t2.5\t1\n", "never begun"},
    Damage{"WrongKeyOfNoWord", kGood + "K\tV\tB\t3\t2\n", "line 3"},
    Damage{"BlankLine", kGood + kWord + "\n", "line 4"},
    Damage{"Binary", std::string("SQLite format 3\0\x10\x00", 18), "line 1"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
// clang-format on

// A school's PC and a Chromebook: Anna practised on both, and the session
// of the PC was also copied into the export (a teacher merging twice); it
// counts once.
TEST(ExportWithSqlite, MergedByTheReportTool) {
    TempFolder folder;
    const std::string pc = folder / "registro.sqlite", page = folder / "registro-tirlo.txt";
    {
        std::string error;
        auto recorder = records::Recorder::open(pc, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("Anna", "pc1", "2026-11-02T09:00:00+01:00"));
        recorder->recordWord(practisedWord("CASA", 0, 4, 8, {{"S", "Z", 3, 3}}));
        recorder->endSession("2026-11-02T09:10:00+01:00");
    }
    records::SessionStart browser = session("Anna", "web1", "2026-11-09T09:00:00+01:00");
    records::SessionStart copied = session("Anna", "pc1", "2026-11-02T09:00:00+01:00");
    writeBytes(page, records::exportHeader() + records::exportSession(browser) +
                         records::exportWord("web1", 1, practisedWord("GATTO", 7, 5, 10, {{"T", "D", 3, 3}})) +
                         records::exportWord("web1", 2, practisedWord("PALLA", 7, 5, 6, {})) +
                         records::exportEnd("web1", "2026-11-09T09:04:00+01:00") + records::exportSession(copied) +
                         records::exportWord("pc1", 1, practisedWord("CASA", 0, 4, 8, {{"S", "Z", 3, 3}})));

    ToolRun run =
        report(folder, {"--records", pc, "--records", page, "--csv", folder / "r.csv", "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "r.csv"),
              "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n"
              "Anna,2026-11-02T09:00:00+01:00,CASA,0,34,4,1,8.00,s\xc3\xac\r\n"
              "Anna,2026-11-09T09:00:00+01:00,GATTO,7,34,5,1,10.00,s\xc3\xac\r\n"
              "Anna,2026-11-09T09:00:00+01:00,PALLA,7,34,5,0,6.00,s\xc3\xac\r\n");
    run = report(folder, {"--records", page, "--records", pc, "--pupils"});
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t2\t2026-11-09\n");

    // Forgetting a pupil in an export writes it again without them.
    run = report(folder, {"--records", page, "--forget", "Anna"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fileBytes(page), records::exportHeader());
    EXPECT_FALSE(exists(page + ".parziale"));
}

TEST(ExportWithSqlite, ADamagedExportStopsTheReport) {
    TempFolder folder;
    const std::string page = folder / "registro-tirlo.txt";
    writeBytes(page, kGood + "W\tid\t1\n");
    ToolRun run = report(folder, {"--records", page, "--html", folder / "r.html"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(page + ", line 3"), std::string::npos) << run.err;
    EXPECT_FALSE(exists(folder / "r.html"));
    EXPECT_EQ(fileBytes(page), kGood + "W\tid\t1\n");
}

}  // namespace
