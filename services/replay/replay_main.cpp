// The replay tool: runs the program on a virtual screen, keyboard, speaker
// and clock, driven by a script. See the README for the commands.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/state_fields.h"
#include "services/backend.h"
#include "services/cp437.h"
#include "services/font.h"
#include "services/png_writer.h"
#include "services/replay/replay_backend.h"
#include "services/video.h"

namespace {

// The longest wait a script may ask for, and the clock's range: one day.
constexpr double kLongestWait = 86400;

std::istream* script = nullptr;
int lineNumber = 0;
std::unique_ptr<ReplayBackend> replay;

[[noreturn]] void scriptError(const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "replay: line %d: %s\n", lineNumber, what.c_str());
    std::exit(2);
}

// --- keys ------------------------------------------------------------------------

// The code page 437 bytes of a UTF-8 text; a character the code page
// lacks is an error of the script, not a key or byte silently dropped.
std::string exactlyCp437(const std::string& utf8, const std::string& where) {
    const std::string bytes = utf8ToCp437(utf8);
    const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    if (static_cast<std::ptrdiff_t>(bytes.size()) != characters)
        scriptError(where + " has a character that code page 437 lacks");
    return bytes;
}

std::string keyOfName(const std::string& name) {
    auto it = namedKeys().find(name);
    if (it != namedKeys().end()) return it->second;
    const std::string bytes = exactlyCp437(name, "key name '" + name + "'");
    if (bytes.size() != 1) scriptError("unknown key name '" + name + "'");
    return bytes;
}

// --- numbers and texts -------------------------------------------------------------

// A script's word as an error message shows it: control bytes as \xNN.
std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char b : text) out += b < 32 ? hexEscape(b) : std::string(1, static_cast<char>(b));
    return out;
}

// A finite decimal number and nothing else: no blank, no zero byte, no
// "inf" or "nan", and nothing that would only be infinite in single
// precision.
double parseDecimal(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (text.empty() || end != begin + text.size() || !std::isfinite(v))
        scriptError("not a finite number: '" + printable(text) + "'");
    return v;
}

float parseNumber(const std::string& text) {
    const double v = parseDecimal(text);
    if (!std::isfinite(static_cast<float>(v)))
        scriptError("not a finite single-precision number: '" + printable(text) + "'");
    return static_cast<float>(v);
}

std::string unquoteText(const std::string& quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        scriptError("a text must stand in double quotes: " + quoted);
    const std::string body = quoted.substr(1, quoted.size() - 2);
    std::string out, plain;
    const auto flushPlain = [&] {
        out += exactlyCp437(plain, quoted);
        plain.clear();
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            if (body[i] == '"') scriptError("an unescaped quote inside " + quoted);
            plain += body[i];
            continue;
        }
        flushPlain();
        if (++i >= body.size()) scriptError("a text ends with a lone backslash");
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
            scriptError(std::string("unknown escape \\") + e);
        }
    }
    flushPlain();
    return out;
}

// --- output commands -------------------------------------------------------------------

