// What the page says in Italian beyond its figures: the period it covers and
// the word lists used, the plots' axes (dates along the bottom, the values'
// range up the side), plurals, words with their accents, the keys that are
// no letter apart from the letters, the tables' heads, and a bad date
// refused.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "records/report.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

// The data- attributes of the element that carries data-key="value".
std::map<std::string, std::string> dataOf(const std::string& html, const std::string& key, const std::string& value) {
    // The search is over the raw HTML, so a value must be given as the page escapes it: an
    // apostrophe is asked for as &#39;. The first element that matches wins, which is why callers
    // pass one pupil's section rather than the whole page.
    std::map<std::string, std::string> data;
    std::size_t at = html.find(" data-" + key + "=\"" + value + "\"");
    // An empty map means that no such element exists. Tests rely on this both to require a plot
    // and to prove that a key was not counted.
    if (at == std::string::npos) return data;
    // From the attribute found, go back to the tag's opening bracket and on to its closing one, so
    // that attributes written before data-key are collected as well as those after it.
    std::size_t start = html.rfind('<', at), end = html.find('>', at);
    std::string tag = html.substr(start, end - start);
    // The backslash before the last quote is for C++, not for the pattern: a bracket followed
    // directly by a quote would end the raw string there. The regex reads the escaped quote as a
    // plain one. Names are captured without their prefix, so data-x-ticks is stored as "x-ticks".
    static const std::regex attribute(R"( data-([a-z-]+)="([^"]*)\")");
    for (std::sregex_iterator i(tag.begin(), tag.end(), attribute), last; i != last; ++i) data[(*i)[1]] = (*i)[2];
    return data;
}

// The text of the page without its markup, blanks as one.
std::string textOf(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        // The order of the three tests keeps both brackets out of the text: the opening one sets
        // the flag before the character would be added, the closing one clears it afterwards. The
        // blank put in place of each tag keeps neighbours apart, so two cells holding "Bruno" and
        // "1" do not become "Bruno1".
        if (c == '<') inTag = true;
        if (!inTag) text += c;
        if (c == '>') inTag = false, text += ' ';
    }
    // The ampersand is decoded last. Were it first, an escaped "&amp;lt;" would become "&lt;" and
    // then "<", though the page shows the reader "&lt;".
    for (const auto& entity : {std::make_pair("&#39;", "'"), std::make_pair("&quot;", "\""),
                               std::make_pair("&lt;", "<"), std::make_pair("&gt;", ">"), std::make_pair("&amp;", "&")})
        for (std::size_t at = 0; (at = text.find(entity.first, at)) != std::string::npos;)
            text.replace(at, std::string(entity.first).size(), entity.second);
    // Line breaks and the blanks left by tags shrink to one space, so a test can look for a whole
    // sentence however the markup divides it.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// Reads numbers parted by blanks and stops at the first thing that is not one. The ticks in the
// data- attributes must therefore have a decimal point: "1,25" would give only 1. An empty list
// gives an empty vector.
std::vector<double> numbers(const std::string& list) {
    std::vector<double> values;
    std::istringstream in(list);
    for (double v; in >> v;) values.push_back(v);
    return values;
}

// Anna: three sessions over two weeks of the built-in list and a teacher's,
// accuracies 80 to 90 %; Bruno: one session, one word; keys that are no
// letter typed among the wrong ones.
void writePageFixture(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    // A fatal assertion returns from the function it stands in, which must be void. Here it leaves
    // the fixture unwritten and prints why the file would not open.
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session("Anna", "a1", "2026-11-02T09:00:00+01:00"));
    // 8 right keys and 2 wrong make 8 / 10 = 80 %, and 10 seconds over 8 right keys make 1.25
    // seconds per letter, the slowest of Anna's three sessions.
    records::WordPractised city = word("CITTA'", 9, 8, 2, 10);  // 80 %
    // This replaces the wrong keys that word() made up, all typed as "X". The list keeps as many
    // entries as the count passed to word(), two here, so that the total and the details agree.
    city.wrong = {{"A", "E", 3, 4}, {"'", "Backspace", 3, 6}};
    recorder->recordWord(city);
    recorder->endSession("2026-11-02T09:10:00+01:00");
    recorder->beginSession(session("Anna", "a2", "2026-11-09T09:00:00+01:00"));
    // 17 right of 20 keys is 85 %. Of the three wrong keys only the K typed for C is a letter; the
    // other two must turn up among the other keys.
    records::WordPractised why = word("PERCHE'", 9, 17, 3, 20);  // 85 %
    why.wrong = {{"H", "Su", 4, 5}, {"E", "Invio", 4, 6}, {"C", "K", 4, 4}};
    recorder->recordWord(why);
    recorder->endSession("2026-11-09T09:10:00+01:00");
    // The one session with a list other than the built-in one. Its name, hash and titles are set
    // by hand because session() fills in only the built-in list's name; the titles go in one
    // string, one per line.
    records::SessionStart list = session("Anna", "a3", "2026-11-16T09:00:00+01:00");
    list.wordList = "animali.txt";
    list.wordListHash = "0123456789abcdef";
    list.typeTitles = "Animali della fattoria\nAnimali del bosco";
    recorder->beginSession(list);
    // 9 right of 10 keys is 90 %, and 9 seconds over 9 right keys is 1.0 second per letter: the
    // top of the accuracy plot and the bottom of the speed plot.
    records::WordPractised fox = word("L'OCA", 1, 9, 1, 9);  // 90 %
    fox.wrong = {{"O", "Tab", 3, 3}};
    recorder->recordWord(fox);
    recorder->endSession("2026-11-16T09:10:00+01:00");
    // Written last but dated between Anna's first two sessions, so the order in the file is not
    // the order of the dates. With one session and one word, Bruno is the case for the singular
    // forms.
    recorder->beginSession(session("Bruno", "b1", "2026-11-05T10:00:00+01:00"));
    recorder->recordWord(word("SOLE", 0, 4, 0, 4));
    recorder->endSession("2026-11-05T10:05:00+01:00");
}

// The records are written and the tool run once for the whole suite; the tests share the page and
// its text and must only read them. A test that needs other records makes a folder of its own, as
// the tests of the year and of the period do.
class ItalianPage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        writePageFixture(*folder_ / "registro.sqlite");
        ToolRun run = report(*folder_, {"--records", *folder_ / "registro.sqlite", "--html", *folder_ / "r.html"});
        ASSERT_EQ(run.status, 0) << run.err;
        html_ = new std::string(fileBytes(*folder_ / "r.html"));
        text_ = new std::string(textOf(*html_));
    }
    // Deleting the folder also removes it from the disk. The page was read into memory during
    // set-up, so no test goes back to the file.
    static void TearDownTestSuite() {
        delete text_;
        delete html_;
        delete folder_;
    }
    // Anna's section of the page.
    static std::string anna() {
        // If Anna's section is not there, start is npos and substr throws, so the test fails at
        // once instead of searching the wrong text.
        const std::size_t start = html_->find("<section class=\"alunno\" data-pupil=\"Anna\"");
        return html_->substr(start, html_->find("</section>", start) - start);
    }
    static TempFolder* folder_;
    static std::string* html_;
    static std::string* text_;
};
TempFolder* ItalianPage::folder_ = nullptr;
std::string* ItalianPage::html_ = nullptr;
std::string* ItalianPage::text_ = nullptr;

