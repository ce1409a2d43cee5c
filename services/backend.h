// What a platform gives the services: input, time, sound and a place to show
// the frame buffers. One backend is installed by the executable before the
// program starts (the window, the browser page, or the headless replay
// backend).
#pragma once

#include <string>

class Backend {
  public:
    virtual ~Backend() = default;

    // Called at every step boundary: take in new presses (through
    // pressKey) and keep the display alive. Must be cheap.
    virtual void poll() = 0;

    // Nothing is pending and the program wants a key: block until a press
    // arrives or the clock reaches `deadline` (seconds on the clockSeconds
    // scale; a negative deadline waits for a press only). May return early;
    // the caller checks again.
    virtual void waitForPress(double deadline) = 0;

    // readKey found nothing. `repeated` is true when the program is polling
    // in a loop (the previous service call was an empty readKey as well).
    virtual void emptyRead(bool repeated) = 0;

    // A tone; returns when it has been played.
    virtual void playTone(float frequency, float ticks) = 0;
    virtual void beep() = 0;

    // Speech, with the voice on: start saying a UTF-8 text, ending the
    // utterance still being said; end it. Neither may wait or move the
    // clock. A backend without a voice says nothing.
    virtual void say(const std::string& utf8Text) { (void)utf8Text; }
    virtual void stopSpeech() {}

    // Seconds since midnight at start, counted on a monotonic clock.
    virtual double now() = 0;

    // The frame buffer changed its mode or colours (pixels are looked at
    // whenever the backend shows the screen).
    virtual void screenChanged() {}

    // The program ended by itself (endProgram), just before shutdown.
    virtual void programEnded() {}

    // The process ends; release the platform.
    virtual void shutdown() {}
};

// The installed backend; set once by the executable's entry point.
void installBackend(Backend* backend);
Backend& backend();

// An extended key as readKey returns it: a zero byte and the PC scan code.
std::string extendedKey(int scanCode);
constexpr int kF1ScanCode = 59;  // F1 to F10 are 59 to 68
// The function key (1 to 10) a key stands for, 0 for any other key.
int functionKeyNumber(const std::string& key);

// A key press from the platform: an ordinary key goes to the type-ahead
// buffer (15 keys, as the PC keyboard), a function key whose trap is enabled
// marks its handler to run at the next step boundary.
void pressKey(const std::string& key);

// A character typed on the platform's keyboard, as its code page 437 byte
// (-1 for one the code page lacks). Control characters, and the code page's
// symbols in 1-31 and 127, would read as control keys, so they are no keys;
// nor is a character the code page lacks. True when it was pressed.
bool pressTypedCharacter(int byte);

// Ends the process after shutting the backend down.
[[noreturn]] void exitProcess(int code);

// Ends the program with a message on standard error and exit code 1.
[[noreturn]] void fatalError(const std::string& message);

// True when a key is waiting in the type-ahead buffer.
bool keyPending();

// Whether the handler of Fn (n = 1 to 10) is running, its own key held, and
// how many handlers are running one inside another. For tools that watch
// the program from outside; nothing in the program asks.
bool functionKeyHandlerRunning(int n);
int functionKeyHandlerDepth();

// The generator behind randomNumber; the replay tool can queue values that
// the next calls return instead.
void queueRandomValue(float value);

// The seed of the generator at start, for what is drawn before the program
// seeds it from the clock (the replay tool sets a fixed one or its --seed,
// the browser page the one its address names or one from the clock; the
// window leaves the default).
void setRandomSeed(unsigned long long seed);

// The file loadPicture reads instead of the one the program names (the
// replay tool's --picture). An empty path names no file and fails to load.
void overridePicturePath(const std::string& path);

// Finds the picture file loadPicture(file) will show and checks it, so that
// an executable can refuse to start before it opens anything: without a
// good one the process ends with loadPicture's message and exit code 1.
void checkPictureFile(const std::string& file);
