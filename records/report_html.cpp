// The teacher's page: the class's summary, then a section a pupil with
// their sessions, plots, letters, words, types, phases and the review of
// each word list they used. The figures are
// gathered by report_figures.cpp; this file only writes them.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include "records/report.h"
#include "records/report_figures.h"
#include "records/report_format.h"

namespace records {

namespace {

// Up to this many sessions a pupil's table is one column; more, two.
constexpr std::size_t kOneColumnOfSessions = 14;
// The letters and the words a pupil's section names.
constexpr std::size_t kLettersNamed = 10;
constexpr std::size_t kWordsNamed = 8;
// The keys typed instead of a letter that the page names; the data has them all.
constexpr std::size_t kInsteadNamed = 6;

const char* const kPhaseNames[6] = {
    "", "Copia", "Copia al contrario", "Lettera mancante", "Autodettato", "Bancomat",
};

// ---- the plots ----

// Where a plot draws, in the units of its box: 400 x 171, or 300 x 151
// where three stand side by side, so that the row of three is no taller
// than the row of two was. The values stand from kPlotHigh down to the
// frame's low line, the dates below it, the right end 30 units in from
// the box's edge.
constexpr double kPlotLeft = 44, kPlotHigh = 16, kPlotRightMargin = 30;
constexpr double kWidePlot = 400, kNarrowPlot = 300;

struct PlotFrame {
    double width, low, height;
    double right() const { return width - kPlotRightMargin; }
};
constexpr PlotFrame kWideFrame{kWidePlot, 128, 171};
constexpr PlotFrame kNarrowFrame{kNarrowPlot, 108, 151};

// A step of 1, 2 or 5 times a power of ten, the smallest at least `raw`.
double roundStep(double raw) {
    if (raw <= 0) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double r = raw / power;
    return (r <= 1.0001 ? 1 : r <= 2.0001 ? 2 : r <= 5.0001 ? 5 : 10) * power;
}

int decimalsOf(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)); }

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

// The values up the side of a plot: from bottom to top in steps.
struct ValueScale {
    double bottom = 0, top = 0, step = 1;
    double low = kWideFrame.low;
    double y(double value) const { return low - (low - kPlotHigh) * (value - bottom) / (top - bottom); }
};

// The side spans the values, within what they can be (`lowest` and
// `highest`), and at least `span`, so that values all alike stand in the
// middle of it.
ValueScale valueScale(const std::vector<Point>& points, double lowest, double highest, double span, double low) {
    double least = highest, most = lowest;
    for (const Point& p : points) least = std::min(least, p.value), most = std::max(most, p.value);
    if (points.empty()) least = lowest, most = lowest + 1;
    if (most - least < span) {
        const double middle = (most + least) / 2;
        least = middle - span / 2;
        most = middle + span / 2;
    }
    ValueScale scale;
    scale.low = low;
    scale.step = roundStep((most - least) / 4);
    const double step = scale.step;
    scale.bottom = std::max(lowest, std::floor(least / step + 1e-9) * step);
    scale.top = std::min(highest, std::ceil(most / step - 1e-9) * step);
    if (scale.top - scale.bottom < step)
        scale.top = std::min(highest, scale.bottom + step), scale.bottom = std::max(lowest, scale.top - step);
    return scale;
}

// The dates along the bottom: each point stands where its moment falls,
// the first at the left end and the last at the right.
struct DateScale {
    long long first = 0, last = 0;
    long long offset = 0;  // the first point's clock
    double right = kWideFrame.right();
    DateScale(const std::vector<Point>& points, const PlotFrame& frame) : right(frame.right()) {
        if (points.empty()) return;
        const auto earliest =
            std::min_element(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.at < b.at; });
        first = earliest->at, offset = earliest->offset;
        last = std::max_element(points.begin(), points.end(), [](const Point& a, const Point& b) {
                   return a.at < b.at;
               })->at;
    }
    double x(long long at) const {
        return last > first ? kPlotLeft + (right - kPlotLeft) * double(at - first) / double(last - first)
                            : (kPlotLeft + right) / 2;
    }
};