// The page as a whole counts four sessions, three of them with the built-in list (two of Anna's
// and Bruno's). Anna's own section must count only hers, two and one.
TEST_F(ItalianPage, StatesItsPeriodAndWordLists) {
    EXPECT_NE(text_->find("Periodo: dal 02/11/2026 al 16/11/2026."), std::string::npos) << *text_;
    EXPECT_NE(text_->find("Elenchi di parole: animali.txt (1 sessione), parole di Tirlo (3 sessioni)."),
              std::string::npos)
        << *text_;
    const std::string annaText = textOf(anna());
    EXPECT_NE(annaText.find("3 sessioni dal 02/11/2026 al 16/11/2026"), std::string::npos) << annaText;
    EXPECT_NE(annaText.find("Elenchi di parole: animali.txt (1 sessione), parole di Tirlo (2 sessioni)."),
              std::string::npos)
        << annaText;
}

TEST_F(ItalianPage, OneOfAThingIsSingular) {
    const std::size_t bruno = text_->find("Bruno 1 sessione il 05/11/2026, 1 parola finita");
    EXPECT_NE(bruno, std::string::npos) << *text_;
    EXPECT_NE(text_->find("2 alunni, 4 sessioni."), std::string::npos) << *text_;
    // These are plain substring searches, so "11 sessioni" would match "1 sessioni" too. The
    // fixture has to keep its counts clear of plurals that end in 1.
    for (const char* wrong : {"1 sessioni", "1 alunni", "1 parole"})
        EXPECT_EQ(text_->find(wrong), std::string::npos) << wrong << " in " << *text_;
    EXPECT_NE(text_->find("data della sessione (1 sessione)"), std::string::npos);
}

