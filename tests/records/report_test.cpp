// The teacher's report from a fixture of records: its figures read back from
// the page's data and from the CSV table, escaping, merging files, forgetting
// a pupil, and the errors of the tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <regex>

#include "records/export.h"
#include "records/report.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// Builds on the helper's `word`, passing 0 wrong keys, then sets the list and takes `wrongKeys`
// from its length, so the count and the list can't disagree in a fixture. An entry of `wrong`
// reads: key asked, key typed, phase, position in the word from 1. In GATTO, {"T", "D", 3, 3} is
// the first T typed as D in phase 3.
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
    // gtest's ASSERT macros return from the enclosing function without a value, so a fixture
    // writer that uses them has to return void. The recorder lives until the end of the function,
    // so it is destroyed before the report tool opens the same file.
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    // Session a1 gives 4 + 5 = 9 right keys and 2 wrong: 9 / 11 is 81.8 % accuracy, and 20 seconds
    // over 9 right keys is 2.22 seconds per letter. Its 10.0 minutes come from the start and end
    // stamps, not from the words' seconds.
    recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
    recorder->recordWord(practised("CASA", 0, 4, 8, {}));
    recorder->recordWord(practised("GATTO", 7, 5, 12, {{"T", "D", 3, 3}, {"T", "D", 4, 4}}));
    recorder->endSession("2026-11-02T09:10:00+01:00");
    // Session a2 has 9 right and 1 wrong, 90.0 %, in 16 seconds, 1.78 per right key. Anna's trend
    // of 8.2 is this accuracy less that of a1 (90.0 - 81.8), while her overall 85.7 is 18 right
    // keys out of 21, not the mean of the two sessions.
    recorder->beginSession(session("Anna", "a2", "2026-11-09T09:00:00+01:00"));
    recorder->recordWord(practised("CASA", 0, 4, 6, {{"A", "E", 3, 2}}));
    recorder->recordWord(practised("PALLA", 7, 5, 10, {}));
    recorder->endSession("2026-11-09T09:06:00+01:00");
    // Bruno has a single session, so his trend is expected to be 0.0. The word is unfinished: its
    // 7 right and 3 wrong keys still give 70.0 %, but the words count stays 0. Its 3 wrong keys
    // per letter come to 0.429, that is 3 / 7: the apostrophe isn't counted as a letter, though it
    // can be missed like one.
    recorder->beginSession(session("Bruno Zanzibar", "b1", "2026-11-05T10:00:00+01:00"));
    recorder->recordWord(
        practised("L'ALBERO", 8, 7, 20, {{"'", "E", 3, 2}, {"'", "E", 4, 2}, {"B", "P", 4, 4}}, false));
    recorder->endSession("2026-11-05T10:03:00+01:00");
}

