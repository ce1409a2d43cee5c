// The CSV table as an Italian teacher opens it: the file tirlo-report writes
// is read by a real spreadsheet program (LibreOffice Calc, headless, set to
// Italian), and each cell's value and type are checked: numbers as numbers,
// the session's start as a date, names and words with their accents whole,
// phases and formulas as text. The standard table is read the same way with
// a comma and English settings. Without soffice the tests fail: the table
// is only known good once a spreadsheet has read it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/records/records_helpers.h"

using namespace records_test;

namespace {

bool haveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// A cell as the spreadsheet holds it.
struct SheetCell {
    std::string type;   // office:value-type: float, date, string...
    std::string value;  // the number or the date, for those
    std::string text;   // what it shows
    bool formula = false;
};

std::string unescapeXml(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entities)
        for (std::size_t at = 0; (at = text.find(e.first, at)) != std::string::npos; at += std::strlen(e.second))
            text.replace(at, std::strlen(e.first), e.second);
    return text;
}

std::string attributeOf(const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    const std::size_t start = at + name.size() + 3;
    return unescapeXml(tag.substr(start, tag.find('"', start) - start));
}

// The rows of the first table of a flat OpenDocument spreadsheet.
std::vector<std::vector<SheetCell>> readFods(const std::string& xml) {
    std::vector<std::vector<SheetCell>> rows;
    for (std::size_t row = 0; (row = xml.find("<table:table-row", row)) != std::string::npos;) {
        const std::size_t rowEnd = xml.find("</table:table-row>", row);
        const std::string body = xml.substr(row, rowEnd - row);
        std::vector<SheetCell> cells;
        for (std::size_t at = 0; (at = body.find("<table:table-cell", at)) != std::string::npos;) {
            const std::size_t tagEnd = body.find('>', at);
            const std::string tag = body.substr(at, tagEnd - at + 1);
            SheetCell cell;
            cell.type = attributeOf(tag, "office:value-type");
            cell.value = attributeOf(tag, "office:value");
            if (cell.type == "date") cell.value = attributeOf(tag, "office:date-value");
            cell.formula = !attributeOf(tag, "table:formula").empty();
            std::size_t end = tagEnd + 1;
            if (tag[tag.size() - 2] != '/') {
                end = body.find("</table:table-cell>", at);
                const std::string inside = body.substr(tagEnd + 1, end - tagEnd - 1);
                for (std::size_t p = 0; (p = inside.find("<text:p>", p)) != std::string::npos; p += 8)
                    cell.text += unescapeXml(inside.substr(p + 8, inside.find("</text:p>", p) - p - 8));
            }
            const std::string repeated = attributeOf(tag, "table:number-columns-repeated");
            // Empty cells repeated to the sheet's edge end the row.
            if (repeated.empty() || !cell.type.empty())
                for (int n = repeated.empty() ? 1 : std::atoi(repeated.c_str()); n > 0; --n) cells.push_back(cell);
            at = end;
        }
        while (!cells.empty() && cells.back().type.empty()) cells.pop_back();
        if (!cells.empty()) rows.push_back(cells);
        row = rowEnd;
    }
    return rows;
}

// The records of the fixture: accents in a name and in words, a word whose
// text looks like a formula, phases in a run and alone, a word cut short,
// and a session of a teacher's word list with its titles.
void writeItalianFixture(const std::string& path) {
    std::string error;
    auto recorder = records::Recorder::open(path, error);
    ASSERT_TRUE(recorder) << error;
    recorder->beginSession(session("Nicol\xc3\xb2 D'Amico", "n1", "2026-11-02T09:00:00+01:00"));
    records::WordPractised city = word("CITTA'", 9, 6, 1, 8.5, "2026-11-02T09:01:00+01:00");
    recorder->recordWord(city);
    records::WordPractised why = word("PERCHE'", 9, 7, 0, 12.25, "2026-11-02T09:02:00+01:00");
    why.phases = "12345";
    recorder->recordWord(why);
    records::WordPractised formula = word("=SOMMA(1;2)", 0, 3, 0, 4, "2026-11-02T09:03:00+01:00");
    formula.phases = "3";
    formula.finished = false;
    recorder->recordWord(formula);
    recorder->endSession("2026-11-02T09:10:00+01:00");

    records::SessionStart list = session("Anna", "a1", "2026-12-13T10:30:00+01:00");
    list.wordList = "animali.txt";
    list.wordListHash = "0123456789abcdef";
    list.typeTitles = "Animali della fattoria\nAnimali del bosco";
    recorder->beginSession(list);
    recorder->recordWord(word("VOLPE", 1, 5, 2, 20, "2026-12-13T10:31:00+01:00"));
    recorder->endSession("2026-12-13T10:40:00+01:00");
}

// The table converted by soffice with the given import options.
std::vector<std::vector<SheetCell>> openInSpreadsheet(const TempFolder& folder, const std::string& csv,
                                                      const std::string& options) {
    const std::string out = folder / "foglio";
    const std::string command = "cd '" + folder.path() + "' && HOME='" + folder.path() +
                                "' soffice -env:UserInstallation=file://" + folder.path() +
                                "/profilo --headless --infilter='CSV:" + options + "' --convert-to fods --outdir '" +
                                out + "' '" + csv + "' >'" + (folder / "soffice.log") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << fileBytes(folder / "soffice.log");
    std::string name = csv.substr(csv.rfind('/') + 1);
    name = name.substr(0, name.rfind('.')) + ".fods";
    const std::string xml = fileBytes(out + "/" + name);
    EXPECT_FALSE(xml.empty()) << "soffice made no sheet: " << fileBytes(folder / "soffice.log");
    return readFods(xml);
}