// The side: a grid line and a label at every step, the unit above; the
// values of the steps in `ticks`.
std::string valueAxis(const ValueScale& scale, const DateScale& dates, const std::string& unit, std::string& ticks) {
    const int decimals = decimalsOf(scale.step);
    const double right = dates.right;
    std::string svg;
    for (int i = 0; scale.bottom + i * scale.step <= scale.top + scale.step * 1e-6; ++i) {
        const double value = scale.bottom + i * scale.step;
        const double y = scale.y(value);
        svg += "<line x1=\"" + number(kPlotLeft - 4, 0) + "\" y1=\"" + number(y, 1) + "\" x2=\"" + number(right, 0) +
               "\" y2=\"" + number(y, 1) + "\" class=\"griglia\"/>";
        svg += "<text x=\"" + number(kPlotLeft - 7, 0) + "\" y=\"" + number(y + 4, 1) +
               "\" text-anchor=\"end\" class=\"asse-y\">" + shown(value, decimals) + "</text>";
        ticks += (ticks.empty() ? "" : " ") + number(value, decimals);
    }
    svg +=
        "<text x=\"" + number(kPlotLeft - 7, 0) + "\" y=\"10\" text-anchor=\"start\">" + htmlEscape(unit) + "</text>";
    svg += "<line x1=\"" + number(kPlotLeft, 0) + "\" y1=\"" + number(kPlotHigh, 0) + "\" x2=\"" +
           number(kPlotLeft, 0) + "\" y2=\"" + number(scale.low, 0) + "\" class=\"asse\"/><line x1=\"" +
           number(kPlotLeft, 0) + "\" y1=\"" + number(scale.low, 0) + "\" x2=\"" + number(right, 0) + "\" y2=\"" +
           number(scale.low, 0) + "\" class=\"asse\"/>";
    return svg;
}

// The bottom: up to five dates named, evenly along it (four on a narrow
// plot); the dates named in `ticks`.
std::string dateAxis(const std::vector<Point>& points, const DateScale& dates, double low, int most,
                     std::string& ticks) {
    if (points.empty()) return "";
    const long long first = dates.first, last = dates.last;
    const bool withYear = tickDay(first, dates.offset, true).substr(6) != tickDay(last, dates.offset, true).substr(6);
    std::set<std::string> days;
    for (const Point& p : points) days.insert(tickDay(p.at, p.offset, true));
    const int dateTicks = last > first ? static_cast<int>(std::min<std::size_t>(most, days.size())) : 1;
    std::string svg, previous;
    for (int i = 0; i < dateTicks; ++i) {
        const long long at = dateTicks == 1 ? first : first + (last - first) * i / (dateTicks - 1);
        const std::string day = tickDay(at, dates.offset, withYear);
        if (day == previous) continue;
        previous = day;
        const double x = dates.x(at);
        svg += "<line x1=\"" + number(x, 1) + "\" y1=\"" + number(low, 0) + "\" x2=\"" + number(x, 1) + "\" y2=\"" +
               number(low + 4, 0) + "\" class=\"asse\"/><text x=\"" + number(x, 1) + "\" y=\"" + number(low + 15, 0) +
               "\" text-anchor=\"middle\" class=\"asse-x\">" + day + "</text>";
        ticks += (ticks.empty() ? "" : " ") + day;
    }
    return svg;
}

// One line of a plot: its points, its colour, and for each point what a
// reader pointing at its dot is told (none: nothing).
struct Line {
    std::vector<Point> points;
    std::string colour;
    std::vector<std::string> says;
    bool lastValueShown = false;  // the last point's value written beside it
};

// The line through the values, a dot at each.
std::string valueLine(const Line& line, const ValueScale& scale, const DateScale& dates) {
    std::string through, dots;
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const Point& p = line.points[i];
        const double x = dates.x(p.at);
        const double y = scale.y(std::min(std::max(p.value, scale.bottom), scale.top));
        through += number(x, 1) + "," + number(y, 1) + " ";
        const std::string dot =
            "<circle cx=\"" + number(x, 1) + "\" cy=\"" + number(y, 1) + "\" r=\"3\" fill=\"" + line.colour + "\"";
        dots += i < line.says.size() ? dot + "><title>" + htmlEscape(line.says[i]) + "</title></circle>" : dot + "/>";
        if (line.lastValueShown && i + 1 == line.points.size())
            dots += "<text x=\"" + number(x + 6, 1) + "\" y=\"" + number(y + 4, 1) + "\" class=\"ultimo\">" +
                    shown(p.value, 0) + "</text>";
    }
    return "<polyline fill=\"none\" stroke=\"" + line.colour + "\" stroke-width=\"2\" points=\"" + through + "\"/>" +
           dots;
}

