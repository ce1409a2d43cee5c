// The backend of the window executables: an SDL2 window that shows the frame
// buffer at the 4:3 picture of a PC monitor, the keyboard as the PC reports
// it, a square-wave voice for the tones and the clock.
//
// The picture is scaled on the processor into the window's own surface
// (window_scaler.h), so no graphics library is needed for a 320 x 200
// screen.
//
// Nothing of SDL shows in this header, so that the entry point and the rest
// of the services need no SDL include path.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "services/backend.h"
#include "services/backend_clock.h"
#include "services/window/window_scaler.h"
#include "services/window/window_speech.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_KeyboardEvent;
union SDL_Event;

class WindowBackend : public Backend {
  public:
    // Opens the window and the sound device. Without a display the process
    // ends with a message; without sound the program runs silent.
    WindowBackend();
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void poll() override;
    void waitForPress(double deadline) override;
    void emptyRead(bool repeated) override;
    void playTone(float frequency, float ticks) override;
    void beep() override;
    void say(const std::string& utf8Text) override;
    void stopSpeech() override;
    double now() override;
    void screenChanged() override;
    void shutdown() override;

  private:
    using Clock = std::chrono::steady_clock;

    // Start
    void openVideo();

    // Events
    void pumpEvents();
    // Sleeps until an event arrives, `seconds` have passed (no limit when
    // negative) or the sound device is due to be let go, then handles every
    // event that is there. An end signal wakes it (window_manners.h). A
    // repaint the events ask for is done at once.
    void waitForEvents(double seconds);
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void handleText(const char* utf8);
    void toggleFullscreen();
    void showPointer(bool shown);
    void endIfAsked();
    [[noreturn]] void endBySignal(int signal);

    // Display
    bool framePending() const;
    // A present while the program draws: at most once a display refresh,
    // and never while a run of tones has too little queued to outlast it.
    void presentIfDue();
    // A present when the program starts to wait.
    void presentIfPending();
    void present();

    // Sound
    bool openAudioDevice();
    void openAudio();
    void closeAudio();
    void restAudioIfIdle();
    // How long until restAudioIfIdle has the device to let go; -1 when it
    // has none.
    double secondsUntilRest();
    void wakeAudio();
    void goSilent(const std::string& message, double queuedSeconds);
    void queueTone(double frequency, double seconds);
    void toneWait();
    std::int64_t queuedSamples();
    std::int64_t lookaheadSamples() const;
    bool presentSafeForAudio();
    static void audioCallback(void* self, std::uint8_t* stream, int length);
    void fillAudio(float* out, int count);

    double steadySeconds() const;

    // Timestamps on standard error, when TIRLO_TIMING asks for them: the
    // first frame, the first finished screen, and for each key the present
    // of the first frame after it and of the frame the program has
    // finished when it waits again.
    void noteKeyEvent();
    void notePresent(double end);
    void noteWait();

    // Clock: the steady one from start_, and the program's, which counts
    // the tones queued ahead as played.
    Clock::time_point start_;
    ProgramClock clock_;

    // Window
    SDL_Window* window_ = nullptr;
    double refreshSeconds_ = 1.0 / 60.0;
    bool closed_ = false;
    bool signalsWakeWaits_ = false;
    bool pointerShown_ = true;
    // A key held down repeats: its repeats, and the text they type, are
    // left out until a key is pressed or let go.
    bool keyRepeating_ = false;
    Clock::time_point lastPump_;

    // Picture
    FrameScaler scaler_;
    std::uint64_t shownGeneration_ = ~std::uint64_t(0);
    bool wholeRepaint_ = true;
    double lastPresentStart_ = -1.0;
    double lastPresentEnd_ = -1.0;
    double slowPresent_ = 0.0;  // the slowest recent present, fading

    // Timing report
    bool timing_ = false;
    int presents_ = 0;
    bool screenReported_ = false;
    double keyAt_ = -1.0;          // steadySeconds() of a key not yet shown
    double keyFirstFrame_ = -1.0;  // end of the first present after it

    // Sound. The tone queue is shared with the audio thread under
    // audioLock_; everything from voicePhase_ on belongs to the audio thread.
    struct Tone {
        double frequency;  // 0 for silence
        std::int64_t samples;
    };
    std::uint32_t audioDevice_ = 0;
    bool audioResting_ = false;  // let go while nothing plays, opened for the next tone
    std::thread resting_;        // closes the device when it is let go
    bool audioStalled_ = false;
    bool silent_ = false;
    int sampleRate_ = 48000;
    std::int64_t drainSamples_ = 2048;  // a tone wait returns with this much left
    FrameCarry samples_;                // whole samples a tone, the fraction carried on
    double gainStep_ = 0.0;

    std::mutex audioLock_;
    std::deque<Tone> tones_;
    std::int64_t queuedSamples_ = 0;
    std::uint64_t callbacks_ = 0;
    bool runPlaying_ = false;  // the voice is in a run of tones
    bool runHeld_ = false;     // a new run has waited one device buffer

    double voicePhase_ = 0.0;
    double voiceFrequency_ = 0.0;
    double gain_ = 0.0;

    // Speech, added to the tones by the sound device's thread. The device
    // is not let go while it speaks, nor until kRestAfter after it was
    // last seen speaking.
    WindowSpeech speech_;
    double lastSpeech_ = -1e9;  // steadySeconds()
};
