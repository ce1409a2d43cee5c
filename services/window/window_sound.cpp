// The window's sound: a square-wave voice on the sound device's own thread,
// fed from a queue of tones, and the device let go while nothing plays.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/messages.h"
#include "services/services.h"
#include "services/window/espeak_voice.h"
#include "services/window/square_voice.h"
#include "services/window/window_backend.h"
#include "services/window/window_manners.h"

namespace {

constexpr double kAmplitude = 0.15;   // of full scale: the speaker is no fanfare
constexpr double kGainTime = 0.0005;  // seconds; softens the start and end of a tone
// A tone wait hands back with this much still queued (at least three
// device buffers), so that the next tone is queued long before the device
// could run dry.
constexpr double kDrainSeconds = 0.04;
// While a frame waits to be shown, the program queues tones this far ahead
// before the frame is presented, so that the queue outlasts the present.
constexpr double kLeastLookahead = 0.15;
constexpr double kMostLookahead = 0.5;
// The sound device is let go this long after the last tone has ended.
constexpr double kRestAfter = 2.0;
// A device still sounding when it is due to be let go (one that has stopped
// asking for audio keeps its tones) is looked at again this often.
constexpr double kRestRetry = 1.0;

}  // namespace

// Opens the sound device and sets the voice to its rate; false when there
// is none to open.
bool WindowBackend::openAudioDevice() {
    SDL_AudioSpec have;
    SDL_zero(have);
    {
        QuietStandardError quiet;
        if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want;
            SDL_zero(want);
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            // About 21 ms a buffer: a beep still follows its key at once,
            // and the device's thread wakes half as often as with 512
            // while the program plays.
            want.samples = 1024;
            want.callback = &WindowBackend::audioCallback;
            want.userdata = this;
            audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        }
    }
    if (audioDevice_ == 0) return false;
    sampleRate_ = have.freq > 0 ? have.freq : 48000;
    const int deviceSamples = have.samples > 0 ? have.samples : 512;
    drainSamples_ = std::max<std::int64_t>(std::llround(sampleRate_ * kDrainSeconds), 3 * std::int64_t(deviceSamples));
    gainStep_ = 1.0 - std::exp(-1.0 / (sampleRate_ * kGainTime));
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void WindowBackend::openAudio() {
    if (openAudioDevice()) return;
    // Nothing to play on: no driver threads left running for nothing.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    goSilent(tr("no sound device; running silent"), 0.0);
}

void WindowBackend::closeAudio() {
    // Nothing more is made: the engine's thread ends first.
    speech_.end();
    if (resting_.joinable()) resting_.join();
    // A device whose thread hangs in the driver would hang the close too.
    if (audioDevice_ != 0 && !audioStalled_) SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
}

