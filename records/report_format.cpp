// The report's shared ways of writing: dates, figures, names of lists,
// types and phases, words with their accents, and HTML and CSV escapes.
#include "records/report_format.h"

#include <algorithm>
#include <cstdio>

namespace records {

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

// A vowel with its accent, as UTF-8: the grave one, or the acute for E.
std::string accented(char vowel, bool acute) {
    switch (vowel) {
        case 'A': return "\xc3\x80";
        case 'E': return acute ? "\xc3\x89" : "\xc3\x88";
        case 'I': return "\xc3\x8c";
        case 'O': return "\xc3\x92";
        case 'U': return "\xc3\x99";
        default: return std::string(1, vowel);
    }
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Words whose final E takes the acute accent: NÉ, SÉ, the compounds of CHÉ
// (PERCHÉ, FINCHÉ, BENCHÉ, POICHÉ, AFFINCHÉ...) and of TRÉ (VENTITRÉ,
// TRENTATRÉ), and a few more.
bool takesAcute(const std::string& word) {
    auto endsWith = [&](const char* end) {
        const std::string e = end;
        return word.size() >= e.size() && word.compare(word.size() - e.size(), e.size(), e) == 0;
    };
    for (const char* whole : {"NE", "SE", "MERCE", "SCIMPANZE", "FE"})
        if (word == whole) return true;
    return endsWith("CHE") || (endsWith("TRE") && word.size() > 3);
}

}  // namespace

std::string shownDate(const std::string& stamp) {
    if (stamp.size() < 16) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4) + " " + stamp.substr(11, 5);
}

std::string shownDay(const std::string& stamp) {
    if (stamp.size() < 10) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4);
}

std::string periodShown(const std::string& from, const std::string& to) {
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

std::string keyShown(const std::string& key) { return key == " " ? "\xe2\x90\xa3" : key; }

std::string counted(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool isBuiltIn(const SessionRow& session) { return session.wordList == kBuiltInList || session.wordList.empty(); }

std::string listShown(const std::string& name) {
    return name == kBuiltInList || name.empty() ? kBuiltInListShown : name;
}

std::string typeTitle(const std::string& typeTitles, int type) {
    if (!typeTitles.empty()) {
        std::size_t start = 0;
        for (int t = 0; t < type && start != std::string::npos; ++t) {
            start = typeTitles.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (type >= 0 && start != std::string::npos) {
            const std::size_t end = typeTitles.find('\n', start);
            return std::to_string(type) + ") " + typeTitles.substr(start, end == std::string::npos ? end : end - start);
        }
        return std::to_string(type) + ") Tipo " + std::to_string(type);
    }
    return std::to_string(type) + ") " + (type >= 0 && type < 10 ? kTypeNames[type] : "Tipo " + std::to_string(type));
}

std::string sessionTypeTitle(const SessionRow& session, int type) {
    if (!isBuiltIn(session) && session.typeTitles.empty())
        return std::to_string(type) + ") Tipo " + std::to_string(type);
    return typeTitle(session.typeTitles, type);
}

std::string phasesShown(const std::string& phases) {
    std::vector<int> run;
    for (char c : phases)
        if (c >= '0' && c <= '9') run.push_back(c - '0');
    if (run.size() != phases.size() || run.empty()) return phases;
    if (run.size() == 1) return "solo " + phases;
    std::string text;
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
        const char c = text[i];
        const bool final = c == '\'' && i > 0 && (i + 1 == text.size() || !isCapital(text[i + 1]));
        const char vowel = i > 0 ? text[i - 1] : '\0';
        if (!final || std::string("AEIOU").find(vowel) == std::string::npos || vowel == '\0') {
            out += c;
            continue;
        }
        // The word the apostrophe ends, as far back as the last letter that
        // is no capital; an elided word before it ("C'E'") is not part of it.
        std::size_t start = i;
        while (start > 0 && isCapital(text[start - 1])) --start;
        const std::string word = text.substr(start, i - start);
        if (word == "PO" || word == "MO") {  // un po', a mo' di: truncations, not accents
            out += c;
            continue;
        }
        out.pop_back();
        out += accented(vowel, vowel == 'E' && takesAcute(word));
    }
    return out;
}

std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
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
    if (!needsQuotes(value, separator)) return value;
    std::string quoted = "\"";
    for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string attribute(const char* name, const std::string& value) {
    return std::string(" data-") + name + "=\"" + htmlEscape(value) + "\"";
}

std::string tableHead(const std::vector<std::pair<const char*, bool>>& columns) {
    std::string head = "<table><thead><tr>";
    for (const auto& column : columns)
        head += std::string("<th") + (column.second ? " class=\"n\"" : "") + ">" + column.first + "</th>";
    return head + "</tr></thead><tbody>";
}

std::string cell(const std::string& text) { return "<td>" + htmlEscape(text) + "</td>"; }
std::string numberCell(const std::string& text) { return "<td class=\"n\">" + htmlEscape(text) + "</td>"; }

}  // namespace records
