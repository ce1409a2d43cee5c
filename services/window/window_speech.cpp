// The window's voice: requests on the key-handling thread, the engine on a
// thread of its own, the reading on the sound device's thread.
#include "services/window/window_speech.h"

#include <cstdio>

#include "services/end_signals.h"
#include "services/messages.h"
#include "services/window/espeak_voice.h"

namespace {

// How much of an utterance is made before the device starts to read it,
// unless the whole of it is made sooner.
constexpr double kLeadSeconds = 0.1;

}  // namespace

WindowSpeech::~WindowSpeech() { end(); }

void WindowSpeech::cut() {
    // The device has been given some of it: what it was given last dies away.
    if (heard_) tail_.start(last_, deviceRate_);
    utterance_ = false;
    samples_.clear();
    made_ = false;
    heard_ = false;
    reader_ = SpeechReader{};
    ++request_;
}

void WindowSpeech::say(const std::string& utf8) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (quit_) return;
        cut();
        text_ = utf8;
        toMake_ = true;
        utterance_ = true;
        active_ = true;
        if (!thread_.joinable()) {
            // The end signals go to the program's own thread alone.
            EndSignalsBlocked blocked;
            thread_ = std::thread(&WindowSpeech::run, this);
        }
    }
    wake_.notify_one();
}

void WindowSpeech::stop() {
    std::lock_guard<std::mutex> lock(lock_);
    cut();
    toMake_ = false;
}

void WindowSpeech::end() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        quit_ = true;
        cut();
        toMake_ = false;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WindowSpeech::run() {
    std::string problem;
    const bool ready = startEspeak(problem);
    if (!ready) std::fprintf(stderr, "%s\n", tr("tirlo: %s; the words are not spoken", {problem}).c_str());
    // The engine's turn is never taken while holding lock_: its callback
    // takes lock_ in its turn.
    const int rate = espeakSampleRate();
    {
        std::lock_guard<std::mutex> lock(lock_);
        engineRate_ = rate;
    }
    for (;;) {
        std::string text;
        std::uint64_t request;
        {
            std::unique_lock<std::mutex> lock(lock_);
            wake_.wait(lock, [this] { return quit_ || toMake_; });
            if (quit_) return;
            text.swap(text_);
            toMake_ = false;
            request = request_;
        }
        // Each run of samples goes to the utterance only while it is still
        // the one asked for; a newer request ends the making at once.
        if (ready)
            espeakSynthesise(text, [this, request](const float* samples, int count) {
                std::lock_guard<std::mutex> lock(lock_);
                if (quit_ || request != request_) return false;
                samples_.insert(samples_.end(), samples, samples + count);
                return true;
            });
        std::lock_guard<std::mutex> lock(lock_);
        if (request == request_) made_ = true;
    }
}

void WindowSpeech::mixInto(float* out, int count, int rate) {
    if (!active_.load(std::memory_order_acquire) || count <= 0 || rate <= 0) return;
    std::lock_guard<std::mutex> lock(lock_);
    deviceRate_ = rate;
    if (speech_.size() < static_cast<std::size_t>(count)) speech_.resize(static_cast<std::size_t>(count));
    std::fill(speech_.begin(), speech_.begin() + count, 0.0f);
    if (utterance_ && !heard_ && engineRate_ > 0)
        heard_ = made_ || static_cast<double>(samples_.size()) >= kLeadSeconds * engineRate_;
    if (utterance_ && made_ && samples_.empty()) utterance_ = false;  // nothing to say (no engine)
    if (utterance_ && heard_) {
        const double step = static_cast<double>(engineRate_) / rate;
        reader_.read(samples_.data(), samples_.size(), made_, step, speech_.data(), count);
        if (reader_.finished(samples_.size(), made_)) {
            utterance_ = false;
            heard_ = false;
            samples_.clear();
            made_ = false;
        }
    }
    tail_.addTo(speech_.data(), count);
    last_ = speech_[static_cast<std::size_t>(count) - 1];
    addSpeech(out, speech_.data(), count);
    active_ = utterance_ || tail_.value != 0.0f;
}

bool WindowSpeech::busy() {
    std::lock_guard<std::mutex> lock(lock_);
    return utterance_ || tail_.value != 0.0f;
}
