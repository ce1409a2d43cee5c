// The report printed as a browser prints it: A4 pages, and nothing drawn in
// the outer band of any page, where a table or plot too wide or too long for
// the page would be cut. The pages are left as PNG files beside the build
// (records-print/) to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "records/report.h"
#include "tests/records/print_helpers.h"

using namespace records_test;

namespace {

// A binary PGM page: width, height and grey bytes.
struct Page {
    int width = 0, height = 0;
    std::string grey;
};

Page readPgm(const std::string& path) {
    Page page;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> page.width >> page.height >> maximum;
    in.get();
    page.grey.assign(static_cast<std::size_t>(page.width) * page.height, '\0');
    in.read(&page.grey[0], static_cast<std::streamsize>(page.grey.size()));
    return page;
}

// A class of pupils with long names and long phrases, sessions enough for
// the tables to run over several pages.
void writeLongRecords(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    const char* pupils[] = {"Maria Addolorata Dell'Acqua-Santangelo", "Bo",
                            "Nicol\xc3\xb2 Sch\xc3\xbc"
                            "tz"};
    const char* phrases[] = {"IL GATTO E IL TOPO", "NON E' VERO", "LA BICICLETTA DELLA NONNA", "PERCHE'",
                             "CHI VA PIANO VA SANO E VA LONTANO"};
    for (int s = 0; s < 45; ++s) {
        char started[40];
        std::snprintf(started, sizeof started, "2026-%02d-%02dT09:%02d:00+01:00", 1 + s / 15, 1 + s % 15 * 2, s);
        recorder->beginSession(session(pupils[s % 3], "", started));
        for (int w = 0; w < 12; ++w) {
            std::string text = phrases[(s + w) % 5];
            records::WordPractised practised = word(text, (s + w) % 10, static_cast<int>(text.size()), (s * w) % 4);
            for (int k = 0; k < practised.wrongKeys; ++k)
                practised.wrong[k].typed = std::string(1, char('A' + (s + w + k) % 26));
            recorder->recordWord(practised);
        }
        recorder->endSession(std::string(started).replace(14, 2, "50"));
    }
}

TEST(ReportPrint, A4PagesWithNothingAtTheEdge) {
    if (!have("chromium") || !have("pdftoppm") || !have("pdfinfo")) GTEST_SKIP() << "needs chromium and poppler-utils";
    TempFolder folder;
    std::string records = folder / "registro.sqlite";
    writeLongRecords(records);
    std::string html = folder / "resoconto.html", pdf = folder / "resoconto.pdf";
    ASSERT_EQ(std::system(("'" TIRLO_REPORT_TOOL "' --records '" + records + "' --html '" + html + "'").c_str()), 0);
    printToPdf(folder, html, pdf);
    ASSERT_TRUE(exists(pdf));

    std::string info = output("pdfinfo -f 1 -l 1000 '" + pdf + "'");
    int pages = pagesOf(info);
    ASSERT_GE(pages, 4) << info;
    int a4 = 0;
    for (std::size_t at = 0; (at = info.find("size:", at)) != std::string::npos; ++at) {
        double w = 0, h = 0;
        std::sscanf(info.c_str() + info.find(':', at) + 1, " %lf x %lf", &w, &h);
        a4 += std::abs(w - 595.3) < 1.5 && std::abs(h - 841.9) < 1.5;
    }
    EXPECT_EQ(a4, pages) << info;

    // 36 dots per inch: the 15 mm margins are 21 dots; the outer 7 mm band
    // (10 dots) of every page must stay white.
    ASSERT_EQ(std::system(("pdftoppm -gray -r 36 '" + pdf + "' '" + folder.path() + "/pagina'").c_str()), 0);
    const int band = 10;
    for (int p = 1; p <= pages; ++p) {
        char name[64];
        std::snprintf(name, sizeof name, "/pagina-%0*d.pgm", pages >= 10 ? 2 : 1, p);
        Page page = readPgm(folder.path() + name);
        ASSERT_GT(page.width, 2 * band) << name;
        int inked = 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                if ((x < band || x >= page.width - band || y < band || y >= page.height - band) &&
                    static_cast<unsigned char>(page.grey[static_cast<std::size_t>(y) * page.width + x]) < 200)
                    ++inked;
        EXPECT_EQ(inked, 0) << "page " << p;
    }
    // What the page clips at its margins stays in the PDF's text: every word
    // must lie inside the 15 mm margins (42.5 points), or a table or plot
    // ran past the edge and was cut there.
    const double margin = 42.5, slack = 1.0;
    std::string words = output("pdftotext -bbox '" + pdf + "' -");
    double width = 0, height = 0;
    int placed = 0;
    std::string outside;
    for (std::size_t at = 0; (at = words.find('<', at)) != std::string::npos; ++at) {
        double x0, y0, x1, y1;
        if (std::sscanf(words.c_str() + at, "<page width=\"%lf\" height=\"%lf\"", &width, &height) == 2) continue;
        if (std::sscanf(words.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0, &x1,
                        &y1) != 4)
            continue;
        ++placed;
        if (x0 < margin - slack || x1 > width - margin + slack || y0 < margin - slack || y1 > height - margin + slack) {
            std::size_t text = words.find('>', at) + 1;
            outside += " " + words.substr(text, words.find('<', text) - text);
        }
    }
    EXPECT_GT(placed, 100);
    EXPECT_EQ(outside, "") << "words past the margins";

    std::string pages_dir = TIRLO_PRINT_PAGES_DIR;
    keepPages(pdf, pages_dir, "pagina", true);
}

}  // namespace
