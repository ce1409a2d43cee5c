// The window's voice with the real eSpeak NG: "perché" made into audible
// samples of a word's length, stressed where Italian stresses it; the text
// given to the engine for what it reads wrong; and the voice on its own
// thread as the sound device reads it: a word heard whole, a new word
// ending the old one, a stop ending it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "services/window/espeak_voice.h"
#include "services/window/speech_mix.h"
#include "services/window/window_speech.h"

namespace {

constexpr int kDeviceRate = 48000;

// The engine started, or the test skipped in a build without it.
#define REQUIRE_ENGINE()                                                   \
    do {                                                                   \
        std::string problem;                                               \
        if (!espeakBuiltIn()) GTEST_SKIP() << "a build without eSpeak NG"; \
        ASSERT_TRUE(startEspeak(problem)) << problem;                      \
    } while (false)

std::vector<float> synthesised(const std::string& text) {
    std::vector<float> samples;
    EXPECT_TRUE(espeakSynthesise(textForEspeak(text), [&](const float* s, int n) {
        samples.insert(samples.end(), s, s + n);
        return true;
    }));
    return samples;
}

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

TEST(SpeechEngine, PercheIsAWordOfSound) {
    REQUIRE_ENGINE();
    const int rate = espeakSampleRate();
    ASSERT_GT(rate, 8000);
    const std::vector<float> samples = synthesised("perché");
    const double seconds = double(samples.size()) / rate;
    // Two syllables at a child's pace: more than a blip, less than a phrase.
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.5);
    EXPECT_GT(rms(samples), 0.02) << "audible";
    float peak = 0;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f);
}

TEST(SpeechEngine, SlowerThanTheEnginesOwnPace) {
    REQUIRE_ENGINE();
    // The same phrase at eSpeak's default 175 words a minute lasts about
    // 1.35 s; at the children's 135 it is drawn out to about 1.7 s.
    const double seconds = double(synthesised("la mucca ci dà il latte").size()) / espeakSampleRate();
    EXPECT_GT(seconds, 1.35 * 175 / 135 * 0.9);
}

// The stress falls where the accent is written: perché on its last
// syllable, with the closed e; città on its last; c'è the open e.
TEST(SpeechEngine, StressWhereTheAccentIs) {
    REQUIRE_ENGINE();
    // clang-format off
    const struct { const char* text; const char* phonemes; } kWords[] = {
        {"perché",      "k'e"},
        {"città",       ":'a"},
        {"c'è",         "tS'E"},
        {"gl'italiani", "l^itali"},  // the gl of "gli", not its letters spelt out
        {"gl'imbrogli", "l^imb"},
    };
    // clang-format on
    for (const auto& w : kWords) {
        const std::string phonemes = espeakPhonemes(textForEspeak(w.text));
        EXPECT_NE(phonemes.find(w.phonemes), std::string::npos) << w.text << ": " << phonemes;
        EXPECT_EQ(phonemes.find("Elle"), std::string::npos) << w.text << ": " << phonemes;
    }
}

TEST(SpeechEngine, TextForTheEngine) {
    // clang-format off
    const struct { const char* spoken, *given; } kTexts[] = {
        {"gl'italiani",       "glitaliani"},
        {"GL'IDEALI",         "GLIDEALI"},
        {"gl\xE2\x80\x99imbrogli", "glimbrogli"},  // the typographic apostrophe
        {"quegl'altri",       "queglialtri"},      // gl'a is glia
        {"gl'uomini",         "gliuomini"},
        {"l'albero",          "l'albero"},
        {"qui non c'è",       "qui non c'è"},
        {"gl'",               "gl'"},
        {"perché",            "perché"},
    };
    // clang-format on
    for (const auto& t : kTexts) EXPECT_EQ(textForEspeak(t.spoken), t.given) << t.spoken;
}

// The sound device's side: buffers of tones (silence here) with the speech
// added, read as the device's thread would, at whatever pace: the making
// runs on the voice's own thread, and a reading that gets ahead of it reads
// silence and goes on where it was, so the samples that are not silence
// are those of the utterance at any pace. (The engine carries a little of
// one utterance into the next: the same word made twice differs by a few
// samples, so counts are compared within 2 %.) A limit of real time only
// stops a hang.
struct Heard {
    std::vector<float> samples;

