// One child, one pupil: the names a pupil may have, composed as a Mac
// types them; two spellings of one child folded alike in the class file,
// the records file (migrated from the schema before the folded name), the
// report and the forgetting; and the teacher's tool renaming a pupil,
// listing the sessions and forgetting one of them, on SQLite files and on
// exports of the browser pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "records/export.h"
#include "records/names.h"
#include "records/store.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// ---- the names a pupil may have ------------------------------------------

struct Name {
    const char* text;
    const char* kept;  // the name as recorded; nullptr: refused
};

class ComposedName : public ::testing::TestWithParam<Name> {};

TEST_P(ComposedName, IsTakenComposedOrRefused) {
    const records::NameCheck check = records::checkPupilName(GetParam().text);
    if (GetParam().kept) {
        EXPECT_TRUE(check.ok) << GetParam().text << ": " << check.message.text;
        EXPECT_EQ(check.name, GetParam().kept);
        // A name taken is taken again as it is: the records and the class
        // screen hold what the check gave.
        EXPECT_EQ(records::checkPupilName(check.name).name, check.name);
    } else {
        EXPECT_FALSE(check.ok) << GetParam().text << " taken as " << check.name;
        EXPECT_FALSE(check.message.text.empty());
    }
}

// A letter typed on a Mac is the letter and then its marks (U+0300 grave,
// U+0302 circumflex, U+0303 tilde, U+0323 dot below, U+0326 comma below,
// U+0327 cedilla).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, ComposedName, ::testing::Values(
    Name{"Nicolo\xcc\x80", "Nicol\xc3\xb2"},
    Name{"NICOLO\xcc\x80 ", "NICOL\xc3\x92"},
    Name{"\xc8\x98tefan \xc8\x9a" "epe\xc8\x99", "\xc8\x98tefan \xc8\x9a" "epe\xc8\x99"},       // Ș Ț ș
    Name{"S\xcc\xa6tefan", "\xc8\x98tefan"},                                                   // S + comma below
    Name{"\xc5\x9e" "tefan \xc5\xa2" "epe\xc5\x9f", "\xc5\x9e" "tefan \xc5\xa2" "epe\xc5\x9f"},  // Ş Ţ ş
    Name{"T\xcc\xa7" "epe", "\xc5\xa2" "epe"},                                                 // T + cedilla
    Name{"\xc5\x9e\xc3\xbckr\xc3\xbc", "\xc5\x9e\xc3\xbckr\xc3\xbc"},                          // Şükrü
    Name{"Giulia R.", "Giulia R."},
    Name{"J. R. R.", "J. R. R."},
    Name{"\xc4\x90or\xc4\x91" "e", "\xc4\x90or\xc4\x91" "e"},                                  // Đorđe, Latin Extended-A
    Name{"\xc7\x84" "ani \xc6\x8f" "li", "\xc7\x84" "ani \xc6\x8f" "li"},                       // Ǆ Ə, Latin Extended-B
    Name{"Nguye\xcc\x82\xcc\x83n", "Nguy\xe1\xbb\x85n"},                                       // e + circumflex + tilde: ễ
    Name{"Nguy\xc3\xaa\xcc\x83n", "Nguy\xe1\xbb\x85n"},                                        // ê + tilde: ễ
    // Marks below and above may come in either order: a + dot below +
    // circumflex and a + circumflex + dot below are both ậ.
    Name{"Ba\xcc\xa3\xcc\x82", "B\xe1\xba\xad"},
    Name{"Ba\xcc\x82\xcc\xa3", "B\xe1\xba\xad"},
    // Two marks above keep their order: e + tilde + circumflex is ẽ with a
    // circumflex that no letter has.
    Name{"Nguye\xcc\x83\xcc\x82n", nullptr},
    Name{"a\xcc\x85", nullptr},                      // a + overline: no such letter
    Name{"\xcc\x80" "Anna", nullptr},                // a mark with no letter before it
    Name{"\xce\x91\xce\xbd\xce\xbd\xce\xb1", nullptr},  // Greek
    Name{"\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0", nullptr},  // Cyrillic
    Name{"\xc2\xaa" "Anna", nullptr},                // the feminine ordinal is no letter of a name
    Name{"Anna_Rossi", nullptr},
    Name{"An%", nullptr},
    Name{". .", nullptr},
    // Forty letters, each typed as a letter and its mark, is forty.
    Name{"e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         "\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
    Name{"e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "e\xcc\x80" "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", nullptr}),
    [](const auto& info) { return (info.param.kept ? "taken" : "refused") + std::to_string(info.index); });
// clang-format on

// Every letter of Latin-1 Supplement, Latin Extended-A, -B and Additional
// is a name's letter, composed or typed as a letter and its marks; the
// blocks' neighbours are not.
TEST(ComposedName, EveryLetterOfTheLatinBlocks) {
    int letters = 0;
    for (char32_t c = 0xC0; c <= 0x1EFF; ++c) {
        if (c == 0xD7 || c == 0xF7 || (c > 0x24F && c < 0x1E00)) continue;
        const records::NameCheck check = records::checkPupilName(utf8(c));
        EXPECT_TRUE(check.ok) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(check.name, utf8(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        ++letters;
    }
    EXPECT_EQ(letters, 0x40 - 2 + 0x150 + 0x100);
    for (char32_t c : {0xBFu, 0xD7u, 0xF7u, 0x250u, 0x2BCu, 0x300u, 0x1DFFu, 0x1F00u, 0x2019u})
        EXPECT_FALSE(records::checkPupilName(utf8(c)).ok) << "U+" << std::hex << static_cast<unsigned>(c);
}

// ---- two spellings of one child ------------------------------------------

struct Spellings {
    const char* a;
    const char* b;
    bool samePupil;
};

class FoldedName : public ::testing::TestWithParam<Spellings> {};

TEST_P(FoldedName, TellsOnePupilFromTwo) {
    EXPECT_EQ(records::foldedName(GetParam().a) == records::foldedName(GetParam().b), GetParam().samePupil)
        << GetParam().a << " / " << GetParam().b << ": " << records::foldedName(GetParam().a) << " / "
        << records::foldedName(GetParam().b);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, FoldedName, ::testing::Values(
    Spellings{"Anna", "anna", true},
    Spellings{"Anna", "ANNA ", true},
    Spellings{"Anna Rossi", "Anna  Rossi", true},
    Spellings{"Anna Rossi", " anna\trossi ", true},
    Spellings{"D'Amico", "D\xe2\x80\x99" "Amico", true},
    Spellings{"D'Amico", "d\xe2\x80\x99" "amico", true},
    Spellings{"Nicol\xc3\xb2", "NICOLO\xcc\x80", true},
    Spellings{"\xc8\x98tefan", "\xc8\x99TEFAN", true},
    Spellings{"\xc5\x81ukasz", "\xc5\x82ukasz", true},          // Ł ł
    Spellings{"\xc4\x90or\xc4\x91" "e", "\xc4\x91" "OR\xc4\x90" "E", true},
    Spellings{"\xc3\x89lodie", "\xc3\xa9LODIE", true},
    Spellings{"Stra\xc3\x9f", "STRASS", true},
    Spellings{"Anna", "Anna Rossi", false},
    Spellings{"Anna", "Ana", false},
    Spellings{"Anna", "a_na", false},
    Spellings{"Anna", "An%", false},
    Spellings{"Anna Rossi", "AnnaRossi", false},
    Spellings{"Nicol\xc3\xb2", "Nicolo", false},
    Spellings{"Nicol\xc3\xb2", "Nicol\xc3\xb3", false},
    Spellings{"D'Amico", "DAmico", false},
    Spellings{"Jean-Luc", "Jean Luc", false}),
    [](const auto& info) { return (info.param.samePupil ? "same" : "other") + std::to_string(info.index); });
// clang-format on

struct ClassCase {
    const char* name;
    std::string content;
    bool ok;
};

class FoldedClassFile : public ::testing::TestWithParam<ClassCase> {};

// A class file that names one child twice would give two children one
// pupil's records: the second spelling is refused, naming its line.
TEST_P(FoldedClassFile, NamesOneChildOnce) {
    const records::ClassList list = records::parseClassFile(GetParam().content);
    EXPECT_EQ(list.ok, GetParam().ok);
    if (!GetParam().ok) {
        ASSERT_EQ(list.messages.size(), 1u);
        EXPECT_NE(list.messages[0].text.find("Line 3: the name"), std::string::npos) << list.messages[0].text;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, FoldedClassFile, ::testing::Values(
    ClassCase{"case", "Anna\nBruno\nanna\n", false},
    ClassCase{"blankAtTheEnd", "Anna\nBruno\nANNA \t# di nuovo\n", false},
    ClassCase{"innerBlanks", "Anna Rossi\nBruno\nAnna  Rossi\n", false},
    ClassCase{"apostrophe", "D'Amico\nBruno\nD\xe2\x80\x99" "Amico\n", false},
    ClassCase{"typedOnAMac", "Nicol\xc3\xb2\nBruno\nNicolo\xcc\x80\n", false},
    ClassCase{"allOthers", "Anna\nAnna Rossi\nAna\nNicolo\nNicol\xc3\xb2\nGiulia R.\nGiulia S.\n", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- the records file ------------------------------------------------------

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string sessionSql(int id, const std::string& uid, const std::string& pupil, const std::string& started) {
    return "INSERT INTO session VALUES (" + std::to_string(id) + ", '" + uid + "', '" + pupil + "', '" + started +
           "', NULL, 'VGA 1.0.0', 'incorporato', '', 'fasi 3-4');";
}

// An older file: the sessions of one child under three spellings and of
// another under two, the first of each written first.
void writeFirstSchemaFile(const std::string& path) {
    runSql(path, std::string(kSchemaOne) + sessionSql(1, "s1", "Anna", "2026-10-05T09:00:00+02:00") +
                     sessionSql(2, "s2", "anna", "2026-10-12T09:00:00+02:00") +
                     sessionSql(3, "s3", "ANNA ", "2026-10-19T09:00:00+02:00") +
                     sessionSql(4, "s4",
                                "D\xe2\x80\x99"
                                "Amico",
                                "2026-10-06T09:00:00+02:00") +
                     sessionSql(5, "s5", "d''amico", "2026-10-13T09:00:00+02:00") +
                     sessionSql(6, "s6", "a_na", "2026-10-07T09:00:00+02:00") +
                     "INSERT INTO word VALUES (1, 2, 1, 'CASA', 0, '2026-10-12T09:01:00+02:00', '34', 4, 1, 5.0, 1);"
                     "INSERT INTO wrong_key VALUES (1, 1, 'S', 'Z', 3, 3);");
}

std::string pupilsOf(const std::string& path) {
    return queryText(path,
                     "SELECT group_concat(uid || ':' || pupil || ':' || pupil_key, ' ') FROM"
                     " (SELECT * FROM session ORDER BY id)");
}

TEST(PupilsStore, AnOlderFileIsMigratedToOnePupilOneSpelling) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    writeFirstSchemaFile(path);
    ASSERT_EQ(queryNumber(path, "PRAGMA user_version"), 1);
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    EXPECT_EQ(queryNumber(path, "PRAGMA user_version"), records::kSchemaVersion);
    EXPECT_EQ(pupilsOf(path),
              "s1:Anna:anna s2:Anna:anna s3:Anna:anna s4:D\xe2\x80\x99"
              "Amico:d'amico s5:D\xe2\x80\x99"
              "Amico:d'amico s6:a_na:a_na");
    EXPECT_EQ(queryText(path,
                        "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema"
                        " WHERE type = 'index' AND tbl_name = 'session' AND sql IS NOT NULL ORDER BY name)"),
              "session_pupil_key");
    EXPECT_EQ(queryText(path, "SELECT text || asked || typed FROM word JOIN wrong_key ON word_id = word.id"), "CASASZ");
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");

    // A session begun after the migration goes under the first spelling.
    recorder->beginSession(session("aNNa", "s7", "2026-10-26T09:00:00+01:00"));
    recorder.reset();
    EXPECT_EQ(queryText(path, "SELECT pupil || ':' || pupil_key FROM session WHERE uid = 's7'"), "Anna:anna");
}

// The teacher's tool reads an older file as a current one, the spellings
// of one child as one pupil.
TEST(PupilsStore, TheToolReadsAnOlderFile) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    writeFirstSchemaFile(path);
    ToolRun run = report(folder, {"--records", path, "--pupils"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "pupil\tsessions\tlast session\nAnna\t3\t2026-10-19\nD\xe2\x80\x99"
              "Amico\t2\t2026-10-13\na_na\t1\t2026-10-07\n");
}

TEST(PupilsStore, ALaterSpellingGoesUnderTheFirst) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("Anna Rossi", "r1", "2026-11-02T09:00:00+01:00"));
        recorder->beginSession(session("anna  rossi", "r2", "2026-11-03T09:00:00+01:00"));
        recorder->beginSession(session("ANNA ROSSI ", "r3", "2026-11-04T09:00:00+01:00"));
        recorder->beginSession(session("Anna", "r4", "2026-11-05T09:00:00+01:00"));
    }
    EXPECT_EQ(pupilsOf(path),
              "r1:Anna Rossi:anna rossi r2:Anna Rossi:anna rossi r3:Anna Rossi:anna rossi r4:Anna:anna");
    ToolRun run = report(folder, {"--records", path, "--pupils"});
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t1\t2026-11-05\nAnna Rossi\t3\t2026-11-04\n");
}

// ---- the report over several files -----------------------------------------

records::SessionRow sessionRow(const std::string& id, const std::string& pupil, const std::string& started,
                               const std::vector<std::string>& words = {}) {
    records::SessionRow s;
    s.id = id;
    s.pupil = pupil;
    s.started = started;
    s.build = "VGA 1.0.0";
    s.wordList = "incorporato";
    s.settings = "fasi 3-4";
    for (const std::string& text : words) {
        records::WordRow w;
        w.text = text;
        w.phases = "34";
        w.rightKeys = static_cast<int>(text.size());
        w.seconds = 4;
        w.finished = true;
        w.when = started;
        s.words.push_back(w);
    }
    return s;
}

void writeExport(const std::string& path, std::vector<records::SessionRow> sessions) {
    records::Records r;
    r.sessions = std::move(sessions);
    writeBytes(path, records::exportRecords(r));
}

// A pupil's sessions in a records file and in an export, under spellings
// that fold alike, are one pupil, shown by the spelling of the earliest
// session whichever file is read first; the earliest by the moment, not by
// the clock's figures (10:00 at +02:00 comes before 09:30 at +01:00).
TEST(PupilsReport, SpellingsOfOneChildAreOnePupil) {
    TempFolder folder;
    const std::string sqlite = folder / "aula1.sqlite", page = folder / "browser.txt";
    {
        std::string error;
        auto recorder = records::Recorder::open(sqlite, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("anna", "a2", "2026-11-02T09:30:00+01:00"));
        recorder->recordWord(word("CASA", 0, 4, 0));
        recorder->beginSession(session("Bruno", "b1", "2026-11-05T09:00:00+01:00"));
    }
    writeExport(page, {sessionRow("a1", "Anna", "2026-11-02T10:00:00+02:00", {"SOLE"}),
                       sessionRow("a3", "ANNA", "2026-11-16T09:00:00+01:00", {"LUNA", "MARE"})});
    for (const auto& order : {std::vector<std::string>{sqlite, page}, std::vector<std::string>{page, sqlite}}) {
        ToolRun run =
            report(folder, {"--records", order[0], "--records", order[1], "--pupils", "--html", folder / "r.html"});
        EXPECT_EQ(run.status, 2) << "two actions at once";
        run = report(folder, {"--records", order[0], "--records", order[1], "--pupils"});
        EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t3\t2026-11-16\nBruno\t1\t2026-11-05\n");
        run = report(folder, {"--records", order[0], "--records", order[1], "--html", folder / "r.html"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string html = fileBytes(folder / "r.html");
        EXPECT_NE(html.find("data-pupil=\"Anna\" data-sessions=\"3\" data-words=\"4\""), std::string::npos);
        EXPECT_EQ(html.find("data-pupil=\"anna\""), std::string::npos);
        EXPECT_EQ(html.find("data-pupil=\"ANNA\""), std::string::npos);
        // The pupil is asked for by any of the spellings.
        run = report(folder,
                     {"--records", order[0], "--records", order[1], "--pupil", "aNNa", "--csv", folder / "r.csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string csv = fileBytes(folder / "r.csv");
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 4) << csv;
    }
}

// ---- forgetting one pupil, and only one -------------------------------------

// Seven sessions, four pupils: three spellings of Anna, two of Anna Rossi,
// and two names whose letters would match Anna in an SQL pattern. Each
// session has a word of its own, looked for in the file's bytes.
const std::vector<std::pair<std::string, std::string>> kSevenSessions = {
    {"Anna", "QZAA"}, {"anna", "QZAB"},       {"ANNA ", "QZAC"},       {"a_na", "QZBA"},
    {"An%", "QZCA"},  {"Anna Rossi", "QZDA"}, {"Anna  Rossi", "QZDB"},
};

void writeSevenSessions(const std::string& path, bool exported) {
    std::vector<records::SessionRow> rows;
    std::string error;
    auto recorder = exported ? nullptr : records::Recorder::open(path, error);
    for (std::size_t i = 0; i < kSevenSessions.size(); ++i) {
        const std::string id = "s" + std::to_string(i + 1);
        const std::string started = "2026-11-0" + std::to_string(i + 1) + "T09:00:00+01:00";
        if (exported) {
            rows.push_back(sessionRow(id, kSevenSessions[i].first, started, {kSevenSessions[i].second}));
        } else {
            ASSERT_TRUE(recorder) << error;
            recorder->beginSession(session(kSevenSessions[i].first, id, started));
            recorder->recordWord(word(kSevenSessions[i].second, 0, 4, 0));
        }
    }
    if (exported) writeExport(path, rows);
}

bool inFile(const std::string& path, const std::string& text) {
    for (const char* end : {"", "-wal", "-shm", "-journal"})
        if (fileBytes(path + end).find(text) != std::string::npos) return true;
    return false;
}

std::string pupilNames(const std::string& pupilsOutput) {
    std::string names;
    std::size_t line = pupilsOutput.find('\n');
    while (line != std::string::npos && line + 1 < pupilsOutput.size()) {
        const std::size_t tab = pupilsOutput.find('\t', line + 1);
        names += (names.empty() ? "" : "|") + pupilsOutput.substr(line + 1, tab - line - 1);
        line = pupilsOutput.find('\n', line + 1);
    }
    return names;
}

struct Forgetting {
    const char* name;
    const char* forgotten;
    const char* left;  // the pupils left, as --pupils lists them
    std::vector<const char*> wordsGone;
};

class ForgetOnePupil : public ::testing::TestWithParam<std::tuple<Forgetting, bool>> {};

TEST_P(ForgetOnePupil, ErasesEverySpellingOfItAndNoOther) {
    const Forgetting& c = std::get<0>(GetParam());
    const bool exported = std::get<1>(GetParam());
    TempFolder folder;
    const std::string path = folder / (exported ? "browser.txt" : "registro.sqlite");
    writeSevenSessions(path, exported);
    ToolRun run = report(folder, {"--records", path, "--forget", c.forgotten});
    ASSERT_EQ(run.status, 0) << run.err;
    run = report(folder, {"--records", path, "--pupils"});
    EXPECT_EQ(pupilNames(run.out), c.left) << run.out;
    for (const auto& s : kSevenSessions) {
        const bool gone = std::find_if(c.wordsGone.begin(), c.wordsGone.end(),
                                       [&](const char* w) { return s.second == w; }) != c.wordsGone.end();
        EXPECT_EQ(inFile(path, s.second), !gone) << s.second << " of " << s.first;
    }
    if (!exported) {
        EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, ForgetOnePupil, ::testing::Combine(::testing::Values(
    Forgetting{"anna", "anna", "An%|Anna Rossi|a_na", {"QZAA", "QZAB", "QZAC"}},
    Forgetting{"ANNA", "ANNA", "An%|Anna Rossi|a_na", {"QZAA", "QZAB", "QZAC"}},
    Forgetting{"pattern", "An%", "Anna|Anna Rossi|a_na", {"QZCA"}},
    Forgetting{"oneLetter", "a_na", "An%|Anna|Anna Rossi", {"QZBA"}},
    Forgetting{"twoWords", "anna  ROSSI", "An%|Anna|a_na", {"QZDA", "QZDB"}}),
    ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_export" : "_sqlite");
    });
// clang-format on

// Each records file keeps the spelling it saw first: the pupil is forgotten
// in every file, under whatever spelling each one holds.
TEST(ForgetOnePupil, InEveryFileWhateverItsSpellingThere) {
    TempFolder folder;
    const std::string first = folder / "aula1.sqlite", second = folder / "aula2.sqlite";
    std::string error;
    {
        auto recorder = records::Recorder::open(first, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
        recorder->recordWord(word("QZAA", 0, 4, 0));
    }
    {
        auto recorder = records::Recorder::open(second, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("ANNA", "a2", "2026-11-09T09:00:00+01:00"));
        recorder->recordWord(word("QZAB", 0, 4, 0));
        recorder->beginSession(session("Bruno", "b1", "2026-11-10T09:00:00+01:00"));
        recorder->recordWord(word("QZBA", 0, 4, 0));
    }
    ToolRun run = report(folder, {"--records", first, "--records", second, "--forget", "anna"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, first + ": 1 session of Anna deleted\n" + second + ": 1 session of Anna deleted\n");
    EXPECT_FALSE(inFile(first, "QZAA"));
    EXPECT_FALSE(inFile(second, "QZAB"));
    EXPECT_TRUE(inFile(second, "QZBA"));
    run = report(folder, {"--records", second, "--pupils"});
    EXPECT_EQ(pupilNames(run.out), "Bruno");
}

// ---- renaming a pupil --------------------------------------------------------

// Anna's two sessions, Bruno's and Carla Neri's, in an SQLite file and in
// an export; the second of Anna's is spelt "anna".
void writeClass(const std::string& path, bool exported) {
    if (exported) {
        writeExport(path, {sessionRow("a1", "Anna", "2026-11-02T09:00:00+01:00", {"CASA"}),
                           sessionRow("b1", "Bruno", "2026-11-03T09:00:00+01:00", {"SOLE"}),
                           sessionRow("c1", "Carla Neri", "2026-11-04T09:00:00+01:00", {"LUNA"}),
                           sessionRow("a2", "anna", "2026-11-09T09:00:00+01:00", {"MARE", "ORSO"})});
        return;
    }
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
    recorder->recordWord(word("CASA", 0, 4, 0));
    recorder->endSession("2026-11-02T09:10:00+01:00");
    recorder->beginSession(session("Bruno", "b1", "2026-11-03T09:00:00+01:00"));
    recorder->recordWord(word("SOLE", 0, 4, 0));
    recorder->beginSession(session("Carla Neri", "c1", "2026-11-04T09:00:00+01:00"));
    recorder->recordWord(word("LUNA", 0, 4, 0));
    recorder->beginSession(session("anna", "a2", "2026-11-09T09:00:00+01:00"));
    recorder->recordWord(word("MARE", 0, 4, 0));
    recorder->recordWord(word("ORSO", 0, 4, 0));
}

struct Renaming {
    const char* name;
    const char* from;
    const char* to;
    const char* said;  // what the tool says of the file
    const char* pupils;
};

class RenamePupil : public ::testing::TestWithParam<std::tuple<Renaming, bool>> {};

TEST_P(RenamePupil, MovesTheSessionsMergingIntoAPupilOfTheSameName) {
    const Renaming& c = std::get<0>(GetParam());
    const bool exported = std::get<1>(GetParam());
    TempFolder folder;
    const std::string path = folder / (exported ? "browser.txt" : "registro.sqlite");
    writeClass(path, exported);
    ToolRun run = report(folder, {"--records", path, "--rename", c.from, c.to});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, path + ": " + c.said + "\n");
    run = report(folder, {"--records", path, "--pupils"});
    EXPECT_EQ(run.out, std::string("pupil\tsessions\tlast session\n") + c.pupils);
    if (!exported) {
        // The file keeps one spelling and one folded name for each pupil.
        EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM (SELECT DISTINCT pupil, pupil_key FROM session)"),
                  queryNumber(path, "SELECT count(DISTINCT pupil_key) FROM session"));
        std::string rows = queryText(path, "SELECT group_concat(pupil || '\t' || pupil_key, '\n') FROM session") + "\n";
        for (std::size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string row = rows.substr(at, end - at);
            const std::size_t tab = row.find('\t');
            EXPECT_EQ(row.substr(tab + 1), records::foldedName(row.substr(0, tab))) << row;
        }
        EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM word"), 5);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, RenamePupil, ::testing::Combine(::testing::Values(
    Renaming{"newName", "anna", "Anna Maria", "2 sessions of Anna now under Anna Maria",
             "Anna Maria\t2\t2026-11-09\nBruno\t1\t2026-11-03\nCarla Neri\t1\t2026-11-04\n"},
    Renaming{"intoAnother", "Bruno", "ANNA", "1 session of Bruno now under Anna",
             "Anna\t3\t2026-11-09\nCarla Neri\t1\t2026-11-04\n"},
    Renaming{"respelt", "Anna", "ANNA", "2 sessions of Anna now under ANNA",
             "ANNA\t2\t2026-11-09\nBruno\t1\t2026-11-03\nCarla Neri\t1\t2026-11-04\n"},
    Renaming{"composed", "carla neri", "Nicolo\xcc\x80 R.", "1 session of Carla Neri now under Nicol\xc3\xb2 R.",
             "Anna\t2\t2026-11-09\nBruno\t1\t2026-11-03\nNicol\xc3\xb2 R.\t1\t2026-11-04\n"}),
    ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_export" : "_sqlite");
    });
// clang-format on

// A pupil renamed in one file is renamed in every file given, and a
// session found in two of them stays one.
TEST(RenamePupil, InEveryFileGiven) {
    TempFolder folder;
    const std::string first = folder / "aula1.sqlite", second = folder / "aula2.sqlite", page = folder / "b.txt";
    writeClass(first, false);
    writeBytes(second, fileBytes(first));
    writeClass(page, true);
    ToolRun run = report(
        folder, {"--records", first, "--records", second, "--records", page, "--rename", "ANNA", "Anna Bianchi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, first + ": 2 sessions of Anna now under Anna Bianchi\n" + second +
                           ": 2 sessions of Anna now under Anna Bianchi\n" + page +
                           ": 2 sessions of Anna now under Anna Bianchi\n");
    for (const std::string& file : {first, second, page}) {
        run = report(folder, {"--records", file, "--pupils"});
        EXPECT_EQ(pupilNames(run.out), "Anna Bianchi|Bruno|Carla Neri") << file;
    }
}

// ---- the sessions, and forgetting one ----------------------------------------

TEST(PupilSessions, AreListedWithTheirIds) {
    TempFolder folder;
    const std::string path = folder / "registro.sqlite";
    writeClass(path, false);
    {
        std::string error;
        auto recorder = records::Recorder::open(path, error);
        recorder->beginSession(session("Bruno", "b2", "2026-11-10T09:00:00+01:00"));
        records::WordPractised cut = word("GATTO", 7, 2, 1);
        cut.finished = false;
        recorder->recordWord(cut);
        recorder->endSession("2026-11-10T09:03:00+01:00");
    }
    ToolRun run = report(folder, {"--records", path, "--sessions"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "session\tpupil\tstart\tend\twords\n"
              "a1\tAnna\t2026-11-02T09:00:00+01:00\t2026-11-02T09:10:00+01:00\t1\n"
              "a2\tAnna\t2026-11-09T09:00:00+01:00\t-\t2\n"
              "b1\tBruno\t2026-11-03T09:00:00+01:00\t-\t1\n"
              "b2\tBruno\t2026-11-10T09:00:00+01:00\t2026-11-10T09:03:00+01:00\t0\n"
              "c1\tCarla Neri\t2026-11-04T09:00:00+01:00\t-\t1\n");
    run = report(folder, {"--records", path, "--sessions", "--pupil", "bruno", "--from", "2026-11-05"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "session\tpupil\tstart\tend\twords\n"
              "b2\tBruno\t2026-11-10T09:00:00+01:00\t2026-11-10T09:03:00+01:00\t0\n");
}

// One session forgotten, in every file that has it, leaves nothing of its
// words and all of the others.
TEST(PupilSessions, OneIsForgottenInEveryFile) {
    TempFolder folder;
    const std::string first = folder / "aula1.sqlite", second = folder / "aula2.sqlite", page = folder / "b.txt";
    writeClass(first, false);
    writeBytes(second, fileBytes(first));
    writeClass(page, true);
    ASSERT_TRUE(inFile(first, "MARE") && inFile(page, "ORSO"));
    ToolRun run =
        report(folder, {"--records", first, "--records", second, "--records", page, "--forget-session", "a2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, first + ": session a2 of Anna deleted\n" + second + ": session a2 of Anna deleted\n" + page +
                           ": session a2 of Anna deleted\n");
    for (const std::string& file : {first, second, page}) {
        EXPECT_FALSE(inFile(file, "MARE")) << file;
        EXPECT_FALSE(inFile(file, "ORSO")) << file;
        for (const char* kept : {"CASA", "SOLE", "LUNA"}) EXPECT_TRUE(inFile(file, kept)) << file << " " << kept;
        run = report(folder, {"--records", file, "--pupils"});
        EXPECT_EQ(run.out,
                  "pupil\tsessions\tlast session\nAnna\t1\t2026-11-02\nBruno\t1\t2026-11-03\n"
                  "Carla Neri\t1\t2026-11-04\n")
            << file;
    }
    EXPECT_EQ(queryText(first, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(queryNumber(first, "SELECT count(*) FROM word"), 3);
}

// ---- bad arguments ---------------------------------------------------------

// Each ends with a message naming what was wrong and status 2, and every
// file as it was.
struct BadArgument {
    const char* name;
    std::vector<std::string> args;
    const char* named;  // what the message must name
};

class PupilToolFault : public ::testing::TestWithParam<BadArgument> {};

TEST_P(PupilToolFault, ExitsTwoAndWritesNothing) {
    TempFolder folder;
    const std::string sqlite = folder / "registro.sqlite", page = folder / "browser.txt";
    writeClass(sqlite, false);
    writeClass(page, true);
    const std::string sqliteBefore = fileBytes(sqlite), pageBefore = fileBytes(page);
    std::vector<std::string> args = {"--records", sqlite, "--records", page};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    ToolRun run = report(folder, args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(sqlite), sqliteBefore);
    EXPECT_EQ(fileBytes(page), pageBefore);
    EXPECT_FALSE(exists(sqlite + "-journal"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arguments, PupilToolFault, ::testing::Values(
    BadArgument{"renameUnknown", {"--rename", "Carla", "Anna Maria"}, "unknown pupil Carla"},
    BadArgument{"renameToABadName", {"--rename", "Anna", "Anna2"}, "bad name Anna2"},
    BadArgument{"renameToNothing", {"--rename", "Anna", " "}, "A name needs at least one letter"},
    BadArgument{"renameToTheSameName", {"--rename", "anna", "Anna"}, "is already named Anna"},
    BadArgument{"renameWithOneName", {"--rename", "Anna"}, "missing the value of --rename"},
    BadArgument{"forgetUnknownSession", {"--forget-session", "z9"}, "unknown session z9"},
    BadArgument{"forgetNoSession", {"--forget-session", ""}, "unknown session"},
    BadArgument{"forgetSessionMissing", {"--forget-session"}, "missing the value of --forget-session"},
    BadArgument{"sessionsOfUnknown", {"--sessions", "--pupil", "Carla"}, "unknown pupil Carla"},
    BadArgument{"sessionsBadDate", {"--sessions", "--from", "2026-02-30"}, "bad date 2026-02-30"},
    BadArgument{"twoActions", {"--forget-session", "a1", "--rename", "Anna", "Anna Maria"}, "--forget-session ID"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