// What a plot shows: its name (in its data), its title, what its values
// can be (`lowest` and `highest`, 0 and 100 for a percentage) and the
// span its side covers at least, their unit, and what its dates are.
struct PlotOf {
    const char* name;
    std::string title;
    double lowest, highest, span;
    std::string unit;
    std::string dates;  // "data della sessione (3 sessioni)"
    PlotFrame frame = kWideFrame;
};

// A line plot of values over dates, drawn in the plot's frame: dates
// along the bottom, the values' range up the side, each axis with its
// ticks and their labels. `legend` is written under it, so that plots
// side by side stand level whether they have one or not.
std::string plot(const PlotOf& of, const std::vector<Line>& lines, const std::string& legend = "") {
    std::vector<Point> every;
    for (const Line& line : lines) every.insert(every.end(), line.points.begin(), line.points.end());
    const PlotFrame& frame = of.frame;
    const ValueScale scale = valueScale(every, of.lowest, of.highest, of.span, frame.low);
    const DateScale dates(every, frame);
    std::string yTicks, xTicks;
    std::string svg = valueAxis(scale, dates, of.unit, yTicks);
    svg += dateAxis(every, dates, frame.low, frame.width >= kWidePlot ? 5 : 4, xTicks);
    for (const Line& line : lines) svg += valueLine(line, scale, dates);
    svg += "<text x=\"" + number((kPlotLeft + dates.right) / 2, 0) + "\" y=\"" + number(frame.height - 4, 0) +
           "\" text-anchor=\"middle\">" + htmlEscape(of.dates) + "</text>";
    // The axes' ticks are in the figure's data too.
    return "<figure" + attribute("plot", of.name) + attribute("y-ticks", yTicks) + attribute("x-ticks", xTicks) +
           "><figcaption>" + htmlEscape(of.title) + "</figcaption><svg viewBox=\"0 0 " + number(frame.width, 0) + " " +
           number(frame.height, 0) + "\" role=\"img\" aria-label=\"" + htmlEscape(of.title) + "\">" + svg + "</svg>" +
           legend + "</figure>";
}

