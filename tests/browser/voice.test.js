// The page's voice (a page built with TIRLO_WEB_VOICE=ON, from
// TIRLO_WEB_VOICE_DIR, else build-web-voice): eSpeak NG's Italian voice
// compiled into the page, opened from file:// with the network cut. A word
// spoken in the page against the same word from the native engine of the
// same version (Debian's espeak-ng), and the voice's speed and pitch.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const url = require('node:url');
const lib = require('./lib.js');

const VOICE_DIR = path.resolve(process.env.TIRLO_WEB_VOICE_DIR || path.join(lib.ROOT, 'build-web-voice'));
const SAMPLE_RATE = 22050;
// The version of the engine in the page: the one its build says it
// built (the pin of the script, unless the archive had moved on), else
// the pin.
const BUILT = path.join(VOICE_DIR, 'voice', 'version');
const PINNED = fs.existsSync(BUILT) ? fs.readFileSync(BUILT, 'utf8').trim() : /^VERSION=(\S+)$/m.exec(
  fs.readFileSync(path.join(lib.ROOT, 'tools', 'voice', 'build_espeak_wasm.sh'), 'utf8'))[1];

const held = lib.browserWithShots();

async function openVoicePage() {
  const file = path.join(VOICE_DIR, 'tirlo-vga.html');
  assert.ok(fs.existsSync(file), `${file} is missing: build it with -DTIRLO_WEB_VOICE=ON (docs/development.md)`);
  return lib.openPage(held.browser, 'vga', { url: `${url.pathToFileURL(file).href}?seed=${lib.SEED}`, beforeLoad: lib.cutNetwork });
}

// The word spoken in the page: its samples as numbers, and the rate.
async function speak(page, text, rate, pitch) {
  return page.evaluate((t, r, p) => {
    const spoken = TirloVoice.synth(t, r, p);
    return spoken && { samples: Array.from(spoken.samples), sampleRate: spoken.sampleRate };
  }, text, rate, pitch);
}

// The native engine's samples for the word, its usual speed and pitch and
// no pause after the word, as the page speaks it.
function nativeSamples(text) {
  const version = childProcess.spawnSync('dpkg-query', ['-W', '-f', '${Version}', 'espeak-ng'], { encoding: 'utf8' });
  assert.equal(version.stdout, PINNED, 'the native espeak-ng is not the version the page is built from');
  const result = childProcess.spawnSync('espeak-ng', ['-v', 'it', '-z', '--stdout', text], { maxBuffer: 16 << 20 });
  assert.equal(result.status, 0, `espeak-ng failed: ${result.stderr}`);
  const wav = result.stdout;
  assert.equal(wav.toString('latin1', 36, 40), 'data', 'espeak-ng wrote no plain WAV header');
  const samples = [];
  for (let i = 44; i + 1 < wav.length; i += 2) samples.push(wav.readInt16LE(i));
  return samples;
}

// How loud: the root mean square of the samples, and the share of 10 ms
// windows that are more than quiet.
function loudness(samples) {
  let sum = 0;
  for (const s of samples) sum += s * s;
  const window = Math.floor(SAMPLE_RATE / 100);
  let windows = 0;
  let sounding = 0;
  for (let start = 0; start + window <= samples.length; start += window) {
    let w = 0;
    for (let i = start; i < start + window; i += 1) w += samples[i] * samples[i];
    windows += 1;
    if (Math.sqrt(w / window) > 300) sounding += 1;
  }
  return { rms: Math.sqrt(sum / Math.max(1, samples.length)), sounding: windows ? sounding / windows : 0 };
}

// The voice's pitch in Hz, in the loudest 50 ms of the samples (a vowel):
// the shortest period between 1/400 and 1/60 s over which the wave repeats
// nearly as well as over the best one (the normalised autocorrelation),
// so that twice the period is not taken for it.
function pitchOf(samples) {
  const length = Math.floor(SAMPLE_RATE / 20);
  let loudest = 0;
  let start = 0;
  for (let at = 0; at + length <= samples.length; at += Math.floor(length / 5)) {
    let energy = 0;
    for (let i = at; i < at + length; i += 1) energy += samples[i] * samples[i];
    if (energy > loudest) [loudest, start] = [energy, at];
  }
  const shortest = Math.floor(SAMPLE_RATE / 400);
  const longest = Math.ceil(SAMPLE_RATE / 60);
  const span = length - longest;
  const repeat = [];
  for (let lag = shortest; lag <= longest; lag += 1) {
    let sum = 0;
    let a = 0;
    let b = 0;
    for (let i = start; i < start + span; i += 1) {
      sum += samples[i] * samples[i + lag];
      a += samples[i] * samples[i];
      b += samples[i + lag] * samples[i + lag];
    }
    repeat.push(sum / Math.sqrt(a * b || 1));
  }
  const best = Math.max(...repeat);
  const first = repeat.findIndex((r, i) => r >= 0.9 * best && (i + 1 >= repeat.length || r >= repeat[i + 1]) && (i === 0 || r >= repeat[i - 1]));
  return SAMPLE_RATE / (shortest + first);
}

