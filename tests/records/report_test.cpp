// The teacher's report from a fixture of records: its figures read back from
// the page's data and from the CSV table, escaping, merging files, forgetting
// a pupil, and the errors of the tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <regex>

#include "records/report.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

records::WordPractised practised(const std::string& text, int type, int right, double seconds,
                                 std::vector<records::WrongKey> wrong, bool finished = true) {
    records::WordPractised w = word(text, type, right, 0, seconds);
    w.wrong = std::move(wrong);
    w.wrongKeys = static_cast<int>(w.wrong.size());
    w.finished = finished;
    return w;
}

// Two pupils, three sessions, figures worked out by hand in the tests.
void writeFixture(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
    recorder->recordWord(practised("CASA", 0, 4, 8, {}));
    recorder->recordWord(practised("GATTO", 7, 5, 12, {{"T", "D", 3, 3}, {"T", "D", 4, 4}}));
    recorder->endSession("2026-11-02T09:10:00+01:00");
    recorder->beginSession(session("Anna", "a2", "2026-11-09T09:00:00+01:00"));
    recorder->recordWord(practised("CASA", 0, 4, 6, {{"A", "E", 3, 2}}));
    recorder->recordWord(practised("PALLA", 7, 5, 10, {}));
    recorder->endSession("2026-11-09T09:06:00+01:00");
    recorder->beginSession(session("Bruno Zanzibar", "b1", "2026-11-05T10:00:00+01:00"));
    recorder->recordWord(
        practised("L'ALBERO", 8, 7, 20, {{"'", "E", 3, 2}, {"'", "E", 4, 2}, {"B", "P", 4, 4}}, false));
    recorder->endSession("2026-11-05T10:03:00+01:00");
}

// The data- attributes of the element that carries data-key="value".
std::map<std::string, std::string> dataOf(const std::string& html, const std::string& key, const std::string& value) {
    std::map<std::string, std::string> data;
    std::size_t at = html.find(" data-" + key + "=\"" + value + "\"");
    if (at == std::string::npos) return data;
    std::size_t start = html.rfind('<', at), end = html.find('>', at);
    std::string tag = html.substr(start, end - start);
    static const std::regex attribute(R"( data-([a-z-]+)="([^"]*)\")");
    for (std::sregex_iterator i(tag.begin(), tag.end(), attribute), last; i != last; ++i) data[(*i)[1]] = (*i)[2];
    return data;
}

struct Figures {
    const char* key;
    const char* value;
    std::map<std::string, std::string> expected;
};

class ReportFigures : public ::testing::TestWithParam<Figures> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        writeFixture(*folder_ / "registro.sqlite");
        ToolRun run = report(*folder_, {"--records", *folder_ / "registro.sqlite", "--html", *folder_ / "r.html"});
        ASSERT_EQ(run.status, 0) << run.err;
        html_ = new std::string(fileBytes(*folder_ / "r.html"));
    }
    static void TearDownTestSuite() {
        delete html_;
        delete folder_;
    }
    static TempFolder* folder_;
    static std::string* html_;
};
TempFolder* ReportFigures::folder_ = nullptr;
std::string* ReportFigures::html_ = nullptr;

TEST_P(ReportFigures, MatchTheRecords) {
    std::map<std::string, std::string> data = dataOf(*html_, GetParam().key, GetParam().value);
    ASSERT_FALSE(data.empty()) << "no element with data-" << GetParam().key << "=" << GetParam().value;
    for (const auto& figure : GetParam().expected) EXPECT_EQ(data[figure.first], figure.second) << figure.first;
}

