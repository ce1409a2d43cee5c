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
