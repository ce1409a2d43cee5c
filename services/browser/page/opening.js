// The page around the program: the canvas that shows the frame buffer, the
// keys and the function-key bar, the system keyboard of a touch device and
// the sound. The program reaches it through page_library.js; nothing here
// runs while the program waits, unless the page is resized or a key comes.
//
// The page is one function in parts, one job each, which the build joins
// in this order: opening.js (what the parts share), keys.js, waits.js,
// picture.js, sound.js, start.js, setup.js, testing.js, closing.js. The
// parts call each other's functions by name; a variable more than one part
// reads is declared here.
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

  // Esc held down in full screen, and whether the page keeps Esc from the
  // browser there (keys.js; picture.js clears both as full screen comes and
  // goes).
  var heldEscape = null;
  var escapeLocked = false;

  // The painting asked of the next display refresh, and who waits for it
  // (picture.js's composeSoon); the screen's text for a screen reader
  // (page.screenText).
  var composeRequest = 0;
  var composeWaiters = [];
  var screenText = { shown: '', pending: '', timer: null };

  // The sound (sound.js).
  var audio = { context: null, voice: null, gain: null, idleTimer: null, end: 0,
                // When the page last asked the audio to run (performance.now),
                // and where the audio clock stood then.
                askedAt: -1, clockAtAsk: 0, sleepTimer: null, gaveUp: false,
                // The suspend under way, if any.
                sleeping: null };

  // The teacher's setup (setup.js).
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
