// The headless backend of the replay tool: a virtual clock, keys from a
// script, sounds recorded instead of played. Nothing waits for real.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/backend.h"
#include "services/script_text.h"

// The keys a replay script names ("Enter", "Esc", "F1", "Up", ...), each
// with the bytes readKey gives for it.
const std::map<std::string, std::string>& namedKeys();

class ReplayBackend : public Backend {
  public:
    // inputPoint runs whenever the program asks for input that is not there
    // (and no scripted wait is under way).
    ReplayBackend(double startClock, std::function<void()> inputPoint);

    void poll() override {}
    void waitForPress(double deadline) override;
    void emptyRead(bool repeated) override;
    void playTone(float frequency, float ticks) override;
    void beep() override;
    // An utterance is noted with the virtual time it starts at; it takes
    // none, so a new one (or stopSpeech) ends it at the same instant and
    // nothing more of it is noted.
    void say(const std::string& utf8Text) override;
    void stopSpeech() override {}
    double now() override { return clock_; }
    void programEnded() override;

    // Lets `seconds` of virtual time pass before the next input point.
    void startWait(double seconds);
    // The sounds since the last call, as "tone F T" and "beep" lines: the
    // last kSoundLogSize of them, with the number of older ones dropped.
    static constexpr std::size_t kSoundLogSize = 100000;
    std::vector<std::string> takeSounds(std::size_t& dropped);
    // The utterances started since the last call, as `say T "TEXT"` lines
    // (T the virtual time as `time` prints it, TEXT quoted as `state` quotes
    // a text): the last kSoundLogSize of them, with the number of older ones
    // dropped, as the sounds.
    std::vector<std::string> takeSpeech(std::size_t& dropped);

  private:
    void reachInputPoint();

    double clock_;
    double waitUntil_;
    std::function<void()> inputPoint_;
    void logSound(std::string sound);
    std::deque<std::string> sounds_;
    std::size_t droppedSounds_ = 0;
    std::deque<std::string> utterances_;
    std::size_t droppedUtterances_ = 0;
};

// Sends what was printed to standard output on its way; when that fails (a
// full disk, a reader gone), says so on standard error and ends the
// process with exit code 1.
void flushOutput();

// The clock after `step` has been added to `clock` again and again until it
// reached `target`: the same value, rounding included, as that loop of
// additions gives, without running it. `step` must be above 0.
double clockAfterSteps(double clock, double step, double target);
