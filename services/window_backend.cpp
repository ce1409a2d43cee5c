// The SDL2 window backend.
#include "services/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "services/cp437.h"
#include "services/video.h"

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kAmplitude = 0.15;         // of full scale: the speaker is no fanfare
constexpr double kLowestTone = 20.0;        // below and above this the voice is silent
constexpr double kHighestTone = 20000.0;
constexpr double kGainTime = 0.0005;        // seconds; softens the start and end of a tone
constexpr double kAheadSeconds = 0.02;      // audio left when playTone returns
constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr auto kShowInterval = std::chrono::milliseconds(16);

// The PC scan code of a key that arrives as a zero byte and its code, or 0.
int pcScanCode(SDL_Scancode code, bool numLock) {
    switch (code) {
    case SDL_SCANCODE_F1: return 59;
    case SDL_SCANCODE_F2: return 60;
    case SDL_SCANCODE_F3: return 61;
    case SDL_SCANCODE_F4: return 62;
    case SDL_SCANCODE_F5: return 63;
    case SDL_SCANCODE_F6: return 64;
    case SDL_SCANCODE_F7: return 65;
    case SDL_SCANCODE_F8: return 66;
    case SDL_SCANCODE_F9: return 67;
    case SDL_SCANCODE_F10: return 68;
    case SDL_SCANCODE_F11: return 133;
    case SDL_SCANCODE_F12: return 134;
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    default: break;
    }
    // With Num Lock on the keypad types digits, which come as text.
    if (numLock) return 0;
    switch (code) {
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    default: return 0;
    }
}

// The band-limited step correction of a square wave's edge at phase t for
// a phase step of dt per sample (PolyBLEP), so high notes do not alias.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The largest 4:3 rectangle centred in an area.
SDL_Rect pictureRect(int width, int height) {
    SDL_Rect r;
    if (std::int64_t(width) * 3 >= std::int64_t(height) * 4) {
        r.h = height;
        r.w = height * 4 / 3;
    } else {
        r.w = width;
        r.h = width * 3 / 4;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

// The whole factor that makes `size` reach at least `target`, kept within
// the largest texture the renderer can hold.
int wholeFactor(int size, int target, int maxTexture) {
    int k = std::max(1, (target + size - 1) / size);
    if (maxTexture > 0) k = std::max(1, std::min(k, maxTexture / size));
    return k;
}

}  // namespace

// ---------------------------------------------------------------------------
// Start and end

WindowBackend::WindowBackend() : start_(Clock::now()) {
    const std::time_t t = std::time(nullptr);
    if (const std::tm* local = std::localtime(&t))
        startOfDay_ = local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
    lastShow_ = start_;
    lastPump_ = start_;

    // A window like any other: let the desktop compositor and screen saver
    // carry on while it waits for a child's key.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tirlo: cannot open a window: %s\n", SDL_GetError());
        std::exit(1);
    }

    // A comfortable size, smaller when the desktop is small.
    int width = 960;
    int height = 720;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        const double fit = std::min(desktop.w * 0.9 / width, desktop.h * 0.85 / height);
        if (fit < 1.0) {
            width = std::max(320, int(width * fit));
            height = std::max(240, int(height * fit));
        }
    }
    window_ = SDL_CreateWindow("Tirlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        std::fprintf(stderr, "tirlo: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);

    // No vsync: presenting must never hold the program up for a display
    // refresh, the shows are paced here.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        std::fprintf(stderr, "tirlo: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window_);
        SDL_Quit();
        std::exit(1);
    }
    targetsSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);

    SDL_StartTextInput();
    openAudio();
}

WindowBackend::~WindowBackend() { shutdown(); }

void WindowBackend::shutdown() {
    if (closed_) return;
    closed_ = true;
    // A device whose thread hangs in the driver would hang the close too.
    if (audioDevice_ != 0 && !audioStalled_) SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    destroyTextures();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

// ---------------------------------------------------------------------------
// Clock

double WindowBackend::steadySeconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

double WindowBackend::now() { return startOfDay_ + steadySeconds(); }

// ---------------------------------------------------------------------------
// Events and waiting

void WindowBackend::poll() {
    // Called at every service call, so it looks at the clock only; events
    // and the display are handled a few times a frame.
    const Clock::time_point t = Clock::now();
    if (t - lastPump_ >= kPumpInterval) {
        lastPump_ = t;
        pumpEvents();
    }
    if (t - lastShow_ >= kShowInterval) showIfChanged();
}

void WindowBackend::waitForPress(double deadline) {
    showIfChanged();
    int milliseconds = 1000;
    if (deadline >= 0.0) {
        const double left = deadline - now();
        if (left <= 0.0) {
            pumpEvents();
            return;
        }
        milliseconds = int(std::min(1000.0, std::ceil(left * 1000.0)));
    }
    waitForEvent(std::max(1, milliseconds));
    showIfChanged();
}

void WindowBackend::emptyRead(bool repeated) {
    if (repeated) {
        // The program polls the keyboard in a loop: let it sleep a little
        // each time round so that it does not spin.
        showIfChanged();
        waitForEvent(10);
        showIfChanged();
    } else {
        lastPump_ = Clock::now();
        pumpEvents();
        if (lastPump_ - lastShow_ >= kShowInterval) showIfChanged();
    }
}

void WindowBackend::screenChanged() { forceShow_ = true; }

void WindowBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void WindowBackend::waitForEvent(int milliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        handleEvent(event);
        pumpEvents();
    }
    lastPump_ = Clock::now();
}

void WindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        exitProcess(0);
    case SDL_KEYDOWN:
        handleKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        handleText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            forceShow_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        destroyTextures();
        forceShow_ = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        forceShow_ = true;
        break;
    default:
        break;
    }
}

void WindowBackend::handleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const SDL_Scancode code = key.keysym.scancode;
    const Uint16 mod = key.keysym.mod;

    if ((mod & KMOD_CTRL) && sym == SDLK_c) exitProcess(0);

    if (sym == SDLK_RETURN || sym == SDLK_RETURN2 || sym == SDLK_KP_ENTER) {
        // Alt+Enter is the window's own.
        if (mod & KMOD_ALT) {
            if (!key.repeat) toggleFullscreen();
            return;
        }
        pressKey("\r");
        return;
    }
    // Printable keys come as text events, composed with any dead key
    // before them; only the keys that type no text are handled here.
    switch (sym) {
    case SDLK_ESCAPE:
        pressKey(std::string(1, '\x1b'));
        return;
    case SDLK_BACKSPACE:
        pressKey(std::string(1, '\b'));
        return;
    case SDLK_TAB:
        // Shift+Tab is the PC's back tab.
        pressKey((mod & KMOD_SHIFT) ? extendedKey(15) : std::string(1, '\t'));
        return;
    default:
        break;
    }
    const int scanCode = pcScanCode(code, (mod & KMOD_NUM) != 0);
    if (scanCode != 0) pressKey(extendedKey(scanCode));
}

void WindowBackend::handleText(const char* utf8) {
    for (unsigned char byte : utf8ToCp437(utf8)) {
        // Control characters, and the code page's symbols in 1-31 and 127,
        // would read as control keys, so they are no keys.
        if (byte < 32 || byte == 127) continue;
        pressKey(std::string(1, static_cast<char>(byte)));
    }
}

void WindowBackend::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    forceShow_ = true;
}

// ---------------------------------------------------------------------------
// Display

void WindowBackend::showIfChanged() {
    if (forceShow_ || frameGeneration() != shownGeneration_) show();
}

void WindowBackend::destroyTextures() {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    frame_ = nullptr;
    scaled_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
    scaledWidth_ = scaledHeight_ = 0;
}

void WindowBackend::show() {
    shownGeneration_ = frameGeneration();
    forceShow_ = false;
    lastShow_ = Clock::now();
    if (renderer_ == nullptr) return;

    const FrameBuffer& fb = frameBuffer();
    const int w = fb.width;
    const int h = fb.height;
    const std::vector<std::uint32_t> rgb = frameToRgb();
    if (w <= 0 || h <= 0 || rgb.size() < std::size_t(w) * std::size_t(h)) return;

    if (frame_ == nullptr || frameWidth_ != w || frameHeight_ != h) {
        if (frame_ != nullptr) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                   SDL_TEXTUREACCESS_STREAMING, w, h);
        if (frame_ == nullptr) return;
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        frameWidth_ = w;
        frameHeight_ = h;
    }
    SDL_UpdateTexture(frame_, nullptr, rgb.data(), w * int(sizeof(std::uint32_t)));

    // Both modes fill the same 4:3 picture. The frame is first blown up by
    // whole factors, every pixel the same number of texels, and only then
    // filtered down to the picture, so that no row or column ends up
    // thicker than its neighbours.
    int outWidth = 0;
    int outHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
    const SDL_Rect picture = pictureRect(outWidth, outHeight);
    const int kx = wholeFactor(w, picture.w, maxTextureWidth_);
    const int ky = wholeFactor(h, picture.h, maxTextureHeight_);

    if (scaled_ == nullptr || scaledWidth_ != w * kx || scaledHeight_ != h * ky) {
        if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
        scaled_ = SDL_CreateTexture(
            renderer_, SDL_PIXELFORMAT_RGB888,
            targetsSupported_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING, w * kx,
            h * ky);
        scaledWidth_ = scaled_ != nullptr ? w * kx : 0;
        scaledHeight_ = scaled_ != nullptr ? h * ky : 0;
        if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }

    SDL_Texture* source = frame_;
    if (scaled_ != nullptr && targetsSupported_) {
        if (SDL_SetRenderTarget(renderer_, scaled_) == 0) {
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = scaled_;
        }
    } else if (scaled_ != nullptr) {
        const int sw = w * kx;
        scaledPixels_.resize(std::size_t(sw) * std::size_t(h * ky));
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = &scaledPixels_[std::size_t(y) * ky * sw];
            for (int x = 0; x < w; ++x)
                std::fill_n(row + x * kx, kx, rgb[std::size_t(y) * w + x]);
            for (int r = 1; r < ky; ++r) std::copy_n(row, sw, row + std::size_t(r) * sw);
        }
        SDL_UpdateTexture(scaled_, nullptr, scaledPixels_.data(),
                          sw * int(sizeof(std::uint32_t)));
        source = scaled_;
    }

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &picture);
    SDL_RenderPresent(renderer_);
}

