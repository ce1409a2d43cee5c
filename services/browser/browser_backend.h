// The backend of the browser pages: the frame buffer drawn on the page's
// canvas at the 4:3 picture of a PC monitor, the page's keys and buttons as
// the PC keyboard reports them, a square-wave voice on the page's audio
// clock, and the clock.
//
// The program's blocking loops (a key wait, a timed wait, a tone) hand the
// page back to the browser while they wait and take up again where they
// were, so the program runs unchanged. The page itself (the canvas, the
// keys, the function-key bar, the audio graph) is in page_library.js; this
// side decides when to show, what a key is and when a tone is due.
#pragma once

#include <cstdint>
#include <string>

#include "services/backend.h"
#include "services/backend_clock.h"

class BrowserBackend : public Backend {
  public:
    // Sets the page up: the canvas, the bar of function keys (F9 only in
    // the VGA build), the key and touch handlers.
    BrowserBackend();
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    void poll() override;
    void waitForPress(double deadline) override;
    void emptyRead(bool repeated) override;
    void playTone(float frequency, float ticks) override;
    void beep() override;
    double now() override;
    void screenChanged() override;
    void shutdown() override;

  private:
    double steadySeconds() const;

    // Keys: the page queues them as they come; they reach the program here,
    // at a step boundary, as the window's events do. True when one was
    // pressed.
    bool takeKeys();

    // Display
    bool framePending() const;
    void showIfDue();
    void show();
    void tellScreenText();

    // Sound
    void queueTone(double frequency, double seconds, bool isBeep, float ticks);
    void toneWait();
    double drainSeconds() const;
    double audioSecondsAhead();

    // The program's clock counts tones as played from the moment they are
    // queued, whether they sound or not.
    ProgramClock clock_;
    double lastYield_ = 0.0;
    bool ended_ = false;

    std::uint64_t shownGeneration_ = ~std::uint64_t(0);
    bool wholeRepaint_ = true;
    double lastShow_ = -1.0;
    std::string lastScreenText_;

    // On the audio clock: the frame at which the next tone starts, and the
    // fraction of a frame carried on so that a run of tones never drifts
    // from its total length.
    bool audioRun_ = false;
    double cursorFrame_ = 0.0;
    FrameCarry frames_;
    // How late the page's timers have woken a tone wait lately.
    double lateWake_ = 0.0;
};
