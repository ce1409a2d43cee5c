// The screen, keyboard, sound, clock and random-number services.
//
// This is the one header the program includes to reach the machine. Whatever
// sits behind it (a window, a browser page, or the headless replay backend)
// is chosen by the executable, never by the program.
//
// Every call below is a step boundary: function-key handlers whose key has
// been pressed run there, as nested calls, before the call does its work.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Rounding as the program computes: INT is floor (also below 0), CINT is the
// nearest whole number with halves going to the even neighbour.
inline float intPart(float x) { return std::floor(x); }
inline float cint(float x) { return std::nearbyint(x); }

// The one way a number becomes a whole number for a colour, a pixel
// coordinate or an index: the fraction is cut off, anything beyond
// +-kWholeNumberLimit stops there and NaN gives 0, so that no value a
// setting can hold makes the conversion undefined or a sum of two of them
// overflow.
constexpr int kWholeNumberLimit = 1 << 24;
inline int toInt(double x) {
    if (!(x == x)) return 0;
    if (x >= kWholeNumberLimit) return kWholeNumberLimit;
    if (x <= -kWholeNumberLimit) return -kWholeNumberLimit;
    return static_cast<int>(x);
}
// CINT as a whole number: the nearest, halves to even, through toInt.
inline int cintToInt(float x) { return toInt(std::nearbyint(x)); }

// ---------------------------------------------------------------------------
// Screen
enum class VideoMode { Exercise, Menu };

void setMode(VideoMode mode);
void clearScreen();
void locate(int row, int column);
// Where the next character goes; a column one past the last means the
// row is full and the next character or line end moves on.
int cursorRow();
int cursorColumn();
// Puts the cursor back where cursorRow and cursorColumn found it, a full
// row waiting for its next character included.
void placeCursor(int row, int column);
VideoMode currentMode();
void printText(const std::string& text);
void printLine(const std::string& text);
// "-" or a blank, the digits of the whole number x, one blank.
void printNumber(float x, bool endLine);
// Exercise mode, VGA adapter: setColours(foreground).
// Exercise mode, CGA adapter: setColours(background, palette); an even
// palette number selects palette 0, an odd one palette 1.
void setColours(int first, int second = -1);

// Corners are included; fractional coordinates round halves to even.
// A colour of kForeground draws in the current foreground colour.
constexpr int kForeground = -1000;
void drawLine(float x1, float y1, float x2, float y2, int colour = kForeground);
void drawBox(float x1, float y1, float x2, float y2, int colour = kForeground);
void fillBox(float x1, float y1, float x2, float y2, int colour = kForeground);
void drawCircle(float x, float y, float radius, int colour = kForeground);
int readPixel(int x, int y);
// Copies a memory-image picture file to the screen. A missing or damaged
// file ends the program with a message naming the file (exit code 1).
void loadPicture(const std::string& file);

// The 8 x 8 dots of a code page 437 character as the text font draws it:
// row 0 first, bit 7 of each row is the leftmost dot.
std::array<std::uint8_t, 8> glyphDots(unsigned char character);

// ---------------------------------------------------------------------------
// Sound. Durations are clock ticks, 18.2 to the second, fractions allowed.
// Frequency 32767 is silence.
constexpr float kSilence = 32767.0f;
void playTone(float frequency, float ticks);
void setMusicForeground();
void beep();

// ---------------------------------------------------------------------------
// Speech: a voice that says a word or a letter's name. It is off unless the
// lesson's setup turns it on (--voice); while it is off nothing reaches the
// backend, so no speech engine is ever started. Neither call is a step
// boundary, waits or moves the clock: speaking changes nothing of the
// program's course, so the program with the voice on runs as with it off.
void setVoiceOn(bool on);
bool voiceOn();
// Starts saying `utf8Text` (UTF-8, with its accents), ending whatever is
// still being said.
void say(const std::string& utf8Text);
// Ends what is being said, if anything.
void stopSpeech();

// ---------------------------------------------------------------------------
// Keyboard and control.
// readKey never waits: "" when nothing is pending, one character, or a zero
// byte and the PC scan code for an extended key.
std::string readKey();
// Waits n seconds, or until a key when n = 0; any key ends it early, a
// function key too. The key stays pending.
void waitSeconds(float n);
using KeyHandler = void (*)();
void trapFunctionKey(int n, KeyHandler handler);  // n = 1 to 10
void enableKeyTraps(int n);
// From now on Fn is an ordinary key again: readKey delivers it as an
// extended key. A press whose handler has not run yet is dropped.
void disableKeyTraps(int n);
// From now on F1 to F10 are dropped as they are pressed: no handler runs,
// readKey never delivers them and no wait ends at them, as if they had not
// been pressed; presses from before that have not been acted on yet are
// dropped too. Nothing turns this off again.
void lockFunctionKeys();
// Whether the lesson is locked: the backends then let no key a child can
// press end the program.
bool functionKeysAreLocked();
[[noreturn]] void endProgram();

// ---------------------------------------------------------------------------
// Clock and random numbers.
// Seconds since midnight at start, then counted on a monotonic clock: it
// never falls back at midnight and never jumps with a clock change.
float clockSeconds();
void seedRandom(float x);
// The next number of the generator, always in [0, 1).
float randomNumber();
