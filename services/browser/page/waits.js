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
