// The soak driver: plays long key sequences through the headless backend and
// checks the lesson's state after every step. Its choices come from a seeded
// generator (the soak) or from a fuzzer's bytes; every action it takes is a
// replay script line (`key`, `type`, `wait`, `set`), so that a run can be
// played again line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where the driver's choices come from.
class ChoiceSource {
  public:
    virtual ~ChoiceSource() = default;
    // A number from 0 to n - 1 (n >= 1).
    virtual std::uint32_t below(std::uint32_t n) = 0;
    // No choices left: the driver brings the run to its end.
    virtual bool exhausted() const { return false; }
};

// splitmix64 from a seed.
class SeededChoices : public ChoiceSource {
  public:
    explicit SeededChoices(std::uint64_t seed) : state_(seed) {}
    std::uint32_t below(std::uint32_t n) override;
    std::uint64_t next();

  private:
    std::uint64_t state_;
};

// The bytes of a fuzzer's input, one or two for each choice; past the end
// every choice is 0 and exhausted() is true.
class ByteChoices : public ChoiceSource {
  public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t below(std::uint32_t n) override;
    bool exhausted() const override { return at_ >= size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct SoakStats {
    std::uint64_t keys = 0;     // key presses, each name of a `key` line and each character typed
    std::uint64_t actions = 0;  // script lines carried out
    std::uint64_t inputPoints = 0;
    std::uint64_t serviceCalls = 0;
    std::uint64_t mostCallsBetweenInputs = 0;  // before the allowance for scripted waits
    int wordsDone = 0;
    // The run ended early: a `set` had put the range past the list, and the
    // program went round without a word to ask for.
    bool endedSpinning = false;
};

struct SoakRun {
    // Random mode: choices from here. Script mode (choices null): the lines
    // of `script` in order; when they run out the run ends there, passing.
    ChoiceSource* choices = nullptr;
    const std::vector<std::string>* script = nullptr;

    // Random mode: key presses before F10 ends the run, and a steady-clock
    // time (steadySeconds()) after which it ends early; negative for none.
    std::uint64_t keyBudget = 1000;
    double stopAt = -1;

    double startClock = 36000;      // the virtual clock at start, as --clock
    std::uint64_t programSeed = 0;  // the program's random generator, as --seed
    std::string picture;            // the title picture file, as --picture

    // Each line as it is carried out, before the program sees it.
    std::function<void(const std::string&)> record;
    // A broken invariant: its kind (one word) and what was found. Must not
    // return; by default the message goes to standard error and the process
    // ends with kInvariantExit.
    std::function<void(const std::string& kind, const std::string& message)> onFailure;
    // The run has ended without a failure, just before the process ends.
    std::function<void(const SoakStats&)> onEnd;
};

constexpr int kInvariantExit = 3;

// Seconds since the epoch of std::chrono::steady_clock.
double steadySeconds();

// Starts the program under the driver. Never returns: the process ends with
// the program (exit code 0), at the end of a script (0), or on a failure.
[[noreturn]] void runSoak(const SoakRun& run);
