// The page for one pupil's family: over the records of a class, the page
// of one pupil holds nothing of the classmates (no name, no word they
// practised, no letter they missed, no class figure), and says in words
// what was practised, what improved and what to practise at home, as
// counted here by hand; printed by Chromium it is one A4 sheet, a year of
// sessions included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "records/report.h"
#include "tests/records/print_helpers.h"

using namespace records_test;

namespace {

struct Key {
    const char* asked;
    const char* typed;
};

records::WordPractised practised(const std::string& text, int type, int right, double seconds, std::vector<Key> wrong) {
    records::WordPractised w = word(text, type, right, 0, seconds);
    for (const Key& key : wrong) w.wrong.push_back({key.asked, key.typed, 3, 1});
    w.wrongKeys = static_cast<int>(w.wrong.size());
    return w;
}

struct Session {
    const char* pupil;
    const char* started;
    const char* ended;
    std::vector<records::WordPractised> words;
};

// Anna Rossi's four sessions, a quarter of an hour each, among those of
// three classmates. Her figures, counted by hand:
//   words finished 2 + 2 + 2 + 3 = 9: two-syllable words (CASA, PIPA) 4,
//     double letters (PALLA, TOPPA) 3, SC and CU (SCALA) 2;
//   the first two sessions: 18 right keys, 8 wrong, 40 s: 69 in 100, 2,2 s a letter;
//   the last two: 23 right, 2 wrong, 24 s: 92 in 100, 1,0 s a letter;
//   P missed 8 times (B 6, T 2) in PALLA 3, PIPA 3, TOPPA 2; A once
//     (PALLA), S once (CASA);
//   double letters: 15 right, 6 wrong, 71 in 100, the hardest type.
// Bruno Esposito's, Carla Neri's and Dario's words and missed letters are
// their own: QUADERNO, ZUCCHERO, GNOMO, CIGLIO, AQUILONE; Q for K, G for J.
std::vector<Session> classSessions() {
    return {
        {"Anna Rossi",
         "2026-10-05T09:00:00+02:00",
         "2026-10-05T09:15:00+02:00",
         {practised("PALLA", 7, 5, 15, {{"P", "B"}, {"P", "B"}, {"A", "E"}}),
          practised("CASA", 0, 4, 5, {{"S", "Z"}})}},
        {"Bruno Esposito",
         "2026-10-05T10:00:00+02:00",
         "2026-10-05T10:40:00+02:00",
         {practised("QUADERNO", 5, 8, 30, {{"Q", "K"}, {"Q", "K"}}), practised("ZUCCHERO", 7, 8, 20, {})}},
        {"Anna Rossi",
         "2026-10-12T09:00:00+02:00",
         "2026-10-12T09:15:00+02:00",
         {practised("TOPPA", 7, 5, 10, {{"P", "B"}, {"P", "T"}}),
          practised("PIPA", 0, 4, 10, {{"P", "B"}, {"P", "B"}})}},
        {"Carla Neri",
         "2026-10-12T10:00:00+02:00",
         "2026-10-12T10:30:00+02:00",
         {practised("GNOMO", 5, 5, 9, {{"G", "J"}}), practised("CIGLIO", 4, 6, 11, {{"G", "J"}, {"L", "J"}})}},
        {"Anna Rossi",
         "2026-10-19T09:00:00+02:00",
         "2026-10-19T09:15:00+02:00",
         {practised("PALLA", 7, 5, 6, {{"P", "B"}}), practised("SCALA", 3, 5, 5, {})}},
        {"Bruno Esposito",
         "2026-10-19T10:00:00+02:00",
         "2026-10-19T10:40:00+02:00",
         {practised("QUADERNO", 5, 8, 12, {{"Q", "K"}})}},
        {"Anna Rossi",
         "2026-10-26T09:00:00+01:00",
         "2026-10-26T09:15:00+01:00",
         {practised("CASA", 0, 4, 4, {}), practised("PIPA", 0, 4, 4, {{"P", "T"}}), practised("SCALA", 3, 5, 5, {})}},
        {"Dario", "2026-10-27T09:00:00+01:00", "2026-10-27T09:12:00+01:00", {practised("AQUILONE", 5, 8, 16, {})}},
    };
}

void writeSessions(const std::string& path, const std::vector<Session>& sessions) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    for (const Session& s : sessions) {
        recorder->beginSession(session(s.pupil, "", s.started));
        for (records::WordPractised w : s.words) {
            w.when = s.started;
            recorder->recordWord(w);
        }
        recorder->endSession(s.ended);
    }
}