// A plot of one value a session.
std::string sessionPlot(const char* name, const std::string& title, const std::vector<Point>& points, double lowest,
                        double highest, double span, const std::string& unit, const char* colour,
                        const PlotFrame& frame) {
    const std::string dates =
        "data della sessione (" + counted(static_cast<long>(points.size()), "sessione", "sessioni") + ")";
    return plot({name, title, lowest, highest, span, unit, dates, frame}, {Line{points, colour, {}, false}});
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
svg text.ultimo { font-weight: bold; }
div.classe th, div.classe td { padding: 0.5mm 0.8mm; }
div.classe th { font-size: 8pt; }
div.classe td:first-child { min-width: 32mm; }
section.alunno th, section.alunno td { line-height: 1.04; }
section.alunno h3 { margin: 2mm 0 0.8mm; }
section.alunno table { margin-bottom: 1mm; }
section.alunno figure { margin: 0.5mm 0 1mm; }
div.sessioni td, div.sessioni th { font-size: 7.5pt; }
div.ripasso td:first-child, div.ripasso th { white-space: nowrap; }
p.legenda { margin: 0.5mm 0 0; }
div.ripasso td:first-child { width: 46mm; }
.c0 { color: #1a7a36; } .c1 { color: #7b3fa6; } .c2 { color: #9a7a00; } .c3 { color: #555555; }
)css";

// ---- the page's parts ----

std::string trendShown(double trend, std::size_t sessions) {
    if (sessions < 2) return "\xe2\x80\x94";
    if (trend >= 0.05) return "<span class=\"su\">\xe2\x96\xb2 +" + shown(trend, 1) + "</span>";
    if (trend <= -0.05) return "<span class=\"giu\">\xe2\x96\xbc " + shown(trend, 1) + "</span>";
    return "= 0,0";
}

// "parole di Tirlo (3 sessioni), animali.txt (1 sessione)".
std::string listsShown(const std::map<std::string, int>& lists) {
    std::string text;
    for (const auto& list : lists)
        text += (text.empty() ? "" : ", ") + htmlEscape(listShown(list.first)) + " (" +
                counted(list.second, "sessione", "sessioni") + ")";
    return text;
}

void writeHead(Output& out) {
    out << "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\">"
           "<title>Registro di Tirlo</title><style>" +
               std::string(kStyle) + "</style></head><body>";
}

// The title, and what the page covers: the period, the pupils, the
// sessions, the word lists, when it was made.
void writeSummary(Output& out, const ClassFigures& figures, const ReportScope& scope) {
    const std::string from = !scope.from.empty() ? scope.from : figures.first;
    const std::string to = !scope.to.empty() ? scope.to : figures.last;
    std::string period = from.empty() ? "" : "Periodo: " + periodShown(from, to) + ".";
    if (figures.sessions == 0 && from.empty()) period = "Nessuna sessione nel registro.";
    out << "<h1>Registro di Tirlo</h1><p class=\"nota\"" + attribute("from", from) + attribute("to", to) + ">" +
               period + " " + counted(static_cast<long>(figures.pupils.size()), "alunno", "alunni") + ", " +
               counted(figures.sessions, "sessione", "sessioni") + "." +
               (figures.lists.empty() ? "" : " Elenchi di parole: " + listsShown(figures.lists) + ".") +
               " Resoconto preparato il " + htmlEscape(scope.madeOn) + ".</p>";
}

// The class: a row a pupil.
void writeClassTable(Output& out, const ClassFigures& figures) {
    out << "<h2>La classe</h2><p class=\"nota\">L'andamento confronta la precisione della seconda met\xc3\xa0 "
           "delle sessioni con quella della prima, in punti percentuali. Le parole imparate sono quelle scritte "
           "senza errori le ultime quattro volte (la scatola 5 del ripasso); quelle da ripassare ora, le parole "
           "che il ripasso riprende alla prossima sessione.</p><div class=\"classe\">" +
               tableHead({{"Alunno", false},
                          {"Sessioni", true},
                          {"Parole", true},
                          {"Precisione", true},
                          {"Secondi per lettera", true},
                          {"Ultima sessione", false},
                          {"Andamento", true},
                          {"Parole imparate", true},
                          {"Da ripassare ora", true}});
    for (const auto& pupil : figures.pupils) {
        const PupilFigures& f = pupil.second;
        double trend = trendOf(f.accuracyValues);
        const ReviewTotals review = reviewTotals(f);
        out << "<tr" + attribute("pupil", pupil.first) + attribute("sessions", std::to_string(f.sessions.size())) +
                   attribute("words", std::to_string(f.all.words)) +
                   attribute("accuracy", number(f.all.accuracy(), 1)) + attribute("trend", number(trend, 1)) +
                   attribute("learnt", std::to_string(review.learnt)) + attribute("due", std::to_string(review.due)) +
                   ">" + cell(pupil.first) + numberCell(std::to_string(f.sessions.size())) +
                   numberCell(std::to_string(f.all.words)) + numberCell(shown(f.all.accuracy(), 1) + " %") +
                   numberCell(shown(f.all.secondsPerLetter(), 1)) + "<td class=\"data\">" +
                   htmlEscape(shownDate(f.sessions.back().started)) + "</td><td class=\"n\">" +
                   trendShown(trend, f.sessions.size()) + "</td>" + numberCell(std::to_string(review.learnt)) +
                   numberCell(std::to_string(review.due)) + "</tr>";
    }
    out << "</tbody></table></div>";
}

// ---- a pupil's section ----

// The section's start, the pupil's name and their totals.
void writePupilHeading(Output& out, const std::string& pupil, const PupilFigures& f) {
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
}

// The table of the sessions from `from` to `to`. One of two side by side
// names the day without its hour, and its columns shortly.
std::string sessionTable(const PupilFigures& f, std::size_t from, std::size_t to, bool twoColumns) {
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
}

// The sessions, a row each; a year of sessions takes two tables side by
// side, so that the page holds it.
void writeSessions(Output& out, const PupilFigures& f) {
    const std::size_t count = f.sessions.size();
    const bool twoColumns = count > kOneColumnOfSessions;
    out << "<h3>Sessioni</h3>";
    if (!twoColumns) {
        out << sessionTable(f, 0, count, false);
    } else {
        const std::size_t half = (count + 1) / 2;
        out << "<div class=\"affiancati sessioni\"><div>" + sessionTable(f, 0, half, true) + "</div><div>" +
                   sessionTable(f, half, count, true) + "</div></div>";
    }
}

// ---- the review ----

// The colours of the lists on the plot of the words learnt, in the order
// the lists were first practised (the page's style names them c0 to c3).
const char* const kListColours[] = {"#1a7a36", "#7b3fa6", "#9a7a00", "#555555"};
constexpr std::size_t kListColourCount = sizeof kListColours / sizeof kListColours[0];

// The groups of boxes as the page names them, "Da ripassare (scatole
// 1–2)"; their data names.
std::string boxGroupName(int group) {
    const std::string dash = "\xe2\x80\x93";
    if (group == 0) return "Da ripassare (scatole 1" + dash + "2)";
    if (group == 1) return "Quasi imparate (scatole 3" + dash + "4)";
    return "Imparate (scatola 5)";
}
const char* const kBoxGroupData[kBoxGroups] = {"da-ripassare", "quasi-imparate", "imparate"};
// The words a group names; the data has them all.
constexpr std::size_t kBoxWordsNamed = 6;
// The pairs of letters a list's part names, and the words for each.
constexpr std::size_t kPairsNamed = 3;
constexpr std::size_t kPairWordsNamed = 3;

// A list as the review's part names it: as the report does, and of two
// versions of one file (its words changed), each with the day it began.
std::string reviewListShown(const PupilFigures& f, const ListReview& list) {
    const std::string name = listShown(list.wordList);
    const bool twice = std::count_if(f.reviews.begin(), f.reviews.end(),
                                     [&](const ListReview& other) { return listShown(other.wordList) == name; }) > 1;
    return twice ? name + " (dal " + shownDay(list.firstDay) + ")" : name;
}

// The first `most` words, with their accents, and how many more:
// "CASA, GATTO e altre 3".
std::string wordsNamed(const std::vector<std::string>& words, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < words.size() && i < most; ++i) text += (i ? ", " : "") + withAccents(words[i]);
    if (words.size() > most) text += " e altre " + std::to_string(words.size() - most);
    return text;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The words learnt over time: a line a list, each dot telling its day's
// count, the last count written at the end of its line.
std::string learntPlot(const PupilFigures& f, const PlotFrame& frame) {
    std::vector<Line> lines;
    std::set<std::string> days;
    std::string legend;
    const bool several = f.reviews.size() > 1;
    for (std::size_t i = 0; i < f.reviews.size(); ++i) {
        const ListReview& list = f.reviews[i];
        const std::string name = reviewListShown(f, list);
        // Each dot says the value it is drawn at.
        Line line{learntPoints(list.review), kListColours[i % kListColourCount], {}, true};
        for (std::size_t d = 0; d < line.points.size() && d < list.review.learnt.size(); ++d) {
            const LearntOn& day = list.review.learnt[d];
            days.insert(day.date);
            line.says.push_back(shownDay(day.date) + (several ? ", " + name : "") + ": " +
                                counted(std::lround(line.points[d].value), "parola imparata", "parole imparate") +
                                " su " + counted(day.met, "incontrata", "incontrate"));
        }
        lines.push_back(std::move(line));
        legend += std::string(legend.empty() ? "" : " ") + "<span class=\"c" + std::to_string(i % kListColourCount) +
                  "\">\xe2\x96\xa0</span>\xc2\xa0" + htmlEscape(name);
    }
    const std::string dates =
        "data delle sessioni (" + counted(static_cast<long>(days.size()), "giorno", "giorni") + ")";
    return plot({"imparate", "Parole imparate", 0, 1e9, 4, "parole", dates, frame}, lines,
                several ? "<p class=\"legenda\">" + legend + "</p>" : "");
}

// Three plots side by side where the pupil has words in the review's
// boxes, the two of the sessions else.
void writePlots(Output& out, const PupilFigures& f) {
    const bool learnt = !f.reviews.empty();
    const PlotFrame& frame = learnt ? kNarrowFrame : kWideFrame;
    out << "<div class=\"affiancati\"><div>" +
               sessionPlot("precisione", "Precisione nelle sessioni", f.accuracies, 0, 100, 5, "% tasti giusti",
                           "#1f5fa8", frame) +
               "</div><div>" +
               sessionPlot("velocita", "Velocit\xc3\xa0 nelle sessioni", f.speeds, 0, 1e9, 0.2, "secondi per lettera",
                           "#b05a00", frame) +
               "</div>" + (learnt ? "<div>" + learntPlot(f, frame) + "</div>" : "") + "</div>";
}

// A list's words in the three groups of boxes, a row each: how many, how
// many of them are due at the next session, and which.
std::string boxRows(const ListReview& list) {
    const std::vector<std::vector<const WordBox*>> groups = wordsByBoxGroup(list.review);
    std::string rows;
    for (int g = 0; g < kBoxGroups; ++g) {
        std::vector<std::string> words;
        int due = 0;
        for (const WordBox* word : groups[g]) {
            words.push_back(word->text);
            due += word->due ? 1 : 0;
        }
        std::string text = counted(static_cast<long>(words.size()), "parola", "parole");
        if (due > 0) text += ", " + std::to_string(due) + " alla prossima sessione";
        if (!words.empty()) text += ": " + wordsNamed(words, kBoxWordsNamed);
        rows += "<tr" + attribute("group", kBoxGroupData[g]) + attribute("count", std::to_string(words.size())) +
                attribute("due", std::to_string(due)) + attribute("words", joined(words)) + ">" +
                cell(boxGroupName(g)) + cell(text) + "</tr>";
    }
    return rows;
}

// The letters confused most, each pair with words of the list that hold
// its letters, in one row.
std::string pairsRow(const ListReview& list) {
    const std::vector<ConfusedPair>& pairs = list.review.pairs;
    std::string text, data;
    for (std::size_t i = 0; i < pairs.size() && i < kPairsNamed; ++i) {
        const ConfusedPair& pair = pairs[i];
        text += (i ? "; " : "") + pair.name() + " " + counted(pair.count, "volta", "volte") +
                (pair.words.empty() ? "" : ": " + wordsNamed(pair.words, kPairWordsNamed));
        data += (i ? "|" : "") + pair.name() + ":" + std::to_string(pair.count) + ":" + joined(pair.words);
    }
    if (text.empty()) text = "nessuna";
    return "<tr" + attribute("pairs", data) + ">" + cell("Lettere scambiate") + cell(text) + "</tr>";
}

// The review of each list the pupil used: the words by their boxes, then
// the letters confused with the words that train them.
std::string reviewBlocks(const PupilFigures& f) {
    std::string blocks;
    for (const ListReview& list : f.reviews)
        blocks += "<div class=\"blocco ripasso\"" + attribute("list", reviewListShown(f, list)) +
                  "><h3>Ripasso: " + htmlEscape(reviewListShown(f, list)) + "</h3><table><tbody>" + boxRows(list) +
                  pairsRow(list) + "</tbody></table></div>";
    return blocks;
}

// What was asked, and what was typed instead: the keys typed most often
// named, the data holding them all.
std::string missedLettersBlock(const PupilFigures& f) {
    const std::vector<std::pair<std::string, int>> letters = lettersMissedMost(f, kLettersNamed);
    std::string block = "<div class=\"blocco\"><h3>Lettere sbagliate pi\xc3\xb9 spesso</h3>";
    if (letters.empty()) return block + "<p class=\"nota\">Nessuna lettera sbagliata.</p></div>";
    block += tableHead({{"Lettera chiesta", false}, {"Errori", true}, {"Scritto al suo posto", false}});
    for (const auto& letter : letters) {
        const std::vector<std::pair<std::string, int>> typed = mostFirst(f.confusion.at(letter.first));
        std::string instead, data;
        int others = 0;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            if (i < kInsteadNamed)
                instead += (instead.empty() ? "" : ", ") + visibleKey(typed[i].first) + " (" +
                           std::to_string(typed[i].second) + ")";
            else
                others += typed[i].second;
            data += (data.empty() ? "" : " ") + typed[i].first + ":" + std::to_string(typed[i].second);
        }
        if (others > 0) instead += " e altri " + std::to_string(others);
        block += "<tr" + attribute("asked", letter.first) + attribute("missed", std::to_string(letter.second)) +
                 attribute("instead", data) + ">" + cell(visibleKey(letter.first)) +
                 numberCell(std::to_string(letter.second)) + cell(instead) + "</tr>";
    }
    return block + "</tbody></table></div>";
}

