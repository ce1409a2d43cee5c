// Keyboard, function-key traps, sound, clock and random numbers, and the
// step boundary that ties them together.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <utility>
#include <vector>

#include "services/backend.h"
#include "services/messages.h"
#include "services/service_boundary.h"
#include "services/services.h"
#include "services/splitmix64.h"

namespace {

Backend* installed = nullptr;

// --- keyboard ----------------------------------------------------------------

constexpr std::size_t kTypeAheadKeys = 15;  // as the PC keyboard buffer
std::deque<std::string> typeAhead;
unsigned long long pressCount = 0;

struct FunctionKeyTrap {
    KeyHandler handler = nullptr;
    bool enabled = false;
    bool pending = false;  // pressed, handler not yet run
    bool running = false;  // its own key is held while it runs
};
FunctionKeyTrap traps[11];  // F1 to F10 at 1 to 10
int handlerDepth = 0;       // handlers running one inside another
bool functionKeysLocked = false;

// Runs the handlers of pressed keys. A handler may be interrupted by other
// keys' handlers, never by its own: a press of its own key during it makes it
// run again once it has returned. True when one ran.
bool runPendingTraps() {
    bool ranAny = false;
    for (bool ranOne = true; ranOne;) {
        ranOne = false;
        for (int n = 1; n <= 10; ++n) {
            FunctionKeyTrap& trap = traps[n];
            if (!trap.pending || trap.running) continue;
            trap.pending = false;
            trap.running = true;
            ++handlerDepth;
            // A copy, so that a handler that binds its own key again goes on.
            const KeyHandler handler = trap.handler;
            handler();
            --handlerDepth;
            trap.running = false;
            ranOne = ranAny = true;
            break;
        }
    }
    return ranAny;
}

// Whether the call before this one was a readKey that found nothing: a
// program polling in a loop, which a backend lets sleep.
bool lastCallWasEmptyRead = false;
bool previousCallWasEmptyRead = false;
// Whether a key was pressed while the last service call, an empty readKey,
// looked: to a wait that follows at once, that press came during it.
bool pressDuringLastCall = false;

// --- random numbers ------------------------------------------------------------

std::uint64_t randomState = 0x2545F4914F6CDD1DULL;
std::deque<float> queuedRandomValues;

std::uint64_t nextRandomBits() { return splitmix64(randomState); }

bool pictureOverridden = false;
std::string pictureOverride;

}  // namespace

// --- backend plumbing -----------------------------------------------------------

void installBackend(Backend* backend) { installed = backend; }