// What a reader sees of the page: its text without the style, the tags
// and the entities, blanks run together.
std::string visibleText(const std::string& html) {
    std::string text;
    const std::size_t body = html.find("</style>");
    bool inTag = false;
    for (std::size_t i = body == std::string::npos ? 0 : body + 8; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') inTag = true;
        if (!inTag) text += c;
        if (c == '>') {
            inTag = false;
            text += ' ';
        }
    }
    for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&#39;", "'"},
                                            {"&quot;", "\""},
                                            {"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), character);
    std::string joined;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!joined.empty() && joined.back() != ' ')) joined += blank ? ' ' : c;
    }
    // No blank before a full stop, a comma or a colon that a tag left.
    for (const char* mark : {" .", " ,", " :", " )", " ;"})
        for (std::size_t at; (at = joined.find(mark)) != std::string::npos;) joined.erase(at, 1);
    return joined;
}

struct FamilyCase {
    const char* name;
    const char* pupil;
    const char* asked;  // the spelling given to --pupil
    std::vector<std::string> says;
    std::vector<std::string> absent;  // the classmates, their words and letters, the class
};

class FamilyPage : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyPage, HoldsThePupilAloneInPlainWords) {
    const FamilyCase& c = GetParam();
    TempFolder folder;
    const std::string records = folder / "registro.sqlite", html = folder / "famiglia.html";
    writeSessions(records, classSessions());
    ToolRun run = report(folder, {"--records", records, "--pupil", c.asked, "--family", "--html", html});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = fileBytes(html);
    const std::string text = visibleText(page);
    for (const std::string& said : c.says) EXPECT_NE(text.find(said), std::string::npos) << said << "\nin: " << text;
    // Not in the text, nor anywhere in the page's bytes (its attributes,
    // its title).
    for (const std::string& other : c.absent) EXPECT_EQ(page.find(other), std::string::npos) << other;
    // None of the teacher's pages: no class table, no class figure.
    for (const char* teachers : {"La classe", "alunni", "Andamento", "data-sessions", "Registro di Tirlo</h1>"})
        EXPECT_EQ(page.find(teachers), std::string::npos) << teachers;
}

