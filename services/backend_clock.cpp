// The clock and the tone schedule of the real-time backends.
#include "services/backend_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
constexpr double kLowestTone = 20.0;  // below and above this a voice is silent
constexpr double kHighestTone = 20000.0;
}  // namespace

ProgramClock::ProgramClock() {
    const std::time_t t = std::time(nullptr);
    if (const std::tm* local = std::localtime(&t))
        startOfDay_ = local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
}

double ProgramClock::now(double steady) {
    double t = std::max(steady, scheduledEnd_ - kClockMargin);
    t = std::max(t, lastNow_);
    lastNow_ = t;
    return startOfDay_ + t;
}

void ProgramClock::scheduleTone(double seconds, double steady) {
    scheduledEnd_ = std::max(scheduledEnd_, steady) + seconds;
}

void ProgramClock::extendTonesTo(double end) { scheduledEnd_ = std::max(scheduledEnd_, end); }

VoiceTone voiceTone(double frequency, double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;
    if (!(frequency >= kLowestTone && frequency <= kHighestTone)) frequency = 0.0;
    return {frequency, seconds};
}

double FrameCarry::wholeFrames(double seconds, double rate) {
    const double exact = seconds * rate + remainder_;
    const double whole = std::floor(exact);
    remainder_ = exact - whole;
    return whole;
}
