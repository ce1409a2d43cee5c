// The browser backend.
#include "services/browser/browser_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "services/backend_clock.h"
#include "services/cp437.h"
#include "services/font.h"
#include "services/browser/page_records.h"
#include "services/pc_keys.h"
#include "services/video.h"

// The page's side, in page_library.js.
extern "C" {
void tirlo_page_key(const char* name, int value);
void tirlo_page_start(int cga);
int tirlo_take_key();
// These three hand the page back to the browser until they end.
void tirlo_wait_for_key(double milliseconds);  // a key, or the time when not negative
void tirlo_sleep(double milliseconds);
void tirlo_pause();
void tirlo_show(const std::uint32_t* rgb, int width, int height);
// Seconds on the audio clock; -1 with no audio, -2 while it is starting.
double tirlo_audio_time();
double tirlo_audio_rate();
void tirlo_tone(double frequency, double ticks, int isBeep, double startFrame, double frames);
double tirlo_seed();
void tirlo_ended();
void tirlo_screen_text(const char* utf8);
}

namespace {

// A tone wait hands back with at least this much still scheduled, so that
// the next tone is scheduled long before the audio clock gets there; more
// when the page's timers have been late (a busy machine), up to the most.
constexpr double kLeastDrain = 0.05;
constexpr double kMostDrain = 0.25;
// A run of tones starts this far ahead of the audio clock: the page's
// audio runs on its own thread, a little ahead of what the clock says.
constexpr double kRunLead = 0.08;
// A tone is scheduled at the end of the one before it only while that end
// is at least this far ahead of the audio clock; else a new run starts.
constexpr double kLeastAhead = 0.008;
// An audio clock that stands still this long is given up for the steady one.
constexpr double kStalledAudio = 0.5;
// The longest step of a tone wait, so that the page stays responsive.
constexpr double kLongestToneStep = 0.05;
// The program's own work is broken up this often, so that the page shows
// the picture and takes keys during long drawings.
constexpr double kLongestStretch = 0.05;
constexpr double kShowInterval = 1.0 / 60.0;
// How often a tone that waits for the audio clock to start looks again.
constexpr double kAudioStartStep = 0.005;

// How the page hands keys over: a character typed is its code point, a key
// that types a control byte kControlKey + the byte, an extended key
// kExtendedKey + its PC scan code. The page learns the numbers of the keys
// it names from the table of PC keys.
constexpr int kControlKey = 0x200000;
constexpr int kExtendedKey = 0x300000;

}  // namespace

BrowserBackend::BrowserBackend() {
    const double seed = tirlo_seed();
    if (seed >= 0) setRandomSeed(static_cast<unsigned long long>(seed));
    for (const PcKeyRow& row : pcKeys())
        if (row.pageName != nullptr)
            tirlo_page_key(row.pageName, (row.extended ? kExtendedKey : kControlKey) + row.code);
    tirlo_page_start(TIRLO_CGA);
    lastYield_ = steadySeconds();
}

// ---------------------------------------------------------------------------
// Clock

double BrowserBackend::steadySeconds() const {
    static const double start = emscripten_get_now();
    return (emscripten_get_now() - start) / 1000.0;
}

double BrowserBackend::now() {
    // Tones count as played from the moment they are scheduled: the
    // program's clock runs by their durations, wherever the audio is.
    return clock_.now(steadySeconds());
}

// ---------------------------------------------------------------------------
// Keys and waiting

bool BrowserBackend::takeKeys() {
    bool pressed = false;
    for (int key; (key = tirlo_take_key()) != 0;) {
        if (key >= kExtendedKey) {
            pressKey(extendedKey(key - kExtendedKey));
        } else if (key >= kControlKey) {
            pressKey(std::string(1, static_cast<char>(key - kControlKey)));
        } else {
            // A character typed, composed with any dead key before it.
            if (!pressTypedCharacter(unicodeToCp437(static_cast<char32_t>(key)))) continue;
        }
        pressed = true;
    }
    return pressed;
}

void BrowserBackend::poll() {
    // Called at every service call: a look at the page's key queue, a
    // picture at most once a display refresh, and a break now and then in
    // a long stretch of work.
    takeKeys();
    showIfDue();
    if (steadySeconds() - lastYield_ >= kLongestStretch) {
        if (framePending()) show();
        tirlo_pause();
        lastYield_ = steadySeconds();
        takeKeys();
    }
}

void BrowserBackend::waitForPress(double deadline) {
    if (takeKeys()) return;
    if (framePending()) show();
    double milliseconds = -1.0;
    if (deadline >= 0.0) {
        // The deadline is on the program's clock, which may run ahead of
        // the steady clock by the tones scheduled; it is reached on the
        // steady clock at the same number.
        const double left = clock_.secondsUntil(deadline, steadySeconds());
        if (left <= 0.0 || deadline <= now()) return;
        milliseconds = std::ceil(left * 1000.0);
    }
    tirlo_wait_for_key(milliseconds);
    lastYield_ = steadySeconds();
    takeKeys();
}

void BrowserBackend::emptyRead(bool repeated) {
    // The poll of this read has just taken the keys and shown the picture.
    if (!repeated) return;
    // The program polls the keyboard in a loop with nothing in between:
    // only a key can change what it finds, so the page sleeps until one
    // comes, with no timer running.
    if (takeKeys()) return;
    if (framePending()) show();
    tirlo_wait_for_key(-1.0);
    lastYield_ = steadySeconds();
    takeKeys();
}

// The end of the program, whether it ends by itself or by an error: the
// last screen shown, the bar's button to start again.
void BrowserBackend::shutdown() {
    if (ended_) return;
    // The pupil's session ends before the page shows its end.
    pageRecordsEnd();
    show();
    ended_ = true;
    tirlo_ended();
}

