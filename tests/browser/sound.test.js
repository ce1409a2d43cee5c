// Sound: the page may sound only after the first key; from then on the
// tones the program asks for are scheduled on the audio clock, one after
// the other without gaps, as long as the replay tool logs them, and
// playTone hands back only when its tone is (all but) played.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

let browser;
before(async () => { browser = await lib.launch(); });
after(async () => { if (browser) await browser.close(); });

const TICKS_PER_SECOND = 18.2;

const { replaySounds, takeTones } = lib;

// Every tone lies on the audio clock, each starting on the frame where
// the one before it ends, each as long as asked to the frame, and the run
// as long as all of them together, to the frame.
function checkRun(tones, rate) {
  let exact = 0;
  let frames = 0;
  tones.forEach((t, i) => {
    assert.ok(t.start >= 0, `tone ${i} was not scheduled on the audio clock`);
    if (i > 0) assert.equal(t.start, tones[i - 1].start + tones[i - 1].frames, `a gap before tone ${i}`);
    const seconds = t.beep ? 0.25 : t.ticks / TICKS_PER_SECOND;
    const wanted = seconds * rate;
    assert.ok(Math.abs(t.frames - wanted) < 1, `tone ${i}: ${t.frames} frames for ${wanted}`);
    exact += wanted;
    frames += t.frames;
    assert.ok(Math.abs(frames - exact) < 1, `the run drifts by tone ${i}`);
  });
}

test('vga: audio starts with the first key; F7 beeps twice; a right and a wrong key play their sweeps on the audio clock', { timeout: lib.WAIT_MS * 4 }, async () => {
  const build = 'vga';
  const page = await lib.openPage(browser, build);
  let s = await lib.state(page);
  assert.equal(s.audio, 'none', 'the page made an audio context before anyone touched it');

  await lib.pressNamed(page, 'Enter');
  await lib.settle(page);
  await page.waitForFunction(() => tirlo.state().audio === 'running', { timeout: lib.WAIT_MS });
  await lib.pressNamed(page, 'Enter');
  await lib.settle(page);

  // What the replay tool logs for the same keys: F7 (sound on), then the
  // missing letter of the first word, then a wrong key.
  const lines = ['key Enter', 'key Enter', 'sounds', 'key F7', 'sounds'];
  const letter = JSON.parse(lib.replayState(build, lines).expectedLetter).toLowerCase();
  const wrong = letter === 'z' ? 'x' : 'z';
  const logs = replaySounds(build, [...lines, `type ${letter}`, 'sounds', `type ${wrong}`, 'sounds']);
  assert.deepEqual(logs[1], [{ beep: true }, { beep: true }]);
  assert.equal(logs[2].length, 46, 'the replay tool logs the rising sweep');
  assert.equal(logs[3].length, 91, 'the replay tool logs the falling sweep');

  await page.evaluate(() => tirlo.clearTones());
  await lib.pressNamed(page, 'F7');
  await lib.settle(page);
  let taken = await takeTones(page);
  assert.deepEqual(taken.asLogged, logs[1]);
  taken.tones.forEach((t) => assert.ok(t.start >= 0, 'a beep in silence though the audio runs'));

  for (const [key, log] of [[letter, logs[2]], [wrong, logs[3]]]) {
    await lib.typeCharacter(page, key);
    await lib.settle(page);
    s = await lib.state(page);
    taken = await takeTones(page);
    assert.deepEqual(taken.asLogged, log, `the tones after ${key}`);
    checkRun(taken.tones, s.sampleRate);
    // The program waits for the next key only when the sweep has been
    // played, but for the little that is scheduled ahead (a twentieth of
    // a second, up to a quarter on a busy machine).
    const last = taken.tones[taken.tones.length - 1];
    const end = (last.start + last.frames) / s.sampleRate;
    assert.ok(s.audioTime >= end - 0.3, `the program went on ${end - s.audioTime} s before the end`);
  }
  // With nothing left to play, the voice is taken down.
  await page.waitForFunction(() => !tirlo.state().voice, { timeout: lib.WAIT_MS });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('cga: without audio, tones keep their timing in silence', { timeout: lib.WAIT_MS * 2 }, async () => {
  // A browser that gives the page no audio at all.
  const silent = await lib.openPage(browser, 'cga', { beforeLoad: (p) => p.evaluateOnNewDocument(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  }) });
  // F7 on the title screen: two beeps as the sound goes on, and the beep
  // of the title screen as F7 ends its wait.
  const logs = replaySounds('cga', ['key F7', 'sounds']);
  const t0 = Date.now();
  await silent.click('#f7');
  await lib.settle(silent);
  const elapsed = (Date.now() - t0) / 1000;
  const { tones, asLogged } = await takeTones(silent);
  assert.deepEqual(asLogged, logs[0]);
  assert.ok(tones.every((t) => t.start < 0), 'a tone was scheduled with no audio');
  assert.equal((await lib.state(silent)).audio, 'none');
  // Three beeps of a quarter second each, less the little the last one
  // leaves when the program goes on.
  assert.ok(elapsed >= 0.25 * logs[0].length - 0.1, `the beeps took ${elapsed} s`);
  assert.deepEqual(silent.problems, []);
  await silent.close();
});