using F = std::map<std::string, std::string>;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixture, ReportFigures, ::testing::Values(
    // Sessions: words finished, keys, minutes from start to end, accuracy, seconds per right key.
    Figures{"session", "a1", F{{"words", "2"}, {"right", "9"}, {"wrong", "2"}, {"minutes", "10.0"},
                               {"accuracy", "81.8"}, {"seconds-per-letter", "2.22"}}},
    Figures{"session", "a2", F{{"words", "2"}, {"right", "9"}, {"wrong", "1"}, {"minutes", "6.0"},
                               {"accuracy", "90.0"}, {"seconds-per-letter", "1.78"}}},
    // A word cut short counts its keys but is not a word written.
    Figures{"session", "b1", F{{"words", "0"}, {"right", "7"}, {"wrong", "3"}, {"minutes", "3.0"},
                               {"accuracy", "70.0"}}},
    Figures{"pupil", "Anna", F{{"sessions", "2"}, {"words", "4"}, {"accuracy", "85.7"}, {"trend", "8.2"}}},
    Figures{"pupil", "Bruno Zanzibar", F{{"sessions", "1"}, {"words", "0"}, {"trend", "0.0"}}},
    // The letters missed, with what was typed instead.
    Figures{"asked", "T", F{{"missed", "2"}, {"instead", "D:2"}}},
    Figures{"asked", "A", F{{"missed", "1"}, {"instead", "E:1"}}},
    Figures{"asked", "B", F{{"missed", "1"}, {"instead", "P:1"}}},
    Figures{"asked", "&#39;", F{{"missed", "2"}, {"instead", "E:2"}}},
    // Wrong keys per letter of the word and per time practised.
    Figures{"word", "GATTO", F{{"wrong", "2"}, {"per-letter", "0.400"}}},
    Figures{"word", "CASA", F{{"wrong", "1"}, {"per-letter", "0.125"}}},
    Figures{"word", "L&#39;ALBERO", F{{"wrong", "3"}, {"per-letter", "0.429"}}},
    Figures{"type", "7", F{{"right", "10"}, {"wrong", "2"}, {"accuracy", "83.3"}}},
    Figures{"type", "0", F{{"right", "8"}, {"wrong", "1"}, {"accuracy", "88.9"}}},
    Figures{"phase", "4", F{{"words", "4"}, {"wrong", "1"}}}),
    [](const auto& info) { return std::string(info.param.key) + std::to_string(info.index); });
// clang-format on

TEST_F(ReportFigures, WordsWithoutWrongKeysAreNotAmongTheHardest) {
    EXPECT_TRUE(dataOf(*html_, "word", "PALLA").empty());
}

TEST_F(ReportFigures, ThePageIsSelfContainedAndItalian) {
    EXPECT_NE(html_->find("<html lang=\"it\">"), std::string::npos);
    EXPECT_NE(html_->find("@page { size: A4"), std::string::npos);
    EXPECT_EQ(std::count(html_->begin(), html_->end(), '\0'), 0);
    for (const char* outside : {"<script", "http:", "https:", "src=", "url(", "@import", "<link"})
        EXPECT_EQ(html_->find(outside), std::string::npos) << outside;
    // Two plots per pupil.
    std::size_t plots = 0;
    for (std::size_t at = 0; (at = html_->find("<svg", at)) != std::string::npos; ++at) ++plots;
    EXPECT_EQ(plots, 4u);
}

