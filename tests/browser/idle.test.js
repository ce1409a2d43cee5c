// While the program waits for a key the page does no work: measured over
// ten seconds through the DevTools protocol's performance metrics
// (Chromium), the page's main thread is busy for less than 1 % of the
// time; in any browser, the page sets no timer and asks for no frame.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

let browser;
before(async () => { browser = await lib.launch(); });
after(async () => { if (browser) await browser.close(); });

const MEASURE_SECONDS = 10;

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

// The processor time of all of Chromium's processes, in seconds, where
// the protocol tells it.
async function chromiumCpu() {
  try {
    const session = await browser.target().createCDPSession();
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    await session.detach();
    return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
  } catch (e) {
    return null;
  }
}

async function measureIdle(t, page, what) {
  const cdp = await lib.cdpOf(page);
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const before = await metrics(cdp);
  const cpuBefore = await chromiumCpu();
  const waitsBefore = (await lib.state(page)).keyWaits;
  await new Promise((resolve) => setTimeout(resolve, MEASURE_SECONDS * 1000));
  const afterwards = await metrics(cdp);
  const cpuAfter = await chromiumCpu();
  const s = await lib.state(page);
  assert.equal(s.activity, 'key', 'the program stopped waiting for a key');
  assert.equal(s.keyWaits, waitsBefore, 'the program woke up while waiting');

  const wall = afterwards.Timestamp - before.Timestamp;
  const task = (afterwards.TaskDuration - before.TaskDuration) / wall;
  const script = (afterwards.ScriptDuration - before.ScriptDuration) / wall;
  let line = `${what}: page main thread busy ${(task * 100).toFixed(3)} % ` +
    `(script ${(script * 100).toFixed(3)} %) over ${wall.toFixed(1)} s`;
  if (cpuBefore !== null && cpuAfter !== null) {
    line += `; all of Chromium ${(100 * (cpuAfter - cpuBefore) / wall).toFixed(2)} % of one core`;
  }
  t.diagnostic(line);
  assert.ok(wall >= MEASURE_SECONDS * 0.9, 'the measurement was cut short');
  assert.ok(task < 0.01, `the page worked ${(task * 100).toFixed(2)} % of the time while waiting`);
}

const CHROMIUM_METRICS = lib.onlyIn(['chromium'], 'the DevTools protocol\'s performance metrics');

test('cga: waiting on the title screen, before any key', { ...CHROMIUM_METRICS, timeout: lib.WAIT_MS * 3 }, async (t) => {
  const page = await lib.openPage(browser, 'cga');
  await measureIdle(t, page, 'cga title screen');
  await page.close();
});

test('vga: waiting for a letter of the first word, the audio running', { ...CHROMIUM_METRICS, timeout: lib.WAIT_MS * 3 }, async (t) => {
  const page = await lib.openPage(browser, 'vga');
  for (const key of ['Enter', 'Enter', 'F7']) {
    await lib.pressNamed(page, key);
    await lib.settle(page);
  }
  assert.equal((await lib.state(page)).audio, 'running');
  // The voice is taken down a moment after the last beep.
  await page.waitForFunction(() => !tirlo.state().voice, { timeout: lib.WAIT_MS });
  await measureIdle(t, page, 'vga word, sound on');
  await page.close();
});

// In any browser: once the audio has gone to sleep, the page asks for no
// timer and no animation frame while the program waits for a key.
test('vga: waiting for a letter of the first word, the page sets no timer and asks for no frame', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(browser, 'vga', { beforeLoad: (p) => p.evaluateOnNewDocument(() => {
    window.asked = { timers: 0, frames: 0 };
    const setTimer = window.setTimeout;
    const setRepeat = window.setInterval;
    const askFrame = window.requestAnimationFrame;
    window.setTimeout = function (...a) { window.asked.timers += 1; return setTimer.apply(this, a); };
    window.setInterval = function (...a) { window.asked.timers += 1; return setRepeat.apply(this, a); };
    window.requestAnimationFrame = function (...a) { window.asked.frames += 1; return askFrame.apply(this, a); };
  }) });
  for (const key of ['Enter', 'Enter']) {
    await lib.pressNamed(page, key);
    await lib.settle(page);
  }
  await page.waitForFunction(() => tirlo.state().audio === 'suspended', { timeout: lib.WAIT_MS });
  // The live region is written a moment after the last change.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const before = await page.evaluate(() => ({ ...window.asked }));
  const waits = (await lib.state(page)).keyWaits;
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const after = await page.evaluate(() => ({ ...window.asked }));
  const s = await lib.state(page);
  assert.equal(s.keyWaits, waits, 'the program woke up while waiting');
  assert.equal(s.activity, 'key');
  assert.deepEqual(after, before, 'the page set timers or asked for frames while waiting');
  assert.deepEqual(page.problems, []);
  await page.close();
});
