// The replay tool's script language: the script read line by line, each
// line a command that gives the program keys or time, looks at it or sets
// its state, and the errors of a line the tool does not take. See the
// README for the commands.
#include "apps/replay/script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/command_line.h"
#include "apps/pupil_records.h"
#include "core/state.h"
#include "program/program.h"
#include "program/state_fields.h"
#include "services/backend.h"
#include "services/cp437.h"
#include "services/end_signals.h"
#include "services/font.h"
#include "services/messages.h"
#include "services/png_writer.h"
#include "services/replay/replay_backend.h"
#include "services/video.h"

namespace {

// The longest script line, in bytes, its line end not counted.
constexpr std::size_t kLongestLine = 65536;
// How much of a line an error message quotes.
constexpr std::size_t kQuotedBytes = 200;

std::FILE* script = nullptr;
// The script's path as messages show it; empty for standard input.
std::string scriptName;
int lineNumber = 0;
std::string currentLine;
std::unique_ptr<ReplayBackend> replay;

// A script's text as a message shows it: control bytes (the zero byte, the
// escape, DEL and the C1 controls) and bytes that are no UTF-8 as \xNN, so
// that nothing in a bad line reaches the terminal raw.
std::string printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0x80                ? 1
                             : b >= 0xC2 && b < 0xE0 ? 2
                             : b >= 0xE0 && b < 0xF0 ? 3
                             : b >= 0xF0 && b < 0xF5 ? 4
                                                     : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        const bool c1 = valid && length == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (!valid || c1 || b < 32 || b == 127) {
            out += hexEscape(b);
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

// The line being carried out, quoted for a message.
std::string quotedLine() {
    if (currentLine.size() <= kQuotedBytes) return "\"" + printable(currentLine) + "\"";
    return "\"" + printable(currentLine.substr(0, kQuotedBytes)) + "\"...";
}

[[noreturn]] void scriptError(const std::string& what) {
    flushOutput();
    const std::string message = tr("line %s: %s: %s", {std::to_string(lineNumber), quotedLine(), printable(what)});
    std::fprintf(stderr, "replay: %s\n", message.c_str());
    std::exit(2);
}

// The next line of the script, its line end (and a carriage return before
// it) taken off; false at the end. What was printed so far goes out first,
// so that a program driving the tool line by line gets its answer before
// the tool waits for the next line.
// The script is read from its file descriptor through a buffer of the
// tool's own, so that the tool knows when a read would wait: only then are
// the end signals let in, and a signal cannot come between the look at
// pendingEndSignal and the wait (a lesson driven through a FIFO and ended by
// a polite kill ends in order, its records closed).
char scriptBuffer[65536];
std::size_t scriptBuffered = 0, scriptTaken = 0;
bool scriptFailed = false;
int scriptReadError = 0;  // errno of the read that failed

[[noreturn]] void endBySignal(int signal) {
    flushOutput();
    if (replay) replay->shutdown();
    endProcessBySignal(signal);
}

int nextScriptByte() {
    if (scriptTaken == scriptBuffered) {
        const int fd = fileno(script);
        if (!waitReadable(fd)) endBySignal(pendingEndSignal());
        ssize_t got;
        do {
            got = read(fd, scriptBuffer, sizeof scriptBuffer);
        } while (got < 0 && errno == EINTR && pendingEndSignal() == 0);
        if (got < 0 && pendingEndSignal() != 0) endBySignal(pendingEndSignal());
        if (got <= 0) {
            scriptFailed = got < 0;
            scriptReadError = errno;
            return EOF;
        }
        scriptBuffered = static_cast<std::size_t>(got);
        scriptTaken = 0;
    }
    return static_cast<unsigned char>(scriptBuffer[scriptTaken++]);
}

bool readScriptLine(std::string& line) {
    flushOutput();
    if (const int signal = waitingEndSignal()) endBySignal(signal);
    line.clear();
    int c;
    bool any = false;
    while ((c = nextScriptByte()) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() == kLongestLine) {
            ++lineNumber;
            currentLine = line;
            scriptError(tr("a line longer than %s bytes", {std::to_string(kLongestLine)}));
        }
        line += static_cast<char>(c);
    }
    if (scriptFailed) {
        const std::string why = systemErrorText(scriptReadError);
        const std::string message = scriptName.empty() ? tr("cannot read standard input: %s", {why})
                                                       : tr("cannot read %s: %s", {scriptName, why});
        std::fprintf(stderr, "replay: %s\n", message.c_str());
        std::exit(2);
    }
    if (!any) return false;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    currentLine = line;
    return true;
}

// --- keys ------------------------------------------------------------------------

// The code page 437 bytes of a UTF-8 text; a character the code page
// lacks is an error of the script, not a key or byte silently dropped.
// `where` names the text in the message, in its language.
std::string exactlyCp437(const std::string& utf8, const std::string& where) {
    const std::string bytes = utf8ToCp437(utf8);
    const auto characters =
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (static_cast<std::ptrdiff_t>(bytes.size()) != characters)
        scriptError(tr("%s has a character that code page 437 lacks", {where}));
    return bytes;
}

std::string keyOfName(const std::string& name) {
    auto it = namedKeys().find(name);
    if (it != namedKeys().end()) return it->second;
    const std::string bytes = exactlyCp437(name, tr("key name '%s'", {name}));
    if (bytes.size() != 1) scriptError(tr("unknown key name '%s'", {name}));
    return bytes;
}

// --- numbers and texts -------------------------------------------------------------

// Whether text is a decimal number and nothing else: an optional sign,
// digits with an optional fraction, an optional exponent. No blank, no zero
// byte, no hexadecimal, no "inf" or "nan".
bool isDecimal(const std::string& text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

// A decimal number's value; false when it is none or is not finite.
bool readDecimal(const std::string& text, double& value) {
    if (!isDecimal(text)) return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

namespace {

// A finite decimal number and nothing else, nor anything that would only be
// infinite in single precision.
double parseDecimal(const std::string& text) {
    double v = 0;
    if (!readDecimal(text, v)) scriptError(tr("not a finite decimal number: '%s'", {text}));
    return v;
}

float parseNumber(const std::string& text) {
    const double v = parseDecimal(text);
    if (!std::isfinite(static_cast<float>(v))) scriptError(tr("not a finite single-precision number: '%s'", {text}));
    return static_cast<float>(v);
}

std::string unquoteText(const std::string& quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        scriptError(tr("a text must stand in double quotes: %s", {quoted}));
    const std::string body = quoted.substr(1, quoted.size() - 2);
    std::string out, plain;
    const auto flushPlain = [&] {
        out += exactlyCp437(plain, quoted);
        plain.clear();
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            if (body[i] == '"') scriptError(tr("an unescaped quote inside %s", {quoted}));
            plain += body[i];
            continue;
        }
        flushPlain();
        if (++i >= body.size()) scriptError(tr("a text ends with a lone backslash"));
        const char e = body[i];
        if (e == '0') {
            out += '\0';
        } else if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'x' && i + 2 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(body[i + 2]))) {
            out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            scriptError(tr("unknown escape \\%s", {std::string(1, e)}));
        }
    }
    flushPlain();
    return out;
}

// --- the commands ------------------------------------------------------------------------

// What follows a command's name: the text after the one blank that ends the
// name, and its blank-separated words.
struct Arguments {
    Lesson& lesson;  // the lesson the program runs, for state and set
    std::string text;
    std::vector<std::string> words;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// What a command takes after its name; a line that does not fit is not
// understood. The actions check the values themselves.
bool nothing(const Arguments& a) { return a.words.empty(); }
bool anything(const Arguments&) { return true; }
bool someWords(const Arguments& a) { return !a.words.empty(); }
bool twoWords(const Arguments& a) { return a.words.size() == 2; }
bool someText(const Arguments& a) { return !a.text.empty(); }

// A whole number; one far outside the screen simply reads colour 0.
double parseCoordinate(const std::string& text) {
    const double v = parseDecimal(text);
    if (v != std::floor(v)) scriptError(tr("not a whole number: %s", {text}));
    return v;
}

// The input commands: the program runs on with the keys or the time they
// give, up to its next input point.

void typeText(const Arguments& a) {
    for (char b : exactlyCp437(a.text, tr("the text"))) pressKey(std::string(1, b));
}

void pressKeys(const Arguments& a) {
    if (a.words.empty()) scriptError(tr("key needs at least one key name"));
    std::vector<std::string> keys;
    for (const std::string& name : a.words) keys.push_back(keyOfName(name));
    for (const std::string& k : keys) pressKey(k);
}

void startWait(const Arguments& a) {
    if (a.words.size() != 1) scriptError(tr("wait needs one number of seconds"));
    const double seconds = parseDecimal(a.words[0]);
    if (seconds < 0 || seconds > kLongestWait)
        scriptError(tr("wait takes 0 to 86400 seconds (one day): %s", {a.words[0]}));
    replay->startWait(seconds);
}

// The commands that look at the program or set its state, at once.

void printScreen(const Arguments&) {
    const FrameBuffer& fb = frameBuffer();
    std::printf("screen %s %dx25\n", fb.mode == VideoMode::Menu ? "menu" : "exercise", fb.columns);
    for (int row = 1; row <= 25; ++row) {
        std::vector<std::string> cells;
        for (int column = 1; column <= fb.columns; ++column) {
            const std::uint64_t bits = cellDots(fb, row, column);
            if (bits == 0) {
                cells.emplace_back(" ");
            } else {
                const int character = characterOfDots(bits);
                cells.push_back(character < 0 ? utf8Of(0x2591)
                                              : utf8Of(cp437ToUnicode(static_cast<unsigned char>(character))));
            }
        }
        while (!cells.empty() && cells.back() == " ") cells.pop_back();
        std::string text;
        for (const std::string& c : cells) text += c;
        std::printf("%02d|%s\n", row, text.c_str());
    }
}

void printPixel(const Arguments& a) {
    const double x = parseCoordinate(a.words[0]), y = parseCoordinate(a.words[1]);
    const FrameBuffer& fb = frameBuffer();
    const bool inside = x >= 0 && y >= 0 && x < fb.width && y < fb.height;
    const int c = inside ? fb.at(static_cast<int>(x), static_cast<int>(y)) : 0;
    std::printf("pixel %.0f %.0f %d\n", x, y, c);
}

void printMode(const Arguments&) {
    std::printf("mode %s\n", frameBuffer().mode == VideoMode::Menu ? "menu" : "exercise");
}

void printTime(const Arguments&) { std::printf("time %s\n", formatNumber(static_cast<float>(replay->now())).c_str()); }

void printState(const Arguments& a) {
    for (const StateField& f : stateFields()) std::printf("%s %s\n", f.name, f.shown(a.lesson).c_str());
}

void setField(const Arguments& a) {
    const std::size_t space = a.text.find(' ');
    if (space == std::string::npos) scriptError(tr("set needs a name and a value"));
    const std::string name = a.text.substr(0, space), value = a.text.substr(space + 1);
    for (const StateField& f : stateFields()) {
        if (name != f.name) continue;
        if (f.setNumber)
            f.setNumber(a.lesson, parseNumber(value));
        else
            f.setText(a.lesson, unquoteText(value));
        return;
    }
    scriptError(tr("no field named '%s'", {name}));
}

void queueRandomValues(const Arguments& a) {
    std::vector<float> values;
    for (const std::string& w : a.words) {
        const float v = parseNumber(w);
        if (!(v >= 0 && v < 1)) scriptError(tr("a random value must lie in [0, 1): %s", {w}));
        values.push_back(v);
    }
    for (float v : values) queueRandomValue(v);
}

void printSounds(const Arguments&) {
    std::size_t dropped = 0;
    const std::vector<std::string> sounds = replay->takeSounds(dropped);
    std::printf("sounds %zu\n", sounds.size());
    if (dropped > 0) std::printf("dropped %zu\n", dropped);
    for (const std::string& s : sounds) std::printf("%s\n", s.c_str());
}

void printSpeech(const Arguments&) {
    std::size_t dropped = 0;
    const std::vector<std::string> utterances = replay->takeSpeech(dropped);
    std::printf("speech %zu\n", utterances.size());
    if (dropped > 0) std::printf("dropped %zu\n", dropped);
    for (const std::string& u : utterances) std::printf("%s\n", u.c_str());
}

void writeShot(const Arguments& a) {
    const FrameBuffer& fb = frameBuffer();
    std::string reason;
    if (!writePng(a.text, fb.width, fb.height, frameToRgb(), &reason)) {
        flushOutput();
        const std::string message =
            tr("line %s: cannot write the shot %s: %s", {std::to_string(lineNumber), printable(a.text), reason});
        std::fprintf(stderr, "replay: %s\n", message.c_str());
        std::exit(1);
    }
}

// Whether the script reader goes on to the next line after a command, or
// hands control back to the program.
enum class Then { NextLine, Program };

struct ScriptCommand {
    const char* name;
    bool (*takes)(const Arguments&);
    void (*run)(const Arguments&);
    Then then;
};

// clang-format off
const ScriptCommand kCommands[] = {
    // name    takes       run                then
    {"type",   anything,   typeText,          Then::Program},
    {"key",    anything,   pressKeys,         Then::Program},
    {"wait",   anything,   startWait,         Then::Program},
    {"screen", nothing,    printScreen,       Then::NextLine},
    {"pixel",  twoWords,   printPixel,        Then::NextLine},
    {"mode",   nothing,    printMode,         Then::NextLine},
    {"time",   nothing,    printTime,         Then::NextLine},
    {"state",  nothing,    printState,        Then::NextLine},
    {"set",    anything,   setField,          Then::NextLine},
    {"random", someWords,  queueRandomValues, Then::NextLine},
    {"sounds", nothing,    printSounds,       Then::NextLine},
    {"speech", nothing,    printSpeech,       Then::NextLine},
    {"shot",   someText,   writeShot,         Then::NextLine},
};
// clang-format on

const ScriptCommand* commandNamed(const std::string& name) {
    for (const ScriptCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

// Carries out script lines until one hands control back to the program.
void inputPoint(Lesson& lesson) {
    std::string line;
    while (readScriptLine(line)) {
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        Arguments arguments{lesson, "", {}};
        if (space != std::string::npos) arguments.text = line.substr(space + 1);
        arguments.words = words(arguments.text);
        const ScriptCommand* command = commandNamed(line.substr(0, space));
        if (!command || !command->takes(arguments)) scriptError(tr("not understood"));
        command->run(arguments);
        if (command->then == Then::Program) return;
    }
    // No more lines: the run is over.
    flushOutput();
    exitProcess(0);
}

// A script path must name a readable regular file or FIFO; a folder, a
// device or anything else is refused before the program starts.
[[noreturn]] void refuseScript(const std::string& message) {
    std::fprintf(stderr, "replay: %s\n", message.c_str());
    std::exit(2);
}

std::FILE* openScript(const std::string& path) {
    const std::string shown = printable(path);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        refuseScript(tr("cannot read the script %s: %s", {shown, systemErrorText(errno)}));
    if (S_ISDIR(st.st_mode)) refuseScript(tr("the script %s is a folder, not a regular file or FIFO", {shown}));
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        refuseScript(tr("the script %s is a special file, not a regular file or FIFO", {shown}));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) refuseScript(tr("cannot read the script %s: %s", {shown, systemErrorText(errno)}));
    return f;
}

}  // namespace

void readScript(const std::string& path) {
    if (path.empty() || path == "-") {
        script = stdin;
    } else {
        scriptName = printable(path);
        script = openScript(path);
    }
}

void startReplay(double startClock, Lesson& lesson) {
    replay = std::make_unique<ReplayBackend>(startClock, [&lesson] { inputPoint(lesson); });
    installBackend(replay.get());
}