TEST(ReportCsv, OneRowPerWordPractised) {
    TempFolder folder;
    writeFixture(folder / "registro.sqlite");
    ToolRun run = report(
        folder, {"--records", folder / "registro.sqlite", "--csv", folder / "r.csv", "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "r.csv"),
              "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n"
              "Anna,2026-11-02T09:00:00+01:00,CASA,0,34,4,0,8.00,s\xc3\xac\r\n"
              "Anna,2026-11-02T09:00:00+01:00,GATTO,7,34,5,2,12.00,s\xc3\xac\r\n"
              "Anna,2026-11-09T09:00:00+01:00,CASA,0,34,4,1,6.00,s\xc3\xac\r\n"
              "Anna,2026-11-09T09:00:00+01:00,PALLA,7,34,5,0,10.00,s\xc3\xac\r\n"
              "Bruno Zanzibar,2026-11-05T10:00:00+01:00,L'ALBERO,8,34,7,3,20.00,no\r\n");
}

struct Cell {
    const char* text;
    const char* written;
};

class CsvCell : public ::testing::TestWithParam<Cell> {};

TEST_P(CsvCell, FormulasShowAsText) { EXPECT_EQ(records::csvCell(GetParam().text), GetParam().written); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, CsvCell, ::testing::Values(
    Cell{"Anna", "Anna"},
    Cell{"=SUM(A1:A9)", "'=SUM(A1:A9)"},
    Cell{"+39 333", "'+39 333"},
    Cell{"-Anna", "'-Anna"},
    Cell{"@cmd", "'@cmd"},
    Cell{"\t=1", "'\t=1"},
    Cell{"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
    Cell{"a,b", "\"a,b\""},
    Cell{"L'ALBERO", "L'ALBERO"},
    Cell{"due\nrighe", "\"due\nrighe\""}),
    [](const auto& info) { return "cell" + std::to_string(info.index); });
// clang-format on

TEST(ReportEscaping, NamesAndWordsWithMarkupStayText) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        recorder->beginSession(session("Zoe <b>&\"'", "z1", "2026-11-02T09:00:00+01:00"));
        recorder->recordWord(practised("<I>&AMP;", 0, 2, 3, {{"<", "\"", 1, 1}}));
        recorder->recordWord(practised("=CMD()", 0, 2, 3, {}));
    }
    ToolRun run = report(folder, {"--records", path, "--html", folder / "r.html", "--csv", folder / "r.csv",
                                  "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string html = fileBytes(folder / "r.html");
    for (const char* raw : {"<b>", "<I>", "&AMP;", "Zoe <", "\"'"}) EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    EXPECT_NE(html.find("Zoe &lt;b&gt;&amp;&quot;&#39;"), std::string::npos);
    EXPECT_FALSE(dataOf(html, "pupil", "Zoe &lt;b&gt;&amp;&quot;&#39;").empty());
    EXPECT_EQ(dataOf(html, "asked", "&lt;")["instead"], "&quot;:1");
    std::string csv = fileBytes(folder / "r.csv");
    EXPECT_NE(csv.find("\"Zoe <b>&\"\"'\",2026-11-02T09:00:00+01:00,<I>&AMP;,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",'=CMD(),"), std::string::npos) << csv;
}

// The same file copied from one PC to another and both added to: the shared
// sessions count once.
TEST(ReportMerge, ASessionInTwoFilesCountsOnce) {
    TempFolder folder;
    std::string first = folder / "aula1.sqlite", second = folder / "aula2.sqlite";
    writeFixture(first);
    writeBytes(second, fileBytes(first));
    {
        std::string error;
        auto recorder = records::Recorder::open(second, error);
        recorder->beginSession(session("Anna", "a3", "2026-11-16T09:00:00+01:00"));
        recorder->recordWord(practised("SOLE", 0, 4, 5, {}));
    }
    ToolRun run = report(
        folder, {"--records", first, "--records", second, "--html", folder / "r.html", "--csv", folder / "r.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string html = fileBytes(folder / "r.html");
    EXPECT_EQ(dataOf(html, "pupil", "Anna")["sessions"], "3");
    EXPECT_EQ(dataOf(html, "pupil", "Anna")["words"], "5");
    EXPECT_EQ(dataOf(html, "pupil", "Bruno Zanzibar")["sessions"], "1");
    std::string csv = fileBytes(folder / "r.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 6);

    run = report(folder, {"--records", first, "--records", second, "--pupils"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "alunno\tsessioni\tultima sessione\nAnna\t3\t2026-11-16\nBruno Zanzibar\t1\t2026-11-05\n");
}

TEST(ReportSelection, OnePupilFromADate) {
    TempFolder folder;
    writeFixture(folder / "registro.sqlite");
    ToolRun run = report(folder, {"--records", folder / "registro.sqlite", "--pupil", "Anna", "--from", "2026-11-03",
                                  "--to", "2026-11-30", "--csv", folder / "r.csv", "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string csv = fileBytes(folder / "r.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2);
    EXPECT_EQ(csv.find("2026-11-02"), std::string::npos);
    EXPECT_EQ(csv.find("Bruno"), std::string::npos);
}

TEST(ReportForget, LeavesNoTraceOfTheName) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    writeFixture(path);
    // Words of the pupil's own, so that their letters are looked for too.
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        recorder->beginSession(session("Bruno Zanzibar", "b2", "2026-11-12T10:00:00+01:00"));
        recorder->recordWord(practised("QUBRZ", 0, 5, 5, {}));
    }
    auto anywhere = [&](const std::string& text) {
        for (const char* end : {"", "-wal", "-shm", "-journal"})
            if (fileBytes(path + end).find(text) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(anywhere("Zanzibar"));
    ASSERT_TRUE(anywhere("QUBRZ"));

    ToolRun run = report(folder, {"--records", path, "--forget", "Bruno Zanzibar"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(anywhere("Zanzibar"));
    EXPECT_FALSE(anywhere("QUBRZ"));
    EXPECT_EQ(std::system(("grep -q Zanzibar '" + path + "'").c_str()) >> 8, 1);
    run = report(folder, {"--records", path, "--pupils"});
    EXPECT_EQ(run.out, "alunno\tsessioni\tultima sessione\nAnna\t2\t2026-11-09\n");
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
}

// Every fault ends with a message and status 2, and nothing written: no
// report file, and the records file as it was.
struct Fault {
    const char* name;
    std::vector<std::string> args;  // {rec} stands for the fixture, {out} for the report asked for
};

class ReportFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ReportFault, ExitsTwoAndWritesNothing) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    writeFixture(path);
    writeBytes(folder / "note.txt", "non sono un registro\n");
    std::string before = fileBytes(path);
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
        if (arg == "{rec}") arg = path;
        if (arg == "{out}") arg = folder / "uscita";
        if (arg == "{text}") arg = folder / "note.txt";
        if (arg == "{none}") arg = folder / "manca.sqlite";
        if (arg == "{folder}") arg = folder.path();
        args.push_back(arg);
    }
    ToolRun run = report(folder, args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(exists(folder / "uscita"));
    EXPECT_EQ(std::system(("ls -A '" + folder.path() + "' | grep -q partial").c_str()) >> 8, 1)
        << "a partial file left";
    EXPECT_FALSE(exists(folder / "manca.sqlite"));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(fileBytes(folder / "note.txt"), "non sono un registro\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, ReportFault, ::testing::Values(
    Fault{"missingFile", {"--records", "{none}", "--html", "{out}"}},
    Fault{"foreignFile", {"--records", "{rec}", "--records", "{text}", "--html", "{out}"}},
    Fault{"unknownPupil", {"--records", "{rec}", "--pupil", "Carla", "--html", "{out}"}},
    Fault{"badMonth", {"--records", "{rec}", "--from", "2026-13-01", "--csv", "{out}"}},
    Fault{"noSuchDay", {"--records", "{rec}", "--to", "2026-02-29", "--csv", "{out}"}},
    Fault{"notADate", {"--records", "{rec}", "--from", "ieri", "--csv", "{out}"}},
    Fault{"fromAfterTo", {"--records", "{rec}", "--from", "2026-11-10", "--to", "2026-11-01", "--csv", "{out}"}},
    Fault{"unknownOption", {"--records", "{rec}", "--pdf", "{out}"}},
    Fault{"noAction", {"--records", "{rec}"}},
    Fault{"forgetUnknown", {"--records", "{rec}", "--forget", "Carla"}},
    Fault{"forgetInForeign", {"--records", "{text}", "--forget", "Anna"}},
    Fault{"valueMissing", {"--records", "{rec}", "--html"}},
    Fault{"bothOnStandardOutput", {"--records", "{rec}", "--html", "-", "--csv", "-"}},
    Fault{"csvIntoAFolder", {"--records", "{rec}", "--html", "{out}", "--csv", "{folder}"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Where the page may go besides a file: "-" is standard output, and a
// device is written in place, never replaced by a file of the same name
// (as root, a rename over /dev/full would put a file in its place).
TEST(ReportTargets, StandardOutputAndDevices) {
    TempFolder folder;
    std::string path = folder / "registro.sqlite";
    writeFixture(path);
    ToolRun out = report(folder, {"--records", path, "--csv", "-", "--csv-format", "standard"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out.rfind("alunno,inizio sessione,parola", 0), 0u) << out.out;

    for (const char* device : {"/dev/null", "/dev/full"}) {
        struct stat before {};
        if (stat(device, &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP() << device << " is no device here";
        ToolRun run = report(folder, {"--records", path, "--html", device});
        EXPECT_EQ(run.status, std::string(device) == "/dev/full" ? 2 : 0) << device << ": " << run.err;
        struct stat after {};
        ASSERT_EQ(stat(device, &after), 0) << device;
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << device << " was replaced";
        EXPECT_EQ(after.st_rdev, before.st_rdev) << device;
    }
}

TEST(ReportDates, CalendarDatesOnly) {
    for (const char* good : {"2026-01-31", "2024-02-29", "2000-02-29", "2026-12-31"})
        EXPECT_TRUE(records::isDate(good)) << good;
    for (const char* bad :
         {"2026-1-31", "2026-04-31", "2100-02-29", "2026-00-10", "26-01-01", "2026-01-01x", "2026/01/01", ""})
        EXPECT_FALSE(records::isDate(bad)) << bad;
}

}  // namespace