// The keys that are no character, apart, since they say nothing of the
// spelling; nothing when there were none.
std::string otherKeysBlock(const PupilFigures& f) {
    if (f.namedKeys.empty()) return "";
    std::string block =
        "<div class=\"blocco\"><h3>Altri tasti premuti</h3>" + tableHead({{"Tasto", false}, {"Volte", true}});
    for (const auto& key : mostFirst(f.namedKeys))
        block += "<tr" + attribute("key", key.first) + attribute("times", std::to_string(key.second)) + ">" +
                 cell(key.first) + numberCell(std::to_string(key.second)) + "</tr>";
    return block + "</tbody></table></div>";
}

std::string phasesBlock(const PupilFigures& f) {
    std::string block = "<div class=\"blocco\"><h3>Fasi</h3>" +
                        tableHead({{"Fase", false}, {"Parole", true}, {"Tasti sbagliati", true}, {"Per parola", true}});
    for (const auto& phase : f.byPhase) {
        double perWord = phase.second.first > 0 ? double(phase.second.second) / phase.second.first : 0;
        block += "<tr" + attribute("phase", std::to_string(phase.first)) +
                 attribute("words", std::to_string(phase.second.first)) +
                 attribute("wrong", std::to_string(phase.second.second)) + ">" +
                 cell(std::to_string(phase.first) + ") " + kPhaseNames[phase.first]) +
                 numberCell(std::to_string(phase.second.first)) + numberCell(std::to_string(phase.second.second)) +
                 numberCell(shown(perWord, 2)) + "</tr>";
    }
    return block + "</tbody></table></div>";
}