// While nothing plays the device is let go, so that its thread does not
// wake every buffer to play silence: once the last tone has ended and the
// voice has rung down, kRestAfter later. Its last buffers were silence, so
// letting it go makes no click.
void WindowBackend::restAudioIfIdle() {
    if (silent_ || audioDevice_ == 0 || audioStalled_) return;
    if (speech_.busy()) lastSpeech_ = steadySeconds();
    if (steadySeconds() < std::max(clock_.tonesEnd(), lastSpeech_) + kRestAfter) return;
    {
        std::lock_guard<std::mutex> lock(audioLock_);
        if (!tones_.empty() || gain_ != 0.0) return;
    }
    // Closing waits for the device's thread to end, a buffer or two: a
    // thread of its own does it, so that a key pressed meanwhile is not
    // kept waiting. Nothing else of the sound is touched until it is done.
    const std::uint32_t device = audioDevice_;
    audioDevice_ = 0;
    const bool timing = timing_;
    {
        EndSignalsBlocked blocked;
        resting_ = std::thread([device, timing] {
            const Clock::time_point t0 = Clock::now();
            SDL_CloseAudioDevice(device);
            if (timing)
                std::fprintf(stderr, "tirlo timing: sound device let go in %.2f ms\n",
                             std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        });
    }
    audioResting_ = true;
}

double WindowBackend::secondsUntilRest() {
    if (silent_ || audioDevice_ == 0 || audioStalled_) return -1.0;
    const double left = clock_.tonesEnd() + kRestAfter - steadySeconds();
    return left > 0.0 ? left : kRestRetry;
}

// The device again for the next tone, before the tone is scheduled, so
// that the time taken to open it delays the run as a whole and no tone of
// it comes late against the next.
void WindowBackend::wakeAudio() {
    if (!audioResting_) return;
    audioResting_ = false;
    const double t0 = steadySeconds();
    if (resting_.joinable()) resting_.join();
    // The old device's thread has ended: the voice starts afresh.
    runPlaying_ = false;
    runHeld_ = false;
    gain_ = 0.0;
    samples_.reset();
    // The device's new thread keeps the end signals blocked, as the first
    // one did: they go to this thread alone.
    bool opened;
    {
        EndSignalsBlocked blocked;
        opened = openAudioDevice();
    }
    if (!opened) {
        goSilent(tr("the sound device cannot be opened again; running silent"), 0.0);
        return;
    }
    if (timing_)
        std::fprintf(stderr, "tirlo timing: sound device opened again in %.2f ms\n", (steadySeconds() - t0) * 1000.0);
}

void WindowBackend::goSilent(const std::string& message, double queuedSeconds) {
    if (!silent_) std::fprintf(stderr, "tirlo: %s\n", message.c_str());
    silent_ = true;
    clock_.extendTonesTo(steadySeconds() + queuedSeconds);
}

void WindowBackend::audioCallback(void* self, std::uint8_t* stream, int length) {
    static_cast<WindowBackend*>(self)->fillAudio(reinterpret_cast<float*>(stream), length / int(sizeof(float)));
}

void WindowBackend::fillAudio(float* out, int count) {
    std::lock_guard<std::mutex> lock(audioLock_);
    ++callbacks_;
    // A new run of tones shorter than this buffer waits for the next one:
    // the program is queueing the rest of the run this very moment, and the
    // buffer would otherwise go silent between its first tone and the next.
    bool hold = false;
    if (!runPlaying_ && !tones_.empty()) {
        if (queuedSamples_ < count && !runHeld_) {
            runHeld_ = true;
            hold = true;
        } else {
            runPlaying_ = true;
            runHeld_ = false;
        }
    }
    for (int i = 0; i < count; ++i) {
        double target = 0.0;
        if (!hold && !tones_.empty()) {
            Tone& tone = tones_.front();
            if (tone.frequency > 0.0) {
                voiceFrequency_ = tone.frequency;
                target = 1.0;
            }
            --queuedSamples_;
            if (--tone.samples <= 0) tones_.pop_front();
            if (tones_.empty()) runPlaying_ = false;
        }
        gain_ += (target - gain_) * gainStep_;
        // After a tone the voice rings on at its pitch while the gain dies
        // away, so that stopping does not click; a new pitch carries the
        // phase on, so changing does not click either.
        if (gain_ < 1e-6 && target == 0.0) {
            gain_ = 0.0;
            out[i] = 0.0f;
            continue;
        }
        const double dt = voiceFrequency_ / sampleRate_;
        out[i] = static_cast<float>(kAmplitude * gain_ * squareSample(voicePhase_, dt));
        voicePhase_ += dt;
        voicePhase_ -= std::floor(voicePhase_);
    }
    // The tones stand where their schedule put them; speech goes on top.
    speech_.mixInto(out, count, sampleRate_);
}

void WindowBackend::queueTone(double frequency, double seconds) {
    const VoiceTone tone = voiceTone(frequency, seconds);
    frequency = tone.frequency;
    wakeAudio();
    clock_.scheduleTone(tone.seconds, steadySeconds());
    if (silent_) return;
    const std::int64_t samples = static_cast<std::int64_t>(samples_.wholeFrames(tone.seconds, sampleRate_));
    if (samples <= 0) return;
    std::lock_guard<std::mutex> lock(audioLock_);
    if (!tones_.empty() && tones_.back().frequency == frequency)
        tones_.back().samples += samples;
    else
        tones_.push_back(Tone{frequency, samples});
    queuedSamples_ += samples;
}

std::int64_t WindowBackend::queuedSamples() {
    std::lock_guard<std::mutex> lock(audioLock_);
    return queuedSamples_;
}

std::int64_t WindowBackend::lookaheadSamples() const {
    const double seconds =
        std::clamp(double(drainSamples_) / sampleRate_ + 3.0 * slowPresent_, kLeastLookahead, kMostLookahead);
    return std::llround(seconds * sampleRate_);
}

bool WindowBackend::presentSafeForAudio() {
    if (silent_ || audioDevice_ == 0) return true;
    // Between two tones a present may only come when the queue outlasts it.
    const std::int64_t queued = queuedSamples();
    return queued == 0 || queued >= lookaheadSamples();
}

// After a tone is queued: hands back while the queue is short enough for
// the next tone to follow, and shows a pending frame only once the queue
// holds enough to outlast the present. So a tone never waits for a frame,
// and the frame drawn before a run of tones is shown as the run starts.
void WindowBackend::toneWait() {
    std::uint64_t lastCallbacks = 0;
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        endIfAsked();
        if (silent_) {
            presentIfPending();
            const double left = clock_.tonesEnd() - kDrainSeconds - steadySeconds();
            if (left <= 0.0) return;
            waitForEvents(left);
            continue;
        }
        std::int64_t queued;
        std::uint64_t callbacks;
        {
            std::lock_guard<std::mutex> lock(audioLock_);
            queued = queuedSamples_;
            callbacks = callbacks_;
        }
        if (framePending()) {
            if (queued < lookaheadSamples()) return;  // the program queues on
            present();
            continue;
        }
        if (queued <= drainSamples_) return;
        const Clock::time_point t = Clock::now();
        if (callbacks != lastCallbacks) {
            lastCallbacks = callbacks;
            lastProgress = t;
        } else if (t - lastProgress > std::chrono::seconds(1)) {
            // The device has stopped asking for audio: go on by the clock
            // rather than wait for ever.
            audioStalled_ = true;
            goSilent(tr("the sound device stopped; running silent"), double(queued) / sampleRate_);
            continue;
        }
        waitForEvents(std::min(0.05, double(queued - drainSamples_) / sampleRate_));
    }
}

void WindowBackend::playTone(float frequency, float ticks) {
    queueTone(frequency, double(ticks) / kTicksPerSecond);
    toneWait();
}

void WindowBackend::beep() {
    queueTone(kBeepFrequency, kBeepSeconds);
    toneWait();
}

// Speech never waits and never moves the clock: the device is woken for it
// as for a tone, and the engine's thread does the rest.
void WindowBackend::say(const std::string& utf8Text) {
    if (silent_ || !espeakBuiltIn()) return;
    wakeAudio();
    if (silent_) return;
    lastSpeech_ = steadySeconds();
    speech_.say(textForEspeak(utf8Text));
}

void WindowBackend::stopSpeech() { speech_.stop(); }
