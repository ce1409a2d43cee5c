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