std::string hardestWordsBlock(const PupilFigures& f) {
    const std::vector<std::pair<std::string, double>> hardest = hardestWords(f, kWordsNamed);
    std::string block = "<div class=\"blocco\"><h3>Parole pi\xc3\xb9 difficili</h3>";
    if (hardest.empty()) return block + "<p class=\"nota\">Nessuna parola con errori.</p></div>";
    block += tableHead({{"Parola", false}, {"Volte", true}, {"Tasti sbagliati", true}, {"Per lettera", true}});
    for (const auto& word : hardest) {
        const WordFigures& figures = f.byWord.at(word.first);
        block += "<tr" + attribute("word", word.first) + attribute("wrong", std::to_string(figures.wrong)) +
                 attribute("per-letter", number(word.second, 3)) + ">" + cell(withAccents(word.first)) +
                 numberCell(std::to_string(figures.practised)) + numberCell(std::to_string(figures.wrong)) +
                 numberCell(shown(word.second, 2)) + "</tr>";
    }
    return block + "</tbody></table></div>";
}

// Each type by its title; with more than one list, the list's name too.
std::string typesBlock(const PupilFigures& f) {
    const bool severalLists = f.lists.size() > 1;
    std::string block = "<div class=\"blocco\"><h3>Precisione per tipo di parole</h3>" +
                        tableHead({{"Tipo", false}, {"Parole", true}, {"Precisione", true}});
    for (const auto& type : f.byType) {
        const Counts& c = type.second.counts;
        std::string title = withAccents(type.second.title);
        if (severalLists) title += " (" + listShown(type.second.list) + ")";
        block += "<tr" + attribute("type", std::to_string(type.first.second)) + attribute("title", title) +
                 attribute("right", std::to_string(c.right)) + attribute("wrong", std::to_string(c.wrong)) +
                 attribute("accuracy", number(c.accuracy(), 1)) + ">" + cell(title) +
                 numberCell(std::to_string(c.practised)) + numberCell(shown(c.accuracy(), 1) + " %") + "</tr>";
    }
    return block + "</tbody></table></div>";
}

