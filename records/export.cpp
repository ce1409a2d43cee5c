// The export of the records: writing its lines and reading them back.
#include "records/export.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "services/messages.h"

namespace records {

// Turns sessions, words and wrong keys into tab-separated lines of text and rebuilds them from
// such text. On the way out field escapes the texts, line joins them, and exportRecords puts the
// header before the lines of each session. On the way in readExport takes one row at a time, has
// split undo the escapes, and gathers everything in a local list that reaches the caller only if
// the whole text is good. Rows lean on the ones above them: a word or an end needs its session's
// start first, and a wrong key belongs to the last word line.
const std::string kExportMagic = "tirlo-registro ";
const std::string kExportWarning =
    "Registro di Tirlo: nomi e errori di alunni, dati personali di minori. Da tenere al sicuro e cancellare a fine "
    "anno.";

namespace {

// Once escaped, a field holds no raw tab or line feed, so the reader can cut rows at line feeds
// and fields at tabs before it undoes any escape. The backslash has to be doubled too, or a typed
// backslash followed by t would come back as a tab.
std::string field(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// The shortest text that reads back as the same number.
std::string decimal(double value) {
    char text[40];
    // 17 significant digits are enough for any finite double, so the loop ends with a text that
    // reads back the same. 0.1 stops at 15 digits as 0.1, while 0.1 + 0.2 goes on to 17 as
    // 0.30000000000000004.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::string line(std::initializer_list<std::string> fields) {
    std::string out;
    // The tab is left out while out is still empty, so the first field must not be empty, or the
    // fields after it would move up by one. The callers here all begin with the letter of the
    // record.
    for (const std::string& f : fields) out += (out.empty() ? "" : "\t") + f;
    return out + "\n";
}

bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps on to the character after the backslash. A backslash that ends the field has none,
        // and is refused like an unknown escape.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

bool wholeNumber(const std::string& text, int& value) {
    // Digits alone, so a sign or a blank is refused, and at most nine of them: 999999999 still
    // fits a 32-bit int, so atoi cannot overflow.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return true;
}

bool realNumber(const std::string& text, double& value) {
    // strtod would also take leading blanks, inf, nan and hexadecimal; this set of characters
    // keeps them out.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // errno catches a number too large, such as 1e999; the end pointer catches text left over, as
    // in 1.2.3, where strtod stops after 1.2; the last test refuses -1.
    return errno == 0 && end == text.c_str() + text.size() && value >= 0;
}

// Holds references only, so the name and the error text must outlive it. fault returns false so
// that readExport can report and leave in one statement. lineNumber counts comment lines too, and
// so matches what an editor shows.
struct Reader {
    const std::string& name;
    std::string& error;
    int lineNumber = 0;

    // `what` is in the language of the messages already.
    bool fault(const std::string& what) {
        error = tr("Records: %s, line %s: %s", {name, std::to_string(lineNumber), what});
        return false;
    }
    bool damaged() { return fault(tr("damaged file")); }
    bool badMoment(const std::string& moment) { return fault(tr("damaged file, bad date: %s", {moment})); }
};

// The fields of a line, each unescaped.
bool split(const std::string& text, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = text.find('\t', start);
        std::string f;
        // The cut at raw tabs comes before the unescaping; the other way round, a tab inside a
        // field would split it in two. Even an empty row gives one field, so a caller may read the
        // first after success.
        if (!unescape(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start), f)) return false;
        fields.push_back(std::move(f));
        if (tab == std::string::npos) return true;
        start = tab + 1;
    }
}

}  // namespace

std::string exportHeader(const std::string& madeOn) {
    return kExportMagic + std::to_string(kExportVersion) + "\n# " + kExportWarning + "\n# Creato il " + madeOn + ".\n";
}

std::string exportHeader() { return exportHeader(localNow("%d/%m/%Y")); }

std::string exportSession(const SessionStart& s) {
    // Eight fields without titles, nine with them: the two counts that readExport takes for a
    // start.
    if (s.typeTitles.empty())
        return line({"S", field(s.id), field(s.pupil), field(s.started), field(s.build), field(s.wordList),
                     field(s.wordListHash), field(s.settings)});
    return line({"S", field(s.id), field(s.pupil), field(s.started), field(s.build), field(s.wordList),
                 field(s.wordListHash), field(s.settings), field(s.typeTitles)});
}

