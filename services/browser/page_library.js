// The calls of browser_backend.cpp into the page (page/). The waits hand
// the page back to the browser: the program's stack is put aside and taken
// up again where it was when the wait ends.
mergeInto(LibraryManager.library, {
  tirlo_page_key: function (name, value) { TirloPage.addKey(UTF8ToString(name), value); },

  tirlo_page_start: function (cga) { TirloPage.start(cga); },

  tirlo_take_key: function () { return TirloPage.takeKey(); },

  tirlo_wait_for_key__deps: ['$callUserCallback'],
  tirlo_wait_for_key: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      TirloPage.waitForKey(milliseconds, function () { callUserCallback(wakeUp); });
    });
  },

  tirlo_sleep__deps: ['$callUserCallback'],
  tirlo_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      TirloPage.sleep(milliseconds, function () { callUserCallback(wakeUp); });
    });
  },

  tirlo_pause__deps: ['$callUserCallback'],
  tirlo_pause: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      TirloPage.pause(function () { callUserCallback(wakeUp); });
    });
  },

  tirlo_show: function (pointer, width, height) { TirloPage.show(pointer, width, height); },

  tirlo_audio_time: function () { return TirloPage.audioTime(); },
  tirlo_audio_rate: function () { return TirloPage.audioRate(); },
  tirlo_tone: function (frequency, ticks, isBeep, start, frames) {
    TirloPage.tone(frequency, ticks, isBeep, start, frames);
  },

  tirlo_seed: function () { return TirloPage.seed(); },
  tirlo_ended: function () { TirloPage.end(); },
  tirlo_screen_text: function (utf8) { TirloPage.screenText(UTF8ToString(utf8)); }
});
