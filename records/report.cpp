// The teacher's report over records read back: the HTML page, the CSV
// table and the list of the pupils.
#include "records/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "records/names.h"
#include "services/messages.h"

namespace records {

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

const char* const kBuiltInList = "incorporato";
// The built-in list as the report and the table name it: the words the page
// and the guides call "le parole di Tirlo". The records keep kBuiltInList.
const char* const kBuiltInListShown = "parole di Tirlo";

// Up to this many sessions a pupil's table is one column; more, two.
constexpr std::size_t kOneColumnOfSessions = 14;

const char* const kPhaseNames[6] = {
    "", "Copia", "Copia al contrario", "Lettera mancante", "Autodettato", "Bancomat",
};

// Seconds east of UTC of a time stamp's offset ("+01:00"); 0 without one.
long long offsetOf(const std::string& stamp) {
    if (stamp.size() < 25 || (stamp[19] != '+' && stamp[19] != '-')) return 0;
    long long offset = (std::atoi(stamp.substr(20, 2).c_str()) * 60 + std::atoi(stamp.substr(23, 2).c_str())) * 60LL;
    return stamp[19] == '-' ? -offset : offset;
}

// "31/12/2026 15:04" of a time stamp, as it was on the pupil's clock.
std::string shownDate(const std::string& stamp) {
    if (stamp.size() < 16) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4) + " " + stamp.substr(11, 5);
}