Backend& backend() {
    if (!installed) {
        std::fputs("tirlo: no backend installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void serviceBoundary() {
    previousCallWasEmptyRead = lastCallWasEmptyRead;
    lastCallWasEmptyRead = false;
    pressDuringLastCall = false;
    backend().poll();
    runPendingTraps();
}

int functionKeyNumber(const std::string& key) {
    if (key.size() != 2 || key[0] != '\0') return 0;
    const int scan = static_cast<unsigned char>(key[1]);
    return scan >= kF1ScanCode && scan < kF1ScanCode + 10 ? scan - kF1ScanCode + 1 : 0;
}

std::string extendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

void pressKey(const std::string& key) {
    const int n = functionKeyNumber(key);
    if (n != 0 && functionKeysLocked) return;
    ++pressCount;
    if (n != 0 && traps[n].enabled && traps[n].handler) {
        traps[n].pending = true;
        return;
    }
    if (typeAhead.size() < kTypeAheadKeys) typeAhead.push_back(key);
}

bool pressTypedCharacter(int byte) {
    if (byte < 32 || byte == 127 || byte > 255) return false;
    pressKey(std::string(1, static_cast<char>(byte)));
    return true;
}

bool keyPending() { return !typeAhead.empty(); }

bool functionKeyHandlerRunning(int n) { return n >= 1 && n <= 10 && traps[n].running; }
int functionKeyHandlerDepth() { return handlerDepth; }

[[noreturn]] void exitProcess(int code) {
    std::fflush(stdout);
    if (installed) installed->shutdown();
    std::exit(code);
}

[[noreturn]] void fatalError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    exitProcess(1);
}

void setRandomSeed(unsigned long long seed) { randomState = seed; }
void queueRandomValue(float value) { queuedRandomValues.push_back(value); }
void overridePicturePath(const std::string& path) {
    pictureOverridden = true;
    pictureOverride = path;
}

std::vector<PicturePlace> picturePlaces(const std::string& file) {
    namespace fs = std::filesystem;
    if (pictureOverridden) return {{pictureOverride, ""}};
    if (fs::path(file).is_absolute()) return {{file, ""}};
    std::vector<PicturePlace> places;
    std::vector<fs::path> seen;
    std::error_code ec;
    const auto add = [&](const fs::path& path, const char* where) {
        const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
        for (const fs::path& s : seen)
            if (s == full) return;  // the same place reached twice (started from its own folder)
        seen.push_back(full);
        places.push_back({full.empty() ? path.string() : full.string(), where});
    };
    // The program's own picture first: beside the executable (a build
    // folder, or a folder that holds the program and its picture), then
    // where an installed program keeps its data (bin/../share/tirlo/). The
    // current folder comes last, for a program that has none of its own.
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (!ec) {
        add(folder / file, trLater("beside the program"));
        add(folder / ".." / "share" / "tirlo" / file, trLater("the program's data folder"));
    }
    add(fs::path(file), trLater("the current folder"));
    return places;
}

// --- keyboard and control ----------------------------------------------------------

std::string readKey() {
    serviceBoundary();
    if (!typeAhead.empty()) {
        std::string key = typeAhead.front();
        typeAhead.pop_front();
        return key;
    }
    const unsigned long long pressesBefore = pressCount;
    backend().emptyRead(previousCallWasEmptyRead);
    // A function key pressed while the read looked acts at the boundary
    // right after it, before the caller goes on with what it found.
    const bool handlerRan = runPendingTraps();
    lastCallWasEmptyRead = !handlerRan;
    pressDuringLastCall = pressCount != pressesBefore;
    return std::string();
}

void waitSeconds(float n) {
    // Any key ends the wait: one pending at its start, a function key
    // pressed at its own boundary, or one pressed during the empty read
    // just before (its handler has run; an ordinary key would still be
    // pending).
    const bool pressedJustBefore = pressDuringLastCall;
    const unsigned long long pressesBefore = pressCount;
    serviceBoundary();
    if (keyPending() || pressedJustBefore || pressCount != pressesBefore) return;
    const double deadline = n > 0 ? backend().now() + n : -1.0;
    while (pressCount == pressesBefore) {
        if (deadline >= 0 && backend().now() >= deadline) break;
        backend().waitForPress(deadline);
    }
    runPendingTraps();
}

void trapFunctionKey(int n, KeyHandler handler) {
    serviceBoundary();
    if (n >= 1 && n <= 10) traps[n].handler = std::move(handler);
}

void enableKeyTraps(int n) {
    serviceBoundary();
    if (n >= 1 && n <= 10) traps[n].enabled = true;
}

void disableKeyTraps(int n) {
    serviceBoundary();
    if (n < 1 || n > 10) return;
    traps[n].enabled = false;
    traps[n].pending = false;
}

void lockFunctionKeys() {
    functionKeysLocked = true;
    // Presses from before, whether their trap was enabled or not, go before
    // the step boundary, which would otherwise run a waiting one's handler.
    for (FunctionKeyTrap& trap : traps) trap.pending = false;
    typeAhead.erase(std::remove_if(typeAhead.begin(), typeAhead.end(),
                                   [](const std::string& key) { return functionKeyNumber(key) != 0; }),
                    typeAhead.end());
    serviceBoundary();
}

bool functionKeysAreLocked() { return functionKeysLocked; }

void endProgram() {
    if (installed) installed->programEnded();
    exitProcess(0);
}

// --- sound ---------------------------------------------------------------------------

// Tones always play to their end before the program goes on, so there is
// nothing to switch: the call is a step boundary and no more.
void setMusicForeground() { serviceBoundary(); }

void playTone(float frequency, float ticks) {
    serviceBoundary();
    backend().playTone(frequency, ticks);
}

void beep() {
    serviceBoundary();
    backend().beep();
}

// --- speech ----------------------------------------------------------------------------

namespace {
bool voiceIsOn = false;
}  // namespace

void setVoiceOn(bool on) {
    // Turned off while it speaks: the utterance ends with it.
    if (voiceIsOn && !on && installed) installed->stopSpeech();
    voiceIsOn = on;
}
bool voiceOn() { return voiceIsOn; }

void say(const std::string& utf8Text) {
    if (voiceIsOn) backend().say(utf8Text);
}

void stopSpeech() {
    if (voiceIsOn) backend().stopSpeech();
}

// --- clock and random numbers -----------------------------------------------------------

float clockSeconds() {
    serviceBoundary();
    return static_cast<float>(backend().now());
}

void seedRandom(float x) {
    serviceBoundary();
    unsigned int bits;
    std::memcpy(&bits, &x, sizeof bits);
    randomState = 0x9E3779B97F4A7C15ULL ^ (static_cast<unsigned long long>(bits) << 17) ^ bits;
}

float randomNumber() {
    serviceBoundary();
    if (!queuedRandomValues.empty()) {
        const float v = queuedRandomValues.front();
        queuedRandomValues.pop_front();
        return v;
    }
    // 24 bits make every value exact in single precision and at most
    // 1 - 2^-24, so it can never round up to 1.
    return static_cast<float>(nextRandomBits() >> 40) / 16777216.0f;
}
