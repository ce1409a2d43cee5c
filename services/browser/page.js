// The page around the program: the canvas that shows the frame buffer, the
// keys and the function-key bar, the system keyboard of a touch device and
// the sound. The program reaches it through page_library.js; nothing here
// runs while the program waits, unless the page is resized or a key comes.
var TirloPage = (function () {
  'use strict';

  // Keys not yet taken by the program: a few more than a quick typist gets
  // ahead. The rest of a flood is thrown away, as the PC keyboard's buffer
  // does when it is full.
  var MOST_QUEUED_KEYS = 16;
  var MOST_LOGGED_TONES = 20000;

  // The voice: the same square wave as the window's, fairly quiet, with
  // its start and end softened over half a millisecond.
  var AMPLITUDE = 0.15;
  var GAIN_TIME = 0.0005;

  // How a key travels to the program: a character typed is its code point;
  // a key that types no text is the number the program gave the page for
  // its name, from the program's own table of PC keys (page.addKey, before
  // the page starts). "Shift+" before a name is that key with Shift held.
  // The keypad with Num Lock off names its keys as the arrows and the rest;
  // with it on it types digits.
  var KEYS = {};
  // F11 and F12 are the browser's own (its full screen and its tools):
  // they never reach the program, which does not bind them either.
  var BROWSER_KEEPS = { F11: true, F12: true };

  // The page's own key: Alt+B takes the focus to the bar of function keys.
  var BAR_KEY = 'KeyB';

  var FUNCTION_KEYS = [
    [1, 'Info'], [2, 'Menu'], [3, 'Fasi'], [4, 'Dischi'], [5, 'Parole'],
    [6, 'Punti'], [7, 'Suoni'], [8, 'Melodia'], [9, 'Colore'], [10, 'Fine']
  ];

  var page = {
    build: 'vga',
    keys: [],
    // What the program does: 'running', 'key' (waits for a key), 'timed'
    // (waits for a key or the end of a time), 'tone' (waits for a tone to
    // be played), 'ended'.
    activity: 'running',
    keyWaits: 0,
    wake: null,
    wakeTimer: null,
    waiters: [],
    tones: [],
    tonesLogged: 0,
    // Whether a key or a button has reached the program: from then on
    // leaving the page loses the lesson's settings and scores.
    lessonStarted: false
  };

  page.addKey = function (name, value) { KEYS[name] = value; };

  function namedKey(name) {
    return Object.prototype.hasOwnProperty.call(KEYS, name) ? KEYS[name] : 0;
  }

  var screenBox = null;
  var canvas = null;
  var context = null;
  var typing = null;
  var frameCanvas = null;
  var frameContext = null;
  var frameImage = null;
  var scaledCanvas = null;
  var scaledContext = null;
  var scaledFresh = false;
  var picture = { x: 0, y: 0, w: 0, h: 0 };

  // --- keys ------------------------------------------------------------------

  function ended() { return page.activity === 'ended'; }

  function queueKey(key) {
    if (ended() || key <= 0) return;
    page.lessonStarted = true;
    if (page.keys.length < MOST_QUEUED_KEYS) page.keys.push(key);
    wakeProgram();
  }

  function queueText(text) {
    // One key a character: a composed à è é ì ò ù is one character.
    for (var i = 0; i < text.length; ) {
      var code = text.codePointAt(i);
      i += code > 0xFFFF ? 2 : 1;
      queueKey(code);
    }
  }

  function singleCharacter(text) {
    return typeof text === 'string' && text.length > 0 &&
      text.length === (text.codePointAt(0) > 0xFFFF ? 2 : 1);
  }

  // The rows of the page's own buttons, which the keyboard reaches with
  // Alt+B: the word list's row and the bar of function keys.
  var BUTTON_ROWS = ['words-row', 'bar'];

  function barButtons() {
    var buttons = [];
    BUTTON_ROWS.forEach(function (id) {
      var row = document.getElementById(id);
      if (!row) return;
      Array.prototype.forEach.call(row.children, function (b) {
        if (b.tagName === 'BUTTON' && b.offsetParent !== null) buttons.push(b);
      });
    });
    return buttons;
  }

  function inBar(element) {
    return !!element && !!element.parentNode && BUTTON_ROWS.indexOf(element.parentNode.id) >= 0;
  }

  // The keys of the bar while one of its buttons has the focus: Enter and
  // Space press it, Tab and the arrows move along, Esc goes back to the
  // picture. Gives true when the key was the bar's.
  function barKey(event) {
    var here = document.activeElement;
    if (!inBar(here)) return false;
    var key = event.key;
    if (key === 'Enter' || key === ' ') return true;  // the button's click
    var buttons = barButtons();
    var i = buttons.indexOf(here);
    var next = -1;
    if (key === 'ArrowRight' || (key === 'Tab' && !event.shiftKey)) next = i + 1;
    else if (key === 'ArrowLeft' || (key === 'Tab' && event.shiftKey)) next = i - 1;
    else if (key === 'Home') next = 0;
    else if (key === 'End') next = buttons.length - 1;
    if (next >= 0 || key === 'ArrowLeft' || key === 'Tab') {
      event.preventDefault();
      buttons[(next + buttons.length) % buttons.length].focus();
      return true;
    }
    if (key === 'Escape') {
      event.preventDefault();
      leaveBar();
      return true;
    }
    return false;
  }

  function leaveBar() {
    if (typing && document.activeElement === typing) return;
    if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  }

  function onKeyDown(event) {
    // Once the program has ended the keys are the page's: Tab, Enter and
    // Space work the button that starts again.
    if (ended()) return;
    // A key that an input method is still composing comes as text when
    // the composition ends.
    if (event.isComposing || event.keyCode === 229) return;
    if (barKey(event)) return;
    var key = event.key;
    if (key === 'Escape' && escapeKeptByPage()) {
      // Held back until it is let go: a long press leaves full screen.
      event.preventDefault();
      if (!event.repeat) heldEscape = { repeated: false };
      else if (heldEscape) heldEscape.repeated = true;
      return;
    }
    if (key === 'Alt' || key === 'AltGraph') {
      // Alone, Alt would take the next letter to the browser's menu bar.
      event.preventDefault();
      return;
    }
    if (event.code === BAR_KEY && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      var first = document.getElementById('f1');
      if (first) first.focus();
      return;
    }
    if (key === '\u0000' || (key === '' && !event.code)) {
      // A character sent as a keysym, as an on-screen keyboard does: the
      // key event does not carry it, the text field receives it.
      focusTyping();
      return;
    }
    if (key === 'Enter' && event.altKey) {
      // Alt+Enter is the page's own, as it is the window's.
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    // A dead key alone is no key; the character it composes comes with the
    // next key.
    if (key === 'Dead' || key === 'Unidentified' || key === 'Process') return;
    if (BROWSER_KEEPS[key]) return;
    // Shift+Tab is the PC's back tab.
    var named = (event.shiftKey && namedKey('Shift+' + key)) || namedKey(key);
    if (named) {
      event.preventDefault();
      if (!event.repeat) queueKey(named);
      return;
    }
    // The browser's own shortcuts stay its own; AltGr, which some systems
    // report as Ctrl+Alt, types characters.
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey && !altGraph && !event.altKey) || event.metaKey) return;
    if (singleCharacter(key)) {
      // Taken here: nothing goes on to the text field or scrolls the page.
      event.preventDefault();
      if (!event.repeat) queueText(key);
    }
  }

  // A key held down is one key: a child resting a finger on a key would
  // otherwise make thirty wrong keys a second, and a key held on the class
  // screen or on a question would go on to the next screen as wrong keys.
  // No key of the program is meant to be held: every screen takes single
  // presses (no arrow moves along a list, no word is typed and rubbed out).
  // So the auto-repeat of every key is left out above, kept off the text
  // field too; the first press is taken as it always was.
  //
  // In full screen, where the page keeps Esc from the browser (Chromium's
  // keyboard lock), a long press of Esc leaves full screen: the page gives
  // Esc to the program when it is let go, and only if it was not held
  // (no repeat came) and full screen is still on.
  var heldEscape = null;
  var escapeLocked = false;

  function fullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }

  function escapeKeptByPage() { return escapeLocked && fullscreen(); }

  // The text field behind the picture: on a touch device a tap on the
  // picture focuses it and the system keyboard comes up. What it types
  // arrives here as input events instead of key events.
  function onBeforeInput(event) {
    var type = event.inputType || '';
    if (type === 'insertText' || type === 'insertReplacementText') {
      if (event.data) queueText(event.data);
    } else if (type === 'deleteContentBackward') {
      queueKey(namedKey('Backspace'));
    } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
      queueKey(namedKey('Enter'));
    } else {
      return;  // a composition: its text comes at its end
    }
    startAudio();
    event.preventDefault();
    clearTyping();
  }

  function onCompositionEnd(event) {
    if (event.data) queueText(event.data);
    clearTyping();
  }

  function clearTyping() {
    // Left with a blank, so that a backspace on the system keyboard has
    // something to take away and reports itself.
    if (typing && typing.value !== ' ') typing.value = ' ';
  }

  function onKeyUp(event) {
    if (ended()) return;
    // The browser's menu bar opens as a lone Alt is let go.
    if (event.key === 'Alt' || event.key === 'AltGraph') event.preventDefault();
    if (event.key === 'Escape' && heldEscape) {
      var press = heldEscape;
      heldEscape = null;
      event.preventDefault();
      if (!press.repeated && escapeKeptByPage()) queueKey(namedKey('Escape'));
    }
  }

  function focusTyping() {
    if (typing && document.activeElement !== typing) {
      typing.focus({ preventScroll: true });
      clearTyping();
    }
  }

  function onPictureTap() {
    startAudio();
    focusTyping();
  }

  // Leaving the page (a reload, closing the tab) ends the lesson: the
  // browser asks first while one is going on.
  function onBeforeUnload(event) {
    if (!page.lessonStarted || ended() || setup.leaving) return;
    event.preventDefault();
    event.returnValue = '';
  }

  function pressFunctionKey(n) {
    startAudio();
    queueKey(namedKey('F' + n));
  }

  // --- the program's waits ----------------------------------------------------

  // A key, or the end of a timed wait, takes the program up again; just
  // after the event that brought it, so that the keys of one input event
  // all arrive together, and not more often than the display refreshes:
  // the keys of a flood wait in the queue, and the program's key wait
  // throws away those typed ahead, as the window's does.
  var WAKE_INTERVAL = 16;
  var lastWake = -Infinity;
  var wakeLater = null;
  function wakeProgram() {
    if (!page.wake || wakeLater !== null) return;
    var early = lastWake + WAKE_INTERVAL - performance.now();
    if (early > 0) {
      wakeLater = setTimeout(function () { wakeLater = null; wakeProgram(); }, early);
      return;
    }
    lastWake = performance.now();
    var wake = page.wake;
    page.wake = null;
    if (page.wakeTimer !== null) clearTimeout(page.wakeTimer);
    page.wakeTimer = null;
    page.activity = 'running';
    Promise.resolve().then(wake);
  }

  // The program waits for a key, for at most `milliseconds` when that is
  // not negative. `wake` takes it up again.
  page.waitForKey = function (milliseconds, wake) {
    page.wake = wake;
    if (milliseconds >= 0) {
      page.activity = 'timed';
      page.wakeTimer = setTimeout(function () { page.wakeTimer = null; wakeProgram(); },
                                  Math.max(0, milliseconds));
    } else {
      page.activity = 'key';
      page.keyWaits += 1;
      settleWaiters();
    }
  };

  // The program waits for a tone to be played: keys do not end it.
  page.sleep = function (milliseconds, wake) {
    page.activity = 'tone';
    setTimeout(function () { page.activity = 'running'; wake(); }, Math.max(0, milliseconds));
  };

  // A short break in a long stretch of work, so that the page can show
  // the picture and take keys.
  var channel = null;
  page.pause = function (wake) {
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = function () {
        var w = channel.pending;
        channel.pending = null;
        if (w) w();
      };
    }
    channel.pending = wake;
    channel.port2.postMessage(0);
  };

  page.takeKey = function () { return page.keys.length ? page.keys.shift() : 0; };

  page.end = function () {
    page.activity = 'ended';
    page.keys = [];
    document.body.classList.add('ended');
    var note = document.getElementById('end-note');
    if (note) note.hidden = false;
    var again = document.getElementById('again');
    if (again) {
      again.tabIndex = 0;
      again.focus();
    }
    settleWaiters();
  };

  function settleWaiters() {
    var still = [];
    page.waiters.forEach(function (w) {
      if (ended() || setup.refused) w.resolve(-1);
      else if (page.activity === 'key' && page.keyWaits > w.after) w.resolve(page.keyWaits);
      else still.push(w);
    });
    page.waiters = still;
  }

  // --- the picture -----------------------------------------------------------

  // The largest 4:3 rectangle centred in an area, as the window has it.
  function pictureRect(width, height) {
    var r = {};
    if (width * 3 >= height * 4) {
      r.h = height;
      r.w = Math.floor(height * 4 / 3);
    } else {
      r.w = width;
      r.h = Math.floor(width * 3 / 4);
    }
    r.x = Math.floor((width - r.w) / 2);
    r.y = Math.floor((height - r.h) / 2);
    return r;
  }

  page.show = function (pointer, width, height) {
    if (!frameCanvas || frameCanvas.width !== width || frameCanvas.height !== height) {
      frameCanvas = frameCanvas || document.createElement('canvas');
      frameCanvas.width = width;
      frameCanvas.height = height;
      frameContext = frameCanvas.getContext('2d', { alpha: false });
      frameImage = frameContext.createImageData(width, height);
    }
    var source = HEAPU32.subarray(pointer >> 2, (pointer >> 2) + width * height);
    var out = frameImage.data;
    for (var i = 0, j = 0; i < source.length; i += 1, j += 4) {
      var v = source[i];
      out[j] = (v >>> 16) & 255;
      out[j + 1] = (v >>> 8) & 255;
      out[j + 2] = v & 255;
      out[j + 3] = 255;
    }
    frameContext.putImageData(frameImage, 0, 0);
    scaledFresh = false;
    composeSoon();
  };

  // The canvas is drawn once a display refresh at most, when the browser
  // paints: however fast the program changes the frame (a flood of keys),
  // the page keeps painting.
  var composeRequest = 0;
  var composeWaiters = [];
  function composeSoon() {
    if (composeRequest) return;
    composeRequest = requestAnimationFrame(function () {
      composeRequest = 0;
      compose();
      var w = composeWaiters;
      composeWaiters = [];
      w.forEach(function (resolve) { resolve(); });
    });
  }

  // The text the screen shows, for a screen reader; it is read out once
  // it has stood still for a moment, not at every letter of a line.
  var SCREEN_TEXT_DELAY = 300;
  var screenText = { shown: '', pending: '', timer: null };
  page.screenText = function (text) {
    screenText.pending = readableText(text);
    if (screenText.timer !== null) clearTimeout(screenText.timer);
    screenText.timer = setTimeout(function () {
      screenText.timer = null;
      if (screenText.pending === screenText.shown) return;
      screenText.shown = screenText.pending;
      var region = document.getElementById('screen-text');
      if (region) region.textContent = screenText.shown;
    }, SCREEN_TEXT_DELAY);
  };

  // The screen's rows as the program hands them over are its glyphs, and
  // some of its drawing is made of glyphs too: the frames of the letters and
  // the rule under a menu read as runs of "_" (6 to 77 of them), which a
  // screen reader reads out one by one. Those runs, and the box and block
  // characters, are drawing; the words, the score line and the menus' texts
  // stay, and a single "_" or "-" and a double "--" are text.
  var DRAWING = /([_\-=~])\1{2,}|[\u2500-\u259F]+/g;
  function readableText(text) {
    return text.split('\n').map(function (line) {
      return line.replace(DRAWING, ' ').replace(/ {2,}/g, ' ').trim();
    }).filter(function (line) { return line !== ''; }).join('\n');
  }

  // Both modes fill the same 4:3 picture. The frame is first blown up by
  // whole factors, every pixel the same number of texels, and only then
  // filtered down to the picture, so that no row or column ends up thicker
  // than its neighbours. Black around it.
  function compose() {
    if (!canvas) return;
    var ratio = window.devicePixelRatio || 1;
    var box = screenBox.getBoundingClientRect();
    var cw = Math.max(1, Math.round(box.width * ratio));
    var ch = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== cw || canvas.height !== ch) {
      canvas.width = cw;
      canvas.height = ch;
      context = canvas.getContext('2d', { alpha: false });
    }
    context.fillStyle = '#000';
    context.fillRect(0, 0, cw, ch);
    if (!frameCanvas) return;
    picture = pictureRect(cw, ch);
    var w = frameCanvas.width;
    var h = frameCanvas.height;
    var kx = Math.max(1, Math.ceil(picture.w / w));
    var ky = Math.max(1, Math.ceil(picture.h / h));
    if (!scaledCanvas) scaledCanvas = document.createElement('canvas');
    if (scaledCanvas.width !== w * kx || scaledCanvas.height !== h * ky) {
      scaledCanvas.width = w * kx;
      scaledCanvas.height = h * ky;
      scaledContext = scaledCanvas.getContext('2d', { alpha: false });
      scaledFresh = false;
    }
    if (!scaledFresh) {
      scaledContext.imageSmoothingEnabled = false;
      scaledContext.drawImage(frameCanvas, 0, 0, w * kx, h * ky);
      scaledFresh = true;
    }
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';
    context.drawImage(scaledCanvas, picture.x, picture.y, picture.w, picture.h);
  }

  // In full screen the browser keeps Esc to leave it. Where it lets the
  // page lock the key, Esc stays the program's (and a long press leaves
  // full screen); elsewhere a note says how it goes.
  function onFullscreenChange() {
    var full = fullscreen();
    var lock = navigator.keyboard && navigator.keyboard.lock;
    var note = document.getElementById('esc-note');
    escapeLocked = false;
    heldEscape = null;
    if (full && lock) {
      var locked = navigator.keyboard.lock(['Escape']);
      if (locked && locked.then) {
        locked.then(function () { escapeLocked = fullscreen(); },
                    function () { if (note) note.hidden = false; });
      }
    } else if (full) {
      if (note) {
        note.hidden = false;
        setTimeout(function () { note.hidden = true; }, 6000);
      }
    } else {
      if (lock && navigator.keyboard.unlock) navigator.keyboard.unlock();
      if (note) note.hidden = true;
    }
  }

  function toggleFullscreen() {
    var d = document;
    if (d.fullscreenElement || d.webkitFullscreenElement) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
    } else {
      var e = d.documentElement;
      var request = e.requestFullscreen || e.webkitRequestFullscreen;
      if (request) {
        var done = request.call(e);
        if (done && done.catch) done.catch(function () {});
      }
    }
  }

  // --- sound -----------------------------------------------------------------

  var audio = { context: null, voice: null, gain: null, idleTimer: null, end: 0,
                // When the page last asked the audio to run (performance.now),
                // and where the audio clock stood then.
                askedAt: -1, clockAtAsk: 0, sleepTimer: null, gaveUp: false,
                // The suspend under way, if any.
                sleeping: null };
  // How long a tone may wait for the audio clock to start, and how long
  // the page waits before it asks a clock that did not start again.
  var AUDIO_START_PATIENCE = 3000;
  var AUDIO_ASK_AGAIN = 5000;
  // How long the audio runs on with nothing to play before it sleeps.
  var AUDIO_SLEEP_AFTER = 3000;

  // Browsers let a page sound only after the person has done something on
  // it. The audio starts at the first thing done anywhere on the page (a
  // key, a click, a tap), and each one after it wakes it or keeps it awake
  // for a while: a browser takes a moment to start its audio (Chromium up
  // to a second the first time, Firefox with a sound server up to two, and
  // as long to wake it), and the first key of the exercise after the title
  // screens finds it running, its tone on time. Until it runs, tones keep
  // their timing in silence.
  function onGesture() {
    if (!ended()) startAudio();
  }

  function startAudio() {
    var c = audio.context;
    if (!c) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio.context = new Context({ latencyHint: 'interactive' });
      } catch (e) {
        return;
      }
      // Asked for even when it says it runs: its clock has yet to start.
      askAudio();
    } else if (c.state === 'closed' || audio.voice) {
      // A tone plays, and the audio stays awake until it is over.
      return;
    } else if (c.state !== 'running' || audio.sleeping) {
      // Asleep, or held back by a browser that took the first gesture for
      // none (Esc is no gesture to Chromium).
      askAudio();
    }
    // With nothing to play, the audio sleeps a while after the last gesture.
    if (audio.sleepTimer !== null) clearTimeout(audio.sleepTimer);
    audio.sleepTimer = setTimeout(sleepAudio, AUDIO_SLEEP_AFTER);
  }

  function askAudio() {
    var c = audio.context;
    audio.askedAt = performance.now();
    // After a suspend still under way, the clock counts from its end.
    audio.clockAtAsk = Infinity;
    var resume = function () {
      audio.clockAtAsk = c.currentTime;
      var resumed = c.resume();
      if (resumed && resumed.catch) resumed.catch(function () {});
    };
    if (audio.sleeping) audio.sleeping.then(resume, resume);
    else resume();
  }

  // The audio clock has started once it runs past where it stood when the
  // page asked for it: a context can say it runs before its clock moves,
  // and a tone scheduled then is never heard.
  function audioClockRuns() {
    var c = audio.context;
    return c.state === 'running' && !audio.sleeping &&
      (audio.askedAt < 0 || c.currentTime > audio.clockAtAsk);
  }

  // Seconds on the audio clock; -1 while no audio runs (nobody has touched
  // the page yet, or the browser gives none); -2 while it is starting, for
  // a moment: the tone waits for it.
  page.audioTime = function () {
    var c = audio.context;
    if (!c) return -1;
    if (audioClockRuns()) {
      audio.askedAt = -1;
      audio.gaveUp = false;
      return c.currentTime;
    }
    if (c.state === 'closed') return -1;
    var since = performance.now() - audio.askedAt;
    if (audio.askedAt < 0 || since > AUDIO_ASK_AGAIN) {
      askAudio();
      since = 0;
    }
    // A clock that did not start in time is not waited for again; tones
    // keep their time in silence until it runs.
    if (audio.gaveUp) return -1;
    if (since < AUDIO_START_PATIENCE) return -2;
    audio.gaveUp = true;
    return -1;
  };
  page.audioRate = function () { return audio.context ? audio.context.sampleRate : 48000; };

  // A tone the program asked for. It sounds from audio frame `start` for
  // `frames` frames; a start below 0 is a tone timed in silence.
  page.tone = function (frequency, ticks, isBeep, start, frames) {
    if (page.tones.length < MOST_LOGGED_TONES) {
      page.tones.push({ frequency: frequency, ticks: ticks, beep: !!isBeep,
                        start: start, frames: frames,
                        clock: audio.context ? audio.context.currentTime : -1 });
    }
    page.tonesLogged += 1;
    if (start < 0 || frames <= 0 || !audio.context) return;
    if (audio.sleepTimer !== null) clearTimeout(audio.sleepTimer);
    audio.sleepTimer = null;
    var c = audio.context;
    var rate = c.sampleRate;
    // Each change lands on its frame: half a frame early, as a change takes
    // effect at the first frame not before its time.
    var t0 = (start - 0.5) / rate;
    var t1 = (start + frames - 0.5) / rate;
    if (!audio.voice) {
      audio.gain = c.createGain();
      audio.gain.gain.value = 0;
      audio.voice = c.createOscillator();
      audio.voice.type = 'square';
      audio.voice.frequency.value = frequency > 0 ? frequency : 440;
      audio.voice.connect(audio.gain);
      audio.gain.connect(c.destination);
      audio.voice.start();
    }
    var gain = audio.gain.gain;
    gain.cancelScheduledValues(t0);
    audio.voice.frequency.cancelScheduledValues(t0);
    // After a tone the voice rings on at its pitch while its gain dies
    // away; a new pitch carries the phase on, so neither clicks.
    if (frequency > 0) {
      audio.voice.frequency.setValueAtTime(frequency, t0);
      gain.setTargetAtTime(AMPLITUDE, t0, GAIN_TIME);
    } else {
      gain.setTargetAtTime(0, t0, GAIN_TIME);
    }
    gain.setTargetAtTime(0, t1, GAIN_TIME);
    audio.end = t1;
    // A voice left with nothing to play is taken down, so that the audio
    // graph is idle while the program waits for a key.
    if (audio.idleTimer !== null) clearTimeout(audio.idleTimer);
    audio.idleTimer = setTimeout(stopVoice, Math.max(0, (t1 - c.currentTime) * 1000) + 250);
  };

  function stopVoice() {
    audio.idleTimer = null;
    if (!audio.voice) return;
    if (audio.context.currentTime < audio.end + 0.1) {
      audio.idleTimer = setTimeout(stopVoice, 250);
      return;
    }
    audio.voice.stop();
    audio.voice.disconnect();
    audio.gain.disconnect();
    audio.voice = null;
    audio.gain = null;
    if (audio.sleepTimer !== null) clearTimeout(audio.sleepTimer);
    audio.sleepTimer = setTimeout(sleepAudio, AUDIO_SLEEP_AFTER);
  }

  // A running audio context costs the tab a little all the time, even
  // silent: after a while with nothing to play it sleeps until the next
  // tone asks for it. Not at once: waking takes a browser a moment (up to
  // a second in some), which a run of tones, one a key, should not pay.
  function sleepAudio() {
    audio.sleepTimer = null;
    if (audio.voice) return;
    if (audio.context.state === 'suspended' && audio.askedAt >= 0 &&
        performance.now() - audio.askedAt < AUDIO_ASK_AGAIN) {
      // Still starting: it sleeps once it has started.
      audio.sleepTimer = setTimeout(sleepAudio, AUDIO_SLEEP_AFTER);
      return;
    }
    if (audio.context.state === 'running' && !audio.sleeping) {
      var sleeping = audio.context.suspend() || Promise.resolve();
      audio.sleeping = sleeping;
      var awake = function () { if (audio.sleeping === sleeping) audio.sleeping = null; };
      sleeping.then(awake, awake);
      audio.askedAt = -1;
    }
  }

  // --- start -----------------------------------------------------------------

  // The seed of the random numbers: the page's `seed` parameter (a whole
  // number), else one from the clock.
  page.seed = function () {
    var m = /[?&#]seed=(\d{1,15})(?:$|[&#])/.exec(location.search + location.hash);
    if (m) return Number(m[1]);
    return Math.floor(Date.now() * 1000 + Math.random() * 1000) % 9007199254740991;
  };

  function buildBar(bar) {
    FUNCTION_KEYS.forEach(function (entry) {
      var n = entry[0];
      if (n === 9 && page.build === 'cga') return;  // the CGA build has no drawing colour
      var button = document.createElement('button');
      button.type = 'button';
      button.className = 'fkey';
      button.id = 'f' + n;
      button.tabIndex = -1;
      button.innerHTML = '<span class="name">F' + n + '</span><span class="label">' +
        entry[1] + '</span>';
      button.setAttribute('aria-label', 'F' + n + ' ' + entry[1]);
      // The button must not take the focus from the text field, or the
      // system keyboard of a tablet would go away.
      button.addEventListener('mousedown', function (e) { e.preventDefault(); });
      button.addEventListener('click', function () { pressFunctionKey(n); });
      bar.appendChild(button);
    });
    var full = document.getElementById('fullscreen');
    if (full) {
      bar.appendChild(full);
      full.tabIndex = -1;
      full.addEventListener('mousedown', function (e) { e.preventDefault(); });
      full.addEventListener('click', function () { startAudio(); toggleFullscreen(); });
    }
  }

  page.start = function (cga) {
    setup.started = true;
    page.build = cga ? 'cga' : 'vga';
    document.body.classList.add(page.build);
    document.title = cga ? 'Tirlo (CGA)' : 'Tirlo';
    screenBox = document.getElementById('screen');
    canvas = document.getElementById('picture');
    typing = document.getElementById('typing');
    context = canvas.getContext('2d', { alpha: false });
    buildBar(document.getElementById('bar'));

    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('beforeunload', onBeforeUnload);
    document.addEventListener('fullscreenchange', onFullscreenChange);
    document.addEventListener('webkitfullscreenchange', onFullscreenChange);
    // The gestures a browser lets a page sound after, anywhere on it; seen
    // first, before a panel takes its keys for itself.
    ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'].forEach(function (type) {
      window.addEventListener(type, onGesture, { capture: true, passive: true });
    });
    canvas.addEventListener('click', onPictureTap);
    typing.addEventListener('beforeinput', onBeforeInput);
    typing.addEventListener('compositionend', onCompositionEnd);
    typing.addEventListener('input', function (e) { if (!e.isComposing) clearTyping(); });

    // Only a change of size draws the picture again.
    if (window.ResizeObserver) new ResizeObserver(function () { compose(); }).observe(screenBox);
    else window.addEventListener('resize', compose);
    compose();
  };

  // --- the teacher's setup: the address's parameters and the word list ---------

  // The address's parameters are the program's options by their names,
  // ?phases=1-3&type=2&sound=on&melody=0&lock=on: a value goes after its
  // option; a switch (an option with no value) is on with "on" or with no
  // value at all, and left out with "off". The program reads them with its
  // own table of options and says what is wrong, as on a command line.
  var SWITCHES = { lock: true };
  // The page's own parameters, which the program never sees: the seed, and
  // registro, which shows the pupils' records control (records.js).
  var PAGE_PARAMETERS = { seed: true, registro: true };
  // Options a page never takes from its address, each with why: a page
  // cannot open a file by its name.
  var NOT_FROM_ADDRESS = {
    words: 'le parole di un file si scelgono con il pulsante «Parole da un file…» o trascinando il file sulla pagina',
    records: 'la pagina non scrive un registro in un file',
    class: 'la pagina non legge l\'elenco della classe da un file',
    help: 'vale solo sulla riga di comando',
    version: 'vale solo sulla riga di comando'
  };

  // The word list a teacher picked, kept for the next visits: the file's
  // name and its text, in the browser's local storage. The program reads it
  // as --words from the page's own file system. Each tab also keeps the
  // list it practises in its session storage, under the same name (the
  // built-in words as { builtIn: true }): a reload, the teacher's or the
  // browser's, goes on with the tab's own list even when another tab has
  // picked another one meanwhile; a new tab takes the list picked last.
  var KEPT_WORDS = 'tirlo.parole';
  var WORDS_FOLDER = '/parole';
  // More than any word file may hold (the reader says when one is too
  // large): the rest of a larger file is never read into the page.
  var MOST_WORD_FILE_BYTES = 1024 * 1024;

  var setup = {
    arguments: [],  // the program's command line, its name left out
    locked: false,
    words: null,  // the kept list in use: { name, text }
    started: false,  // the program has got past its command line
    refused: false,  // it has not: the message says why
    ready: false,  // the program's code can be called
    whenReady: [],
    leaving: false  // the page is loaded again because the teacher asked
  };

  // The program's command line from the address's parameters; what the
  // page itself cannot take is in `faults`.
  function addressArguments(search) {
    var args = [];
    var faults = [];
    new URLSearchParams(search).forEach(function (value, name) {
      if (PAGE_PARAMETERS[name]) return;
      if (Object.prototype.hasOwnProperty.call(NOT_FROM_ADDRESS, name)) {
        faults.push('Il parametro «' + name + '» dell\'indirizzo non vale in questa pagina: ' +
          NOT_FROM_ADDRESS[name] + '.');
      } else if (SWITCHES[name]) {
        if (value === 'on' || value === '') args.push('--' + name);
        else if (value !== 'off') faults.push('Il parametro «' + name + '» dell\'indirizzo vale on oppure off, non «' + value + '».');
      } else {
        args.push('--' + name, value);
      }
    });
    return { args: args, faults: faults, locked: args.indexOf('--lock') >= 0 };
  }

  function wordList(value) {
    return value && typeof value.name === 'string' && typeof value.text === 'string' ? value : null;
  }

  function readKeptWords() {
    try {
      return wordList(JSON.parse(localStorage.getItem(KEPT_WORDS) || 'null'));
    } catch (e) {
      // no storage, or nothing readable in it: the built-in words
    }
    return null;
  }

  // This tab's list: a list, null for the built-in words, undefined when
  // the tab has none yet (it is new) or keeps nothing.
  function readTabWords() {
    try {
      var tab = JSON.parse(sessionStorage.getItem(KEPT_WORDS) || 'null');
      if (tab && tab.builtIn === true) return null;
      return wordList(tab) || undefined;
    } catch (e) {
      return undefined;
    }
  }

  function keepTabWords(list) {
    try {
      sessionStorage.setItem(KEPT_WORDS, JSON.stringify(list || { builtIn: true }));
    } catch (e) {
      // a tab that keeps nothing of its own takes the list kept last
    }
  }

  // The list picked: kept for new tabs and for this one (`forTab`, when
  // given, for this one). Gives false, with the reason on the page, when
  // the browser keeps nothing.
  function keepWords(kept, forTab) {
    try {
      if (kept) localStorage.setItem(KEPT_WORDS, JSON.stringify(kept));
      else localStorage.removeItem(KEPT_WORDS);
    } catch (e) {
      showWordErrors(kept ? kept.name : '', ['Questo browser non lascia alla pagina conservare l\'elenco di ' +
        'parole (la memoria locale del sito è spenta o piena).']);
      return false;
    }
    keepTabWords(forTab === undefined ? kept : forTab);
    return true;
  }

  // The kept list's file in the page's file system: its own name, with
  // nothing in it that a path would take as a folder.
  function wordFilePath(name) {
    var plain = name.replace(/[\/\u0000-\u001f]/g, '_');
    return WORDS_FOLDER + '/' + (plain === '' || plain === '.' || plain === '..' ? 'parole.txt' : plain);
  }

  function writeKeptWords() {
    if (!setup.words) return;
    FS.mkdir(WORDS_FOLDER);
    FS.writeFile(wordFilePath(setup.words.name), new TextEncoder().encode(setup.words.text));
  }

  // The reader's messages on a word file, none when it is good: the
  // program's own reader, the one --words uses.
  function checkWordFile(name, bytes) {
    var nameBytes = new TextEncoder().encode(name);
    var namePointer = _malloc(nameBytes.length + 1);
    var bytesPointer = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(nameBytes, namePointer);
    HEAPU8[namePointer + nameBytes.length] = 0;
    HEAPU8.set(bytes, bytesPointer);
    var messages = UTF8ToString(_tirlo_check_word_file(namePointer, bytesPointer, bytes.length));
    _free(namePointer);
    _free(bytesPointer);
    return messages ? messages.replace(/\n$/, '').split('\n') : [];
  }

  function showWordErrors(name, messages) {
    var title = name ? 'Le parole di «' + name + '» non sono state caricate: il file ha questi errori ' +
      '(dopo il nome, la riga e la colonna).' : 'Le parole non sono state caricate.';
    document.getElementById('words-errors-title').textContent = title;
    document.getElementById('words-errors-text').textContent = messages.join('\n');
    document.getElementById('words-errors').hidden = false;
  }

  function hideWordErrors() { document.getElementById('words-errors').hidden = true; }

  // The page starts again, as the end's button does, on the list now kept.
  // A lesson under way is lost: the teacher says so first.
  function startAgain(what) {
    if (page.lessonStarted && !ended() &&
        !window.confirm(what + ' La lezione in corso ricomincia da capo e i suoi punti si perdono.')) return false;
    setup.leaving = true;
    location.reload();
    return true;
  }

  // A file a teacher picks or drops: checked, and when it is good kept and
  // started on; otherwise its errors, and the list in use stays.
  function takeWordFile(file) {
    if (setup.locked) return;
    var name = file.name || 'parole.txt';
    hideWordErrors();
    var unreadable = function () { showWordErrors(name, [name + ': il file non si può leggere']); };
    var read;
    try {
      read = file.slice(0, MOST_WORD_FILE_BYTES).arrayBuffer();
    } catch (e) {
      unreadable();
      return;
    }
    read.then(function (buffer) {
      afterReady(function () {
        var bytes = new Uint8Array(buffer);
        var messages = checkWordFile(name, bytes);
        if (messages.length) {
          showWordErrors(name, messages);
          return;
        }
        // A good file is UTF-8 throughout: kept as its text, it gives back
        // the same bytes, the byte-order mark included.
        var kept = { name: name, text: new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes) };
        var before = readKeptWords();
        if (!keepWords(kept)) return;
        if (!startAgain('Le parole di «' + name + '» sono pronte.')) keepWords(before, setup.words);
      });
    }, unreadable);
  }

  function useBuiltInWords() {
    if (setup.locked) return;
    var before = readKeptWords();
    if (!keepWords(null)) return;
    if (!startAgain('Tornano le parole di Tirlo.')) keepWords(before, setup.words);
  }

  function afterReady(work) {
    if (setup.ready) work();
    else setup.whenReady.push(work);
  }

  function chooseWordFile() {
    if (setup.locked) return;
    var input = document.getElementById('words-file');
    input.value = '';
    input.click();
  }

  // A file dragged over the page is taken where it is let go, anywhere on
  // it; the browser would otherwise open the file in place of the lesson.
  function carriesFiles(event) {
    var types = event.dataTransfer && event.dataTransfer.types;
    return !!types && Array.prototype.indexOf.call(types, 'Files') >= 0;
  }

  function showDropNote(shown) { document.getElementById('drop-note').hidden = !shown; }

  function onDragOver(event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = setup.locked ? 'none' : 'copy';
    if (!setup.locked) showDropNote(true);
  }

  function onDragLeave(event) {
    // Leaving one element of the page for another is no leaving.
    if (!event.relatedTarget) showDropNote(false);
  }

  function onDrop(event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    showDropNote(false);
    if (setup.locked) return;
    var files = event.dataTransfer.files;
    var items = event.dataTransfer.items;
    var entry = items && items[0] && items[0].webkitGetAsEntry ? items[0].webkitGetAsEntry() : null;
    if (files.length !== 1) {
      showWordErrors('', ['Si lascia sulla pagina un file di parole alla volta.']);
    } else if (entry && entry.isDirectory) {
      showWordErrors(files[0].name, [files[0].name + ': è una cartella, non un file di parole']);
    } else {
      takeWordFile(files[0]);
    }
  }

  function showWordsInUse() {
    document.getElementById('builtin').hidden = !setup.words;
    fitWordsInUse();
  }

  // The word list's name on its row, whole where it fits. A name too long
  // for the row loses letters from its middle, where they tell least: its
  // start and its end (the extension) stay, and the row's title holds the
  // whole name. Fitted again when the row changes size.
  function fitWordsInUse() {
    var label = document.getElementById('words-in-use');
    if (!setup.words) {
      label.textContent = 'Parole di Tirlo';
      label.removeAttribute('title');
      return;
    }
    var letters = Array.from(setup.words.name);
    var shown = function (kept) {
      if (kept >= letters.length) return 'Parole di «' + letters.join('') + '»';
      var head = Math.ceil(kept / 2);
      return 'Parole di «' + letters.slice(0, head).join('') + '…' +
        letters.slice(letters.length - (kept - head)).join('') + '»';
    };
    var fits = function (kept) {
      label.textContent = shown(kept);
      return label.scrollWidth <= label.clientWidth;
    };
    label.title = setup.words.name;
    // Not laid out (hidden, or the page not shown yet): the whole name.
    if (label.clientWidth === 0 || fits(letters.length)) return;
    var low = 0;
    var high = letters.length - 1;
    while (low < high) {
      var middle = Math.ceil((low + high) / 2);
      if (fits(middle)) low = middle;
      else high = middle - 1;
    }
    fits(low);
  }

  // A locked lesson is the child's alone: the browser's context menu (save
  // the picture, open it in a new tab, inspect the page) and a drag of the
  // picture to another tab or the desktop would take the child out of it.
  function keepBrowserOut() {
    var prevent = function (event) { event.preventDefault(); };
    document.addEventListener('contextmenu', prevent);
    document.addEventListener('dragstart', prevent);
    document.getElementById('picture').draggable = false;
  }

  // The program stopped at its command line: its message stands on the
  // page, and nothing else starts.
  function onRunOver() {
    if (setup.started) return;
    setup.refused = true;
    document.body.classList.add('refused');
    document.getElementById('message-title').hidden = false;
    document.getElementById('message').hidden = false;
    settleWaiters();
  }

  // Before the program runs: its command line, the kept list in its file
  // system, the lock on the page, the controls of the word list.
  page.setUp = function (module) {
    var fromAddress = addressArguments(location.search);
    setup.locked = fromAddress.locked;
    var tab = readTabWords();
    setup.words = tab === undefined ? readKeptWords() : tab;
    keepTabWords(setup.words);
    setup.arguments = (setup.words ? ['--words', wordFilePath(setup.words.name)] : []).concat(fromAddress.args);
    if (setup.locked) {
      document.body.classList.add('locked');
      keepBrowserOut();
    }
    showWordsInUse();

    module.arguments = setup.arguments.slice();
    module.preRun = [].concat(module.preRun || [], [writeKeptWords]);
    module.postRun = [].concat(module.postRun || [], [onRunOver]);
    module.onRuntimeInitialized = function () {
      setup.ready = true;
      setup.whenReady.splice(0).forEach(function (work) { work(); });
    };
    if (fromAddress.faults.length) {
      module.noInitialRun = true;
      fromAddress.faults.forEach(function (fault) { module.printErr(fault); });
    }

    // As the bar's buttons, these keep the focus where it is (a tablet's
    // keyboard stays up).
    ['words', 'builtin', 'words-errors-close'].forEach(function (id) {
      document.getElementById(id).addEventListener('mousedown', function (e) { e.preventDefault(); });
    });
    document.getElementById('words').addEventListener('click', chooseWordFile);
    document.getElementById('words-file').addEventListener('change', function (e) {
      if (e.target.files && e.target.files.length) takeWordFile(e.target.files[0]);
    });
    document.getElementById('builtin').addEventListener('click', useBuiltInWords);
    document.getElementById('words-errors-close').addEventListener('click', hideWordErrors);
    if (window.ResizeObserver) new ResizeObserver(fitWordsInUse).observe(document.getElementById('words-in-use'));
    else window.addEventListener('resize', fitWordsInUse);
    if (document.fonts && document.fonts.ready) document.fonts.ready.then(fitWordsInUse);
    document.addEventListener('dragover', onDragOver);
    document.addEventListener('dragleave', onDragLeave);
    document.addEventListener('drop', onDrop);
  };

  // --- for the page's tests ------------------------------------------------------
  // What the program does and what the page shows, read from outside.

  window.tirlo = {
    build: function () { return page.build; },
    state: function () {
      return {
        activity: page.activity,
        keyWaits: page.keyWaits,
        ended: ended(),
        audio: audio.context ? audio.context.state : 'none',
        audioTime: audio.context ? audio.context.currentTime : -1,
        sampleRate: audio.context ? audio.context.sampleRate : 0,
        voice: !!audio.voice,
        keysQueued: page.keys.length,
        arguments: setup.arguments.slice(),
        started: setup.started,
        refused: setup.refused,
        locked: setup.locked,
        words: setup.words ? setup.words.name : null
      };
    },
    // Resolves with the number of key waits once the program waits for a
    // key for the (after + 1)th time or later; -1 when it has ended, -2
    // when `milliseconds` have passed first.
    nextKeyWait: function (after, milliseconds) {
      return new Promise(function (resolve) {
        var waiter = { after: after, resolve: resolve };
        page.waiters.push(waiter);
        if (milliseconds > 0) {
          setTimeout(function () {
            var i = page.waiters.indexOf(waiter);
            if (i >= 0) {
              page.waiters.splice(i, 1);
              resolve(-2);
            }
          }, milliseconds);
        }
        settleWaiters();
      });
    },
    // The frame as the page last drew it, unscaled: RGB bytes, base64.
    frame: function () {
      if (!frameCanvas) return null;
      var w = frameCanvas.width;
      var h = frameCanvas.height;
      var rgba = frameContext.getImageData(0, 0, w, h).data;
      var bytes = '';
      for (var i = 0; i < rgba.length; i += 4) {
        bytes += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
      }
      return { width: w, height: h, rgb: btoa(bytes) };
    },
    // Where the picture lies on the canvas, in canvas pixels.
    picture: function () {
      return { x: picture.x, y: picture.y, w: picture.w, h: picture.h,
               canvasWidth: canvas.width, canvasHeight: canvas.height };
    },
    tones: function () { return page.tones.slice(); },
    // Resolves once the canvas shows the frame last handed over.
    painted: function () {
      return new Promise(function (resolve) {
        if (!composeRequest) resolve();
        else composeWaiters.push(resolve);
      });
    },
    screenText: function () { return screenText.shown; },
    tonesLogged: function () { return page.tonesLogged; },
    clearTones: function () { page.tones = []; }
  };

  page.setUp(Module);
  return page;
})();