// The data- attributes of the element that carries data-key="value".
std::map<std::string, std::string> dataOf(const std::string& html, const std::string& key, const std::string& value) {
    std::map<std::string, std::string> data;
    // The value is compared with the page's raw source, so the caller passes it already escaped:
    // "&#39;" for an apostrophe. The first element that matches wins; Anna's part comes before
    // Bruno's, so the expected figures for type 7 or phase 4 are hers.
    std::size_t at = html.find(" data-" + key + "=\"" + value + "\"");
    if (at == std::string::npos) return data;
    // Widens the match to the whole opening tag, back to its '<' and on to its '>'. This holds
    // because the page escapes both characters inside attribute values; a raw '>' in a name would
    // cut the tag short.
    std::size_t start = html.rfind('<', at), end = html.find('>', at);
    std::string tag = html.substr(start, end - start);
    static const std::regex attribute(R"( data-([a-z-]+)="([^"]*)\")");
    // The attribute searched for is itself among the results, so a found element never gives an
    // empty map and an empty map means "not found". Values are kept as written in the page,
    // escapes included.
    for (std::sregex_iterator i(tag.begin(), tag.end(), attribute), last; i != last; ++i) data[(*i)[1]] = (*i)[2];
    return data;
}

// One element to find and the figures expected on it. `expected` may name a part of the element's
// attributes; the others aren't compared.
struct Figures {
    const char* key;
    const char* value;
    std::map<std::string, std::string> expected;
};

// The page is made once per suite, since each report means running the tool. gtest treats the
// TEST_P cases and the TEST_F ones as two suites, so set-up and tear-down run for both; that works
// because set-up assigns fresh pointers each time. A TEST_F of this class has no parameter and
// must not call GetParam().
class ReportFigures : public ::testing::TestWithParam<Figures> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        html_ = new std::string(htmlReportOf(*folder_, writeFixture));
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
    // A copy, not a const reference: the loop below reads it with operator[], which adds an empty
    // string for an attribute the element lacks. The comparison then fails with the attribute's
    // name instead of throwing.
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
    // PALLA was practised in session a2 with no wrong key, so no element may carry
    // data-word="PALLA".
    EXPECT_TRUE(dataOf(*html_, "word", "PALLA").empty());
}

TEST_F(ReportFigures, ThePageIsSelfContainedAndItalian) {
    EXPECT_NE(html_->find("<html lang=\"it\">"), std::string::npos);
    EXPECT_NE(html_->find("@page { size: A4"), std::string::npos);
    EXPECT_EQ(std::count(html_->begin(), html_->end(), '\0'), 0);
    // None of these may appear anywhere in the source, text and styles included, so the page loads
    // nothing from outside. "http:" also rules out an xmlns attribute on the plots; SVG placed
    // inside HTML needs none.
    for (const char* outside : {"<script", "http:", "https:", "src=", "url(", "@import", "<link"})
        EXPECT_EQ(html_->find(outside), std::string::npos) << outside;
    // Three plots per pupil: accuracy, speed and the words learnt.
    std::size_t plots = 0;
    // Stepping `at` by one after a hit moves past that "<svg", or the same one would be found for
    // ever. Two pupils with three plots make 6.
    for (std::size_t at = 0; (at = html_->find("<svg", at)) != std::string::npos; ++at) ++plots;
    EXPECT_EQ(plots, 6u);
}

// What the teacher reads, the page's text itself rather than its data: two
// pupils, on dates whose day and month cannot be taken for one another,
// figures with a decimal, and a pupil who missed 13 letters, more than the
// page lists.
void writeReadingFixture(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    // Carla's first session: 7 right keys and 1 wrong, 87,5 %, with 17.5 seconds over 7 right keys
    // giving 2,5. The two sessions lie on either side of the change to summer time, +01:00 and
    // then +02:00, and the page is expected to show the clock time written in each stamp.
    recorder->beginSession(session("Carla", "c1", "2026-03-25T08:30:00+01:00"));
    recorder->recordWord(practised("PANE", 0, 4, 10, {}));
    recorder->recordWord(practised("TOPO", 0, 3, 7.5, {{"O", "A", 3, 4}}));
    recorder->endSession("2026-03-25T08:45:00+01:00");
    // Second session: 7 right and 2 wrong, 77,8 %, and 11 / 7 seconds, shown as 1,6. Over both, 14
    // right keys of 17 give 82,4 % and 28.5 / 14 gives 2,0. MELA is cut short after 3 right keys,
    // yet its wrong keys per letter are 2 / 4 = 0,50: the divisor is the length of the word, not
    // the keys got right.
    recorder->beginSession(session("Carla", "c2", "2026-04-03T10:05:00+02:00"));
    recorder->recordWord(practised("RANA", 0, 4, 6, {}));
    recorder->recordWord(practised("MELA", 1, 3, 5, {{"L", "R", 4, 3}, {"A", "E", 4, 4}}, false));
    recorder->endSession("2026-04-03T10:17:00+02:00");
    // The n-th letter missed 13 - n times.
    const std::string letters = "ABCDEFGHILMNO";
    // `n` counts from 0, so A is missed 13 times and O once, 13 + 12 + ... + 1 = 91 wrong keys in
    // all. The table of letters is expected to hold ten rows, from A with 13 down to L with 4; M,
    // N and O, missed 3, 2 and 1 times, don't appear.
    std::vector<records::WrongKey> wrong;
    for (std::size_t n = 0; n < letters.size(); ++n)
        for (std::size_t times = 0; times < letters.size() - n; ++times)
            wrong.push_back({letters.substr(n, 1), "X", 3, static_cast<int>(n) + 1});
    recorder->beginSession(session("Dario Neri", "d1", "2026-12-13T16:00:00+01:00"));
    // With 91 wrong keys, 109 right ones make a round 200: 54,5 %. 54.5 seconds over 109 right
    // keys is 0,5, and 91 wrong keys over the word's 13 letters is 7,00.
    recorder->recordWord(practised(letters, 0, 109, 54.5, wrong));
    recorder->endSession("2026-12-13T16:07:00+01:00");
}

// Text as a reader sees it: no tags, the escaped characters read back.
std::string visible(const std::string& html) {
    std::string text;
    bool tag = false;
    for (char c : html) {
        // Both angle brackets are dropped and switch the state: '<' starts a tag, '>' ends it.
        // Nothing is put in place of a tag, so the texts of neighbouring elements run together
        // without a space.
        if (c == '<' || c == '>')
            tag = c == '<';
        else if (!tag)
            text += c;
    }
    // "&amp;" must come last. Read back first, it would turn "&amp;lt;", which shows as the text
    // "&lt;", into "&lt;" and then into "<". Each replacement is one character long, so moving on
    // by 1 steps past it and doesn't read the same text twice.
    for (const auto& entity : {std::make_pair("&lt;", "<"), std::make_pair("&gt;", ">"), std::make_pair("&quot;", "\""),
                               std::make_pair("&#39;", "'"), std::make_pair("&amp;", "&")})
        for (std::size_t at = 0; (at = text.find(entity.first, at)) != std::string::npos; at += 1)
            text.replace(at, std::strlen(entity.first), entity.second);
    return text;
}

using Rows = std::vector<std::vector<std::string>>;

// The cells of the rows of the first table after `heading`, as seen.
Rows rowsUnder(const std::string& html, const std::string& heading) {
    Rows rows;
    std::size_t at = html.find(heading);
    // A missing heading gives no rows, which then fails the comparison with the expected ones.
    if (at == std::string::npos) return rows;
    const std::size_t end = html.find("</table>", at);
    // Starting from the table's body leaves out the row of column titles.
    at = html.find("<tbody>", at);
    // When no "<tr" is left, find returns npos, the largest size_t, which is not below `end`, so
    // the loop stops. The same comparison keeps the rows of later tables out.
    for (std::size_t row; (row = html.find("<tr", at)) < end; at = row + 1) {
        const std::size_t rowEnd = html.find("</tr>", row);
        rows.emplace_back();
        for (std::size_t cell = html.find("<td", row); cell < rowEnd; cell = html.find("<td", cell + 1)) {
            // A cell may carry attributes, so its text starts after the '>' that closes the
            // opening tag, not at a fixed distance from "<td".
            const std::size_t from = html.find('>', cell) + 1;
            rows.back().push_back(visible(html.substr(from, html.find("</td>", from) - from)));
        }
    }
    return rows;
}

// A pupil's part of the page.
std::string sectionOf(const std::string& html, const std::string& pupil) {
    // Matches the section's opening tag letter for letter, class first and then data-pupil, with
    // the name in its escaped form. The part ends at the first "</section>", so it relies on a
    // pupil's section holding no other section.
    const std::size_t at = html.find("<section class=\"alunno\" data-pupil=\"" + pupil + "\"");
    if (at == std::string::npos) return "";
    return html.substr(at, html.find("</section>", at) - at);
}

// One table to read: where it is and its rows as a reader sees them. Rows and cells are compared
// in order and in number, so an extra row fails as much as a wrong figure.
struct Reading {
    const char* name;
    const char* pupil;  // whose part of the page; empty: the whole page
    const char* heading;
    Rows rows;
};

// gtest finds this by the type of its argument, so it must stay in the same namespace as Reading.
// It names a case in messages by its label rather than by a dump of the struct.
void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name; }