// ---------------------------------------------------------------------------
// Display

bool BrowserBackend::framePending() const { return wholeRepaint_ || frameGeneration() != shownGeneration_; }

void BrowserBackend::screenChanged() { wholeRepaint_ = true; }

void BrowserBackend::showIfDue() {
    if (!framePending()) return;
    if (lastShow_ >= 0.0 && steadySeconds() < lastShow_ + kShowInterval) return;
    show();
}

void BrowserBackend::show() {
    shownGeneration_ = frameGeneration();
    wholeRepaint_ = false;
    lastShow_ = steadySeconds();
    const FrameBuffer& fb = frameBuffer();
    const std::vector<std::uint32_t> rgb = frameToRgb();
    if (fb.width <= 0 || fb.height <= 0 || rgb.size() < std::size_t(fb.width) * std::size_t(fb.height)) return;
    tirlo_show(rgb.data(), fb.width, fb.height);
    tellScreenText();
}

// The screen's text rows as a screen reader is to read them: each cell
// whose dots are a glyph of the font, blanks elsewhere (the magnified word,
// the frames), the rows that are left joined by line ends.
void BrowserBackend::tellScreenText() {
    const FrameBuffer& fb = frameBuffer();
    const int columns = std::min(fb.columns, fb.width / 8);
    const int rows = std::min(kTextRows, fb.height / 8);
    std::string text;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            const std::uint64_t dots = cellDots(fb, row + 1, column + 1);
            const int character = dots == 0 ? ' ' : characterOfDots(dots);
            line += character < 32 ? std::string(" ") : utf8Of(cp437ToUnicode(static_cast<unsigned char>(character)));
        }
        // Runs of blanks read as one.
        std::string squeezed;
        for (char c : line)
            if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        if (squeezed.empty()) continue;
        if (!text.empty()) text += '\n';
        text += squeezed;
    }
    if (text == lastScreenText_) return;
    lastScreenText_ = text;
    tirlo_screen_text(text.c_str());
}

// ---------------------------------------------------------------------------
// Sound

void BrowserBackend::queueTone(double frequency, double seconds, bool isBeep, float ticks) {
    const VoiceTone tone = voiceTone(frequency, seconds);
    frequency = tone.frequency;
    seconds = tone.seconds;
    clock_.scheduleTone(seconds, steadySeconds());

    double audio = tirlo_audio_time();
    // The audio is starting (the first key, or the next tone after it has
    // slept): the tone waits for its clock rather than go unheard.
    while (audio == -2.0) {
        tirlo_sleep(std::ceil(kAudioStartStep * 1000.0));
        lastYield_ = steadySeconds();
        audio = tirlo_audio_time();
    }
    if (audio < 0.0) {
        // No audio yet (nobody has touched the page) or none at all: the
        // tone keeps its time in silence.
        audioRun_ = false;
        tirlo_tone(frequency, ticks, isBeep, -1.0, 0.0);
        return;
    }
    const double rate = tirlo_audio_rate();
    if (!audioRun_ || cursorFrame_ < (audio + kLeastAhead) * rate) {
        // A new run of tones, never over tones of the run before that are
        // still to be played (an audio clock that stood still and was
        // given up for the steady one).
        cursorFrame_ = std::max(cursorFrame_, std::ceil((audio + kRunLead) * rate));
        frames_.reset();
        audioRun_ = true;
    }
    const double whole = frames_.wholeFrames(seconds, rate);
    tirlo_tone(frequency, ticks, isBeep, cursorFrame_, whole);
    cursorFrame_ += whole;
}

double BrowserBackend::audioSecondsAhead() {
    const double audio = tirlo_audio_time();
    if (audio < 0.0) return -1.0;
    return cursorFrame_ / tirlo_audio_rate() - audio;
}

double BrowserBackend::drainSeconds() const {
    return std::clamp(kLeastDrain + 3.0 * lateWake_, kLeastDrain, kMostDrain);
}

// Hands back once the tone has been played, but for the last few
// hundredths of a second, so that the next one follows without a gap.
void BrowserBackend::toneWait() {
    double lastAudio = -1.0;
    double lastProgress = steadySeconds();
    for (;;) {
        takeKeys();
        double left;
        const double audio = audioRun_ ? tirlo_audio_time() : -1.0;
        if (audio >= 0.0) {
            const double t = steadySeconds();
            if (audio != lastAudio) {
                lastAudio = audio;
                lastProgress = t;
            } else if (t - lastProgress > kStalledAudio) {
                // The audio clock has stopped (the browser has put the
                // audio to sleep): go on by the steady clock.
                audioRun_ = false;
                continue;
            }
            left = audioSecondsAhead() - drainSeconds();
        } else {
            left = clock_.tonesEnd() - drainSeconds() - steadySeconds();
        }
        if (left <= 0.0) break;
        // The picture drawn before a tone is shown as it plays.
        if (framePending()) show();
        const double step = std::min(left, kLongestToneStep);
        const double before = steadySeconds();
        tirlo_sleep(std::ceil(step * 1000.0));
        lastYield_ = steadySeconds();
        // How late the page's timer woke us, remembered for a while, so
        // that a busy machine gets more scheduled ahead.
        lateWake_ = std::max(lastYield_ - before - step, lateWake_ * 0.95);
    }
}

void BrowserBackend::playTone(float frequency, float ticks) {
    queueTone(frequency, double(ticks) / kTicksPerSecond, false, ticks);
    toneWait();
}

void BrowserBackend::beep() {
    queueTone(kBeepFrequency, kBeepSeconds, true, static_cast<float>(kBeepSeconds * kTicksPerSecond));
    toneWait();
}