// A word at the usual speed: 0.3 to 2 s long, and heard.
function checkSpoken(spoken, what) {
  assert.ok(spoken, `${what}: the voice spoke nothing`);
  assert.equal(spoken.sampleRate, SAMPLE_RATE, `${what}: samples a second`);
  const seconds = spoken.samples.length / SAMPLE_RATE;
  assert.ok(seconds >= 0.3 && seconds <= 2, `${what}: ${seconds.toFixed(3)} s, not 0.3 to 2 s`);
  checkHeard(spoken.samples, what);
}

function checkHeard(samples, what) {
  const { rms, sounding } = loudness(samples);
  assert.ok(rms > 1000, `${what}: too quiet (RMS ${rms.toFixed(0)} of 32767)`);
  assert.ok(sounding > 0.5, `${what}: sounds in only ${(sounding * 100).toFixed(0)} % of its 10 ms windows`);
}

const WORDS = ['perché', 'città'];

// A fresh page's first word, so that nothing spoken before it shapes it
// (the engine carries its wave's phase from one word to the next).
for (const word of WORDS) {
  test(`"${word}", the first word of a page with no network: the native engine's samples, one by one`,
    { timeout: lib.WAIT_MS * 2 }, async () => {
      const page = await openVoicePage();
      const spoken = await speak(page, word);
      checkSpoken(spoken, word);
      const native = nativeSamples(word);
      assert.equal(spoken.samples.length, native.length, `${word}: as many samples as the native engine's`);
      const first = spoken.samples.findIndex((s, i) => s !== native[i]);
      assert.equal(first, -1, `${word}: sample ${first} is ${spoken.samples[first]}, the native engine's ${native[first]}`);
      assert.deepEqual(page.problems, []);
      lib.checkNothingLeft(page);
      await page.close();
    });
}

test('words one after another in one page: each its own, heard, the buffer holding the last alone',
  { timeout: lib.WAIT_MS * 2 }, async () => {
    const page = await openVoicePage();
    const said = [];
    for (const word of [...WORDS, 'la bicicletta di Giovanni è rossa', ...WORDS]) {
      const spoken = await speak(page, word);
      if (word.length < 10) checkSpoken(spoken, word);
      said.push({ word, length: spoken.samples.length });
    }
    // The sentence takes longer than any word; a word after it is as long
    // as the same word before it, give or take the engine's carried phase.
    const [perche, citta, sentence, perche2, citta2] = said.map((s) => s.length);
    assert.ok(sentence > 3 * Math.max(perche, citta), `the sentence: ${sentence} samples, the words ${perche} and ${citta}`);
    for (const [a, b, word] of [[perche, perche2, 'perché'], [citta, citta2, 'città']]) {
      assert.ok(Math.abs(a - b) < 0.15 * a, `${word}: ${a} samples, then ${b}`);
    }
    assert.deepEqual(page.problems, []);
    lib.checkNothingLeft(page);
    await page.close();
  });

// Speed in words a minute, pitch 0 to 99.
const SETTINGS = [
  { rate: 80, pitch: 50 },
  { rate: 175, pitch: 50 },
  { rate: 450, pitch: 50 },
  { rate: 175, pitch: 0 },
  { rate: 175, pitch: 99 },
];

test('the speed and the pitch reach the voice: slower is longer, a higher pitch higher',
  { timeout: lib.WAIT_MS * 2 }, async () => {
    const page = await openVoicePage();
    const word = 'città';
    const heard = {};
    for (const s of SETTINGS) {
      const spoken = await speak(page, word, s.rate, s.pitch);
      assert.ok(spoken, `${s.rate}/${s.pitch}: the voice spoke nothing`);
      checkHeard(spoken.samples, `${word} at ${s.rate} words a minute, pitch ${s.pitch}`);
      heard[`${s.rate}/${s.pitch}`] = spoken.samples;
    }
    const length = (rate) => heard[`${rate}/50`].length;
    assert.ok(length(80) > 1.5 * length(175), `80 words a minute: ${length(80)} samples, 175: ${length(175)}`);
    assert.ok(length(175) > 1.5 * length(450), `175 words a minute: ${length(175)} samples, 450: ${length(450)}`);
    const low = pitchOf(heard['175/0']);
    const usual = pitchOf(heard['175/50']);
    const high = pitchOf(heard['175/99']);
    assert.ok(low * 1.15 < usual && usual * 1.15 < high,
      `the voice's pitch: ${low.toFixed(0)} Hz at 0, ${usual.toFixed(0)} Hz at 50, ${high.toFixed(0)} Hz at 99`);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