// A pupil's section: their totals, the sessions and the plots, then two
// columns below: the letters, the other keys and the phases; the hardest
// words and the types.
void writePupil(Output& out, const std::string& pupil, const PupilFigures& f) {
    writePupilHeading(out, pupil, f);
    writeSessions(out, f);
    writePlots(out, f);
    const std::string left = missedLettersBlock(f) + otherKeysBlock(f) + phasesBlock(f);
    const std::string right = hardestWordsBlock(f) + typesBlock(f);
    out << "<div class=\"affiancati\"><div>" + left + "</div><div>" + right + "</div></div>" + reviewBlocks(f) +
               "</section>";
}

}  // namespace

bool writeHtmlReport(SessionSource& source, const ReportScope& scope, Output& out, std::string& error) {
    ClassFigures figures;
    if (!gatherClass(source, figures, error)) return false;
    writeHead(out);
    writeSummary(out, figures, scope);
    writeClassTable(out, figures);
    for (const auto& pupil : figures.pupils) writePupil(out, pupil.first, pupil.second);
    out << "</body></html>\n";
    return true;
}

std::string htmlReport(const Records& records, const std::string& madeOn) {
    RecordsSource source(records);
    StringOutput out;
    std::string error;
    writeHtmlReport(source, {"", "", madeOn}, out, error);
    return out.text;
}

}  // namespace records
