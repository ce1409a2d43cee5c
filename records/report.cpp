// The teacher's report over records read back: the HTML page, the CSV
// table and the list of the pupils.
#include "records/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <unordered_map>

namespace records {

namespace {

// The ten word types, by the spelling difficulty each one trains.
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

const char* const kPhaseNames[6] = {
    "", "Copia", "Copia al contrario", "Lettera mancante", "Autodettato", "Bancomat",
};

std::string typeName(int type) { return type >= 0 && type < 10 ? kTypeNames[type] : "Tipo " + std::to_string(type); }

// "31/12/2026 15:04" of a time stamp, as it was on the pupil's clock.
std::string shownDate(const std::string& stamp) {
    if (stamp.size() < 16) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4) + " " + stamp.substr(11, 5);
}

std::string number(double value, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A figure as the page shows it: decimal comma.
std::string shown(double value, int decimals) {
    std::string text = number(value, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

double accuracy(int right, int wrong) { return right + wrong > 0 ? 100.0 * right / (right + wrong) : 0; }

// Letters of a word: every character but blanks and apostrophes, a
// character of UTF-8 counted once whatever its length.
int letterCount(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return c != ' ' && c != '\'' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string keyShown(const std::string& key) { return key == " " ? "\xe2\x90\xa3" : key; }

struct Counts {
    int words = 0;      // finished
    int practised = 0;  // finished or cut short
    int right = 0;
    int wrong = 0;
    double seconds = 0;
    void add(const WordRow& w) {
        words += w.finished ? 1 : 0;
        ++practised;
        right += w.rightKeys;
        wrong += w.wrongKeys;
        seconds += w.seconds;
    }
    double accuracy() const { return records::accuracy(right, wrong); }
    double secondsPerLetter() const { return right > 0 ? seconds / right : 0; }
};

double sessionMinutes(const SessionRow& session) {
    long long start = epochOf(session.started);
    long long end = epochOf(session.ended);
    if (end < 0 && !session.words.empty()) end = epochOf(session.words.back().when);
    return start >= 0 && end >= start ? (end - start) / 60.0 : 0;
}

// Change of accuracy, in points, from the first half of the sessions to the
// second half; 0 with fewer than two sessions.
double trendOf(const std::vector<double>& values) {
    if (values.size() < 2) return 0;
    std::size_t half = values.size() / 2;
    double early = 0, late = 0;
    for (std::size_t i = 0; i < half; ++i) early += values[i];
    for (std::size_t i = values.size() - half; i < values.size(); ++i) late += values[i];
    return (late - early) / half;
}

std::string attribute(const char* name, const std::string& value) {
    return std::string(" data-") + name + "=\"" + htmlEscape(value) + "\"";
}

// A line plot of values over the sessions, drawn in a 600 x 200 box.
std::string plot(const std::string& title, const std::vector<double>& values, double top, const std::string& unit,
                 const char* colour) {
    const double left = 50, right = 590, high = 20, low = 170;
    std::string svg = "<figure><figcaption>" + htmlEscape(title) +
                      "</figcaption><svg viewBox=\"0 0 600 200\" role=\"img\" aria-label=\"" + htmlEscape(title) +
                      "\">";
    if (top <= 0) top = 1;
    for (int i = 0; i <= 4; ++i) {
        double y = low - (low - high) * i / 4;
        svg += "<line x1=\"" + number(left, 0) + "\" y1=\"" + number(y, 1) + "\" x2=\"" + number(right, 0) +
               "\" y2=\"" + number(y, 1) + "\" class=\"griglia\"/>";
        svg += "<text x=\"" + number(left - 6, 0) + "\" y=\"" + number(y + 4, 1) + "\" text-anchor=\"end\">" +
               shown(top * i / 4, top >= 10 ? 0 : 1) + "</text>";
    }
    svg += "<text x=\"" + number(left, 0) + "\" y=\"12\">" + htmlEscape(unit) + "</text>";
    std::string points;
    std::string dots;
    for (std::size_t i = 0; i < values.size(); ++i) {
        double x = values.size() == 1 ? (left + right) / 2 : left + (right - left) * i / (values.size() - 1);
        double y = low - (low - high) * std::min(values[i], top) / top;
        points += number(x, 1) + "," + number(y, 1) + " ";
        dots += "<circle cx=\"" + number(x, 1) + "\" cy=\"" + number(y, 1) + "\" r=\"3\" fill=\"" + colour + "\"/>";
    }
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\" points=\"" + points +
           "\"/>" + dots;
    svg += "<text x=\"" + number((left + right) / 2, 0) + "\" y=\"195\" text-anchor=\"middle\">sessioni (" +
           std::to_string(values.size()) + ")</text></svg></figure>";
    return svg;
}

const char* const kStyle = R"css(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #111; margin: 0 auto; max-width: 180mm; }
h1 { font-size: 18pt; margin: 0 0 2mm; }
h2 { font-size: 14pt; margin: 6mm 0 2mm; border-bottom: 1px solid #888; }
h3 { font-size: 11pt; margin: 4mm 0 1mm; }
p.nota { color: #444; margin: 1mm 0 3mm; }
table { border-collapse: collapse; width: 100%; margin: 1mm 0 3mm; table-layout: auto; }
th, td { border: 1px solid #aaa; padding: 1mm 1.5mm; text-align: left; vertical-align: top; overflow-wrap: break-word; }
td.data { white-space: nowrap; }
td.n { text-align: right; white-space: nowrap; }
th.n { text-align: right; }
thead { display: table-header-group; }
tr, figure { break-inside: avoid; page-break-inside: avoid; }
figure { margin: 2mm 0 4mm; }
figcaption { font-weight: bold; margin-bottom: 1mm; }
svg { width: 100%; max-width: 170mm; height: auto; display: block; }
svg text { font-size: 11px; fill: #333; }
svg .griglia { stroke: #ddd; stroke-width: 1; }
section.alunno { break-before: page; page-break-before: always; }
div.blocco { break-inside: avoid; page-break-inside: avoid; }
h3 { break-after: avoid; page-break-after: avoid; }
.su { color: #0a6b1f; } .giu { color: #a11; }
)css";

std::string tableHead(const std::vector<std::pair<const char*, bool>>& columns) {
    std::string head = "<table><thead><tr>";
    for (const auto& column : columns)
        head += std::string("<th") + (column.second ? " class=\"n\"" : "") + ">" + column.first + "</th>";
    return head + "</tr></thead><tbody>";
}

std::string cell(const std::string& text) { return "<td>" + htmlEscape(text) + "</td>"; }
std::string numberCell(const std::string& text) { return "<td class=\"n\">" + htmlEscape(text) + "</td>"; }

std::string trendShown(double trend, std::size_t sessions) {
    if (sessions < 2) return "\xe2\x80\x94";
    if (trend >= 0.05) return "<span class=\"su\">\xe2\x96\xb2 +" + shown(trend, 1) + "</span>";
    if (trend <= -0.05) return "<span class=\"giu\">\xe2\x96\xbc " + shown(trend, 1) + "</span>";
    return "= 0,0";
}

// A pupil's counts, session by session in their order, and over them all.
struct PupilCounts {
    Counts all;
    std::vector<Counts> sessions;
    std::vector<double> accuracies;
};

PupilCounts countsOf(const std::vector<const SessionRow*>& sessions) {
    PupilCounts counts;
    for (const SessionRow* session : sessions) {
        Counts one;
        for (const WordRow& w : session->words) {
            one.add(w);
            counts.all.add(w);
        }
        counts.sessions.push_back(one);
        counts.accuracies.push_back(one.accuracy());
    }
    return counts;
}

std::string pupilSection(const std::string& pupil, const std::vector<const SessionRow*>& sessions) {
    const PupilCounts pupilCounts = countsOf(sessions);
    const Counts& all = pupilCounts.all;
    const std::vector<double>& accuracies = pupilCounts.accuracies;
    std::vector<double> speeds;
    std::string rows;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const SessionRow* session = sessions[i];
        const Counts& counts = pupilCounts.sessions[i];
        speeds.push_back(counts.secondsPerLetter());
        double minutes = sessionMinutes(*session);
        rows += "<tr" + attribute("session", session->id) + attribute("words", std::to_string(counts.words)) +
                attribute("right", std::to_string(counts.right)) + attribute("wrong", std::to_string(counts.wrong)) +
                attribute("minutes", number(minutes, 1)) + attribute("accuracy", number(counts.accuracy(), 1)) +
                attribute("seconds-per-letter", number(counts.secondsPerLetter(), 2)) + ">" + "<td class=\"data\">" +
                htmlEscape(shownDate(session->started)) + "</td>" + numberCell(shown(minutes, 0)) +
                numberCell(std::to_string(counts.words)) + numberCell(std::to_string(counts.right)) +
                numberCell(std::to_string(counts.wrong)) + numberCell(shown(counts.accuracy(), 1) + " %") +
                numberCell(shown(counts.secondsPerLetter(), 1)) + "</tr>";
    }

    std::string page = "<section class=\"alunno\"" + attribute("pupil", pupil) +
                       attribute("sessions", std::to_string(sessions.size())) +
                       attribute("words", std::to_string(all.words)) + attribute("right", std::to_string(all.right)) +
                       attribute("wrong", std::to_string(all.wrong)) +
                       attribute("accuracy", number(all.accuracy(), 1)) + "><h2>" + htmlEscape(pupil) + "</h2>";
    page += "<p class=\"nota\">" + std::to_string(sessions.size()) + " sessioni, " + std::to_string(all.words) +
            " parole finite, precisione " + shown(all.accuracy(), 1) + " %, " + shown(all.secondsPerLetter(), 1) +
            " secondi per lettera.</p>";
    page += "<h3>Sessioni</h3>" +
            tableHead({{"Data", false},
                       {"Minuti", true},
                       {"Parole", true},
                       {"Giuste", true},
                       {"Sbagliate", true},
                       {"Precisione", true},
                       {"Secondi per lettera", true}}) +
            rows + "</tbody></table>";
    double slowest = speeds.empty() ? 1 : *std::max_element(speeds.begin(), speeds.end());
    page += plot("Precisione nelle sessioni", accuracies, 100, "% tasti giusti", "#1f5fa8");
    page += plot("Velocit\xc3\xa0 nelle sessioni", speeds, std::ceil(slowest > 0 ? slowest : 1), "secondi per lettera",
                 "#b05a00");

    // What was asked, and what was typed instead.
    std::map<std::string, std::map<std::string, int>> confusion;
    std::map<std::string, int> missed;
    std::map<int, Counts> byType;
    std::map<int, std::pair<int, int>> byPhase;  // phase: words that ran it, wrong keys in it
    struct Hard {
        int practised = 0;
        int wrong = 0;
    };
    std::map<std::string, Hard> byWord;
    for (const SessionRow* session : sessions)
        for (const WordRow& w : session->words) {
            byType[w.type].add(w);
            for (char phase : w.phases)
                if (phase >= '1' && phase <= '5') ++byPhase[phase - '0'].first;
            for (const WrongKey& key : w.wrong) {
                ++confusion[key.asked][key.typed];
                ++missed[key.asked];
                if (key.phase >= 1 && key.phase <= 5) ++byPhase[key.phase].second;
            }
            Hard& hard = byWord[w.text];
            ++hard.practised;
            hard.wrong += w.wrongKeys;
        }

    std::vector<std::pair<std::string, int>> letters(missed.begin(), missed.end());
    std::stable_sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (letters.size() > 12) letters.resize(12);
    // The short tables keep their heading with them on one page.
    page += "<div class=\"blocco\"><h3>Lettere sbagliate pi\xc3\xb9 spesso</h3>";
    if (letters.empty()) {
        page += "<p class=\"nota\">Nessun tasto sbagliato.</p>";
    } else {
        page += tableHead({{"Lettera chiesta", false}, {"Volte sbagliata", true}, {"Scritto al suo posto", false}});
        for (const auto& letter : letters) {
            std::vector<std::pair<std::string, int>> typed(confusion[letter.first].begin(),
                                                           confusion[letter.first].end());
            std::stable_sort(typed.begin(), typed.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            // The page names the six keys typed most often; the data has them all.
            std::string instead, data;
            int others = 0;
            for (const auto& t : typed) {
                if (&t - &typed[0] < 6)
                    instead +=
                        (instead.empty() ? "" : ", ") + keyShown(t.first) + " (" + std::to_string(t.second) + ")";
                else
                    others += t.second;
                data += (data.empty() ? "" : " ") + t.first + ":" + std::to_string(t.second);
            }
            if (others > 0) instead += " e altri " + std::to_string(others);
            page += "<tr" + attribute("asked", letter.first) + attribute("missed", std::to_string(letter.second)) +
                    attribute("instead", data) + ">" + cell(keyShown(letter.first)) +
                    numberCell(std::to_string(letter.second)) + cell(instead) + "</tr>";
        }
        page += "</tbody></table>";
    }
    page += "</div>";

    std::vector<std::pair<std::string, double>> hardest;
    for (const auto& word : byWord) {
        int letters = std::max(1, letterCount(word.first));
        if (word.second.wrong > 0)
            hardest.emplace_back(word.first, double(word.second.wrong) / (letters * word.second.practised));
    }
    std::stable_sort(hardest.begin(), hardest.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (hardest.size() > 10) hardest.resize(10);
    page += "<div class=\"blocco\"><h3>Parole pi\xc3\xb9 difficili</h3>";
    if (hardest.empty()) {
        page += "<p class=\"nota\">Nessuna parola con errori.</p>";
    } else {
        page +=
            tableHead({{"Parola", false}, {"Volte", true}, {"Tasti sbagliati", true}, {"Sbagliati per lettera", true}});
        for (const auto& word : hardest) {
            const Hard& hard = byWord[word.first];
            page += "<tr" + attribute("word", word.first) + attribute("wrong", std::to_string(hard.wrong)) +
                    attribute("per-letter", number(word.second, 3)) + ">" + cell(word.first) +
                    numberCell(std::to_string(hard.practised)) + numberCell(std::to_string(hard.wrong)) +
                    numberCell(shown(word.second, 2)) + "</tr>";
        }
        page += "</tbody></table>";
    }
    page += "</div>";

    page +=
        "<div class=\"blocco\"><h3>Precisione per tipo di parole</h3><p class=\"nota\">Ogni tipo allena una "
        "difficolt\xc3\xa0 "
        "dell'ortografia: una precisione bassa indica quella ancora da superare.</p>" +
        tableHead({{"Tipo", false}, {"Parole", true}, {"Giuste", true}, {"Sbagliate", true}, {"Precisione", true}});
    for (const auto& type : byType)
        page += "<tr" + attribute("type", std::to_string(type.first)) +
                attribute("right", std::to_string(type.second.right)) +
                attribute("wrong", std::to_string(type.second.wrong)) +
                attribute("accuracy", number(type.second.accuracy(), 1)) + ">" +
                cell(std::to_string(type.first) + ") " + typeName(type.first)) +
                numberCell(std::to_string(type.second.practised)) + numberCell(std::to_string(type.second.right)) +
                numberCell(std::to_string(type.second.wrong)) + numberCell(shown(type.second.accuracy(), 1) + " %") +
                "</tr>";
    page += "</tbody></table></div>";

    page += "<div class=\"blocco\"><h3>Fasi</h3>" +
            tableHead({{"Fase", false}, {"Parole", true}, {"Tasti sbagliati", true}, {"Sbagliati per parola", true}});
    for (const auto& phase : byPhase) {
        double perWord = phase.second.first > 0 ? double(phase.second.second) / phase.second.first : 0;
        page += "<tr" + attribute("phase", std::to_string(phase.first)) +
                attribute("words", std::to_string(phase.second.first)) +
                attribute("wrong", std::to_string(phase.second.second)) + ">" +
                cell(std::to_string(phase.first) + ") " + kPhaseNames[phase.first]) +
                numberCell(std::to_string(phase.second.first)) + numberCell(std::to_string(phase.second.second)) +
                numberCell(shown(perWord, 2)) + "</tr>";
    }
    page += "</tbody></table></div></section>";
    return page;
}

}  // namespace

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

std::string csvCell(const std::string& text) {
    std::string value = text;
    // A spreadsheet reads these as the start of a formula; an apostrophe in
    // front makes it show the text as it is.
    if (!value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos) value = "'" + value;
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool isDate(const std::string& text) {
    int y, m, d;
    char rest;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3)
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] && !(m == 2 && d == 29 && !leap);
}

void mergeSessions(Records& records, std::vector<SessionRow> sessions) {
    std::unordered_map<std::string, std::size_t> byId;
    for (std::size_t i = 0; i < records.sessions.size(); ++i) byId.emplace(records.sessions[i].id, i);
    for (SessionRow& row : sessions) {
        auto known = byId.find(row.id);
        if (known == byId.end()) {
            byId.emplace(row.id, records.sessions.size());
            records.sessions.push_back(std::move(row));
        } else if (row.words.size() > records.sessions[known->second].words.size()) {
            records.sessions[known->second] = std::move(row);
        }
    }
}

void sortSessions(Records& records) {
    std::stable_sort(records.sessions.begin(), records.sessions.end(), [](const SessionRow& a, const SessionRow& b) {
        return a.pupil != b.pupil ? a.pupil < b.pupil : epochOf(a.started) < epochOf(b.started);
    });
}

Records selectSessions(const Records& records, const std::string& pupil, const std::string& from,
                       const std::string& to) {
    Records chosen;
    for (const SessionRow& session : records.sessions) {
        std::string date = session.started.substr(0, 10);
        if ((pupil.empty() || session.pupil == pupil) && (from.empty() || date >= from) && (to.empty() || date <= to))
            chosen.sessions.push_back(session);
    }
    return chosen;
}

std::string madeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y alle %H:%M", &local);
    return text;
}

std::string htmlReport(const Records& records, const std::string& madeOn) {
    std::map<std::string, std::vector<const SessionRow*>> pupils;
    for (const SessionRow& session : records.sessions) pupils[session.pupil].push_back(&session);

    std::string page =
        "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">"
        "<title>Registro di Tirlo</title><style>" +
        std::string(kStyle) + "</style></head><body>";
    page += "<h1>Registro di Tirlo</h1><p class=\"nota\">Resoconto preparato il " + htmlEscape(madeOn) + ". " +
            std::to_string(pupils.size()) + " alunni, " + std::to_string(records.sessions.size()) + " sessioni.</p>";

    page +=
        "<h2>La classe</h2><p class=\"nota\">L'andamento confronta la precisione della seconda met\xc3\xa0 "
        "delle sessioni con quella della prima, in punti percentuali.</p>" +
        tableHead({{"Alunno", false},
                   {"Sessioni", true},
                   {"Parole", true},
                   {"Precisione", true},
                   {"Secondi per lettera", true},
                   {"Ultima sessione", false},
                   {"Andamento", true}});
    for (const auto& pupil : pupils) {
        const PupilCounts pupilCounts = countsOf(pupil.second);
        const Counts& all = pupilCounts.all;
        double trend = trendOf(pupilCounts.accuracies);
        page += "<tr" + attribute("pupil", pupil.first) + attribute("sessions", std::to_string(pupil.second.size())) +
                attribute("words", std::to_string(all.words)) + attribute("accuracy", number(all.accuracy(), 1)) +
                attribute("trend", number(trend, 1)) + ">" + cell(pupil.first) +
                numberCell(std::to_string(pupil.second.size())) + numberCell(std::to_string(all.words)) +
                numberCell(shown(all.accuracy(), 1) + " %") + numberCell(shown(all.secondsPerLetter(), 1)) +
                "<td class=\"data\">" + htmlEscape(shownDate(pupil.second.back()->started)) + "</td><td class=\"n\">" +
                trendShown(trend, pupil.second.size()) + "</td></tr>";
    }
    page += "</tbody></table>";
    for (const auto& pupil : pupils) page += pupilSection(pupil.first, pupil.second);
    return page + "</body></html>\n";
}

std::string csvReport(const Records& records) {
    std::string table = "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n";
    for (const SessionRow& session : records.sessions)
        for (const WordRow& w : session.words)
            table += csvCell(session.pupil) + "," + csvCell(session.started) + "," + csvCell(w.text) + "," +
                     std::to_string(w.type) + "," + csvCell(w.phases) + "," + std::to_string(w.rightKeys) + "," +
                     std::to_string(w.wrongKeys) + "," + number(w.seconds, 2) + "," +
                     (w.finished ? "s\xc3\xac" : "no") + "\r\n";
    return table;
}

std::vector<PupilSummary> pupilSummaries(const Records& records) {
    std::vector<PupilSummary> pupils;
    for (const SessionRow& session : records.sessions) {
        if (pupils.empty() || pupils.back().pupil != session.pupil) pupils.push_back({session.pupil, 0, ""});
        ++pupils.back().sessions;
        pupils.back().last = session.started;
    }
    return pupils;
}

}  // namespace records
