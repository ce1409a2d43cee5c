// The voice as the replay tool records it: each utterance with the virtual
// time it starts at, a new one after the last, nothing at all with the
// voice off; speaking neither moves the clock nor is a step of the
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/backend.h"
#include "services/services.h"
#include "tests/unit/test_backend.h"

namespace {

std::vector<std::string> takeSpeech() {
    std::size_t dropped = 0;
    std::vector<std::string> lines = unitTestBackend().takeSpeech(dropped);
    EXPECT_EQ(dropped, 0u);
    return lines;
}

class SpeechLog : public ::testing::Test {
  protected:
    void SetUp() override { takeSpeech(); }
    void TearDown() override {
        setVoiceOn(false);
        takeSpeech();
    }
};

TEST_F(SpeechLog, NothingWithTheVoiceOff) {
    setVoiceOn(false);
    say("perché");
    stopSpeech();
    EXPECT_TRUE(takeSpeech().empty());
}

TEST_F(SpeechLog, EachUtteranceAtTheTimeItStarts) {
    setVoiceOn(true);
    const float start = clockSeconds();
    say("perché");
    EXPECT_EQ(clockSeconds(), start) << "speech takes no virtual time";
    playTone(440, 18.2f);  // one second
    // The next ends the first at once: it is noted, the first stays as it was.
    say("qui non c'è");
    say("c'è");
    stopSpeech();
    playTone(440, 9.1f);
    say("\"a\\b\"\t");
    const std::string t0 = formatNumber(start), t1 = formatNumber(start + 1.0f), t2 = formatNumber(start + 1.5f);
    const std::vector<std::string> expected = {
        "say " + t0 + " \"perché\"",
        "say " + t1 + " \"qui non c'è\"",
        "say " + t1 + " \"c'è\"",
        "say " + t2 + " \"\\\"a\\\\b\\\"\\x09\"",
    };
    EXPECT_EQ(takeSpeech(), expected);
    EXPECT_TRUE(takeSpeech().empty()) << "taken once";
}

// Turned off while it speaks, the voice ends the utterance, and what the
// program asks afterwards is not said.
TEST_F(SpeechLog, TurnedOffOnTheWay) {
    setVoiceOn(true);
    say("uva");
    setVoiceOn(false);
    say("oca");
    EXPECT_EQ(takeSpeech().size(), 1u);
}

// A function key pressed before the program speaks acts at the program's
// next step, not inside say: speaking does not change the course.
int handlerRuns = 0;
void countRun() { ++handlerRuns; }

TEST_F(SpeechLog, NoStepOfTheProgram) {
    setVoiceOn(true);
    handlerRuns = 0;
    trapFunctionKey(6, countRun);
    enableKeyTraps(6);
    pressKey(extendedKey(kF1ScanCode + 5));
    say("mela");
    stopSpeech();
    EXPECT_EQ(handlerRuns, 0);
    locate(1, 1);
    EXPECT_EQ(handlerRuns, 1);
    disableKeyTraps(6);
}

TEST_F(SpeechLog, KeepsTheLastUtterancesAndCountsTheDropped) {
    setVoiceOn(true);
    for (std::size_t i = 0; i < ReplayBackend::kSoundLogSize + 3; ++i) say("a");
    say("ultima");
    std::size_t dropped = 0;
    const std::vector<std::string> lines = unitTestBackend().takeSpeech(dropped);
    EXPECT_EQ(lines.size(), ReplayBackend::kSoundLogSize);
    EXPECT_EQ(dropped, 4u);
    EXPECT_EQ(lines.back(), "say " + formatNumber(clockSeconds()) + " \"ultima\"");
}

}  // namespace
