// Measures how long after a key its first sound is heard, in the browser
// of TIRLO_BROWSER: from the key's event to the moment the audio output
// plays the first frame of its first tone (the audio context's output
// timestamp, read once the tone is over, which counts the output's
// latency). Each case on fresh pages, the first page of the browser on
// its own (a browser starts its audio more slowly the first time). Not a
// test: its figures go in docs/benchmarks.md.
//
//   TIRLO_BROWSER=firefox node first_sound.js [runs [start-ms]]
//
// With start-ms, the audio takes that long to start and to wake (each
// resume is held back that long), as Firefox's did on a busy machine,
// where it took up to two seconds: the cases then tell what the page does
// about a slow start, whatever the machine does now.
'use strict';

const lib = require('./lib.js');

const RUNS = Number(process.argv[2] || 5);
const START_MS = Number(process.argv[3] || 0);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's audio context, for its output timestamp, and the time of the
// first key event from the moment the measuring starts.
async function watchAudio(page) {
  await page.evaluateOnNewDocument((startMs) => {
    const Context = window.AudioContext || window.webkitAudioContext;
    window.AudioContext = class extends Context {
      constructor(options) {
        super(options);
        window.measuredContext = this;
        if (startMs > 0) super.suspend();
      }

      resume() {
        if (startMs <= 0) return super.resume();
        return new Promise((resolve) => setTimeout(resolve, startMs)).then(() => super.resume());
      }
    };
  }, START_MS);
}

async function startMeasuring(page) {
  await page.evaluate(() => {
    window.keyAt = null;
    window.addEventListener('keydown', (e) => { if (window.keyAt === null) window.keyAt = e.timeStamp; }, { capture: true });
    tirlo.clearTones();
  });
}

// Milliseconds from the key to its first tone's first frame at the output.
async function delayOfFirstTone(page) {
  await lib.settle(page);
  await page.waitForFunction(() => tirlo.tones().some((t) => t.start >= 0), { timeout: lib.WAIT_MS });
  // The tone over, the output timestamp is steady.
  await pause(1500);
  return page.evaluate(() => {
    const c = window.measuredContext;
    const tone = tirlo.tones().find((t) => t.start >= 0);
    const ts = c.getOutputTimestamp();
    const out = ts.performanceTime + (tone.start / c.sampleRate - ts.contextTime) * 1000;
    return out - window.keyAt;
  });
}

// What happens before the key that sounds (F7 turns the sound on and
// beeps; with ?sound=on a wrong letter plays its sweep).
const CASES = [
  { what: 'F7 as the first gesture on the page', query: '',
    act: async (page) => { await startMeasuring(page); await lib.pressNamed(page, 'F7'); } },
  { what: 'F7, 2 s after a click on the word list\'s row', query: '',
    act: async (page) => {
      await page.click('#words-in-use');
      await pause(2000);
      await startMeasuring(page);
      await lib.pressNamed(page, 'F7');
    } },
  { what: 'a wrong letter, the title screens passed 2 s apart and the letter 2.5 s after the last', query: 'sound=on',
    act: async (page) => {
      await lib.pressNamed(page, 'Enter');
      await lib.settle(page);
      await pause(2000);
      await lib.pressNamed(page, 'Enter');
      await lib.settle(page);
      await pause(2500);
      await startMeasuring(page);
      await page.keyboard.press('z');
    } },
  { what: 'a wrong letter 5 s after the title screens, the audio asleep', query: 'sound=on',
    act: async (page) => {
      for (const key of ['Enter', 'Enter']) {
        await lib.pressNamed(page, key);
        await lib.settle(page);
      }
      await pause(5000);
      await startMeasuring(page);
      await page.keyboard.press('z');
    } },
];

async function measure(browser, c) {
  const page = await lib.openPage(browser, 'vga', { query: c.query, beforeLoad: watchAudio });
  await c.act(page);
  const ms = await delayOfFirstTone(page);
  await page.close();
  return ms;
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v) => Math.round(v);
  return `median ${f(sorted[Math.floor(sorted.length / 2)])} ms, ${f(sorted[0])} to ${f(sorted[sorted.length - 1])} ms`;
}

async function main() {
  console.log(`first sound after a key, ${lib.BROWSER}, ${RUNS} runs a case` +
    (START_MS > 0 ? `, the audio starting and waking in ${START_MS} ms` : ''));
  for (const c of CASES) {
    // The first page of a browser of its own, then the runs on a browser
    // that has started its audio before.
    const browser = await lib.launch();
    const first = await measure(browser, c);
    const values = [];
    for (let i = 0; i < RUNS; i += 1) values.push(await measure(browser, c));
    await browser.close();
    console.log(`${c.what}: first page ${Math.round(first)} ms; then ${summary(values)}`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