// One run of the tool gives both the page and the CSV table. The folder has to last as long as the
// suite, because the CSV test reads r.csv from it when it runs.
class ReportReading : public ::testing::TestWithParam<Reading> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        writeReadingFixture(*folder_ / "registro.sqlite");
        // The page states the day it was made, and midnight may pass while the tool runs. Taking
        // the day before and after the run gives two values, and a test accepts either.
        days_ = new std::vector<std::string>{today()};
        ToolRun run = report(*folder_, {"--records", *folder_ / "registro.sqlite", "--html", *folder_ / "r.html",
                                        "--csv", *folder_ / "r.csv", "--csv-format", "standard"});
        ASSERT_EQ(run.status, 0) << run.err;
        days_->push_back(today());
        html_ = new std::string(fileBytes(*folder_ / "r.html"));
    }
    static void TearDownTestSuite() {
        delete html_;
        delete days_;
        delete folder_;
    }
    static TempFolder* folder_;
    static std::string* html_;
    static std::vector<std::string>* days_;  // today, before and after the report was made
};
TempFolder* ReportReading::folder_ = nullptr;
std::string* ReportReading::html_ = nullptr;
std::vector<std::string>* ReportReading::days_ = nullptr;

TEST_P(ReportReading, TheTableShowsTheFiguresAsWritten) {
    // An empty `pupil` stands for the whole page, needed for the class table, which is in no
    // pupil's section. A name with no section gives an empty part and stops the test at the next
    // line.
    const std::string part = GetParam().pupil[0] ? sectionOf(*html_, GetParam().pupil) : *html_;
    ASSERT_FALSE(part.empty()) << GetParam().pupil;
    EXPECT_EQ(rowsUnder(part, GetParam().heading), GetParam().rows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixture, ReportReading, ::testing::Values(
    // Day first, a decimal comma; the trend is of accuracy, 77,8 after 87,5.
    // No word learnt; due: Carla's TOPO and MELA (box 1) and PANE (box 2,
    // two sessions since), not RANA (box 2, one since); Dario's one word.
    Reading{"classTable", "", "<h2>La classe</h2>", {
        {"Carla", "2", "3", "82,4 %", "2,0", "03/04/2026 10:05", "\xe2\x96\xbc -9,7", "0", "3"},
        {"Dario Neri", "1", "1", "54,5 %", "0,5", "13/12/2026 16:00", "\xe2\x80\x94", "0", "1"}}},
    // Date, minutes, words finished, right and wrong keys, accuracy, seconds per right key.
    Reading{"carlaSessions", "Carla", "<h3>Sessioni</h3>", {
        {"25/03/2026 08:30", "15", "2", "7", "1", "87,5 %", "2,5"},
        {"03/04/2026 10:05", "12", "1", "7", "2", "77,8 %", "1,6"}}},
    Reading{"darioSessions", "Dario Neri", "<h3>Sessioni</h3>", {
        {"13/12/2026 16:00", "7", "1", "109", "91", "54,5 %", "0,5"}}},
    // Twelve letters listed, the most missed first; O, missed once, is left out.
    Reading{"darioLetters", "Dario Neri", "<h3>Lettere sbagliate pi\xc3\xb9 spesso</h3>", {
        {"A", "13", "X (13)"}, {"B", "12", "X (12)"}, {"C", "11", "X (11)"}, {"D", "10", "X (10)"},
        {"E", "9", "X (9)"}, {"F", "8", "X (8)"}, {"G", "7", "X (7)"}, {"H", "6", "X (6)"},
        {"I", "5", "X (5)"}, {"L", "4", "X (4)"}}},
    Reading{"carlaLetters", "Carla", "<h3>Lettere sbagliate pi\xc3\xb9 spesso</h3>", {
        {"A", "1", "E (1)"}, {"L", "1", "R (1)"}, {"O", "1", "A (1)"}}},
    Reading{"carlaHardest", "Carla", "<h3>Parole pi\xc3\xb9 difficili</h3>", {
        {"MELA", "1", "2", "0,50"}, {"TOPO", "1", "1", "0,25"}}},
    Reading{"darioHardest", "Dario Neri", "<h3>Parole pi\xc3\xb9 difficili</h3>", {
        {"ABCDEFGHILMNO", "1", "91", "7,00"}}},
    Reading{"carlaTypes", "Carla", "<h3>Precisione per tipo di parole</h3>", {
        {"0) Parole semplici di due sillabe", "3", "91,7 %"},
        {"1) Parole semplici pi\xc3\xb9 lunghe, anche con articolo", "1", "60,0 %"}}},
    Reading{"carlaPhases", "Carla", "<h3>Fasi</h3>", {
        {"3) Lettera mancante", "4", "1", "0,25"}, {"4) Autodettato", "4", "2", "0,50"}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ReportReading, TheNotesCountAndDateAsWritten) {
    const std::string page = visible(*html_);
    // Made today, day first, and what the report holds.
    std::smatch made;
    // The match results point into `page`, so it has to be a named variable that outlives them.
    // "." doesn't match a line break here, so the counts and the date must stand on the same line
    // of the text.
    ASSERT_TRUE(std::regex_search(
        page, made,
        std::regex(R"(2 alunni, 3 sessioni\..* Resoconto preparato il (\d\d/\d\d/\d{4}) alle \d\d:\d\d\.)")))
        << page.substr(0, 400);
    EXPECT_TRUE(made[1] == days_->front() || made[1] == days_->back()) << made[1] << ", today " << days_->front();
    const std::string carla = visible(sectionOf(*html_, "Carla"));
    EXPECT_NE(
        carla.find(
            "2 sessioni dal 25/03/2026 al 03/04/2026, 3 parole finite, precisione 82,4 %, 2,0 secondi per lettera."),
        std::string::npos)
        << carla;
}

// The table for a spreadsheet keeps the time stamps whole and a decimal point.
TEST_F(ReportReading, TheCsvKeepsStampsAndDecimalPoints) {
    // The whole file is compared byte for byte: CRLF at the end of each line, UTF-8 text with no
    // mark in front, and a comma between cells. The phases column, "34", lists phases 3 and 4 as
    // one string.
    EXPECT_EQ(fileBytes(*folder_ / "r.csv"),
              "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n"
              "Carla,2026-03-25T08:30:00+01:00,PANE,0,34,4,0,10.00,s\xc3\xac\r\n"
              "Carla,2026-03-25T08:30:00+01:00,TOPO,0,34,3,1,7.50,s\xc3\xac\r\n"
              "Carla,2026-04-03T10:05:00+02:00,RANA,0,34,4,0,6.00,s\xc3\xac\r\n"
              "Carla,2026-04-03T10:05:00+02:00,MELA,1,34,3,2,5.00,no\r\n"
              "Dario Neri,2026-12-13T16:00:00+01:00,ABCDEFGHILMNO,0,34,109,91,54.50,s\xc3\xac\r\n");
}

TEST(ReportCsv, OneRowPerWordPractised) {
    TempFolder folder;
    writeFixture(folder / "registro.sqlite");
    ToolRun run = report(
        folder, {"--records", folder / "registro.sqlite", "--csv", folder / "r.csv", "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The rows go by pupil and then by session: Anna's session of 9 November comes before Bruno's
    // of 5 November. Words without wrong keys and the word cut short have their rows too, the
    // latter marked "no".
    EXPECT_EQ(fileBytes(folder / "r.csv"),
              "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n"
              "Anna,2026-11-02T09:00:00+01:00,CASA,0,34,4,0,8.00,s\xc3\xac\r\n"
              "Anna,2026-11-02T09:00:00+01:00,GATTO,7,34,5,2,12.00,s\xc3\xac\r\n"
              "Anna,2026-11-09T09:00:00+01:00,CASA,0,34,4,1,6.00,s\xc3\xac\r\n"
              "Anna,2026-11-09T09:00:00+01:00,PALLA,7,34,5,0,10.00,s\xc3\xac\r\n"
              "Bruno Zanzibar,2026-11-05T10:00:00+01:00,L'ALBERO,8,34,7,3,20.00,no\r\n");
}

// `text` is the cell's content and `written` the exact bytes expected in the file, quotes
// included.
struct Cell {
    const char* text;
    const char* written;
};

class CsvCell : public ::testing::TestWithParam<Cell> {};

// A cell that begins with =, +, -, @ or a tab gets an apostrophe in front, so that a spreadsheet
// shows it as text. A comma, a quote or a line break puts the cell in quotes, with inner quotes
// doubled. With both, the apostrophe goes inside the quotes: =HYPERLINK("x","y") becomes
// "'=HYPERLINK(""x"",""y"")". An apostrophe further on, as in L'ALBERO, changes nothing.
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
        // The name holds the five characters that HTML escapes: <, >, &, " and '. The session is
        // never ended, so this also shows that an open session is reported.
        recorder->beginSession(session("Zoe <b>&\"'", "z1", "2026-11-02T09:00:00+01:00"));
        // "&AMP;" looks like an escape already. It has to come out as "&amp;AMP;", or a browser
        // would show a bare "&" in place of the word's own text.
        recorder->recordWord(practised("<I>&AMP;", 0, 2, 3, {{"<", "\"", 1, 1}}));
        recorder->recordWord(practised("=CMD()", 0, 2, 3, {}));
    }
    ToolRun run = report(folder, {"--records", path, "--html", folder / "r.html", "--csv", folder / "r.csv",
                                  "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string html = fileBytes(folder / "r.html");
    // Searched for in the whole page, so a raw copy in a title, a table or an attribute counts as
    // well.
    for (const char* raw : {"<b>", "<I>", "&AMP;", "Zoe <", "\"'"}) EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    EXPECT_NE(html.find("Zoe &lt;b&gt;&amp;&quot;&#39;"), std::string::npos);
    EXPECT_FALSE(dataOf(html, "pupil", "Zoe &lt;b&gt;&amp;&quot;&#39;").empty());
    EXPECT_EQ(dataOf(html, "asked", "&lt;")["instead"], "&quot;:1");
    std::string csv = fileBytes(folder / "r.csv");
    // The CSV table keeps the markup as it is and follows its own rules: the name is quoted, with
    // its inner quote doubled, because it holds a quote, while <I>&AMP; needs no quotes. The word
    // =CMD() gets the leading apostrophe.
    EXPECT_NE(csv.find("\"Zoe <b>&\"\"'\",2026-11-02T09:00:00+01:00,<I>&AMP;,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",'=CMD(),"), std::string::npos) << csv;
}

// The same file copied from one PC to another and both added to: the shared
// sessions count once.
TEST(ReportMerge, ASessionInTwoFilesCountsOnce) {
    TempFolder folder;
    std::string first = folder / "aula1.sqlite", second = folder / "aula2.sqlite";
    writeFixture(first);
    // The second file starts as an exact copy, so sessions a1, a2 and b1 have the same ids in
    // both; a3 is then added to the copy alone.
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
    // Two shared sessions and the new one make 3, with 4 + 1 words. Counted per file, Anna would
    // have 5 sessions.
    EXPECT_EQ(dataOf(html, "pupil", "Anna")["sessions"], "3");
    EXPECT_EQ(dataOf(html, "pupil", "Anna")["words"], "5");
    EXPECT_EQ(dataOf(html, "pupil", "Bruno Zanzibar")["sessions"], "1");
    std::string csv = fileBytes(folder / "r.csv");
    // One header line and six words: five from the fixture and SOLE. No CSV format is asked for
    // here, so the test counts lines, which don't depend on the separator.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 6);

    run = report(folder, {"--records", first, "--records", second, "--pupils"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t3\t2026-11-16\nBruno Zanzibar\t1\t2026-11-05\n");
}

// A copy of the records taken in the middle of a lesson, and the file at the
// end of it: the session is in both, the later copy with more words. In
// whichever order the files are given, the longer copy is the one kept, each
// of its words once.
TEST(ReportMerge, TheLongerCopyOfASessionIsKept) {
    TempFolder folder;
    const std::string after = folder / "aula.sqlite", during = folder / "copia-durante.sqlite";
    {
        std::string error;
        auto recorder = records::Recorder::open(after, error);
        ASSERT_TRUE(recorder) << error;
        recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
        recorder->recordWord(practised("CASA", 0, 4, 8, {}));
        recorder->recordWord(practised("GATTO", 7, 5, 12, {{"T", "D", 3, 3}}));
        // The copy a teacher takes while the lesson goes on.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(after.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // VACUUM INTO writes a consistent copy of what is committed, through a second connection
        // while the recorder still has the file open. Copying the file's bytes could miss what is
        // still in the write-ahead log. The target must not exist yet or must be empty, and its
        // path goes into the SQL between single quotes, so it may hold none itself.
        EXPECT_EQ(sqlite3_exec(db, ("VACUUM INTO '" + during + "'").c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        recorder->recordWord(practised("PALLA", 7, 5, 10, {{"L", "R", 4, 3}, {"A", "E", 4, 5}}));
        recorder->recordWord(practised("SOLE", 0, 4, 6, {}, false));
        recorder->endSession("2026-11-02T09:12:00+01:00");
    }
    // Checks that the copy really is the shorter one, with two words and no end stamp; otherwise
    // the two orders below would prove nothing.
    ASSERT_EQ(queryNumber(during, "SELECT count(*) FROM word"), 2);
    ASSERT_EQ(queryText(during, "SELECT coalesce(ended, 'none') FROM session"), "none");

    for (const auto& order : {std::make_pair(during, after), std::make_pair(after, during)}) {
        ToolRun run = report(folder, {"--records", order.first, "--records", order.second, "--html", folder / "r.html",
                                      "--csv", folder / "r.csv", "--csv-format", "standard"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string html = fileBytes(folder / "r.html");
        EXPECT_EQ(dataOf(html, "pupil", "Anna")["sessions"], "1") << order.first;
        // Three finished, the last cut short; minutes to the end the later copy has.
        EXPECT_EQ(dataOf(html, "session", "a1"), (F{{"session", "a1"},
                                                    {"words", "3"},
                                                    {"right", "18"},
                                                    {"wrong", "3"},
                                                    {"minutes", "12.0"},
                                                    {"accuracy", "85.7"},
                                                    {"seconds-per-letter", "2.00"}}))
            << order.first;
        EXPECT_EQ(fileBytes(folder / "r.csv"),
                  "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n"
                  "Anna,2026-11-02T09:00:00+01:00,CASA,0,34,4,0,8.00,s\xc3\xac\r\n"
                  "Anna,2026-11-02T09:00:00+01:00,GATTO,7,34,5,1,12.00,s\xc3\xac\r\n"
                  "Anna,2026-11-02T09:00:00+01:00,PALLA,7,34,5,2,10.00,s\xc3\xac\r\n"
                  "Anna,2026-11-02T09:00:00+01:00,SOLE,0,34,4,0,6.00,no\r\n")
            << order.first;
    }
}

TEST(ReportSelection, OnePupilFromADate) {
    TempFolder folder;
    writeFixture(folder / "registro.sqlite");
    // Each filter has its own work here: Bruno's session of 5 November is inside the dates, so
    // only --pupil keeps it out, and Anna's of 2 November is hers, so only --from does. What
    // remains is a2 with its two words.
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
        // QUBRZ occurs in no other pupil's session, so finding it in the file means that something
        // of Bruno's is left.
        recorder->beginSession(session("Bruno Zanzibar", "b2", "2026-11-12T10:00:00+01:00"));
        recorder->recordWord(practised("QUBRZ", 0, 5, 5, {}));
    }
    // Searches the raw bytes rather than querying, because SQLite can leave deleted rows in free
    // pages, where a query no longer sees them. The side files SQLite keeps next to the database
    // are searched too, as they can hold copies of the same pages.
    auto anywhere = [&](const std::string& text) {
        for (const char* end : {"", "-wal", "-shm", "-journal"})
            if (fileBytes(path + end).find(text) != std::string::npos) return true;
        return false;
    };
    // Both texts must be found before the deletion; without this, the later checks would pass even
    // if the search could never find them.
    ASSERT_TRUE(anywhere("Zanzibar"));
    ASSERT_TRUE(anywhere("QUBRZ"));

    ToolRun run = report(folder, {"--records", path, "--forget", "Bruno Zanzibar"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(anywhere("Zanzibar"));
    EXPECT_FALSE(anywhere("QUBRZ"));
    // The same search from outside the test. std::system returns a wait status, with the exit code
    // in the high byte: grep gives 1 for "no match" and 2 for an error such as an unreadable file,
    // so the test asks for exactly 1.
    EXPECT_EQ(std::system(("grep -q Zanzibar '" + path + "'").c_str()) >> 8, 1);
    run = report(folder, {"--records", path, "--pupils"});
    EXPECT_EQ(run.out, "pupil\tsessions\tlast session\nAnna\t2\t2026-11-09\n");
    // Erasing rewrites parts of the file, so SQLite is asked whether its structure still holds.
    EXPECT_EQ(queryText(path, "PRAGMA integrity_check"), "ok");
}

// Names that a loose match takes for one another: by one letter, by a
// character that SQL's LIKE reads as a wildcard ("_" one character, "%" any
// run), and one that is the start of another. (Names that differ by case
// alone are one pupil: pupils_test.cpp forgets them together.) Each pupil has two sessions, the first of
// as many words as their place in the class plus one, each with a wrong key.
struct LookAlike {
    const char* name;
    const char* label;
};
// As LIKE patterns, "a_na" would also match Anna, since LIKE ignores the case of ASCII letters,
// and "An%" would match Anna, Anne and Anna Rossi. The place in this list sets the number of words
// each pupil gets, and the loops and the test range below count to 5: a name added here means
// changing them too.
const LookAlike kLookAlikes[] = {
    {"Anna", "Anna"}, {"Anne", "otherLetter"}, {"a_na", "underscore"}, {"An%", "percent"}, {"Anna Rossi", "longer"},
};

enum class RecordsKind { Sqlite, Export };
void PrintTo(RecordsKind kind, std::ostream* out) { *out << (kind == RecordsKind::Sqlite ? "SQLite" : "export"); }

// What is left of each pupil: sessions, words, wrong keys.
using Left = std::map<std::string, std::vector<int>>;

// The pupil at place i has one session of i + 1 words with a wrong key each and one of a single
// word without: 2 sessions, i + 2 words, i + 1 wrong keys. Anne, at 1, has {2, 3, 2}. The
// differing counts show whose rows went missing. An empty `forgotten` matches no name and leaves
// all five.
Left expectedLeft(const std::string& forgotten) {
    Left left;
    for (int i = 0; i < 5; ++i)
        if (kLookAlikes[i].name != forgotten) left[kLookAlikes[i].name] = {2, i + 2, i + 1};
    return left;
}

void writeLookAlikes(const std::string& path, RecordsKind kind) {
    std::string error, text = records::exportHeader();
    // Stays null for an export, and the code below goes by that: with a recorder the sessions go
    // into the database, without one they are gathered in `text` and written at the end.
    std::unique_ptr<records::Recorder> recorder;
    if (kind == RecordsKind::Sqlite) {
        recorder = records::Recorder::open(path, error);
        ASSERT_TRUE(recorder) << error;
    }
    for (int i = 0; i < 5; ++i) {
        for (int part = 0; part < 2; ++part) {
            const std::string id = "s" + std::to_string(i) + "-" + std::to_string(part);
            const std::string day = "2026-11-0" + std::to_string(2 + part);
            const records::SessionStart start = session(kLookAlikes[i].name, id, day + "T09:00:00+01:00");
            const records::WordPractised casa = word("CASA", 0, 4, part == 0 ? 1 : 0, 4.5, day + "T09:01:00+01:00");
            const int words = part == 0 ? i + 1 : 1;
            if (recorder) {
                recorder->beginSession(start);
                for (int w = 0; w < words; ++w) recorder->recordWord(casa);
                recorder->endSession(day + "T09:10:00+01:00");
            } else {
                text += records::exportSession(start);
                // An export names the session on each word and numbers the words from 1, hence w +
                // 1; the recorder is given neither, as it has the session open.
                for (int w = 0; w < words; ++w) text += records::exportWord(id, w + 1, casa);
                text += records::exportEnd(id, day + "T09:10:00+01:00");
            }
        }
    }
    if (!recorder) writeBytes(path, text);
}

Left leftIn(const std::string& path, RecordsKind kind) {
    Left left;
    if (kind == RecordsKind::Export) {
        std::vector<records::SessionRow> read;
        std::string error;
        EXPECT_TRUE(records::readExport(fileBytes(path), path, read, error)) << error;
        for (const records::SessionRow& s : read) {
            std::vector<int>& counts = left[s.pupil];
            // On a pupil's first session this makes three zeros; on later ones the size is already
            // 3 and the counts stay.
            counts.resize(3);
            ++counts[0];
            counts[1] += static_cast<int>(s.words.size());
            for (const records::WordRow& w : s.words) counts[2] += static_cast<int>(w.wrong.size());
        }
        return left;
    }
    // Through SQLite itself, grouped by the exact bytes of the name.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // The joins repeat a session for each of its words, so sessions and words are counted with
    // DISTINCT: Anne's three words give three rows but two sessions. LEFT JOIN keeps a session
    // without words and a word without wrong keys, and count(k.word_id) skips the nulls these
    // bring. COLLATE BINARY groups by exact bytes, whatever collation the column has.
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pupil, count(DISTINCT s.id), count(DISTINCT w.id), count(k.word_id)"
                                 " FROM session s LEFT JOIN word w ON w.session_id = s.id"
                                 " LEFT JOIN wrong_key k ON k.word_id = w.id GROUP BY pupil COLLATE BINARY",
                                 -1, &query, nullptr),
              SQLITE_OK);
    // SQLite's text pointer is valid until the next step, so the name is copied into the map's key
    // at once.
    while (sqlite3_step(query) == SQLITE_ROW)
        left[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] = {
            sqlite3_column_int(query, 1), sqlite3_column_int(query, 2), sqlite3_column_int(query, 3)};
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    // Nor a word or a wrong key left behind by a session deleted.
    EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM word WHERE session_id NOT IN (SELECT id FROM session)"), 0);
    EXPECT_EQ(queryNumber(path, "SELECT count(*) FROM wrong_key WHERE word_id NOT IN (SELECT id FROM word)"), 0);
    return left;
}

class ForgetOneOfLookAlikes : public ::testing::TestWithParam<std::tuple<int, RecordsKind>> {};

TEST_P(ForgetOneOfLookAlikes, ErasesThatPupilAlone) {
    const std::string name = kLookAlikes[std::get<0>(GetParam())].name;
    const RecordsKind kind = std::get<1>(GetParam());
    TempFolder folder;
    const std::string path = folder / (kind == RecordsKind::Sqlite ? "registro.sqlite" : "registro-tirlo.txt");
    writeLookAlikes(path, kind);
    // Confirms that the file starts with all five pupils and the right counts, so a difference
    // after the deletion comes from the deletion.
    ASSERT_EQ(leftIn(path, kind), expectedLeft(""));

    ToolRun run = report(folder, {"--records", path, "--forget", name});
    ASSERT_EQ(run.status, 0) << run.err;
    // The message gives the number of sessions deleted. A loose match would show here as more than
    // 2, and in the comparison below as another pupil missing.
    EXPECT_EQ(run.out, path + ": 2 sessions of " + name + " deleted\n");
    EXPECT_EQ(leftIn(path, kind), expectedLeft(name));
}

// Five names by two kinds of file make ten tests, named like "underscore_sqlite" or
// "percent_export".
INSTANTIATE_TEST_SUITE_P(Names, ForgetOneOfLookAlikes,
                         ::testing::Combine(::testing::Range(0, 5),
                                            ::testing::Values(RecordsKind::Sqlite, RecordsKind::Export)),
                         [](const auto& info) {
                             return std::string(kLookAlikes[std::get<0>(info.param)].label) +
                                    (std::get<1>(info.param) == RecordsKind::Sqlite ? "_sqlite" : "_export");
                         });

// Every fault ends with a message and status 2, and nothing written: no
// report file, and the records file as it was.
struct Fault {
    const char* name;
    std::vector<std::string> args;  // {rec} stands for the fixture, {out} for the report asked for
};

class ReportFault : public ::testing::TestWithParam<Fault> {};

// The arguments hold placeholders because the folder's path isn't known until the test runs. One
// test body serves every fault, so it checks the whole folder after each: the records, the foreign
// file, the report and leftovers.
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
    // Standard output must stay empty as well, so that a caller who pipes the report gets nothing
    // rather than half of it. This matters for the case that asks for both tables on "-".
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(exists(folder / "uscita"));
    // The exit code is that of grep, the last command of the pipe: 1 means that no name in the
    // folder contains "partial". -A lists hidden files too.
    EXPECT_EQ(std::system(("ls -A '" + folder.path() + "' | grep -q partial").c_str()) >> 8, 1)
        << "a partial file left";
    // Opening a database with SQLite's defaults creates a file that isn't there, so a mistyped
    // path could leave an empty one behind.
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
    // rfind from position 0 can match just at the start, so this asks whether the output begins
    // with the header, with no message in front of it.
    EXPECT_EQ(out.out.rfind("alunno,inizio sessione,parola", 0), 0u) << out.out;

    for (const char* device : {"/dev/null", "/dev/full"}) {
        struct stat before {};
        // Skipping returns from the test, so a system without these devices isn't counted as a
        // failure. `struct` is needed in front of the type because a function has the same name.
        if (stat(device, &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP() << device << " is no device here";
        ToolRun run = report(folder, {"--records", path, "--html", device});
        // On Linux /dev/full accepts being opened and fails writes with "no space left", so it
        // shows that an error while writing reaches the exit status. /dev/null takes whatever is
        // written and must give 0.
        EXPECT_EQ(run.status, std::string(device) == "/dev/full" ? 2 : 0) << device << ": " << run.err;
        struct stat after {};
        ASSERT_EQ(stat(device, &after), 0) << device;
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << device << " was replaced";
        // Still a character device and still with the same device number, so it wasn't swapped for
        // another one either.
        EXPECT_EQ(after.st_rdev, before.st_rdev) << device;
    }
}

TEST(ReportDates, CalendarDatesOnly) {
    // 2024 is a leap year, and so is 2000, being divisible by 400; 2100, divisible by 100 but not
    // by 400, isn't, so its 29 February is among the bad dates below. Those also cover missing
    // leading zeros, a two-digit year, a month 00, other separators, trailing text and the empty
    // string.
    for (const char* good : {"2026-01-31", "2024-02-29", "2000-02-29", "2026-12-31"})
        EXPECT_TRUE(records::isDate(good)) << good;
    for (const char* bad :
         {"2026-1-31", "2026-04-31", "2100-02-29", "2026-00-10", "26-01-01", "2026-01-01x", "2026/01/01", ""})
        EXPECT_FALSE(records::isDate(bad)) << bad;
}

}  // namespace