void printScreen() {
    const FrameBuffer& fb = frameBuffer();
    std::printf("screen %s %dx25\n", fb.mode == VideoMode::Menu ? "menu" : "exercise", fb.columns);
    for (int row = 1; row <= 25; ++row) {
        std::vector<std::string> cells;
        for (int column = 1; column <= fb.columns; ++column) {
            std::uint64_t bits = 0;
            for (int y = 0; y < 8; ++y) {
                std::uint8_t line = 0;
                for (int x = 0; x < 8; ++x)
                    if (fb.at((column - 1) * 8 + x, (row - 1) * 8 + y) != 0) line |= 0x80 >> x;
                bits = (bits << 8) | line;
            }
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

void printState() {
    for (const StateField& f : stateFields()) {
        const std::string value = f.number ? formatNumber(*f.number) : quoteText(*f.text);
        std::printf("%s %s\n", f.name, value.c_str());
    }
}

void setField(const std::string& args) {
    const std::size_t space = args.find(' ');
    if (space == std::string::npos) scriptError("set needs a name and a value");
    const std::string name = args.substr(0, space), value = args.substr(space + 1);
    for (const StateField& f : stateFields()) {
        if (name != f.name) continue;
        if (f.number)
            *f.number = parseNumber(value);
        else
            *f.text = unquoteText(value);
        return;
    }
    scriptError("no field named '" + name + "'");
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A whole number; one far outside the screen simply reads colour 0.
double parseCoordinate(const std::string& text) {
    const double v = parseDecimal(text);
    if (v != std::floor(v)) scriptError("not a whole number: " + printable(text));
    return v;
}

// Carries out script lines until one hands control back to the program.
void inputPoint() {
    std::string line;
    while (std::getline(*script, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        const std::vector<std::string> args = words(rest);

        if (command == "type") {
            for (unsigned char b : utf8ToCp437(rest)) pressKey(std::string(1, static_cast<char>(b)));
            return;
        }
        if (command == "key") {
            if (args.empty()) scriptError("key needs at least one key name");
            std::vector<std::string> keys;
            for (const std::string& name : args) keys.push_back(keyOfName(name));
            for (const std::string& k : keys) pressKey(k);
            return;
        }
        if (command == "wait") {
            if (args.size() != 1) scriptError("wait needs one number of seconds");
            const double seconds = parseDecimal(args[0]);
            if (seconds < 0 || seconds > kLongestWait)
                scriptError("wait takes 0 to 86400 seconds (one day): " + printable(args[0]));
            replay->startWait(seconds);
            return;
        }
        if (command == "screen" && args.empty()) {
            printScreen();
        } else if (command == "pixel" && args.size() == 2) {
            const double x = parseCoordinate(args[0]), y = parseCoordinate(args[1]);
            const FrameBuffer& fb = frameBuffer();
            const bool inside = x >= 0 && y >= 0 && x < fb.width && y < fb.height;
            const int c = inside ? fb.at(static_cast<int>(x), static_cast<int>(y)) : 0;
            std::printf("pixel %.0f %.0f %d\n", x, y, c);
        } else if (command == "mode" && args.empty()) {
            std::printf("mode %s\n", frameBuffer().mode == VideoMode::Menu ? "menu" : "exercise");
        } else if (command == "time" && args.empty()) {
            std::printf("time %s\n", formatNumber(static_cast<float>(replay->now())).c_str());
        } else if (command == "state" && args.empty()) {
            printState();
        } else if (command == "set") {
            setField(rest);
        } else if (command == "random" && !args.empty()) {
            std::vector<float> values;
            for (const std::string& a : args) {
                const float v = parseNumber(a);
                if (!(v >= 0 && v < 1)) scriptError("a random value must lie in [0, 1): " + a);
                values.push_back(v);
            }
            for (float v : values) queueRandomValue(v);
        } else if (command == "sounds" && args.empty()) {
            std::size_t dropped = 0;
            const std::vector<std::string> sounds = replay->takeSounds(dropped);
            std::printf("sounds %zu\n", sounds.size());
            if (dropped > 0) std::printf("dropped %zu\n", dropped);
            for (const std::string& s : sounds) std::printf("%s\n", s.c_str());
        } else if (command == "shot" && !rest.empty()) {
            const FrameBuffer& fb = frameBuffer();
            if (!writePng(rest, fb.width, fb.height, frameToRgb()))
                scriptError("cannot write " + rest);
        } else {
            scriptError("not understood: " + line);
        }
    }
    // No more lines: the run is over.
    exitProcess(0);
}

[[noreturn]] void usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--picture PATH] [--clock SECONDS] [--seed N] [SCRIPT]\n", program);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    double startClock = 36000;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--picture" && hasValue) {
            overridePicturePath(argv[++i]);
        } else if (a == "--clock" && hasValue) {
            char* end = nullptr;
            const char* text = argv[++i];
            startClock = std::strtod(text, &end);
            if (*text == '\0' || *end != '\0' || !(startClock >= 0 && startClock < kLongestWait))
                usage(argv[0]);
        } else if (a == "--seed" && hasValue) {
            // Digits only: strtoull alone would take "" as 0 and wrap "-1".
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            const unsigned long long seed = std::strtoull(text, &end, 10);
            if (!std::isdigit(static_cast<unsigned char>(*text)) || *end != '\0' || errno == ERANGE)
                usage(argv[0]);
            setRandomSeed(seed);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            usage(argv[0]);
        } else if (scriptPath.empty()) {
            scriptPath = a;
        } else {
            usage(argv[0]);
        }
    }
    std::ifstream file;
    if (scriptPath.empty() || scriptPath == "-") {
        script = &std::cin;
    } else {
        file.open(scriptPath);
        if (!file) {
            std::fprintf(stderr, "replay: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        script = &file;
    }
    replay = std::make_unique<ReplayBackend>(startClock, inputPoint);
    installBackend(replay.get());
    runProgram();
}
