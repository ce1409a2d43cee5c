  // --- sound -----------------------------------------------------------------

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
