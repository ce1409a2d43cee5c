// What the backends that play in real time share (the window and the
// browser page): the program's clock, which counts tones as played from the
// moment they are queued, and the tone schedule that turns tones into whole
// frames of sound. The tick rate is every backend's, the replay tool's too.
#pragma once

constexpr double kTicksPerSecond = 18.2;  // playTone's durations are clock ticks

// beep(): the speaker's short tone.
constexpr double kBeepFrequency = 800.0;
constexpr double kBeepSeconds = 0.25;

// The program's clock (clockSeconds) on a backend's steady clock: the
// seconds since midnight at start, then the steady seconds, or the end of
// the tones asked for less kClockMargin when that is later. It never falls
// back.
class ProgramClock {
  public:
    // The program's clock counts a tone as over this long before its end, as
    // when playTone handed back with that much left to play.
    static constexpr double kClockMargin = 0.02;

    // The start of day is read from the local time now.
    ProgramClock();

    double now(double steady);
    // Steady seconds left until `deadline`, a time on the program's clock
    // that runs ahead of the steady one by the tones queued: it is reached
    // on the steady clock at the same number.
    double secondsUntil(double deadline, double steady) const { return deadline - (startOfDay_ + steady); }

    // A tone of `seconds` asked for at steady time `steady`: it starts when
    // the tones before it end, or now when they have.
    void scheduleTone(double seconds, double steady);
    // The tones asked for end no earlier than `end`.
    void extendTonesTo(double end);
    // When the tones asked for end, on the steady clock.
    double tonesEnd() const { return scheduledEnd_; }

  private:
    double startOfDay_ = 0.0;
    double lastNow_ = 0.0;
    double scheduledEnd_ = 0.0;
};

// A tone as a voice sounds it: a duration not above 0 is 0, a frequency
// outside what a voice can sound (or not a number) is silence, 0.
struct VoiceTone {
    double frequency;  // 0 for silence
    double seconds;
};
VoiceTone voiceTone(double frequency, double seconds);

// Durations in whole frames (samples) of sound, with the fraction carried on
// to the next, so that a run of tones never drifts from its total length.
class FrameCarry {
  public:
    double wholeFrames(double seconds, double rate);
    // A new run of tones starts on a whole frame.
    void reset() { remainder_ = 0.0; }

  private:
    double remainder_ = 0.0;
};
