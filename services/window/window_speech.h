// The window's voice: what the program asks to say is made into samples by
// eSpeak NG on a thread of its own, never on the thread that handles the
// keys, and read out by the sound device's thread on top of the tones.
//
// Nothing starts until the first say: with the voice off there is no
// thread, no engine and no memory of it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/window/speech_mix.h"

class WindowSpeech {
  public:
    WindowSpeech() = default;
    ~WindowSpeech();
    WindowSpeech(const WindowSpeech&) = delete;
    WindowSpeech& operator=(const WindowSpeech&) = delete;

    // Starts saying `utf8` (as the engine takes it: textForEspeak), ending
    // what is still being said or made. The first call starts the thread,
    // which starts the engine; no call waits for either. When the engine
    // cannot start, the thread says why on standard error, once, and
    // nothing is ever said.
    void say(const std::string& utf8);
    // Ends what is being said or made.
    void stop();
    // Ends the thread (what is being made stops there); nothing is said
    // any more. For the end of the process.
    void end();

    // The sound device's thread: adds the speech of the next `count`
    // samples at `rate` to `out`, the tones, each sum held within full
    // scale. An utterance starts to be heard once it is made or its first
    // tenth of a second is, so that the making, far faster than speech,
    // stays ahead of the reading. Costs one look at a flag when nothing is
    // said.
    void mixInto(float* out, int count, int rate);

    // Whether an utterance is being made or heard, or the end of one cut
    // short still dies away.
    bool busy();

  private:
    void run();
    void cut();

    std::mutex lock_;
    std::condition_variable wake_;
    std::thread thread_;
    bool quit_ = false;

    // What the program asked for last: every say and stop is a new request,
    // and what was made for an older one is thrown away.
    std::uint64_t request_ = 0;
    std::string text_;
    bool toMake_ = false;  // text_ waits for the thread

    // The utterance of the last request: its samples at the engine's rate
    // as far as they are made, and where the sound device is in them.
    bool utterance_ = false;
    std::vector<float> samples_;
    bool made_ = false;   // every sample is there
    bool heard_ = false;  // the device has started to read it
    int engineRate_ = 0;
    SpeechReader reader_;
    SpeechTail tail_;
    float last_ = 0.0f;  // the last speech sample the device was given
    int deviceRate_ = 48000;
    std::vector<float> speech_;  // one device buffer of speech

    // Whether there is anything to mix, read without the lock.
    std::atomic<bool> active_{false};
};
