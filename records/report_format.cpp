// The report's shared ways of writing: dates, figures, names of lists,
// types and phases, words with their accents, and HTML and CSV escapes.
#include "records/report_format.h"

#include <algorithm>
#include <cstdio>

#include "services/accents.h"

namespace records {

// Turns stored values into the text of the report: time stamps become Italian dates, figures take
// a point or a comma, and stored names, type numbers and phase digits become readable labels. The
// functions keep no state, so they can be called in any order. Stamps, lists and phases they can't
// reshape mostly come back unchanged. The HTML helpers at the end all pass their values through
// htmlEscape, so callers hand them plain text.
const char* const kBuiltInList = "incorporato";
const char* const kBuiltInListShown = "parole di Tirlo";

namespace {

// The ten word types of the built-in list, by the spelling difficulty each
// one trains.
// clang-format off
const char* const kTypeNames[10] = {
    "Parole semplici di due sillabe",
    "Parole semplici pi\xc3\xb9 lunghe, anche con articolo",
    "Gruppi di consonanti facili",
    "SC e CU",
    "GL e CQU",
    "QU e GN",
    "C e G davanti a I, e H",
    "Doppie",
    "Apostrofo e troncamento",
    "Accenti",
};
// clang-format on

// Whether a CSV cell must be quoted: it holds the separator, a quote or a line end.
bool needsQuotes(const std::string& value, char separator) {
    for (char c : value)
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

}  // namespace

std::string shownDate(const std::string& stamp) {
    // The pieces are cut by position, and substr throws when its start lies past the end, so a
    // stamp too short to hold the minutes is returned as it is. Seconds, from position 16 on, are
    // dropped.
    if (stamp.size() < 16) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4) + " " + stamp.substr(11, 5);
}

std::string shownDay(const std::string& stamp) {
    if (stamp.size() < 10) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4);
}

std::string periodShown(const std::string& from, const std::string& to) {
    // The whole strings are compared, not just their days: two stamps of one day with different
    // hours would give "dal ... al ..." with the same date twice. writePupilHeading therefore cuts
    // its stamps to ten characters first.
    if (from == to) return "il " + shownDay(from);
    return "dal " + shownDay(from) + " al " + shownDay(to);
}

std::string number(double value, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string shown(double value, int decimals) {
    std::string text = number(value, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string visibleKey(const std::string& key) { return key == " " ? "\xe2\x90\xa3" : key; }

std::string counted(long n, const char* one, const char* many) {
    // Only exactly 1 takes the singular, so zero reads "0 sessioni".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool isBuiltIn(const SessionRow& session) { return session.wordList == kBuiltInList || session.wordList.empty(); }

std::string listShown(const std::string& name) {
    return name == kBuiltInList || name.empty() ? kBuiltInListShown : name;
}

std::string typeTitle(const std::string& typeTitles, int type) {
    if (!typeTitles.empty()) {
        std::size_t start = 0;
        // Each turn moves past one line end, so type 1 of "A\nB\nC" starts at 2 and gives "1) B".
        // Running out of lines leaves npos, which ends the loop.
        for (int t = 0; t < type && start != std::string::npos; ++t) {
            start = typeTitles.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (type >= 0 && start != std::string::npos) {
            const std::size_t end = typeTitles.find('\n', start);
            // The last title has no line end after it; npos as the length then takes the rest of
            // the text.
            return std::to_string(type) + ") " + typeTitles.substr(start, end == std::string::npos ? end : end - start);
        }
        return std::to_string(type) + ") Tipo " + std::to_string(type);
    }
    return std::to_string(type) + ") " + (type >= 0 && type < 10 ? kTypeNames[type] : "Tipo " + std::to_string(type));
}

std::string sessionTypeTitle(const SessionRow& session, int type) {
    // Without this check typeTitle would see empty titles and name a teacher's type after the
    // built-in list.
    if (!isBuiltIn(session) && session.typeTitles.empty())
        return std::to_string(type) + ") Tipo " + std::to_string(type);
    return typeTitle(session.typeTitles, type);
}

std::string phasesShown(const std::string& phases) {
    std::vector<int> run;
    for (char c : phases)
        if (c >= '0' && c <= '9') run.push_back(c - '0');
    // Anything but digits makes the run shorter than the text, and the text is then returned
    // untouched.
    if (run.size() != phases.size() || run.empty()) return phases;
    if (run.size() == 1) return "solo " + phases;
    std::string text;
    // Each turn takes one stretch of consecutive digits, from i to j. For "1245" the first ends at
    // j = 1 and gives "1-2", the next starts at i = 2 and gives "4-5".
    for (std::size_t i = 0; i < run.size();) {
        std::size_t j = i;
        while (j + 1 < run.size() && run[j + 1] == run[j] + 1) ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(run[i]);
        if (j > i) text += "-" + std::to_string(run[j]);
        i = j + 1;
    }
    return text;
}

std::string withAccents(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const FinalAccent accent = finalAccentAt(text, i);
        if (accent == FinalAccent::None) {
            out += text[i];
            continue;
        }
        // The vowel was already copied on the previous turn, so it is taken back and replaced, and
        // the mark at i is not copied. This relies on an accent being found only from index 1 on.
        out.pop_back();
        out += accentedVowel(text[i - 1], accent, false);
    }
    return out;
}

std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Both kinds of quote are replaced too, so the result can stand inside an attribute.
        // Escaping text twice would show the entities themselves.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string csvCell(const std::string& text, char separator) {
    std::string value = text;
    // A spreadsheet reads these as the start of a formula; an apostrophe in
    // front makes it show the text as it is.
    if (!value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos) value = "'" + value;
    // Checked after the apostrophe is added, so that it ends up inside the quotes: =a"b becomes
    // "'=a""b".
    if (!needsQuotes(value, separator)) return value;
    std::string quoted = "\"";
    for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string attribute(const char* name, const std::string& value) {
    // Only the value is escaped; the name must already be fit for an attribute.
    return std::string(" data-") + name + "=\"" + htmlEscape(value) + "\"";
}

std::string tableHead(const std::vector<std::pair<const char*, bool>>& columns) {
    std::string head = "<table><thead><tr>";
    // Headings are written unescaped. The table body is left open, and the caller closes it after
    // its rows.
    for (const auto& column : columns)
        head += std::string("<th") + (column.second ? " class=\"n\"" : "") + ">" + column.first + "</th>";
    return head + "</tr></thead><tbody>";
}

std::string cell(const std::string& text) { return "<td>" + htmlEscape(text) + "</td>"; }
std::string numberCell(const std::string& text) { return "<td class=\"n\">" + htmlEscape(text) + "</td>"; }

}  // namespace records
