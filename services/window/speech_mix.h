// The window's speech in the sound stream: the engine's samples read out at
// the device's rate and added to the tones' samples. Apart from the window
// backend, with nothing of SDL or of the engine, so that it can be checked
// without a sound device.
//
// The tones are computed first, sample for sample where their schedule puts
// them; speech is only added on top, so it can never move a tone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

// A tone's sample with speech added, held within full scale: a loud syllable
// over a tone flattens at the top instead of wrapping round.
inline float mixedSample(float tone, float speech) { return std::clamp(tone + speech, -1.0f, 1.0f); }

// Adds `count` samples of speech to the tones in `out`.
inline void addSpeech(float* out, const float* speech, int count) {
    for (int i = 0; i < count; ++i) out[i] = mixedSample(out[i], speech[i]);
}

// One utterance read out at the device's rate, by straight-line
// interpolation between the engine's samples. The engine's voice holds
// nothing above a few kilohertz, so from its 22,050 Hz up to the device's
// rate nothing finer is needed.
struct SpeechReader {
    double position = 0.0;  // in the engine's samples, from the utterance's start

    // Writes up to `count` samples of `source` (its `available` samples so
    // far, `complete` when no more will come), `step` engine samples to a
    // device sample, and returns how many it wrote. It stops short where the
    // sample it needs has not been made yet, to go on from there next time;
    // past the last sample of a complete utterance it reads silence.
    int read(const float* source, std::size_t available, bool complete, double step, float* out, int count) {
        int written = 0;
        for (; written < count; ++written) {
            const double whole = std::floor(position);
            const std::size_t at = static_cast<std::size_t>(whole);
            if (at + 1 >= available && !complete) break;
            if (at >= available) break;
            const float next = at + 1 < available ? source[at + 1] : 0.0f;
            const float fraction = static_cast<float>(position - whole);
            out[written] = source[at] + (next - source[at]) * fraction;
            position += step;
        }
        return written;
    }

    // Whether every sample of a complete utterance has been read.
    bool finished(std::size_t available, bool complete) const {
        return complete && position >= static_cast<double>(available);
    }
};

// What is left of an utterance cut short (a new one, or stopSpeech): its
// last sample dies away over a few milliseconds instead of stopping dead,
// which would click.
struct SpeechTail {
    float value = 0.0f;
    float decay = 0.0f;  // the factor each sample

    // The tail of a cut whose last sample was `last`, for the device's rate.
    void start(float last, int rate) {
        constexpr double kTailSeconds = 0.002;  // the time to fall to 1/e
        value = last;
        decay = static_cast<float>(std::exp(-1.0 / (rate * kTailSeconds)));
    }

    // Adds the tail to `count` samples of speech.
    void addTo(float* speech, int count) {
        for (int i = 0; i < count && value != 0.0f; ++i) {
            speech[i] += value;
            value *= decay;
            if (std::fabs(value) < 1e-6f) value = 0.0f;
        }
    }
};
