// The window's speech in the sound stream: added on top of the tones, which
// stay sample for sample what they were where nothing is said, each sum
// held within full scale; the engine's samples read out at the device's
// rate however the device's buffers cut them; a cut utterance dying away
// from where it stood.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/window/speech_mix.h"
#include "services/window/square_voice.h"

namespace {

// A tone as the window plays it: the square voice at 15 % of full scale.
std::vector<float> toneSamples(double frequency, int rate, int count) {
    std::vector<float> out(count);
    double phase = 0.0;
    const double dt = frequency / rate;
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(0.15 * squareSample(phase, dt));
        phase += dt;
        phase -= std::floor(phase);
    }
    return out;
}

TEST(SpeechMix, TonesUnchangedWhereNothingIsSaid) {
    const int count = 4800;
    const std::vector<float> tone = toneSamples(440, 48000, count);
    // Silence, then a word, then silence again.
    std::vector<float> speech(count, 0.0f);
    for (int i = 1000; i < 3000; ++i) speech[i] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    std::vector<float> out = tone;
    addSpeech(out.data(), speech.data(), count);
    for (int i = 0; i < count; ++i) {
        if (speech[i] == 0.0f)
            ASSERT_EQ(out[i], tone[i]) << "sample " << i;
        else
            ASSERT_EQ(out[i], tone[i] + speech[i]) << "sample " << i;
    }
}

TEST(SpeechMix, SumsHeldWithinFullScale) {
    // clang-format off
    const struct { float tone, speech, mixed; } kSums[] = {
        {0.15f,  0.5f,   0.65f},
        {0.15f,  0.9f,   1.0f},    // over the top: flattened there
        {-0.15f, -0.95f, -1.0f},
        {0.15f,  -1.0f,  -0.85f},
        {-0.15f, 1.0f,   0.85f},
        {0.15f,  3.0f,   1.0f},    // far over
        {0.0f,   -7.0f,  -1.0f},
    };
    // clang-format on
    for (const auto& s : kSums) {
        float out = s.tone;
        addSpeech(&out, &s.speech, 1);
        EXPECT_FLOAT_EQ(out, s.mixed) << s.tone << " + " << s.speech;
        EXPECT_LE(std::fabs(out), 1.0f);
    }
}

// A ramp of the engine's samples, read out at the device's rate.
std::vector<float> ramp(int count) {
    std::vector<float> r(count);
    for (int i = 0; i < count; ++i) r[i] = i / float(count);
    return r;
}

TEST(SpeechReader, ReadsOutAtTheDevicesRate) {
    const std::vector<float> source = ramp(22050);  // one second
    const double step = 22050.0 / 48000.0;
    SpeechReader reader;
    std::vector<float> out(60000, -2.0f);
    const int written = reader.read(source.data(), source.size(), true, step, out.data(), int(out.size()));
    // One second at 48 kHz: positions 0, step, ... below 22050, the sum of
    // the steps a sample off at most.
    EXPECT_GE(written, 48000);
    EXPECT_LE(written, 48001);
    EXPECT_TRUE(reader.finished(source.size(), true));
    // Between the engine's samples the line between them; after the last,
    // the line down to silence.
    for (int i = 0; i < written; ++i) {
        const double at = i * step;
        const double want = at < 22049 ? at / 22050.0 : (22049 / 22050.0) * (1 - (at - 22049));
        ASSERT_NEAR(out[i], want, 1e-4) << "sample " << i;
    }
    EXPECT_EQ(out[written], -2.0f) << "nothing written past the utterance";
}

// However the device's buffers cut the reading, and however far the making
// has got, the samples read are the same as when read in one go.
TEST(SpeechReader, BuffersAndMakingDoNotChangeTheSamples) {
    const std::vector<float> source = ramp(10000);
    const double step = 22050.0 / 44100.0 * 1.0001;
    SpeechReader whole;
    std::vector<float> once(30000);
    once.resize(whole.read(source.data(), source.size(), true, step, once.data(), int(once.size())));

    SpeechReader piecemeal;
    std::vector<float> pieces;
    std::size_t made = 0;
    for (int round = 0; !piecemeal.finished(made, made == source.size()); ++round) {
        made = std::min(source.size(), made + 97);  // a run of the engine, slower than the reading
        const bool complete = made == source.size();
        float buffer[512];
        const int n = piecemeal.read(source.data(), made, complete, step, buffer, 300 + round % 200);
        pieces.insert(pieces.end(), buffer, buffer + n);
        ASSERT_LT(round, 10000);
    }
    EXPECT_EQ(pieces, once);
}

TEST(SpeechReader, WaitsForASampleNotYetMade) {
    const std::vector<float> source = ramp(100);
    SpeechReader reader;
    float out[1000];
    // Of 10 samples made, at a step of 0.5 it reads up to position 8.5,
    // whose next sample, 9, is there; position 9 needs sample 10.
    EXPECT_EQ(reader.read(source.data(), 10, false, 0.5, out, 1000), 18);
    EXPECT_FALSE(reader.finished(10, false));
    EXPECT_EQ(reader.read(source.data(), 10, false, 0.5, out, 1000), 0);
    EXPECT_EQ(reader.read(source.data(), 10, true, 0.5, out, 1000), 2);
    EXPECT_FLOAT_EQ(out[1], source[9] / 2);  // halfway to the silence after it
    EXPECT_TRUE(reader.finished(10, true));
}

TEST(SpeechTail, DiesAwayFromWhereTheCutLeftIt) {
    SpeechTail tail;
    tail.start(0.6f, 48000);
    std::vector<float> speech(48000, 0.0f);
    tail.addTo(speech.data(), int(speech.size()));
    EXPECT_FLOAT_EQ(speech[0], 0.6f) << "no jump at the cut";
    for (int i = 1; i < 48000; ++i) ASSERT_LE(std::fabs(speech[i]), std::fabs(speech[i - 1]));
    // Down to nothing within 50 ms (about 25 times its 2 ms).
    EXPECT_EQ(speech[2400], 0.0f);
    EXPECT_EQ(tail.value, 0.0f);
    // Each step no larger than a small part of the swing: no click.
    for (int i = 1; i < 100; ++i) ASSERT_LT(std::fabs(speech[i] - speech[i - 1]), 0.01f);
}

}  // namespace