TEST_F(ItalianPage, PlotsHaveDatesAndTheValuesRangeOnTheirAxes) {
    const std::string section = anna();
    // A lookup with at() throws if the attribute is missing, so a plot without ticks fails the
    // test rather than passing as an empty string.
    const auto accuracy = dataOf(section, "plot", "precisione");
    ASSERT_FALSE(accuracy.empty()) << section;
    // Dates along the bottom, from the first session to the last.
    const std::string days = accuracy.at("x-ticks");
    EXPECT_EQ(days.substr(0, 5), "02/11") << days;
    EXPECT_EQ(days.substr(days.size() - 5), "16/11") << days;
    // Dates are parted by blanks: one blank or more means at least two dates.
    EXPECT_GE(std::count(days.begin(), days.end(), ' '), 1) << days;
    // The side spans 80 to 90 % in ticks, not 0 to 100.
    const std::vector<double> ticks = numbers(accuracy.at("y-ticks"));
    ASSERT_GE(ticks.size(), 3u) << accuracy.at("y-ticks");
    EXPECT_LE(ticks.front(), 80);
    EXPECT_GT(ticks.front(), 50) << "the side starts far below the values";
    EXPECT_GE(ticks.back(), 90);
    EXPECT_LE(ticks.back(), 100);
    // Each tick is labelled, with a decimal comma where it has decimals.
    const std::size_t figure = section.find("data-plot=\"precisione\"");
    // Cut at the end of this figure, so that a label of the speed plot cannot stand in for one
    // missing here.
    const std::string svg = section.substr(figure, section.find("</figure>", figure) - figure);
    for (double t : ticks) {
        // Going through int gives "80", where to_string of a double would give "80.000000".
        std::string label = std::to_string(static_cast<int>(t));
        EXPECT_NE(svg.find("class=\"asse-y\">" + label + "</text>"), std::string::npos) << label;
    }
    for (const char* day : {"02/11", "16/11"})
        EXPECT_NE(svg.find(std::string("class=\"asse-x\">") + day + "</text>"), std::string::npos) << day;

    const auto speed = dataOf(section, "plot", "velocita");
    ASSERT_FALSE(speed.empty());
    const std::vector<double> speedTicks = numbers(speed.at("y-ticks"));
    ASSERT_GE(speedTicks.size(), 2u);
    // Seconds per letter: 1,0 to 1,25; the side covers them, and little more.
    EXPECT_LE(speedTicks.front(), 1.0);
    EXPECT_GT(speedTicks.front(), 0.5) << speed.at("y-ticks");
    EXPECT_GE(speedTicks.back(), 1.25);
    EXPECT_LT(speedTicks.back(), 1.75) << speed.at("y-ticks");
}

TEST_F(ItalianPage, WordsAndTitlesWithTheirAccents) {
    const std::string section = anna();
    // The bytes are UTF-8: C3 80 is a capital A with a grave accent, C3 89 a capital E with an
    // acute one. The apostrophe inside L'OCA is an elision and stays, escaped.
    EXPECT_NE(section.find("<td>CITT\xc3\x80</td>"), std::string::npos);
    EXPECT_NE(section.find("<td>PERCH\xc3\x89</td>"), std::string::npos);
    EXPECT_NE(section.find("<td>L&#39;OCA</td>"), std::string::npos);
    EXPECT_EQ(section.find("CITTA&#39;</td>"), std::string::npos);
}

