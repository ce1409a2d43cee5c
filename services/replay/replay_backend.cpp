// The headless backend of the replay tool.
#include "services/replay/replay_backend.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "services/backend_clock.h"
#include "services/cp437.h"
#include "services/messages.h"
#include "services/pc_keys.h"

namespace {
constexpr double kEmptyReadSeconds = 0.001;  // each empty read during a wait
}  // namespace

void flushOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    const int error = errno;
    std::fprintf(stderr, "replay: %s\n", tr("cannot write standard output: %s", {systemErrorText(error)}).c_str());
    std::_Exit(1);  // no second try to write what has failed
}

double clockAfterSteps(double clock, double step, double target) {
    // Within one binade every sum is a multiple of the binade's ulp, and
    // adding the step moves it on by the same multiple each time, unless
    // the step falls exactly halfway between two multiples; there the
    // steps are taken one by one.
    while (clock < target) {
        if (clock <= 0) {  // no binade: one plain step
            clock += step;
            continue;
        }
        const int exponent = std::ilogb(clock);
        const double ulp = std::ldexp(1.0, exponent - 52);
        const double end = std::ldexp(1.0, exponent + 1);  // the next binade
        const double multiples = step / ulp;
        const double whole = std::nearbyint(multiples);
        if (multiples >= 0x1p52 || std::fabs(multiples - std::trunc(multiples)) == 0.5 || whole == 0) {
            clock += step;
            continue;
        }
        const double increment = whole * ulp;
        // Steps that stay inside the binade: clock + n * increment < end.
        const double roomy = std::floor((end - clock) / increment);
        // Both counts may be one off in floating point: one step fewer
        // each, and the last steps one by one.
        const double needed = std::ceil((target - clock) / increment);
        const double n = std::min(roomy - 1, needed - 1);
        if (n < 1) {
            clock += step;
            continue;
        }
        clock += n * increment;
    }
    return clock;
}

ReplayBackend::ReplayBackend(double startClock, std::function<void()> inputPoint)
    : clock_(startClock), waitUntil_(startClock), inputPoint_(std::move(inputPoint)) {}

void ReplayBackend::reachInputPoint() {
    flushOutput();
    inputPoint_();
    flushOutput();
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

void ReplayBackend::emptyRead(bool repeated) {
    if (clock_ < waitUntil_) {
        // A read that finds nothing right after one that found nothing is
        // the program polling for a key: it does nothing but read until a
        // key comes, and none comes before the wait is over. So the clock
        // goes at once where those reads, 1 ms each, would take it.
        clock_ = repeated ? clockAfterSteps(clock_, kEmptyReadSeconds, waitUntil_) : clock_ + kEmptyReadSeconds;
        return;
    }
    reachInputPoint();
}

void ReplayBackend::playTone(float frequency, float ticks) {
    logSound("tone " + formatNumber(frequency) + " " + formatNumber(ticks));
    if (ticks > 0) clock_ += ticks / kTicksPerSecond;
}

void ReplayBackend::beep() { logSound("beep"); }

void ReplayBackend::say(const std::string& utf8Text) {
    if (utterances_.size() == kSoundLogSize) {
        utterances_.pop_front();
        ++droppedUtterances_;
    }
    utterances_.push_back("say " + formatNumber(static_cast<float>(clock_)) + " " + quoteUtf8Text(utf8Text));
}

void ReplayBackend::logSound(std::string sound) {
    if (sounds_.size() == kSoundLogSize) {
        sounds_.pop_front();
        ++droppedSounds_;
    }
    sounds_.push_back(std::move(sound));
}

void ReplayBackend::programEnded() {
    std::fputs("ended\n", stdout);
    flushOutput();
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

std::vector<std::string> ReplayBackend::takeSpeech(std::size_t& dropped) {
    std::vector<std::string> taken(utterances_.begin(), utterances_.end());
    utterances_.clear();
    dropped = droppedUtterances_;
    droppedUtterances_ = 0;
    return taken;
}

const std::map<std::string, std::string>& namedKeys() {
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> k;
        for (const PcKeyRow& row : pcKeys())
            if (row.scriptName != nullptr) k[row.scriptName] = pcKeyBytes(row.key);
        return k;
    }();
    return keys;
}