std::string exportWord(const std::string& sessionId, int seq, const WordPractised& w) {
    std::string out = line({"W", field(sessionId), std::to_string(seq), field(w.when), field(w.text),
                            std::to_string(w.type), field(w.phases), std::to_string(w.rightKeys),
                            std::to_string(w.wrongKeys), decimal(w.seconds), w.finished ? "1" : "0"});
    // out still holds the word line alone, so its last character is the line feed and the twelfth
    // field goes in just before it. After the wrong keys are added this place would be wrong.
    if (w.review) out.insert(out.size() - 1, "\t1");
    for (const WrongKey& k : w.wrong)
        out += line({"K", field(k.asked), field(k.typed), std::to_string(k.phase), std::to_string(k.position)});
    return out;
}

std::string exportEnd(const std::string& sessionId, const std::string& ended) {
    return line({"E", field(sessionId), field(ended)});
}

std::string exportRecords(const Records& records) {
    std::string out = exportHeader();
    for (const SessionRow& s : records.sessions) {
        out += exportSession({s.pupil, s.build, s.wordList, s.wordListHash, s.settings, s.started, s.id, s.typeTitles});
        int seq = 0;
        // The numbers are given afresh from the order of the words, 1, 2, 3 and so on, so a gap in
        // the numbers once read from a file closes when it is written again.
        for (const WordRow& w : s.words)
            out += exportWord(
                s.id, ++seq,
                {w.text, w.type, w.phases, w.rightKeys, w.wrongKeys, w.seconds, w.finished, w.wrong, w.when, w.review});
        if (!s.ended.empty()) out += exportEnd(s.id, s.ended);
    }
    return out;
}

