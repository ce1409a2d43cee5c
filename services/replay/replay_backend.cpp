// The headless backend of the replay tool.
#include "services/replay/replay_backend.h"

#include <charconv>
#include <cstdio>

#include "services/cp437.h"

namespace {
constexpr double kTicksPerSecond = 18.2;
constexpr double kEmptyReadSeconds = 0.001;  // each empty read during a wait
}  // namespace

std::string formatNumber(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text == "-0") text = "0";
    return text;
}

std::string hexEscape(unsigned char b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    return hex;
}

std::string quoteText(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char b : bytes) {
        if (b == 0) {
            out += "\\0";
        } else if (b < 32) {
            out += hexEscape(b);
        } else if (b == '"') {
            out += "\\\"";
        } else if (b == '\\') {
            out += "\\\\";
        } else {
            out += utf8Of(cp437ToUnicode(b));
        }
    }
    return out + "\"";
}

ReplayBackend::ReplayBackend(double startClock, std::function<void()> inputPoint)
    : clock_(startClock), waitUntil_(startClock), inputPoint_(std::move(inputPoint)) {}

void ReplayBackend::reachInputPoint() {
    std::fflush(stdout);
    inputPoint_();
    std::fflush(stdout);
}

void ReplayBackend::waitForPress(double deadline) {
    if (clock_ < waitUntil_) {
        const double target = deadline >= 0 && deadline < waitUntil_ ? deadline : waitUntil_;
        if (target > clock_) clock_ = target;
    }
    // A wait whose own time is up ends there, also when the script's wait
    // ends at the same instant: that is no input point any more.
    if (deadline >= 0 && clock_ >= deadline) return;
    if (clock_ < waitUntil_) return;
    reachInputPoint();
}

void ReplayBackend::emptyRead(bool) {
    if (clock_ < waitUntil_) {
        clock_ += kEmptyReadSeconds;
        return;
    }
    reachInputPoint();
}

void ReplayBackend::playTone(float frequency, float ticks) {
    logSound("tone " + formatNumber(frequency) + " " + formatNumber(ticks));
    if (ticks > 0) clock_ += ticks / kTicksPerSecond;
}

void ReplayBackend::beep() { logSound("beep"); }

void ReplayBackend::logSound(std::string sound) {
    if (sounds_.size() == kSoundLogSize) {
        sounds_.pop_front();
        ++droppedSounds_;
    }
    sounds_.push_back(std::move(sound));
}

void ReplayBackend::programEnded() {
    std::fputs("ended\n", stdout);
    std::fflush(stdout);
}

void ReplayBackend::startWait(double seconds) {
    if (seconds > 0) waitUntil_ = clock_ + seconds;
}

std::vector<std::string> ReplayBackend::takeSounds(std::size_t& dropped) {
    std::vector<std::string> taken(sounds_.begin(), sounds_.end());
    sounds_.clear();
    dropped = droppedSounds_;
    droppedSounds_ = 0;
    return taken;
}

const std::map<std::string, std::string>& namedKeys() {
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> k = {
            {"Enter", "\r"},   {"Esc", "\x1b"},         {"Space", " "},
            {"Backspace", "\b"}, {"Tab", "\t"},
            {"F11", extendedKey(133)}, {"F12", extendedKey(134)},
            {"Up", extendedKey(72)},   {"Down", extendedKey(80)},
            {"Left", extendedKey(75)}, {"Right", extendedKey(77)},
            {"Home", extendedKey(71)}, {"End", extendedKey(79)},
            {"PgUp", extendedKey(73)}, {"PgDn", extendedKey(81)},
            {"Ins", extendedKey(82)},  {"Del", extendedKey(83)},
        };
        for (int n = 1; n <= 10; ++n) k["F" + std::to_string(n)] = extendedKey(kF1ScanCode + n - 1);
        return k;
    }();
    return keys;
}