// ---------------------------------------------------------------------------
// Sound

void WindowBackend::openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        goSilent("tirlo: no sound device; running silent", 0.0);
        return;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &WindowBackend::audioCallback;
    want.userdata = this;
    SDL_AudioSpec have;
    SDL_zero(have);
    audioDevice_ = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audioDevice_ == 0) {
        goSilent("tirlo: no sound device; running silent", 0.0);
        return;
    }
    sampleRate_ = have.freq > 0 ? have.freq : want.freq;
    // The next tone must be queued before the device asks for it, so
    // playTone returns while a little more than one buffer is left.
    aheadSamples_ = std::max<std::int64_t>(std::llround(sampleRate_ * kAheadSeconds),
                                           2 * std::int64_t(have.samples));
    gainStep_ = 1.0 - std::exp(-1.0 / (sampleRate_ * kGainTime));
    SDL_PauseAudioDevice(audioDevice_, 0);
}

void WindowBackend::goSilent(const char* message, double queuedSeconds) {
    if (!silent_) std::fprintf(stderr, "%s\n", message);
    silent_ = true;
    silentEnd_ = steadySeconds() + queuedSeconds;
}

void WindowBackend::audioCallback(void* self, std::uint8_t* stream, int length) {
    static_cast<WindowBackend*>(self)->fillAudio(reinterpret_cast<float*>(stream),
                                                 length / int(sizeof(float)));
}

void WindowBackend::fillAudio(float* out, int count) {
    ++callbacks_;
    for (int i = 0; i < count; ++i) {
        double target = 0.0;
        if (!tones_.empty()) {
            Tone& tone = tones_.front();
            if (tone.frequency > 0.0) {
                voiceFrequency_ = tone.frequency;
                target = 1.0;
            }
            --queuedSamples_;
            if (--tone.samples <= 0) tones_.pop_front();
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
        double value = phase_ < 0.5 ? 1.0 : -1.0;
        value += polyBlep(phase_, dt);
        double half = phase_ + 0.5;
        if (half >= 1.0) half -= 1.0;
        value -= polyBlep(half, dt);
        out[i] = static_cast<float>(kAmplitude * gain_ * value);
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }
}

void WindowBackend::queueTone(double frequency, double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;
    if (!(frequency >= kLowestTone && frequency <= kHighestTone)) frequency = 0.0;
    if (silent_) {
        silentEnd_ = std::max(silentEnd_, steadySeconds()) + seconds;
        return;
    }
    // Whole samples, with the fraction carried to the next tone so that a
    // run of tones never drifts from its total length.
    const double exact = seconds * sampleRate_ + sampleRemainder_;
    const double whole = std::floor(exact);
    sampleRemainder_ = exact - whole;
    const std::int64_t samples = static_cast<std::int64_t>(whole);
    if (samples <= 0) return;
    SDL_LockAudioDevice(audioDevice_);
    if (!tones_.empty() && tones_.back().frequency == frequency)
        tones_.back().samples += samples;
    else
        tones_.push_back(Tone{frequency, samples});
    queuedSamples_ += samples;
    SDL_UnlockAudioDevice(audioDevice_);
}

void WindowBackend::waitForAudio() {
    std::uint64_t lastCallbacks = 0;
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        int milliseconds;
        if (silent_) {
            const double left = silentEnd_ - kAheadSeconds - steadySeconds();
            if (left <= 0.0) break;
            milliseconds = int(std::ceil(left * 1000.0));
        } else {
            SDL_LockAudioDevice(audioDevice_);
            const std::int64_t queued = queuedSamples_;
            const std::uint64_t callbacks = callbacks_;
            SDL_UnlockAudioDevice(audioDevice_);
            if (queued <= aheadSamples_) break;
            const Clock::time_point t = Clock::now();
            if (callbacks != lastCallbacks) {
                lastCallbacks = callbacks;
                lastProgress = t;
            } else if (t - lastProgress > std::chrono::seconds(1)) {
                // The device has stopped asking for audio: go on by the
                // clock rather than wait for ever.
                audioStalled_ = true;
                goSilent("tirlo: the sound device stopped; running silent",
                         double(queued) / sampleRate_);
                continue;
            }
            milliseconds = int(std::ceil(double(queued - aheadSamples_) * 1000.0 / sampleRate_));
        }
        showIfChanged();
        waitForEvent(std::clamp(milliseconds, 1, 50));
    }
    showIfChanged();
}

void WindowBackend::playTone(float frequency, float ticks) {
    queueTone(frequency, double(ticks) / kTicksPerSecond);
    waitForAudio();
}

void WindowBackend::beep() {
    queueTone(800.0, 0.25);
    waitForAudio();
}
