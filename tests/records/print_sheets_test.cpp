// The report printed for a class's year: the class table on one A4 sheet and
// each pupil's year on one sheet of their own, as a browser prints the page
// (headless Chromium to PDF, read back with poppler's tools). The sheets are
// left as PNG files beside the build (records-sheets/) to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/records/print_helpers.h"

using namespace records_test;

namespace {

std::string pupilName(int p) {
    if (p == 0) return "Maria Addolorata Dell'Acqua-Santangelo";
    return "Alunno " + std::string(1, char('A' + p / 10)) + std::string(1, char('a' + p % 10));
}

// 25 pupils: the first practises every week of the school year (36
// sessions), the second once, the others 8 times; 12 words a session over
// the ten types, wrong keys among them letters and keys that are no letter.
void writeYear(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    const char* typedKeys[] = {"E", "B", "Backspace", "P", "Su", "D", "A", "Invio", "Z", "Tab"};
    for (int p = 0; p < 25; ++p) {
        const int sessions = p == 0 ? 36 : p == 1 ? 1 : 8;
        for (int s = 0; s < sessions; ++s) {
            // One a week from mid-September.
            std::tm day{};
            day.tm_year = 126;
            day.tm_mon = 8;
            day.tm_mday = 14 + 7 * s;
            day.tm_hour = 9;
            timegm(&day);
            char started[40];
            std::strftime(started, sizeof started, "%Y-%m-%dT09:00:00+01:00", &day);
            recorder->beginSession(session(pupilName(p), "", started));
            for (int w = 0; w < 12; ++w) {
                std::string text = kPhrases[(p + s + w) % 10];
                records::WordPractised practised =
                    word(text, (s + w) % 10, static_cast<int>(text.size()), (p + s * w) % 4, 3 + (s + w) % 7, started);
                practised.phases = "12345";
                for (int k = 0; k < practised.wrongKeys; ++k) {
                    practised.wrong[k].typed = typedKeys[(p + s + w + k) % 10];
                    practised.wrong[k].phase = 1 + (w + k) % 5;
                }
                recorder->recordWord(practised);
            }
            recorder->endSession(std::string(started).replace(14, 2, "30"));
        }
    }
}

TEST(ReportSheets, TheClassOnOneSheetAndEachPupilsYearOnOne) {
    ASSERT_TRUE(have("chromium") && have("pdfinfo") && have("pdftotext") && have("pdftoppm"))
        << "needs chromium and poppler-utils";
    TempFolder folder;
    const std::string records = folder / "registro.sqlite";
    writeYear(records);
    const std::string html = folder / "resoconto.html", pdf = folder / "resoconto.pdf";
    ToolRun run = report(folder, {"--records", records, "--html", html});
    ASSERT_EQ(run.status, 0) << run.err;
    printToPdf(folder, html, pdf);
    ASSERT_TRUE(exists(pdf));

    const std::string info = output("pdfinfo '" + pdf + "'");
    int pages = pagesOf(info);
    EXPECT_EQ(pages, 1 + 25) << "the class on one sheet and each pupil on one";

    // Sheet 1 holds the whole class table; each sheet after it one pupil's
    // page, in the order of their names, from the name to the phases.
    std::vector<std::string> names;
    for (int p = 0; p < 25; ++p) names.push_back(pupilName(p));
    std::sort(names.begin(), names.end());
    const std::string first = output("pdftotext -f 1 -l 1 '" + pdf + "' -");
    for (const std::string& name : names) EXPECT_NE(first.find(name.substr(0, 12)), std::string::npos) << name;
    for (int p = 0; p < 25 && p + 2 <= pages; ++p) {
        const std::string sheet =
            output("pdftotext -f " + std::to_string(p + 2) + " -l " + std::to_string(p + 2) + " '" + pdf + "' -");
        EXPECT_EQ(sheet.rfind(names[p].substr(0, 12), 0), 0u) << "sheet " << p + 2 << " begins " << sheet.substr(0, 40);
        EXPECT_NE(sheet.find("Precisione per tipo di parole"), std::string::npos) << "sheet " << p + 2;
        EXPECT_NE(sheet.find("5) Bancomat"), std::string::npos) << "sheet " << p + 2 << " does not end the page";
    }

    const std::string sheets = TIRLO_PRINT_PAGES_DIR "/../records-sheets";
    keepPages(pdf, sheets, "foglio", true);
}

}  // namespace
