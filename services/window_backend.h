// The backend of the window executables: an SDL2 window that shows the frame
// buffer at the 4:3 picture of a PC monitor, the keyboard as the PC reports
// it, a square-wave voice for the tones and the clock.
//
// Nothing of SDL shows in this header, so that the entry point and the rest
// of the services need no SDL include path.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "services/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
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
    double now() override;
    void screenChanged() override;
    void shutdown() override;

private:
    using Clock = std::chrono::steady_clock;

    // Events
    void pumpEvents();
    void waitForEvent(int milliseconds);
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void handleText(const char* utf8);
    void toggleFullscreen();

    // Display
    void showIfChanged();
    void show();
    void destroyTextures();

    // Sound
    void openAudio();
    void goSilent(const char* message, double queuedSeconds);
    void queueTone(double frequency, double seconds);
    void waitForAudio();
    static void audioCallback(void* self, std::uint8_t* stream, int length);
    void fillAudio(float* out, int count);

    double steadySeconds() const;

    // Clock
    Clock::time_point start_;
    double startOfDay_ = 0.0;

    // Window
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool targetsSupported_ = false;
    int maxTextureWidth_ = 0;
    int maxTextureHeight_ = 0;
    SDL_Texture* frame_ = nullptr;  // the frame buffer, one texel a pixel
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    SDL_Texture* scaled_ = nullptr;  // the frame blown up by whole factors
    int scaledWidth_ = 0;
    int scaledHeight_ = 0;
    std::vector<std::uint32_t> scaledPixels_;  // when render targets are missing
    std::uint64_t shownGeneration_ = ~std::uint64_t(0);
    bool forceShow_ = true;
    Clock::time_point lastShow_;
    Clock::time_point lastPump_;
    bool closed_ = false;

    // Sound. Everything from tones_ to gain_ belongs to the audio thread
    // while the device runs; the main thread touches it only under the
    // device lock.
    struct Tone {
        double frequency;  // 0 for silence
        std::int64_t samples;
    };
    std::uint32_t audioDevice_ = 0;
    bool audioStalled_ = false;
    bool silent_ = false;
    double silentEnd_ = 0.0;  // steadySeconds() at which the silent voice ends
    int sampleRate_ = 48000;
    std::int64_t aheadSamples_ = 960;  // playTone returns with this much left
    double sampleRemainder_ = 0.0;
    double gainStep_ = 0.0;
    std::deque<Tone> tones_;
    std::int64_t queuedSamples_ = 0;
    std::uint64_t callbacks_ = 0;
    double phase_ = 0.0;
    double voiceFrequency_ = 0.0;
    double gain_ = 0.0;
};
