// The review as the teacher's report shows it, read from the page's text as
// the teacher reads it: each pupil's words in the three groups of boxes, a
// list each, with those due at the next session; the words learnt day by
// day; the letters confused most with words of the list that train them;
// the class table's words learnt and due; nothing of one pupil or one list
// on another's part; and the family page's sentence. The records are a
// real SQLite file, the report tirlo-report's.
//
// A session is written as its words, a token each:
//   SOLE          finished with no wrong key (clean)
//   DADO!D>B      one wrong key: asked D, typed B
//   SOLE!L>Backspace  one wrong key that is no letter: no pair
// and the boxes below are worked out by hand from the rule of
// records/review.h: a first meeting puts a clean word in box 2, any other
// in box 1; then a clean session moves it up one box (5 at most), any
// other back to box 1. Due: box 1 after 1 session, box 2 after 2, box 3
// after 4, box 4 after 8; box 5 never.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "records/store.h"
#include "tests/records/page_text.h"
#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

struct Lesson {
    const char* pupil;
    int day;           // of October 2026
    const char* list;  // "" the built-in list
    const char* hash;
    const char* words;
};

// Anna, the built-in list, six days:
//   day   SOLE  MARE  CASA  DADO  BUDINO   learnt
//   1     2     2     1(A>E) 1(D>B)          0 of 4 met
//   2     3     3     2                      0 of 4
//   3     4     4           1(D>B)           0 of 4
//   4     5     5     3                      2 of 4
//   5     1(L>Backspace) 5      2            1 of 5: SOLE falls back
//   6           5     4                      1 of 5
// At the end: SOLE 1, DADO 1, BUDINO 2 (to review), CASA 4 (nearly), MARE 5
// (learnt). Due at session 7: SOLE (1, 2 since), DADO (1, 4 since), BUDINO
// (2, 2 since); not CASA (4, 1 since). Pairs over her sessions: B/D twice,
// A/E once (Backspace is no letter). Her list's words, first met first:
// SOLE MARE CASA DADO BUDINO; B/D: BUDINO holds both, DADO one; A/E: MARE
// both, then SOLE, CASA, DADO one.
//
// Bruno, three lists: the built-in one on day 2 (GATTO 2, TOPO 1 with P>B:
// TOPO due), animali.txt on days 3 and 4 (LUPO 2 then 3; ORSO 2, then 1
// with R>L: ORSO due), and on day 5 animali.txt changed (another hash: a
// list of its own), CANE 2, not due. Pairs over all his sessions: B/P and
// L/R once each, in the order of their letters; each list's words its own.
//
// Carla, the built-in list: ZEBRA clean four days running, 2 3 4 5:
// learnt on day 4, never due.
const std::vector<Lesson> kClass = {
    {"Anna", 1, "", "", "SOLE MARE CASA!A>E DADO!D>B"},
    {"Anna", 2, "", "", "SOLE MARE CASA"},
    {"Anna", 3, "", "", "SOLE MARE DADO!D>B"},
    {"Anna", 4, "", "", "SOLE MARE CASA"},
    {"Anna", 5, "", "", "SOLE!L>Backspace MARE BUDINO"},
    {"Anna", 6, "", "", "MARE CASA"},
    {"Bruno", 2, "", "", "GATTO TOPO!P>B"},
    {"Bruno", 3, "animali.txt", "aa11", "LUPO ORSO"},
    {"Bruno", 4, "animali.txt", "aa11", "LUPO ORSO!R>L"},
    {"Bruno", 5, "animali.txt", "bb22", "CANE"},
    {"Carla", 1, "", "", "ZEBRA"},
    {"Carla", 2, "", "", "ZEBRA"},
    {"Carla", 3, "", "", "ZEBRA"},
    {"Carla", 4, "", "", "ZEBRA"},
};

records::WordPractised practisedFrom(const std::string& token, const std::string& when) {
    records::WordPractised w;
    const std::size_t mark = token.find('!');
    w.text = token.substr(0, mark);
    w.phases = "34";
    w.rightKeys = static_cast<int>(w.text.size());
    w.seconds = 4;
    w.when = when;
    if (mark != std::string::npos) {
        const std::size_t arrow = token.find('>', mark);
        w.wrong.push_back({token.substr(mark + 1, arrow - mark - 1), token.substr(arrow + 1), 3, 1});
        w.wrongKeys = 1;
    }
    return w;
}

void writeClass(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    int n = 0;
    for (const Lesson& lesson : kClass) {
        char started[40];
        std::snprintf(started, sizeof started, "2026-10-%02dT09:00:00+02:00", lesson.day);
        records::SessionStart start = session(lesson.pupil, "s" + std::to_string(++n), started);
        if (lesson.list[0]) {
            start.wordList = lesson.list;
            start.wordListHash = lesson.hash;
            start.typeTitles = "Animali";
        }
        recorder->beginSession(start);
        std::istringstream words(lesson.words);
        for (std::string token; words >> token;) recorder->recordWord(practisedFrom(token, started));
        recorder->endSession(std::string(started).replace(14, 2, "20"));
    }
}

