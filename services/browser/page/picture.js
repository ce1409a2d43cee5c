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