const std::vector<std::string> kClassmatesOfAnna = {
    "Bruno",    "Esposito", "Carla", "Neri", "Dario", "QUADERNO",   "ZUCCHERO",   "GNOMO",    "CIGLIO",
    "AQUILONE", "Q (",      "K (",   "J (",  "G (",   "8 sessioni", "5 sessioni", "15 parole"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Class, FamilyPage, ::testing::Values(
    FamilyCase{"annaOfFourSessions", "Anna Rossi", "anna  ROSSI", {
        "Il lavoro di Anna Rossi con Tirlo",
        "Gentile famiglia, a scuola Anna Rossi si esercita a leggere e a scrivere le parole con Tirlo",
        "Ecco che cosa ha fatto dal 05/10/2026 al 26/10/2026.",
        "In 4 sessioni di lavoro, per circa 1 ora in tutto, Anna Rossi ha scritto 9 parole.",
        "Parole semplici di due sillabe 4 Doppie 3 SC e CU 2",
        "Nelle prime 2 sessioni, su 100 tasti premuti ne erano giusti 69; nelle ultime 2, 92. "
        "La precisione \xc3\xa8 cresciuta molto: un bel progresso.",
        "Per scrivere una lettera ci volevano in media 2,2 secondi; nelle ultime 2, 1,0 secondi. "
        "Ora ci mette molto meno tempo.",
        "P (8 volte): al suo posto ha scritto B (6 volte) e T (2 volte). "
        "Parole per esercitarsi: PALLA, PIPA, TOPPA.",
        "A (1 volta): al suo posto ha scritto E (1 volta). Parole per esercitarsi: PALLA, CASA, PIPA, SCALA.",
        "S (1 volta): al suo posto ha scritto Z (1 volta). Parole per esercitarsi: CASA, SCALA.",
        "Le parole pi\xc3\xb9 difficili sono state quelle del tipo \xc2\xab" "Doppie\xc2\xbb: "
        "su 100 tasti premuti, ne erano giusti 71.",
        "Questo foglio riguarda soltanto Anna Rossi."},
        kClassmatesOfAnna},
    FamilyCase{"darioOfOneSession", "Dario", "dario", {
        "Il lavoro di Dario con Tirlo",
        "Ecco che cosa ha fatto il 27/10/2026.",
        "In una sessione di lavoro, di circa 12 minuti, Dario ha scritto 1 parola.",
        "QU e GN 1",
        "Finora c'\xc3\xa8 stata una sola sessione: su 100 tasti premuti, ne erano giusti 100.",
        "Negli esercizi non ci sono lettere sbagliate."},
        {"Anna", "Rossi", "Bruno", "Carla", "QUADERNO", "PALLA", "GNOMO", "Q (", "P (", "J (", "Doppie"}},
    FamilyCase{"brunoOfTwoSessions", "Bruno Esposito", "Bruno Esposito", {
        "In 2 sessioni di lavoro, per circa 1 ora e 20 minuti in tutto, Bruno Esposito ha scritto 3 parole.",
        "QU e GN 2 Doppie 1",
        "Nella prima sessione, su 100 tasti premuti ne erano giusti 89; nell'ultima, 89. "
        "La precisione \xc3\xa8 rimasta pi\xc3\xb9 o meno la stessa.",
        "Per scrivere una lettera ci volevano in media 3,1 secondi; nell'ultima, 1,5 secondi. "
        "Ora ci mette molto meno tempo.",
        "Q (3 volte): al suo posto ha scritto K (3 volte). Parole per esercitarsi: QUADERNO."},
        {"Anna", "Carla", "Dario", "PALLA", "CIGLIO", "AQUILONE", "P (", "J (", "B ("}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The page is made of one pupil's sessions: given a classmate's too, it is
// refused and nothing is written, so that a caller who forgot to choose
// the pupil shows no family another child's work.
TEST(FamilyPage, OfSessionsOfTwoPupilsIsRefused) {
    records::Records two;
    for (const Session& s : classSessions()) {
        records::SessionRow row;
        row.id = std::string(s.pupil) + s.started;
        row.pupil = s.pupil;
        row.started = s.started;
        two.sessions.push_back(row);
    }
    records::sortSessions(two);
    std::string error;
    EXPECT_EQ(records::familyReport(two, "oggi", error), "");
    EXPECT_NE(error.find("Records: the family page is of one pupil"), std::string::npos) << error;
    records::Records none;
    EXPECT_EQ(records::familyReport(none, "oggi", error), "");
    EXPECT_NE(error.find("Records: no session for the family page"), std::string::npos) << error;
}

TEST(FamilyPage, AsksForOnePupilAndAPage) {
    TempFolder folder;
    const std::string records = folder / "registro.sqlite";
    writeSessions(records, classSessions());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--family", "--html", folder / "f.html"},
          {"--pupil", "Dario", "--family"},
          {"--pupil", "Dario", "--family", "--html", folder / "f.html", "--csv", folder / "f.csv"}}) {
        std::vector<std::string> all = {"--records", records};
        all.insert(all.end(), args.begin(), args.end());
        ToolRun run = report(folder, all);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--family"), std::string::npos) << run.err;
        EXPECT_FALSE(exists(folder / "f.html"));
        EXPECT_FALSE(exists(folder / "f.csv"));
    }
    ToolRun run = report(folder, {"--records", records, "--pupil", "Ettore", "--family", "--html", folder / "f.html"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown pupil Ettore"), std::string::npos) << run.err;
}

// ---- printed ------------------------------------------------------------------

// A teacher's list of twelve types with long titles.
std::string longTitles() {
    std::string titles;
    for (int t = 0; t < 12; ++t)
        titles += (t ? "\n" : "") + std::string("Parole lunghe del gruppo ") + std::to_string(t) +
                  " con le doppie, gli accenti e gli apostrofi";
    return titles;
}

// The pupil of the longest name practises every week of the school year
// (36 sessions, 12 words each, over the built-in list's ten types and a
// teacher's twelve); five classmates practise 8 times.
void writeYear(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    const char* typedKeys[] = {"E", "B", "Backspace", "P", "Su", "D", "A", "Invio", "Z", "Tab"};
    for (int p = 0; p < 6; ++p) {
        const std::string pupil =
            p == 0 ? "Maria Addolorata Dell'Acqua-Santangelo" : "Compagno " + std::string(1, char('A' + p));
        const int sessions = p == 0 ? 36 : 8;
        for (int s = 0; s < sessions; ++s) {
            std::tm day{};
            day.tm_year = 126;
            day.tm_mon = 8;
            day.tm_mday = 14 + 7 * s;
            timegm(&day);
            char started[40];
            std::strftime(started, sizeof started, "%Y-%m-%dT09:00:00+01:00", &day);
            records::SessionStart start = session(pupil, "", started);
            if (s % 2) {
                start.wordList = "parole-lunghe.txt";
                start.wordListHash = "00ff";
                start.typeTitles = longTitles();
            }
            recorder->beginSession(start);
            for (int w = 0; w < 12; ++w) {
                std::string text = p == 0 ? kPhrases[(s + w) % 10] : "COMPAGNO";
                records::WordPractised practised =
                    word(text, (s + w) % (s % 2 ? 12 : 10), static_cast<int>(text.size()), (s * w) % 4, 3 + (s + w) % 7,
                         started);
                for (int k = 0; k < practised.wrongKeys; ++k) {
                    practised.wrong[k].asked = text.substr((w + k) % text.size(), 1);
                    practised.wrong[k].typed = typedKeys[(s + w + k) % 10];
                }
                recorder->recordWord(practised);
            }
            recorder->endSession(std::string(started).replace(14, 2, "30"));
        }
    }
}

struct Printed {
    const char* name;
    void (*write)(const std::string& path);
    const char* pupil;
    const char* other;  // a classmate's name, nowhere on the sheet
};

class FamilySheet : public ::testing::TestWithParam<Printed> {};

// One A4 sheet, every word inside its margins; left as PNG files beside
// the build (records-family/) to look at.
TEST_P(FamilySheet, IsOneA4Sheet) {
    ASSERT_TRUE(have("chromium") && have("pdfinfo") && have("pdftotext") && have("pdftoppm"))
        << "needs chromium and poppler-utils";
    const Printed& c = GetParam();
    TempFolder folder;
    const std::string records = folder / "registro.sqlite", html = folder / "famiglia.html",
                      pdf = folder / "famiglia.pdf";
    c.write(records);
    ToolRun run = report(folder, {"--records", records, "--pupil", c.pupil, "--family", "--html", html});
    ASSERT_EQ(run.status, 0) << run.err;
    printToPdf(folder, html, pdf);
    ASSERT_TRUE(exists(pdf));

    const std::string info = output("pdfinfo '" + pdf + "'");
    const int pages = pagesOf(info);
    double width = 0, height = 0;
    std::sscanf(info.substr(info.find("Page size:")).c_str(), "Page size: %lf x %lf", &width, &height);
    EXPECT_EQ(pages, 1) << info;
    EXPECT_NEAR(width, 595.3, 1.5) << info;
    EXPECT_NEAR(height, 841.9, 1.5) << info;

    // The text as one line: a name broken at its hyphen, or between two
    // lines, read whole.
    std::string sheet = output("pdftotext '" + pdf + "' -");
    for (std::size_t at; (at = sheet.find("-\n")) != std::string::npos;) sheet.erase(at + 1, 1);
    std::replace(sheet.begin(), sheet.end(), '\n', ' ');
    EXPECT_EQ(sheet.rfind(std::string("Il lavoro di ") + c.pupil, 0), 0u) << sheet.substr(0, 80);
    EXPECT_NE(sheet.find("Questo foglio riguarda soltanto"), std::string::npos) << "the sheet does not end";
    EXPECT_EQ(sheet.find(c.other), std::string::npos);

    // Every word inside the 15 mm margins (42.5 points) at least: nothing
    // ran past the edge of the sheet.
    const std::string words = output("pdftotext -bbox '" + pdf + "' -");
    int placed = 0;
    std::string outside;
    for (std::size_t at = 0; (at = words.find("<word ", at)) != std::string::npos; ++at) {
        double x0, y0, x1, y1;
        if (std::sscanf(words.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0, &x1,
                        &y1) != 4)
            continue;
        ++placed;
        const double edge = 42.5 - 1.0;  // the margin, less the slack of a glyph's box
        if (x0 < edge || x1 > width - edge || y0 < edge || y1 > height - edge) {
            const std::size_t text = words.find('>', at) + 1;
            outside += " " + words.substr(text, words.find('<', text) - text);
        }
    }
    EXPECT_GT(placed, 80);
    EXPECT_EQ(outside, "") << "words past the margins";

    const std::string sheets = TIRLO_PRINT_PAGES_DIR "/../records-family";
    keepPages(pdf, sheets, c.name, false);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pupils, FamilySheet, ::testing::Values(
    Printed{"anna", [](const std::string& path) { writeSessions(path, classSessions()); }, "Anna Rossi", "Bruno"},
    Printed{"anno", writeYear, "Maria Addolorata Dell'Acqua-Santangelo", "Compagno"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