TEST_F(ItalianPage, KeysThatAreNoLetterStandApart) {
    const std::string section = anna();
    // The letters asked for, with only the letters typed at them.
    EXPECT_EQ(dataOf(section, "asked", "A")["instead"], "E:1");
    EXPECT_EQ(dataOf(section, "asked", "C")["instead"], "K:1");
    for (const char* asked : {"H", "E", "O", "&#39;"})
        EXPECT_TRUE(dataOf(section, "asked", asked).empty()) << asked << " counted a key that is no letter";
    for (const char* key : {"Backspace", "Su", "Invio", "Tab"})
        EXPECT_EQ(dataOf(section, "key", key)["times"], "1") << key;
    EXPECT_NE(section.find("Altri tasti premuti"), std::string::npos);
}

// The column heads of every table of the page, in order, each table's as
// "Head|Head|...".
std::vector<std::string> tableHeads(const std::string& html) {
    std::vector<std::string> tables;
    // The lazy match ends at the nearest closing tags; a greedy one could join the heads of
    // several tables into one. A dot does not match a line break, so each head has to be on one
    // line of the page.
    static const std::regex head(R"(<thead><tr>(.*?)</tr></thead>)");
    static const std::regex column(R"(<th[^>]*>([^<]*)</th>)");
    for (std::sregex_iterator t(html.begin(), html.end(), head), last; t != last; ++t) {
        // The row needs a name of its own: the inner iterator points into this string, and a
        // temporary would be gone before the loop read it.
        const std::string row = (*t)[1];
        std::string heads;
        for (std::sregex_iterator c(row.begin(), row.end(), column); c != last; ++c)
            heads += (heads.empty() ? "" : "|") + std::string((*c)[1]);
        tables.push_back(heads);
    }
    return tables;
}

// Where a table counts keys its heads say so ("Tasti giusti", not "Giuste"
// after "Parole", which reads as words right), in the one table of a few
// sessions and in the two side by side of a year.
TEST_F(ItalianPage, EveryTableSaysWhatItCounts) {
    // The whole list is compared, so a table added, dropped or moved fails the test as surely as a
    // head reworded.
    EXPECT_EQ(tableHeads(anna()), (std::vector<std::string>{
                                      "Data|Minuti|Parole|Tasti giusti|Tasti sbagliati|Precisione|Secondi per lettera",
                                      "Lettera chiesta|Errori|Scritto al suo posto", "Tasto|Volte",
                                      "Fase|Parole|Tasti sbagliati|Per parola",
                                      "Parola|Volte|Tasti sbagliati|Per lettera", "Tipo|Parole|Precisione"}));
}