    template <typename Done>
    void readUntil(WindowSpeech& speech, Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            float buffer[1024] = {};
            speech.mixInto(buffer, 1024, kDeviceRate);
            samples.insert(samples.end(), buffer, buffer + 1024);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::vector<float> sounding() const {
        std::vector<float> s;
        std::copy_if(samples.begin(), samples.end(), std::back_inserter(s), [](float x) { return x != 0.0f; });
        return s;
    }
};

// What the device hears of an utterance made alone and read out in one go.
std::vector<float> heardAlone(const std::string& text) {
    const std::vector<float> made = synthesised(text);
    std::vector<float> out(made.size() * 3 + 16);
    SpeechReader reader;
    out.resize(reader.read(made.data(), made.size(), true, double(espeakSampleRate()) / kDeviceRate, out.data(),
                           int(out.size())));
    std::vector<float> s;
    std::copy_if(out.begin(), out.end(), std::back_inserter(s), [](float x) { return x != 0.0f; });
    return s;
}

// Within 2 % of `samples`.
std::size_t atMost(const std::vector<float>& samples) { return samples.size() * 102 / 100; }
std::size_t atLeast(const std::vector<float>& samples) { return samples.size() * 98 / 100; }

// A cut utterance dies away within 50 ms: at most this many samples.
constexpr std::size_t kTail = kDeviceRate / 20;

TEST(WindowSpeech, AWordHeardWhole) {
    REQUIRE_ENGINE();
    const std::vector<float> alone = heardAlone("perché");
    WindowSpeech speech;
    EXPECT_FALSE(speech.busy());
    speech.say(textForEspeak("perché"));
    EXPECT_TRUE(speech.busy());
    Heard heard;
    heard.readUntil(speech, [&] { return !speech.busy(); });
    ASSERT_FALSE(speech.busy());
    // The word, whole and no more.
    EXPECT_LE(heard.sounding().size(), atMost(alone));
    EXPECT_GE(heard.sounding().size(), atLeast(alone));
    EXPECT_GT(rms(heard.sounding()), 0.01);
}

TEST(WindowSpeech, ANewWordEndsTheOld) {
    REQUIRE_ENGINE();
    // Minutes of speech, so that it is still being made when the word comes.
    std::string phrase;
    for (int i = 0; i < 30; ++i) phrase += "scialacqua il patrimonio, vino annacquato, acquolina in bocca, ";
    const std::vector<float> word = heardAlone("sì");
    WindowSpeech speech;
    speech.say(phrase);
    Heard before;
    // A fifth of a second of the phrase heard.
    before.readUntil(speech, [&] { return before.sounding().size() > kDeviceRate / 5; });
    ASSERT_GT(before.sounding().size(), std::size_t(kDeviceRate / 5));
    speech.say("sì");
    Heard after;
    after.readUntil(speech, [&] { return !speech.busy(); });
    ASSERT_FALSE(speech.busy());
    // Then only the phrase dying away where it stood and the word, whole:
    // nothing more of the phrase is heard, nor made.
    const std::size_t heard = after.sounding().size();
    EXPECT_LE(heard, atMost(word) + kTail);
    EXPECT_GE(heard, atLeast(word));
}

TEST(WindowSpeech, StopEndsIt) {
    REQUIRE_ENGINE();
    WindowSpeech speech;
    speech.say("la mucca ci dà il latte");
    Heard before;
    before.readUntil(speech, [&] { return before.sounding().size() > kDeviceRate / 10; });
    speech.stop();
    Heard after;
    after.readUntil(speech, [&] { return !speech.busy(); });
    ASSERT_FALSE(speech.busy());
    EXPECT_LE(after.sounding().size(), kTail);
    Heard later;
    later.readUntil(speech, [&] { return later.samples.size() >= std::size_t(kDeviceRate); });
    EXPECT_TRUE(later.sounding().empty());
}

}  // namespace