struct Expected {
    const char* type;
    const char* value;  // the number or date; the text for a string
};

void expectRow(const std::vector<SheetCell>& row, const std::vector<Expected>& expected, const std::string& what) {
    ASSERT_EQ(row.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(row[i].type, expected[i].type) << what << ", column " << i + 1 << ": " << row[i].text;
        EXPECT_EQ(row[i].type == "string" ? row[i].text : row[i].value, expected[i].value)
            << what << ", column " << i + 1;
        EXPECT_FALSE(row[i].formula) << what << ", column " << i + 1 << " became a formula";
    }
}

// LibreOffice's import options: ';' (59), '"' (34), UTF-8 (76), from line 1,
// Italian (1040); the last two, "quoted as text" and "detect special
// numbers", as a teacher may find them set either way.
class ItalianTable : public ::testing::TestWithParam<const char*> {};

TEST_P(ItalianTable, OpensInAnItalianSpreadsheetWithItsTypes) {
    ASSERT_TRUE(haveSoffice()) << "soffice (libreoffice-calc-nogui) is needed to read the table as a teacher does";
    TempFolder folder;
    writeItalianFixture(folder / "registro.sqlite");
    ToolRun run = report(folder, {"--records", folder / "registro.sqlite", "--csv", folder / "tabella.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = fileBytes(folder / "tabella.csv");
    EXPECT_EQ(bytes.compare(0, 3, "\xef\xbb\xbf"), 0) << "no byte-order mark";

    const auto rows = openInSpreadsheet(folder, folder / "tabella.csv", GetParam());
    ASSERT_EQ(rows.size(), 5u);
    expectRow(rows[0],
              {{"string", "alunno"},
               {"string", "inizio sessione"},
               {"string", "parola"},
               {"string", "tipo"},
               {"string", "elenco di parole"},
               {"string", "fasi"},
               {"string", "tasti giusti"},
               {"string", "tasti sbagliati"},
               {"string", "secondi"},
               {"string", "finita"}},
              "header");
    expectRow(rows[1],
              {{"string", "Anna"},
               {"date", "2026-12-13T10:30:00"},
               {"string", "VOLPE"},
               {"string", "1) Animali del bosco"},
               {"string", "animali.txt"},
               {"string", "3-4"},
               {"float", "5"},
               {"float", "2"},
               {"float", "20"},
               {"string", "s\xc3\xac"}},
              "a word of a teacher's list");
    expectRow(rows[2],
              {{"string", "Nicol\xc3\xb2 D'Amico"},
               {"date", "2026-11-02T09:00:00"},
               {"string", "CITT\xc3\x80"},
               {"string", "9) Accenti"},
               {"string", "parole di Tirlo"},
               {"string", "3-4"},
               {"float", "6"},
               {"float", "1"},
               {"float", "8.5"},
               {"string", "s\xc3\xac"}},
              "an accented word");
    expectRow(rows[3],
              {{"string", "Nicol\xc3\xb2 D'Amico"},
               {"date", "2026-11-02T09:00:00"},
               {"string", "PERCH\xc3\x89"},
               {"string", "9) Accenti"},
               {"string", "parole di Tirlo"},
               {"string", "1-5"},
               {"float", "7"},
               {"float", "0"},
               {"float", "12.25"},
               {"string", "s\xc3\xac"}},
              "all five phases");
    expectRow(rows[4],
              {{"string", "Nicol\xc3\xb2 D'Amico"},
               {"date", "2026-11-02T09:00:00"},
               {"string", "'=SOMMA(1;2)"},
               {"string", "0) Parole semplici di due sillabe"},
               {"string", "parole di Tirlo"},
               {"string", "solo 3"},
               {"float", "3"},
               {"float", "0"},
               {"float", "4"},
               {"string", "no"}},
              "a formula cut short");
}

INSTANTIATE_TEST_SUITE_P(ImportOptions, ItalianTable,
                         ::testing::Values("59,34,76,1,,1040", "59,34,76,1,,1040,false,false",
                                           "59,34,76,1,,1040,true,true"),
                         [](const auto& info) { return "options" + std::to_string(info.index); });

// The standard table, for other programs: commas, decimal point, read with
// English settings (1033).
TEST(StandardTable, OpensWithCommasAndADecimalPoint) {
    ASSERT_TRUE(haveSoffice()) << "soffice (libreoffice-calc-nogui) is needed to read the table as a teacher does";
    TempFolder folder;
    writeItalianFixture(folder / "registro.sqlite");
    ToolRun run = report(
        folder, {"--records", folder / "registro.sqlite", "--csv", folder / "tabella.csv", "--csv-format", "standard"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = fileBytes(folder / "tabella.csv");
    EXPECT_NE(bytes.compare(0, 3, "\xef\xbb\xbf"), 0) << "a byte-order mark in the standard table";
    const auto rows = openInSpreadsheet(folder, folder / "tabella.csv", "44,34,76,1,,1033");
    ASSERT_EQ(rows.size(), 5u);
    expectRow(rows[2],
              {{"string", "Nicol\xc3\xb2 D'Amico"},
               {"string", "2026-11-02T09:00:00+01:00"},
               {"string", "CITTA'"},
               {"float", "9"},
               {"float", "34"},
               {"float", "6"},
               {"float", "1"},
               {"float", "8.5"},
               {"string", "s\xc3\xac"}},
              "an accented word");
}

}  // namespace