// "31/12/2026" of a date or a time stamp.
std::string shownDay(const std::string& stamp) {
    if (stamp.size() < 10) return stamp;
    return stamp.substr(8, 2) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(0, 4);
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

int characterCount(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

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
    void add(const Counts& c) {
        words += c.words;
        practised += c.practised;
        right += c.right;
        wrong += c.wrong;
        seconds += c.seconds;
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

// A step of 1, 2 or 5 times a power of ten, the smallest at least `raw`.
double roundStep(double raw) {
    if (raw <= 0) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double r = raw / power;
    return (r <= 1.0001 ? 1 : r <= 2.0001 ? 2 : r <= 5.0001 ? 5 : 10) * power;
}

int decimalsOf(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)); }

struct Point {
    long long at;  // seconds since 1970
    double value;
    long long offset;  // of the pupil's clock, for the dates shown
};

// The day of a moment on the pupil's clock, "02/11" ("02/11/26" when the
// plot runs over more than one year).
std::string tickDay(long long at, long long offset, bool withYear) {
    std::time_t local = static_cast<std::time_t>(at + offset);
    std::tm fields{};
    gmtime_r(&local, &fields);
    char text[16];
    std::strftime(text, sizeof text, withYear ? "%d/%m/%y" : "%d/%m", &fields);
    return text;
}

// A line plot of values over the sessions' dates, drawn in a 400 x 171
// box: dates along the bottom, the values' range up the side, each axis
// with its ticks and their labels. `lowest` and `highest` bound what the
// values can be (0 and 100 for a percentage); the side spans at least
// `span`, so that values all alike stand in the middle of it.
std::string plot(const std::string& name, const std::string& title, const std::vector<Point>& points, double lowest,
                 double highest, double span, const std::string& unit, const char* colour) {
    const double left = 44, right = 370, high = 16, low = 128;
    double least = highest, most = lowest;
    for (const Point& p : points) least = std::min(least, p.value), most = std::max(most, p.value);
    if (points.empty()) least = lowest, most = lowest + 1;
    if (most - least < span) {
        const double middle = (most + least) / 2;
        least = middle - span / 2;
        most = middle + span / 2;
    }
    const double step = roundStep((most - least) / 4);
    double bottom = std::max(lowest, std::floor(least / step + 1e-9) * step);
    double top = std::min(highest, std::ceil(most / step - 1e-9) * step);
    if (top - bottom < step) top = std::min(highest, bottom + step), bottom = std::max(lowest, top - step);
    const int decimals = decimalsOf(step);

    std::string svg, yTicks;
    for (int i = 0; bottom + i * step <= top + step * 1e-6; ++i) {
        const double value = bottom + i * step;
        const double y = low - (low - high) * (value - bottom) / (top - bottom);
        svg += "<line x1=\"" + number(left - 4, 0) + "\" y1=\"" + number(y, 1) + "\" x2=\"" + number(right, 0) +
               "\" y2=\"" + number(y, 1) + "\" class=\"griglia\"/>";
        svg += "<text x=\"" + number(left - 7, 0) + "\" y=\"" + number(y + 4, 1) +
               "\" text-anchor=\"end\" class=\"asse-y\">" + shown(value, decimals) + "</text>";
        yTicks += (yTicks.empty() ? "" : " ") + number(value, decimals);
    }
    svg += "<text x=\"" + number(left - 7, 0) + "\" y=\"10\" text-anchor=\"start\">" + htmlEscape(unit) + "</text>";
    svg += "<line x1=\"" + number(left, 0) + "\" y1=\"" + number(high, 0) + "\" x2=\"" + number(left, 0) + "\" y2=\"" +
           number(low, 0) + "\" class=\"asse\"/><line x1=\"" + number(left, 0) + "\" y1=\"" + number(low, 0) +
           "\" x2=\"" + number(right, 0) + "\" y2=\"" + number(low, 0) + "\" class=\"asse\"/>";

    // Dates: each session stands where its moment falls, the first at the
    // left end and the last at the right; up to five dates are named.
    const long long first = points.empty() ? 0 : points.front().at;
    const long long last = points.empty() ? 0 : points.back().at;
    const long long offset = points.empty() ? 0 : points.front().offset;
    auto xOf = [&](long long at) {
        return last > first ? left + (right - left) * double(at - first) / double(last - first) : (left + right) / 2;
    };
    const bool withYear =
        !points.empty() && tickDay(first, offset, true).substr(6) != tickDay(last, offset, true).substr(6);
    std::set<std::string> days;
    for (const Point& p : points) days.insert(tickDay(p.at, p.offset, true));
    const int dateTicks = last > first ? static_cast<int>(std::min<std::size_t>(5, days.size())) : 1;
    std::string xTicks, previous;
    for (int i = 0; i < dateTicks && !points.empty(); ++i) {
        const long long at = dateTicks == 1 ? first : first + (last - first) * i / (dateTicks - 1);
        const std::string day = tickDay(at, offset, withYear);
        if (day == previous) continue;
        previous = day;
        const double x = xOf(at);
        svg += "<line x1=\"" + number(x, 1) + "\" y1=\"" + number(low, 0) + "\" x2=\"" + number(x, 1) + "\" y2=\"" +
               number(low + 4, 0) + "\" class=\"asse\"/><text x=\"" + number(x, 1) + "\" y=\"" + number(low + 15, 0) +
               "\" text-anchor=\"middle\" class=\"asse-x\">" + day + "</text>";
        xTicks += (xTicks.empty() ? "" : " ") + day;
    }

    std::string line, dots;
    for (const Point& p : points) {
        const double x = xOf(p.at);
        const double y = low - (low - high) * (std::min(std::max(p.value, bottom), top) - bottom) / (top - bottom);
        line += number(x, 1) + "," + number(y, 1) + " ";
        dots += "<circle cx=\"" + number(x, 1) + "\" cy=\"" + number(y, 1) + "\" r=\"3\" fill=\"" + colour + "\"/>";
    }
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\" points=\"" + line +
           "\"/>" + dots;
    svg += "<text x=\"" + number((left + right) / 2, 0) + "\" y=\"167\" text-anchor=\"middle\">data della sessione (" +
           counted(static_cast<long>(points.size()), "sessione", "sessioni") + ")</text>";
    // The axes' ticks are in the figure's data too.
    return "<figure" + attribute("plot", name) + attribute("y-ticks", yTicks) + attribute("x-ticks", xTicks) +
           "><figcaption>" + htmlEscape(title) +
           "</figcaption><svg viewBox=\"0 0 400 171\" role=\"img\" aria-label=\"" + htmlEscape(title) + "\">" + svg +
           "</svg></figure>";
}

const char* const kStyle = R"css(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9pt; color: #111; margin: 0 auto; max-width: 180mm; }
h1 { font-size: 16pt; margin: 0 0 1.5mm; }
h2 { font-size: 13pt; margin: 4mm 0 1.5mm; border-bottom: 1px solid #888; }
h3 { font-size: 10pt; margin: 2.5mm 0 1mm; }
p.nota { color: #444; margin: 0.5mm 0 2mm; }
table { border-collapse: collapse; width: 100%; margin: 0.5mm 0 2mm; table-layout: auto; }
th, td { border: 1px solid #aaa; padding: 0.5mm 1.2mm; text-align: left; vertical-align: top; overflow-wrap: break-word; }
td.data { white-space: nowrap; }
td.n { text-align: right; white-space: nowrap; }
th.n { text-align: right; }
thead { display: table-header-group; }
tr, figure { break-inside: avoid; page-break-inside: avoid; }
figure { margin: 1mm 0 2mm; }
figcaption { font-weight: bold; margin-bottom: 0.5mm; }
svg { width: 100%; height: auto; display: block; }
section.alunno { font-size: 8pt; }
section.alunno th, section.alunno td { padding: 0.2mm 1mm; }
div.sessioni td.data { font-size: 7.5pt; }
svg text { font-size: 11px; fill: #333; }
svg .griglia { stroke: #ddd; stroke-width: 1; }
svg .asse { stroke: #555; stroke-width: 1; }
section.alunno { break-before: page; page-break-before: always; }
div.blocco { break-inside: avoid; page-break-inside: avoid; }
div.affiancati { display: flex; gap: 4mm; align-items: flex-start; }
div.affiancati > div { flex: 1 1 0; min-width: 0; }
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

bool isBuiltIn(const SessionRow& session) { return session.wordList == kBuiltInList || session.wordList.empty(); }

// A word list as the report names it.
std::string listShown(const std::string& name) {
    return name == kBuiltInList || name.empty() ? kBuiltInListShown : name;
}

// The title of a type as a session knew it. A session of a teacher's list
// recorded before the records kept its titles has none: the type's number.
std::string sessionTypeTitle(const SessionRow& session, int type) {
    if (!isBuiltIn(session) && session.typeTitles.empty())
        return std::to_string(type) + ") Tipo " + std::to_string(type);
    return typeTitle(session.typeTitles, type);
}

// "34" as "3-4", "12345" as "1-5", "3" as "solo 3", "1245" as "1-2, 4-5":
// text that no spreadsheet takes for a number or a date.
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

struct SessionFigures {
    std::string id;
    std::string started;
    double minutes = 0;
    Counts counts;
};

struct Hard {
    int practised = 0;
    int wrong = 0;
};

struct TypeFigures {
    std::string title;
    std::string list;
    Counts counts;
};

// What the page shows of a pupil, gathered session by session; the words
// themselves are not kept.
struct PupilFigures {
    std::vector<SessionFigures> sessions;
    Counts all;
    std::map<std::string, std::map<std::string, int>> confusion;  // asked: typed: times
    std::map<std::string, int> missed;                            // asked: times a character was typed instead
    std::map<std::string, int> namedKeys;                         // a key that is no character: times
    std::map<std::pair<std::string, int>, TypeFigures> byType;    // list and its hash, type
    std::map<int, std::pair<int, int>> byPhase;                   // phase: words that ran it, wrong keys in it
    std::map<std::string, Hard> byWord;
    std::map<std::string, std::map<std::string, int>> missedIn;  // asked: word: times
    std::map<std::string, int> lists;                            // list: sessions
    std::vector<Point> accuracies, speeds;
    std::vector<double> accuracyValues;

    void add(const SessionRow& session) {
        SessionFigures figures;
        figures.id = session.id;
        figures.started = session.started;
        figures.minutes = sessionMinutes(session);
        ++lists[session.wordList];
        const std::string listKey = session.wordList + "\t" + session.wordListHash;
        for (const WordRow& w : session.words) {
            figures.counts.add(w);
            all.add(w);
            auto type = byType.find({listKey, w.type});
            if (type == byType.end())
                type = byType
                           .emplace(std::make_pair(listKey, w.type),
                                    TypeFigures{sessionTypeTitle(session, w.type), session.wordList, {}})
                           .first;
            type->second.counts.add(w);
            for (char phase : w.phases)
                if (phase >= '1' && phase <= '5') ++byPhase[phase - '0'].first;
            for (const WrongKey& key : w.wrong) {
                if (isNamedKey(key.typed)) {
                    ++namedKeys[key.typed];
                } else {
                    ++confusion[key.asked][key.typed];
                    ++missed[key.asked];
                    ++missedIn[key.asked][w.text];
                }
                if (key.phase >= 1 && key.phase <= 5) ++byPhase[key.phase].second;
            }
            Hard& hard = byWord[w.text];
            ++hard.practised;
            hard.wrong += w.wrongKeys;
        }
        const long long at = epochOf(session.started);
        accuracies.push_back({at, figures.counts.accuracy(), offsetOf(session.started)});
        speeds.push_back({at, figures.counts.secondsPerLetter(), offsetOf(session.started)});
        accuracyValues.push_back(figures.counts.accuracy());
        sessions.push_back(std::move(figures));
    }
};

// "parole di Tirlo (3 sessioni), animali.txt (1 sessione)".
std::string listsShown(const std::map<std::string, int>& lists) {
    std::string text;
    for (const auto& list : lists)
        text += (text.empty() ? "" : ", ") + htmlEscape(listShown(list.first)) + " (" +
                counted(list.second, "sessione", "sessioni") + ")";
    return text;
}

// "dal 02/11/2026 al 09/11/2026", "il 02/11/2026".
std::string periodShown(const std::string& from, const std::string& to) {
    if (from == to) return "il " + shownDay(from);
    return "dal " + shownDay(from) + " al " + shownDay(to);
}

void writePupil(Output& out, const std::string& pupil, const PupilFigures& f) {
    const Counts& all = f.all;
    out << "<section class=\"alunno\"" + attribute("pupil", pupil) +
               attribute("sessions", std::to_string(f.sessions.size())) +
               attribute("words", std::to_string(all.words)) + attribute("right", std::to_string(all.right)) +
               attribute("wrong", std::to_string(all.wrong)) + attribute("accuracy", number(all.accuracy(), 1)) +
               "><h2>" + htmlEscape(pupil) + "</h2>";
    out << "<p class=\"nota\">" + counted(static_cast<long>(f.sessions.size()), "sessione", "sessioni") + " " +
               periodShown(f.sessions.front().started.substr(0, 10), f.sessions.back().started.substr(0, 10)) + ", " +
               counted(all.words, "parola finita", "parole finite") + ", precisione " + shown(all.accuracy(), 1) +
               " %, " + shown(all.secondsPerLetter(), 1) +
               " secondi per lettera. Elenchi di parole: " + listsShown(f.lists) + ".</p>";

    // A year of sessions takes two tables side by side, so that the page
    // holds it.
    // Two tables side by side name the day without its hour, and their
    // columns shortly.
    const std::size_t count = f.sessions.size();
    const bool twoColumns = count > kOneColumnOfSessions;
    auto sessionRows = [&](std::size_t from, std::size_t to) {
        std::string rows = twoColumns ? tableHead({{"Data", false},
                                                   {"Min.", true},
                                                   {"Parole", true},
                                                   {"Tasti giusti", true},
                                                   {"Tasti sbagl.", true},
                                                   {"Prec.", true},
                                                   {"s/lett.", true}})
                                      : tableHead({{"Data", false},
                                                   {"Minuti", true},
                                                   {"Parole", true},
                                                   {"Tasti giusti", true},
                                                   {"Tasti sbagliati", true},
                                                   {"Precisione", true},
                                                   {"Secondi per lettera", true}});
        for (std::size_t i = from; i < to; ++i) {
            const SessionFigures& s = f.sessions[i];
            const Counts& c = s.counts;
            rows += "<tr" + attribute("session", s.id) + attribute("words", std::to_string(c.words)) +
                    attribute("right", std::to_string(c.right)) + attribute("wrong", std::to_string(c.wrong)) +
                    attribute("minutes", number(s.minutes, 1)) + attribute("accuracy", number(c.accuracy(), 1)) +
                    attribute("seconds-per-letter", number(c.secondsPerLetter(), 2)) + "><td class=\"data\">" +
                    htmlEscape(twoColumns ? shownDay(s.started) : shownDate(s.started)) + "</td>" +
                    numberCell(shown(s.minutes, 0)) + numberCell(std::to_string(c.words)) +
                    numberCell(std::to_string(c.right)) + numberCell(std::to_string(c.wrong)) +
                    numberCell(shown(c.accuracy(), 1) + " %") + numberCell(shown(c.secondsPerLetter(), 1)) + "</tr>";
        }
        return rows + "</tbody></table>";
    };
    out << "<h3>Sessioni</h3>";
    if (!twoColumns) {
        out << sessionRows(0, count);
    } else {
        const std::size_t half = (count + 1) / 2;
        out << "<div class=\"affiancati sessioni\"><div>" + sessionRows(0, half) + "</div><div>" +
                   sessionRows(half, count) + "</div></div>";
    }
    out << "<div class=\"affiancati\"><div>" +
               plot("precisione", "Precisione nelle sessioni", f.accuracies, 0, 100, 5, "% tasti giusti", "#1f5fa8") +
               "</div><div>" +
               plot("velocita", "Velocit\xc3\xa0 nelle sessioni", f.speeds, 0, 1e9, 0.2, "secondi per lettera",
                    "#b05a00") +
               "</div></div>";

    // What was asked, and what was typed instead; the keys that are no
    // character apart, since they say nothing of the spelling.
    std::vector<std::pair<std::string, int>> letters(f.missed.begin(), f.missed.end());
    std::stable_sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (letters.size() > 10) letters.resize(10);
    // Below the plots, two columns: the letters, the other keys and the
    // phases; the hardest words and the types.
    StringOutput left, right;
    left << "<div class=\"blocco\"><h3>Lettere sbagliate pi\xc3\xb9 spesso</h3>";
    if (letters.empty()) {
        left << "<p class=\"nota\">Nessuna lettera sbagliata.</p>";
    } else {
        left << tableHead({{"Lettera chiesta", false}, {"Errori", true}, {"Scritto al suo posto", false}});
        for (const auto& letter : letters) {
            const auto& typedAt = f.confusion.at(letter.first);
            std::vector<std::pair<std::string, int>> typed(typedAt.begin(), typedAt.end());
            std::stable_sort(typed.begin(), typed.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            // The page names the six keys typed most often; the data has them all.
            std::string instead, data;
            int others = 0;
            for (std::size_t i = 0; i < typed.size(); ++i) {
                if (i < 6)
                    instead += (instead.empty() ? "" : ", ") + keyShown(typed[i].first) + " (" +
                               std::to_string(typed[i].second) + ")";
                else
                    others += typed[i].second;
                data += (data.empty() ? "" : " ") + typed[i].first + ":" + std::to_string(typed[i].second);
            }
            if (others > 0) instead += " e altri " + std::to_string(others);
            left << "<tr" + attribute("asked", letter.first) + attribute("missed", std::to_string(letter.second)) +
                        attribute("instead", data) + ">" + cell(keyShown(letter.first)) +
                        numberCell(std::to_string(letter.second)) + cell(instead) + "</tr>";
        }
        left << "</tbody></table>";
    }
    left << "</div>";
    if (!f.namedKeys.empty()) {
        std::vector<std::pair<std::string, int>> keys(f.namedKeys.begin(), f.namedKeys.end());
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        left << "<div class=\"blocco\"><h3>Altri tasti premuti</h3>" + tableHead({{"Tasto", false}, {"Volte", true}});
        for (const auto& key : keys)
            left << "<tr" + attribute("key", key.first) + attribute("times", std::to_string(key.second)) + ">" +
                        cell(key.first) + numberCell(std::to_string(key.second)) + "</tr>";
        left << "</tbody></table></div>";
    }

    std::vector<std::pair<std::string, double>> hardest;
    for (const auto& word : f.byWord) {
        int letters = std::max(1, letterCount(word.first));
        if (word.second.wrong > 0)
            hardest.emplace_back(word.first, double(word.second.wrong) / (letters * word.second.practised));
    }
    std::stable_sort(hardest.begin(), hardest.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (hardest.size() > 8) hardest.resize(8);
    right << "<div class=\"blocco\"><h3>Parole pi\xc3\xb9 difficili</h3>";
    if (hardest.empty()) {
        right << "<p class=\"nota\">Nessuna parola con errori.</p>";
    } else {
        right << tableHead({{"Parola", false}, {"Volte", true}, {"Tasti sbagliati", true}, {"Per lettera", true}});
        for (const auto& word : hardest) {
            const Hard& hard = f.byWord.at(word.first);
            right << "<tr" + attribute("word", word.first) + attribute("wrong", std::to_string(hard.wrong)) +
                         attribute("per-letter", number(word.second, 3)) + ">" + cell(withAccents(word.first)) +
                         numberCell(std::to_string(hard.practised)) + numberCell(std::to_string(hard.wrong)) +
                         numberCell(shown(word.second, 2)) + "</tr>";
        }
        right << "</tbody></table>";
    }
    right << "</div>";

    const bool severalLists = f.lists.size() > 1;
    right << "<div class=\"blocco\"><h3>Precisione per tipo di parole</h3>" +
                 tableHead({{"Tipo", false}, {"Parole", true}, {"Precisione", true}});
    for (const auto& type : f.byType) {
        const Counts& c = type.second.counts;
        std::string title = withAccents(type.second.title);
        if (severalLists) title += " (" + listShown(type.second.list) + ")";
        right << "<tr" + attribute("type", std::to_string(type.first.second)) + attribute("title", title) +
                     attribute("right", std::to_string(c.right)) + attribute("wrong", std::to_string(c.wrong)) +
                     attribute("accuracy", number(c.accuracy(), 1)) + ">" + cell(title) +
                     numberCell(std::to_string(c.practised)) + numberCell(shown(c.accuracy(), 1) + " %") + "</tr>";
    }
    right << "</tbody></table></div>";

    left << "<div class=\"blocco\"><h3>Fasi</h3>" +
                tableHead({{"Fase", false}, {"Parole", true}, {"Tasti sbagliati", true}, {"Per parola", true}});
    for (const auto& phase : f.byPhase) {
        double perWord = phase.second.first > 0 ? double(phase.second.second) / phase.second.first : 0;
        left << "<tr" + attribute("phase", std::to_string(phase.first)) +
                    attribute("words", std::to_string(phase.second.first)) +
                    attribute("wrong", std::to_string(phase.second.second)) + ">" +
                    cell(std::to_string(phase.first) + ") " + kPhaseNames[phase.first]) +
                    numberCell(std::to_string(phase.second.first)) + numberCell(std::to_string(phase.second.second)) +
                    numberCell(shown(perWord, 2)) + "</tr>";
    }
    left << "</tbody></table></div>";
    out << "<div class=\"affiancati\"><div>" + left.text + "</div><div>" + right.text + "</div></div></section>";
}

// ---- the page for a pupil's family ---------------------------------------------

// Larger type than the teacher's pages, for a sheet read at home.
const char* const kFamilyStyle = R"css(
@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10.5pt; line-height: 1.35; color: #111;
       margin: 0 auto; max-width: 180mm; }
h1 { font-size: 17pt; margin: 0 0 3mm; }
h2 { font-size: 12.5pt; margin: 4.5mm 0 1.5mm; color: #1f5fa8; break-after: avoid; page-break-after: avoid; }
p { margin: 0 0 2mm; }
div.tipi { display: flex; gap: 8mm; align-items: flex-start; }
table { border-collapse: collapse; margin: 0.5mm 0 2mm; }
th, td { border-bottom: 1px solid #bbb; padding: 0.4mm 4mm 0.4mm 0; text-align: left; vertical-align: top; }
td.n, th.n { text-align: right; padding-right: 0; }
ul { margin: 1mm 0 2mm; padding-left: 6mm; }
li { margin-bottom: 1.2mm; break-inside: avoid; page-break-inside: avoid; }
p.nota { color: #555; font-size: 9pt; margin-top: 5mm; }
)css";

// The types on the sheet; more are summed in one row.
constexpr std::size_t kFamilyTypes = 8;
// The letters to practise at home, and the words for each.
constexpr std::size_t kFamilyLetters = 3;
constexpr std::size_t kFamilyWords = 4;
// The sessions compared at each end: half of them, at most this many.
constexpr std::size_t kComparedSessions = 3;
// The fewest keys a type needs to be named the hardest.
constexpr int kKeysOfAHardType = 10;

// A type's title without its number: "Doppie".
std::string familyTypeTitle(const std::string& title) {
    const std::size_t close = title.find(") ");
    return withAccents(close == std::string::npos ? title : title.substr(close + 2));
}

// "circa 45 minuti", "circa 2 ore e 10 minuti" (to five minutes).
std::string durationShown(double minutes) {
    const long whole = std::lround(minutes);
    if (whole < 1) return "meno di un minuto";
    if (whole < 60) return "circa " + counted(whole, "minuto", "minuti");
    long hours = whole / 60, rest = (whole % 60 + 2) / 5 * 5;
    if (rest == 60) ++hours, rest = 0;
    return "circa " + counted(hours, "ora", "ore") + (rest > 0 ? " e " + counted(rest, "minuto", "minuti") : "");
}

// A key asked, as a family names it.
std::string letterShown(const std::string& key) {
    if (key == " ") return "lo spazio";
    if (key == "'") return "l'apostrofo o l'accento";
    return key;
}

// "B (5 volte), T (2 volte) e Z (1 volta)".
std::string timesShown(const std::vector<std::pair<std::string, int>>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text += i == 0 ? "" : i + 1 == keys.size() ? " e " : ", ";
        text += htmlEscape(keyShown(keys[i].first)) + " (" + counted(keys[i].second, "volta", "volte") + ")";
    }
    return text;
}

template <typename Map>
std::vector<std::pair<std::string, int>> mostFirst(const Map& counts) {
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

// Words of the pupil's own exercises that train a letter: those where it
// was missed, most often first, then others that hold it.
std::vector<std::string> wordsTraining(const PupilFigures& f, const std::string& letter) {
    std::vector<std::string> words;
    const auto missed = f.missedIn.find(letter);
    if (missed != f.missedIn.end())
        for (const auto& word : mostFirst(missed->second))
            if (words.size() < kFamilyWords) words.push_back(word.first);
    std::vector<std::pair<std::string, int>> holding;
    for (const auto& word : f.byWord)
        if (word.first.find(letter) != std::string::npos) holding.emplace_back(word.first, word.second.practised);
    for (const auto& word : mostFirst(holding))
        if (words.size() < kFamilyWords && std::find(words.begin(), words.end(), word.first) == words.end())
            words.push_back(word.first);
    return words;
}

std::string accuracyVerdict(double early, double late) {
    const double change = late - early;
    if (change >= 5) return "La precisione \xc3\xa8 cresciuta molto: un bel progresso.";
    if (change >= 1) return "La precisione \xc3\xa8 cresciuta.";
    if (change > -1)
        return late >= 90 ? "La precisione \xc3\xa8 rimasta alta."
                          : "La precisione \xc3\xa8 rimasta pi\xc3\xb9 o meno la stessa.";
    if (change > -5)
        return "La precisione \xc3\xa8 calata un poco: capita, quando le parole si fanno pi\xc3\xb9 difficili.";
    return "La precisione \xc3\xa8 calata: conviene esercitarsi con calma, senza fretta.";
}

std::string speedVerdict(double early, double late) {
    const double ratio = late / early;
    if (ratio <= 0.85) return "Ora ci mette molto meno tempo.";
    if (ratio <= 0.95) return "Ora ci mette un po' meno tempo.";
    if (ratio < 1.05) return "Il tempo \xc3\xa8 rimasto pi\xc3\xb9 o meno lo stesso.";
    return "Ora ci mette un po' pi\xc3\xb9 tempo: non \xc3\xa8 un problema, conta di pi\xc3\xb9 scrivere giusto.";
}

std::string percentShown(double value) { return std::to_string(std::lround(value)); }

void writeFamily(Output& out, const std::string& pupil, const PupilFigures& f, const std::string& period,
                 const std::string& madeOn) {
    const std::string name = htmlEscape(pupil);
    out << "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\">"
           "<title>Il lavoro di " +
               name + " con Tirlo</title><style>" + kFamilyStyle + "</style></head><body" + attribute("pupil", pupil) +
               ">";
    out << "<h1>Il lavoro di " + name + " con Tirlo</h1><p>Gentile famiglia, a scuola " + name +
               " si esercita a leggere e a scrivere le parole con Tirlo, un programma per il computer. Ecco che cosa "
               "ha fatto " +
               period + ".</p>";

    // What was practised: how long, how many words, of which types.
    double minutes = 0;
    for (const SessionFigures& s : f.sessions) minutes += s.minutes;
    const std::size_t count = f.sessions.size();
    const std::string sessions = count == 1 ? "una sessione di lavoro, di " + durationShown(minutes)
                                            : counted(static_cast<long>(count), "sessione", "sessioni") +
                                                  " di lavoro, per " + durationShown(minutes) + " in tutto";
    out << "<section><h2>Che cosa ha esercitato</h2><p>In " + sessions + ", " + name + " ha scritto " +
               counted(f.all.words, "parola", "parole") + ".";
    std::map<std::string, Counts> types;
    for (const auto& type : f.byType) types[familyTypeTitle(type.second.title)].add(type.second.counts);
    std::vector<std::pair<std::string, int>> written;
    for (const auto& type : types)
        if (type.second.words > 0) written.emplace_back(type.first, type.second.words);
    written = mostFirst(written);
    if (!written.empty()) {
        // The types practised most, the others summed in one row.
        if (written.size() > kFamilyTypes + 1) {
            int others = 0;
            for (std::size_t i = kFamilyTypes; i < written.size(); ++i) others += written[i].second;
            written.resize(kFamilyTypes);
            written.emplace_back("Altri tipi", others);
        }
        // More than four rows go in two tables side by side.
        auto rows = [&](std::size_t from, std::size_t to) {
            std::string table = tableHead({{"Tipo di parole", false}, {"Parole", true}});
            for (std::size_t i = from; i < to; ++i)
                table += "<tr>" + cell(written[i].first) + numberCell(std::to_string(written[i].second)) + "</tr>";
            return table + "</tbody></table>";
        };
        out << " Erano parole di questi tipi:</p>";
        const std::size_t half = written.size() > 4 ? (written.size() + 1) / 2 : written.size();
        out << "<div class=\"tipi\"><div>" + rows(0, half) + "</div>" +
                   (half < written.size() ? "<div>" + rows(half, written.size()) + "</div>" : "") + "</div>";
    } else {
        out << "</p>";
    }
    out << "</section>";

    // What improved: the first sessions against the last, in words.
    out << "<section><h2>I progressi</h2>";
    if (count == 1) {
        out << "<p>Finora c'\xc3\xa8 stata una sola sessione: su 100 tasti premuti, ne erano giusti " +
                   percentShown(f.all.accuracy()) + ". I progressi si vedranno nelle prossime sessioni.</p>";
    } else {
        const std::size_t compared = std::max<std::size_t>(1, std::min(kComparedSessions, count / 2));
        Counts early, late;
        for (std::size_t i = 0; i < compared; ++i) early.add(f.sessions[i].counts);
        for (std::size_t i = count - compared; i < count; ++i) late.add(f.sessions[i].counts);
        const std::string first =
            compared == 1 ? "Nella prima sessione" : "Nelle prime " + std::to_string(compared) + " sessioni";
        const std::string last = compared == 1 ? "nell'ultima" : "nelle ultime " + std::to_string(compared);
        out << "<p>" + first + ", su 100 tasti premuti ne erano giusti " + percentShown(early.accuracy()) + "; " +
                   last + ", " + percentShown(late.accuracy()) + ". " +
                   accuracyVerdict(early.accuracy(), late.accuracy()) + "</p>";
        if (early.secondsPerLetter() > 0 && late.secondsPerLetter() > 0)
            out << "<p>Per scrivere una lettera ci volevano in media " + shown(early.secondsPerLetter(), 1) +
                       " secondi; " + last + ", " + shown(late.secondsPerLetter(), 1) + " secondi. " +
                       speedVerdict(early.secondsPerLetter(), late.secondsPerLetter()) + "</p>";
    }
    out << "</section>";

    // What to practise at home: the letters missed most, with words of
    // the pupil's own exercises that hold them.
    out << "<section><h2>Che cosa esercitare a casa</h2>";
    std::vector<std::pair<std::string, int>> letters = mostFirst(f.missed);
    if (letters.size() > kFamilyLetters) letters.resize(kFamilyLetters);
    if (letters.empty()) {
        out << "<p>Negli esercizi non ci sono lettere sbagliate. Per continuare cos\xc3\xac basta leggere e scrivere "
               "insieme qualche parola ogni giorno.</p>";
    } else {
        out << "<p>Le lettere che " + name +
                   " ha sbagliato pi\xc3\xb9 spesso, con alcune parole dei suoi esercizi per allenarle:</p><ul>";
        for (const auto& letter : letters) {
            std::vector<std::pair<std::string, int>> instead = mostFirst(f.confusion.at(letter.first));
            if (instead.size() > 3) instead.resize(3);
            std::string words;
            for (const std::string& word : wordsTraining(f, letter.first))
                words += (words.empty() ? "" : ", ") + htmlEscape(withAccents(word));
            out << "<li><b>" + htmlEscape(letterShown(letter.first)) + "</b> (" +
                       counted(letter.second, "volta", "volte") + "): al suo posto ha scritto " + timesShown(instead) +
                       ". Parole per esercitarsi: " + words + ".</li>";
        }
        out << "</ul>";
    }
    const Counts* hardest = nullptr;
    std::string hardestTitle;
    int measured = 0;
    for (const auto& type : types) {
        if (type.second.right + type.second.wrong < kKeysOfAHardType) continue;
        ++measured;
        if (!hardest || type.second.accuracy() < hardest->accuracy()) hardest = &type.second, hardestTitle = type.first;
    }
    if (measured > 1 && hardest->wrong > 0)
        out << "<p>Le parole pi\xc3\xb9 difficili sono state quelle del tipo \xc2\xab" + htmlEscape(hardestTitle) +
                   "\xc2\xbb: su 100 tasti premuti, ne erano giusti " + percentShown(hardest->accuracy()) + ".</p>";
    if (!letters.empty())
        out << "<p>Un consiglio: si leggono insieme queste parole ad alta voce; poi " + name +
                   " le scrive su un foglio, una lettera alla volta, e insieme si controlla che siano giuste. Bastano "
                   "pochi minuti al giorno.</p>";
    out << "</section><p class=\"nota\">Preparato il " + htmlEscape(madeOn) + ". Questo foglio riguarda soltanto " +
               name + ".</p></body></html>\n";
}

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

std::string counted(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool isNamedKey(const std::string& typed) { return characterCount(typed) > 1; }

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

bool isTimestamp(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS+HH:MM
    if (text.size() != 25 || !isDate(text.substr(0, 10)) || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        (text[19] != '+' && text[19] != '-') || text[22] != ':')
        return false;
    for (int i : {11, 12, 14, 15, 17, 18, 20, 21, 23, 24})
        if (text[i] < '0' || text[i] > '9') return false;
    auto two = [&](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    return two(11) < 24 && two(14) < 60 && two(17) < 60 && two(20) * 60 + two(23) <= 14 * 60 && two(23) < 60;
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

bool comesBefore(const SessionRow& a, const SessionRow& b) {
    return a.pupil != b.pupil ? a.pupil < b.pupil : epochOf(a.started) < epochOf(b.started);
}

void sortSessions(Records& records) { std::stable_sort(records.sessions.begin(), records.sessions.end(), comesBefore); }

bool isSelected(const SessionRow& session, const std::string& pupil, const std::string& from, const std::string& to) {
    const std::string date = session.started.substr(0, 10);
    return (pupil.empty() || session.pupil == pupil) && (from.empty() || date >= from) && (to.empty() || date <= to);
}

Records selectSessions(const Records& records, const std::string& pupil, const std::string& from,
                       const std::string& to) {
    Records chosen;
    for (const SessionRow& session : records.sessions)
        if (isSelected(session, pupil, from, to)) chosen.sessions.push_back(session);
    return chosen;
}

bool RecordsSource::forEach(const std::function<void(const SessionRow&)>& visit, std::string&) {
    for (const SessionRow& session : records_.sessions) visit(session);
    return true;
}

std::string madeNow() { return localNow("%d/%m/%Y alle %H:%M"); }

bool writeHtmlReport(SessionSource& source, const ReportScope& scope, Output& out, std::string& error) {
    // The sessions come in order of pupil: a pupil's figures are gathered
    // while their sessions go by.
    std::vector<std::pair<std::string, PupilFigures>> pupils;
    std::map<std::string, int> lists;
    long sessions = 0;
    std::string first, last;
    const bool read = source.forEach(
        [&](const SessionRow& session) {
            if (pupils.empty() || pupils.back().first != session.pupil)
                pupils.emplace_back(session.pupil, PupilFigures{});
            pupils.back().second.add(session);
            ++lists[session.wordList];
            ++sessions;
            const std::string day = session.started.substr(0, 10);
            if (first.empty() || day < first) first = day;
            if (last.empty() || day > last) last = day;
        },
        error);
    if (!read) return false;
    std::stable_sort(pupils.begin(), pupils.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    out << "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\">"
           "<title>Registro di Tirlo</title><style>" +
               std::string(kStyle) + "</style></head><body>";
    const std::string from = !scope.from.empty() ? scope.from : first;
    const std::string to = !scope.to.empty() ? scope.to : last;
    std::string period = from.empty() ? "" : "Periodo: " + periodShown(from, to) + ".";
    if (sessions == 0 && from.empty()) period = "Nessuna sessione nel registro.";
    out << "<h1>Registro di Tirlo</h1><p class=\"nota\"" + attribute("from", from) + attribute("to", to) + ">" +
               period + " " + counted(static_cast<long>(pupils.size()), "alunno", "alunni") + ", " +
               counted(sessions, "sessione", "sessioni") + "." +
               (lists.empty() ? "" : " Elenchi di parole: " + listsShown(lists) + ".") + " Resoconto preparato il " +
               htmlEscape(scope.madeOn) + ".</p>";

    out << "<h2>La classe</h2><p class=\"nota\">L'andamento confronta la precisione della seconda met\xc3\xa0 "
           "delle sessioni con quella della prima, in punti percentuali.</p>" +
               tableHead({{"Alunno", false},
                          {"Sessioni", true},
                          {"Parole", true},
                          {"Precisione", true},
                          {"Secondi per lettera", true},
                          {"Ultima sessione", false},
                          {"Andamento", true}});
    for (const auto& pupil : pupils) {
        const PupilFigures& f = pupil.second;
        double trend = trendOf(f.accuracyValues);
        out << "<tr" + attribute("pupil", pupil.first) + attribute("sessions", std::to_string(f.sessions.size())) +
                   attribute("words", std::to_string(f.all.words)) +
                   attribute("accuracy", number(f.all.accuracy(), 1)) + attribute("trend", number(trend, 1)) + ">" +
                   cell(pupil.first) + numberCell(std::to_string(f.sessions.size())) +
                   numberCell(std::to_string(f.all.words)) + numberCell(shown(f.all.accuracy(), 1) + " %") +
                   numberCell(shown(f.all.secondsPerLetter(), 1)) + "<td class=\"data\">" +
                   htmlEscape(shownDate(f.sessions.back().started)) + "</td><td class=\"n\">" +
                   trendShown(trend, f.sessions.size()) + "</td></tr>";
    }
    out << "</tbody></table>";
    for (const auto& pupil : pupils) writePupil(out, pupil.first, pupil.second);
    out << "</body></html>\n";
    return true;
}

bool writeFamilyReport(SessionSource& source, const ReportScope& scope, Output& out, std::string& error) {
    std::string pupil;
    bool others = false;
    PupilFigures figures;
    const bool read = source.forEach(
        [&](const SessionRow& session) {
            if (pupil.empty()) pupil = session.pupil;
            if (session.pupil != pupil) {
                others = true;
                return;
            }
            figures.add(session);
        },
        error);
    if (!read) return false;
    // Nothing of a classmate may reach a family's page.
    if (others) {
        error = tr("Records: the family page is of one pupil");
        return false;
    }
    if (figures.sessions.empty()) {
        error = tr("Records: no session for the family page");
        return false;
    }
    const std::string from = !scope.from.empty() ? scope.from : figures.sessions.front().started.substr(0, 10);
    const std::string to = !scope.to.empty() ? scope.to : figures.sessions.back().started.substr(0, 10);
    writeFamily(out, pupil, figures, periodShown(from, to), scope.madeOn);
    return true;
}

std::string familyReport(const Records& records, const std::string& madeOn, std::string& error) {
    RecordsSource source(records);
    StringOutput out;
    if (!writeFamilyReport(source, {"", "", madeOn}, out, error)) return "";
    return out.text;
}

std::string htmlReport(const Records& records, const std::string& madeOn) {
    RecordsSource source(records);
    StringOutput out;
    std::string error;
    writeHtmlReport(source, {"", "", madeOn}, out, error);
    return out.text;
}

bool writeCsvReport(SessionSource& source, CsvFormat format, Output& out, std::string& error) {
    if (format == CsvFormat::Standard) {
        out << "alunno,inizio sessione,parola,tipo,fasi,giuste,sbagliate,secondi,finita\r\n";
        return source.forEach(
            [&](const SessionRow& session) {
                const std::string start = csvCell(session.pupil) + "," + csvCell(session.started) + ",";
                std::string rows;
                for (const WordRow& w : session.words)
                    rows += start + csvCell(w.text) + "," + std::to_string(w.type) + "," + csvCell(w.phases) + "," +
                            std::to_string(w.rightKeys) + "," + std::to_string(w.wrongKeys) + "," +
                            number(w.seconds, 2) + "," + (w.finished ? "s\xc3\xac" : "no") + "\r\n";
                out << rows;
            },
            error);
    }
    // The byte-order mark tells a spreadsheet the table is UTF-8.
    out << "\xef\xbb\xbf"
           "alunno;inizio sessione;parola;tipo;elenco di parole;fasi;tasti giusti;tasti sbagliati;secondi;finita\r\n";
    return source.forEach(
        [&](const SessionRow& session) {
            // On the pupil's clock, without its offset: the form a spreadsheet
            // takes for a date and time whatever its settings.
            const std::string started =
                isTimestamp(session.started) ? session.started.substr(0, 19) : csvCell(session.started, ';');
            const std::string start = csvCell(session.pupil, ';') + ";" + started + ";";
            const std::string list =
                ";" + csvCell(isBuiltIn(session) ? kBuiltInListShown : session.wordList, ';') + ";";
            std::map<int, std::string> titles;
            std::string rows;
            for (const WordRow& w : session.words) {
                auto title = titles.find(w.type);
                if (title == titles.end())
                    title = titles.emplace(w.type, csvCell(withAccents(sessionTypeTitle(session, w.type)), ';')).first;
                rows += start + csvCell(withAccents(w.text), ';') + ";" + title->second + list +
                        csvCell(phasesShown(w.phases), ';') + ";" + std::to_string(w.rightKeys) + ";" +
                        std::to_string(w.wrongKeys) + ";" + shown(w.seconds, 2) + ";" +
                        (w.finished ? "s\xc3\xac" : "no") + "\r\n";
            }
            out << rows;
        },
        error);
}

std::string csvReport(const Records& records, CsvFormat format) {
    RecordsSource source(records);
    StringOutput out;
    std::string error;
    writeCsvReport(source, format, out, error);
    return out.text;
}

namespace {

// Each pupil of the sessions by their folded name: the spelling of their
// earliest session and every spelling they have.
struct Spellings {
    std::string first;
    std::vector<std::string> all;
};

std::map<std::string, Spellings> spellingsOf(const std::vector<SessionRow>& sessions) {
    std::vector<SessionRow> starts(sessions.size());
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        starts[i].pupil = sessions[i].pupil;
        starts[i].started = sessions[i].started;
    }
    giveFirstSpellings(starts);
    std::map<std::string, Spellings> pupils;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        Spellings& pupil = pupils[foldedName(sessions[i].pupil)];
        pupil.first = starts[i].pupil;
        if (std::find(pupil.all.begin(), pupil.all.end(), sessions[i].pupil) == pupil.all.end())
            pupil.all.push_back(sessions[i].pupil);
    }
    return pupils;
}

void addPupil(PupilsToForget& chosen, const Spellings& pupil) {
    chosen.pupils.push_back(pupil.first);
    chosen.spellings.insert(chosen.spellings.end(), pupil.all.begin(), pupil.all.end());
}

}  // namespace

PupilsToForget pupilsOfClass(const std::vector<SessionRow>& sessions, const std::vector<std::string>& classNames) {
    const std::map<std::string, Spellings> pupils = spellingsOf(sessions);
    PupilsToForget chosen;
    for (const std::string& name : classNames) {
        const auto pupil = pupils.find(foldedName(name));
        if (pupil == pupils.end())
            chosen.absent.push_back(name);
        else
            addPupil(chosen, pupil->second);
    }
    return chosen;
}

PupilsToForget everyPupil(const std::vector<SessionRow>& sessions) {
    std::vector<Spellings> pupils;
    for (const auto& pupil : spellingsOf(sessions)) pupils.push_back(pupil.second);
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const Spellings& a, const Spellings& b) { return a.first < b.first; });
    PupilsToForget chosen;
    for (const Spellings& pupil : pupils) addPupil(chosen, pupil);
    return chosen;
}

std::string forgetQuestion(const std::vector<std::string>& pupils) {
    std::string names;
    for (const std::string& pupil : pupils) names += (names.empty() ? "" : ", ") + pupil;
    // SI in every language, so that a script's answer does not hang on
    // the locale it runs under.
    return trPlural("Delete the data of %s pupil (%s)? Type SI to confirm",
                    "Delete the data of %s pupils (%s)? Type SI to confirm", pupils.size(),
                    {std::to_string(pupils.size()), names});
}

bool confirmsForget(const std::string& answer) {
    const std::size_t start = answer.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return false;
    const std::string word = answer.substr(start, answer.find_last_not_of(" \t\r\n") - start + 1);
    for (const char* yes : {"SI", "Si", "sI", "si", "S\xc3\x8c", "s\xc3\xac", "S\xc3\xac", "s\xc3\x8c"})
        if (word == yes) return true;
    return false;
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