TEST(ItalianPageYear, TheTwoSessionTablesSayWhatTheyCount) {
    TempFolder folder;
    {
        std::string error;
        auto recorder = records::Recorder::open(folder / "registro.sqlite", error);
        ASSERT_TRUE(recorder) << error;
        for (int s = 0; s < 15; ++s) {
            // The two digits of the day are worked out one by one: s = 0 gives "01", s = 9 gives
            // "10" and s = 14 gives "15".
            const std::string day = std::string("2026-10-") + char('0' + (s + 1) / 10) + char('0' + (s + 1) % 10);
            recorder->beginSession(session("Anna", "y" + std::to_string(s), day + "T09:00:00+01:00"));
            recorder->recordWord(word("SOLE", 0, 4, 1, 4));
            recorder->endSession(day + "T09:10:00+01:00");
        }
    }
    ToolRun run = report(folder, {"--records", folder / "registro.sqlite", "--html", folder / "r.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = fileBytes(folder / "r.html");
    const std::size_t start = html.find("<section class=\"alunno\"");
    ASSERT_NE(start, std::string::npos);
    // The text runs from the first pupil's section to the end of the page, so later tables are
    // listed too; only the first two are the session tables.
    const std::vector<std::string> heads = tableHeads(html.substr(start));
    ASSERT_GE(heads.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(heads[i], "Data|Min.|Parole|Tasti giusti|Tasti sbagl.|Prec.|s/lett.") << "table " << i;
}

TEST(ItalianPagePeriod, TheDatesAskedForAreStated) {
    TempFolder folder;
    writePageFixture(folder / "registro.sqlite");
    ToolRun run = report(folder, {"--records", folder / "registro.sqlite", "--from", "2026-11-03", "--to", "2026-11-30",
                                  "--html", folder / "r.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = textOf(fileBytes(folder / "r.html"));
    // The period shown is the one asked for, not the span of the sessions found, which is 5 to 16
    // November. Anna's session of 2 November falls outside it, leaving her other two and Bruno's.
    EXPECT_NE(text.find("Periodo: dal 03/11/2026 al 30/11/2026. 2 alunni, 3 sessioni."), std::string::npos) << text;
}

// An export whose moments are not dates is damaged: the report stops on
// it, naming the file, the line and the date, and writes nothing.
struct BadMoment {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* lines;  // after the header
    // The date as the message must quote it, exactly as it stands in the line.
    const char* shown;
};

class ExportMoment : public ::testing::TestWithParam<BadMoment> {};

TEST_P(ExportMoment, IsRefusedByName) {
    TempFolder folder;
    const std::string page = folder / "registro-tirlo.txt";
    // The header comes first, so the moment is what is wrong with the file. The cases put it in a
    // session's start, a word's time or a session's end, the last two after a valid start line.
    writeBytes(page, std::string("tirlo-registro 1\n") + GetParam().lines);
    ToolRun run = report(folder, {"--records", page, "--html", folder / "r.html"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(page + ", line "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::string("damaged file, bad date: ") + GetParam().shown), std::string::npos) << run.err;
    // The exit status alone would not show that no page was left behind.
    EXPECT_FALSE(exists(folder / "r.html"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moments, ExportMoment, ::testing::Values(
    BadMoment{"StartIeri", "S\tid\tAnna\tieri\tVGA 1.0.0\tincorporato\t\tfasi\n", "ieri"},
    BadMoment{"StartNoDay", "S\tid\tAnna\t2026-02-30T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi\n",
              "2026-02-30T09:00:00+01:00"},
    BadMoment{"StartNoHour", "S\tid\tAnna\t2026-11-02T25:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi\n",
              "2026-11-02T25:00:00+01:00"},
    BadMoment{"WordWhen", "S\tid\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi\n"
                          "W\tid\t1\tdopo\tUVA\t0\t34\t3\t1\t2.5\t1\n", "dopo"},
    BadMoment{"End", "S\tid\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi\n"
                     "E\tid\t2026-11-02\n", "2026-11-02"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct Accent {
    const char* kept;
    const char* shown;
};

// The cases pin both sides of the rule: which accent a final apostrophe stands for (grave in
// CAFFE', acute in PERCHE'), and which apostrophes stay, as in L'ALBERO, UN'ASINA and PO'. In C'E'
// only the second one changes.
class Accents : public ::testing::TestWithParam<Accent> {};

TEST_P(Accents, AFinalApostropheIsTheAccent) { EXPECT_EQ(records::withAccents(GetParam().kept), GetParam().shown); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Words, Accents, ::testing::Values(
    Accent{"CITTA'", "CITT\xc3\x80"},
    Accent{"CAFFE'", "CAFF\xc3\x88"},
    Accent{"LUNEDI'", "LUNED\xc3\x8c"},
    Accent{"PERO'", "PER\xc3\x92"},
    Accent{"VIRTU'", "VIRT\xc3\x99"},
    Accent{"PERCHE'", "PERCH\xc3\x89"},
    Accent{"FINCHE'", "FINCH\xc3\x89"},
    Accent{"POICHE'", "POICH\xc3\x89"},
    Accent{"AFFINCHE'", "AFFINCH\xc3\x89"},
    Accent{"BENCHE'", "BENCH\xc3\x89"},
    Accent{"TRENTATRE'", "TRENTATR\xc3\x89"},
    Accent{"NE' BUIO NE' LUCE", "N\xc3\x89 BUIO N\xc3\x89 LUCE"},
    Accent{"FAR DA SE'", "FAR DA S\xc3\x89"},
    Accent{"NON E' VERO", "NON \xc3\x88 VERO"},
    Accent{"QUI NON C'E'", "QUI NON C'\xc3\x88"},
    Accent{"L'ALBERO", "L'ALBERO"},
    Accent{"UN'ASINA", "UN'ASINA"},
    Accent{"UN PO' DI CAFFE'", "UN PO' DI CAFF\xc3\x88"},
    Accent{"LA MUCCA CI DA' IL LATTE", "LA MUCCA CI D\xc3\x80 IL LATTE"},
    Accent{"PARTI' PER FORLI'", "PART\xc3\x8c PER FORL\xc3\x8c"},
    Accent{"Parole con l'accento", "Parole con l'accento"},
    Accent{"CASA", "CASA"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

}  // namespace