class ReviewReport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        html_ = new std::string(htmlReportOf(*folder_, writeClass));
    }
    static void TearDownTestSuite() {
        delete html_;
        delete folder_;
    }
    static TempFolder* folder_;
    static std::string* html_;
};
TempFolder* ReviewReport::folder_ = nullptr;
std::string* ReviewReport::html_ = nullptr;

struct ListPart {
    const char* name;
    const char* pupil;
    const char* list;  // as the part's heading names it
    Rows rows;         // the groups, then the pairs
};

void PrintTo(const ListPart& part, std::ostream* out) { *out << part.name; }

class ReviewPart : public ReviewReport, public ::testing::WithParamInterface<ListPart> {};

TEST_P(ReviewPart, ShowsTheBoxesAndThePairsOfItsList) {
    const ListPart& part = GetParam();
    const std::string section = sectionOf(*html_, part.pupil);
    ASSERT_FALSE(section.empty()) << part.pupil;
    EXPECT_EQ(rowsAfter(section, std::string("<h3>Ripasso: ") + part.list + "</h3>"), part.rows);
}

const char* const kToReview =
    "Da ripassare (scatole 1\xe2\x80\x93"
    "2)";
const char* const kNearly =
    "Quasi imparate (scatole 3\xe2\x80\x93"
    "4)";