bool readExport(const std::string& text, const std::string& name, std::vector<SessionRow>& sessions,
                std::string& error) {
    Reader reader{name, error};
    std::vector<SessionRow> read;
    std::map<std::string, std::size_t> byId;
    std::set<std::pair<std::size_t, int>> seen;  // session, seq
    // The word that a K line belongs to; wordAbove tells a K line after a
    // word written twice (left out with it) from one after no word at all.
    WordRow* lastWord = nullptr;
    bool wordAbove = false;
    int version = 0;
    std::vector<std::string> f;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // Every line ends with a line feed: a file cut short is damaged.
            ++reader.lineNumber;
            return reader.fault(tr("the file is cut short"));
        }
        std::string row = text.substr(start, end - start);
        // A carriage return in a field is written \r, so one at the end of
        // a line is a CR LF line end that a copy on the way brought in.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        start = end + 1;
        ++reader.lineNumber;
        if (reader.lineNumber == 1) {
            // The order of the two tests matters: substr is reached only when the row begins with
            // the magic, so a shorter row cannot make it throw.
            if (row.compare(0, kExportMagic.size(), kExportMagic) != 0 ||
                !wholeNumber(row.substr(kExportMagic.size()), version))
                return reader.fault(tr("not an export of Tirlo's records"));
            if (version > kExportVersion)
                return reader.fault(tr("comes from a newer Tirlo (format %s)", {std::to_string(version)}));
            continue;
        }
        // A comment, the header's or a note a teacher added; it stands
        // between a word and its wrong keys without parting them.
        if (!row.empty() && row[0] == '#') continue;
        if (!split(row, f)) return reader.damaged();
        const std::string& kind = f[0];
        // Any row but a wrong key ends the word above. Dropping the pointer here also means it is
        // never used after a later push_back has moved the words or sessions it points into.
        if (kind != "K") {
            lastWord = nullptr;
            wordAbove = kind == "W";
        }
        if (kind == "S" && (f.size() == 8 || f.size() == 9)) {
            if (f[1].empty() || f[2].empty()) return reader.damaged();
            if (!isTimestamp(f[3])) return reader.badMoment(f[3]);
            // The first start is kept. Words and ends that follow the second copy still find the
            // session by its id.
            if (byId.count(f[1])) continue;  // the same start twice
            byId.emplace(f[1], read.size());
            SessionRow s;
            s.id = f[1];
            s.pupil = f[2];
            s.started = f[3];
            s.build = f[4];
            s.wordList = f[5];
            s.wordListHash = f[6];
            s.settings = f[7];
            if (f.size() == 9) s.typeTitles = f[8];
            read.push_back(std::move(s));
        } else if (kind == "W" && (f.size() == 11 || (f.size() == 12 && version >= 3))) {
            auto session = byId.find(f[1]);
            if (session == byId.end()) return reader.fault(tr("a word of a session never begun"));
            WordRow w;
            int seq = 0;
            w.when = f[3];
            w.text = f[4];
            w.phases = f[6];
            if (!wholeNumber(f[2], seq) || !wholeNumber(f[5], w.type) || !wholeNumber(f[7], w.rightKeys) ||
                !wholeNumber(f[8], w.wrongKeys) || !realNumber(f[9], w.seconds) || (f[10] != "1" && f[10] != "0"))
                return reader.damaged();
            w.finished = f[10] == "1";
            if (f.size() == 12 && f[11] != "1" && f[11] != "0") return reader.damaged();
            w.review = f.size() == 12 && f[11] == "1";
            if (!isTimestamp(w.when)) return reader.badMoment(w.when);
            // Reached only after the fields are checked, so a damaged copy is still refused. On a
            // repeat lastWord stays null while wordAbove is true, which makes the K rows below be
            // checked and then dropped.
            if (!seen.insert({session->second, seq}).second) continue;  // written twice
            std::vector<WordRow>& words = read[session->second].words;
            words.push_back(std::move(w));
            lastWord = &words.back();
        } else if (kind == "K" && f.size() == 5) {
            WrongKey k;
            k.asked = f[1];
            k.typed = f[2];
            if (!wholeNumber(f[3], k.phase) || !wholeNumber(f[4], k.position)) return reader.damaged();
            if (!wordAbove) return reader.damaged();
            // A wrong key of a word written twice is left with its copy.
            if (lastWord) lastWord->wrong.push_back(std::move(k));
        } else if (kind == "E" && f.size() == 3) {
            auto session = byId.find(f[1]);
            if (session == byId.end()) return reader.fault(tr("the end of a session never begun"));
            if (!isTimestamp(f[2])) return reader.badMoment(f[2]);
            // With several ends for one session the last one stands.
            read[session->second].ended = f[2];
        } else {
            return reader.damaged();
        }
    }
    if (reader.lineNumber == 0) return reader.fault(tr("the file is empty"));
    // Handed over only now, so every failure above leaves the caller's list as it was.
    for (SessionRow& s : read) sessions.push_back(std::move(s));
    return true;
}

// Goes over the lines twice, first gathering the ids of all starts and then choosing, so a word
// that stands before its session's start is kept as well.
std::string withoutSessionlessLines(const std::string& lines) {
    auto sessionOf = [](const std::string& line) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return std::string();
        // The id stays escaped, which does no harm since ids are compared only with each other in
        // that form. In W, tab, ab12, tab, 1 the tabs are at 1 and 6, so 6 - 1 - 1 = 4 characters
        // are taken. Without a second tab the count is huge and substr stops at the end of the
        // line.
        return line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    };
    std::vector<std::string> all;
    std::set<std::string> begun;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, 2, "S\t") == 0) begun.insert(sessionOf(line));
        all.push_back(std::move(line));
    }
    std::string kept;
    bool wordKept = false;  // a wrong key goes with the word line above it
    for (const std::string& line : all) {
        // Header, comment and blank lines get no kind: they are kept and leave wordKept alone, so
        // a comment between a word and its wrong keys does not part them.
        const char kind = line.size() > 1 && line[1] == '\t' ? line[0] : '\0';
        bool keep = true;
        if (kind == 'W' || kind == 'E') keep = begun.count(sessionOf(line)) > 0;
        if (kind == 'K') keep = wordKept;
        if (kind == 'W') wordKept = keep;
        if (keep) kept += line + "\n";
    }
    return kept;
}

}  // namespace records