const char* const kLearnt = "Imparate (scatola 5)";
const char* const kPairs = "Lettere scambiate";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Class, ReviewPart, ::testing::Values(
    ListPart{"anna", "Anna", "parole di Tirlo", {
        {kToReview, "3 parole, 3 alla prossima sessione: SOLE, DADO, BUDINO"},
        {kNearly, "1 parola: CASA"},
        {kLearnt, "1 parola: MARE"},
        {kPairs, "B/D 2 volte: BUDINO, DADO; A/E 1 volta: MARE, SOLE, CASA e altre 1"}}},
    ListPart{"brunoBuiltIn", "Bruno", "parole di Tirlo", {
        {kToReview, "2 parole, 1 alla prossima sessione: TOPO, GATTO"},
        {kNearly, "0 parole"},
        {kLearnt, "0 parole"},
        {kPairs, "B/P 1 volta: TOPO; L/R 1 volta"}}},
    ListPart{"brunoAnimals", "Bruno", "animali.txt (dal 03/10/2026)", {
        {kToReview, "1 parola, 1 alla prossima sessione: ORSO"},
        {kNearly, "1 parola: LUPO"},
        {kLearnt, "0 parole"},
        {kPairs, "B/P 1 volta: LUPO; L/R 1 volta: LUPO, ORSO"}}},
    ListPart{"brunoAnimalsChanged", "Bruno", "animali.txt (dal 05/10/2026)", {
        {kToReview, "1 parola: CANE"},
        {kNearly, "0 parole"},
        {kLearnt, "0 parole"},
        {kPairs, "B/P 1 volta; L/R 1 volta"}}},
    ListPart{"carla", "Carla", "parole di Tirlo", {
        {kToReview, "0 parole"},
        {kNearly, "0 parole"},
        {kLearnt, "1 parola: ZEBRA"},
        {kPairs, "nessuna"}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The words learnt, a point a day, as each dot of the plot tells it:
// "day [list]: learnt of met".
std::vector<std::string> learntPoints(const std::string& section) {
    std::vector<std::string> points;
    const std::size_t figure = section.find("data-plot=\"imparate\"");
    if (figure == std::string::npos) return points;
    const std::string text = visibleText(section.substr(figure, section.find("</figure>", figure) - figure));
    static const std::regex point(R"((\d\d/\d\d/\d{4})(, [^:]+)?: (\d+) parol[ae] imparat[ae] su (\d+) incontrat[ae])");
    for (std::sregex_iterator p(text.begin(), text.end(), point), end; p != end; ++p)
        points.push_back((*p)[1].str() + (*p)[2].str() + " " + (*p)[3].str() + "/" + (*p)[4].str());
    return points;
}

TEST_F(ReviewReport, TheWordsLearntGoUpAndDownDayByDay) {
    EXPECT_EQ(learntPoints(sectionOf(*html_, "Anna")),
              (std::vector<std::string>{"01/10/2026 0/4", "02/10/2026 0/4", "03/10/2026 0/4", "04/10/2026 2/4",
                                        "05/10/2026 1/5", "06/10/2026 1/5"}));
    EXPECT_EQ(learntPoints(sectionOf(*html_, "Carla")),
              (std::vector<std::string>{"01/10/2026 0/1", "02/10/2026 0/1", "03/10/2026 0/1", "04/10/2026 1/1"}));
    // Of several lists, a line each, its dots naming the list.
    EXPECT_EQ(learntPoints(sectionOf(*html_, "Bruno")),
              (std::vector<std::string>{
                  "02/10/2026, parole di Tirlo 0/2", "03/10/2026, animali.txt (dal 03/10/2026) 0/2",
                  "04/10/2026, animali.txt (dal 03/10/2026) 0/2", "05/10/2026, animali.txt (dal 05/10/2026) 0/1"}));
    // Its legend names the lists, in the order first practised.
    const std::string bruno = sectionOf(*html_, "Bruno");
    const std::size_t plot = bruno.find("data-plot=\"imparate\"");
    const std::string figure = visibleText(bruno.substr(plot, bruno.find("</figure>", plot) - plot));
    EXPECT_NE(figure.find("\xe2\x96\xa0 parole di Tirlo \xe2\x96\xa0 animali.txt (dal 03/10/2026) \xe2\x96\xa0 "
                          "animali.txt (dal 05/10/2026)"),
              std::string::npos)
        << figure;
}

TEST_F(ReviewReport, TheClassTableGivesTheWordsLearntAndDueNow) {
    const Rows rows = rowsAfter(*html_, "<h2>La classe</h2>");
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(rows[0].size(), 9u);
    EXPECT_EQ(rows[0][7], "Parole imparate");
    EXPECT_EQ(rows[0][8], "Da ripassare ora");
    // Name, words learnt, due now: Anna MARE, and SOLE DADO BUDINO; Bruno
    // none, and TOPO and ORSO of two of his lists; Carla ZEBRA, none.
    const std::vector<std::vector<std::string>> expected = {
        {"Anna", "1", "3"}, {"Bruno", "0", "2"}, {"Carla", "1", "0"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(rows[i + 1].size(), 9u) << expected[i][0];
        EXPECT_EQ((std::vector<std::string>{rows[i + 1][0], rows[i + 1][7], rows[i + 1][8]}), expected[i]);
    }
}

// No word of a classmate on a pupil's part of the page.
TEST_F(ReviewReport, EachPupilsPartHoldsTheirWordsAlone) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> words = {
        {"Anna", {"SOLE", "MARE", "CASA", "DADO", "BUDINO"}},
        {"Bruno", {"GATTO", "TOPO", "LUPO", "ORSO", "CANE"}},
        {"Carla", {"ZEBRA"}}};
    for (const auto& pupil : words) {
        const std::string text = visibleText(sectionOf(*html_, pupil.first));
        ASSERT_FALSE(text.empty()) << pupil.first;
        for (const auto& other : words) {
            for (const char* word : other.second) {
                const bool own = other.first == pupil.first;
                EXPECT_EQ(text.find(word) != std::string::npos, own)
                    << word << (own ? " missing from " : " of " + std::string(other.first) + " on ") << pupil.first;
            }
        }
    }
}

struct FamilySentence {
    const char* pupil;
    const char* says;
};

void PrintTo(const FamilySentence& sentence, std::ostream* out) { *out << sentence.pupil; }

class ReviewFamily : public ::testing::TestWithParam<FamilySentence> {};

// The family's sheet says it in one plain sentence: the words learnt, and
// those met that are still to review.
TEST_P(ReviewFamily, SaysTheWordsLearntInOneSentence) {
    TempFolder folder;
    writeClass(folder / "registro.sqlite");
    ToolRun run = report(folder, {"--records", folder / "registro.sqlite", "--pupil", GetParam().pupil, "--family",
                                  "--html", folder / "f.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = visibleText(fileBytes(folder / "f.html"));
    EXPECT_NE(text.find(std::string("I progressi ")), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().says), std::string::npos) << text;
    EXPECT_LT(text.find("I progressi"), text.find(GetParam().says));
    EXPECT_LT(text.find(GetParam().says), text.find("Che cosa esercitare a casa"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Class, ReviewFamily, ::testing::Values(
    FamilySentence{"Anna", "Ha imparato 1 parola (scritta senza errori le ultime quattro volte); "
                           "ne ripasser\xc3\xa0 altre 4."},
    FamilySentence{"Bruno", "Sta imparando 5 parole: le ripasser\xc3\xa0 finch\xc3\xa9 non le scriver\xc3\xa0 senza "
                            "errori quattro volte di fila."},
    FamilySentence{"Carla", "Ha imparato 1 parola: l'ha scritta senza errori le ultime quattro volte."}),
    [](const auto& info) { return std::string(info.param.pupil); });
// clang-format on

}  // namespace
