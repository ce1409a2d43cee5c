// A flood of keys never keeps the page from painting for long, and the
// program takes keys after it (Chromium, whose DevTools protocol sends
// keys as fast as it takes them). How long the page goes without painting
// hangs on the machine: the runner runs this file with no other browser
// beside it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

let browser;
before(async () => { browser = await lib.launch(); });
after(async () => { if (browser) await browser.close(); });

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('vga: a flood of 10,000 keys never keeps the page from painting for long, and the program takes keys after it',
  { ...lib.onlyIn(['chromium'], 'keys sent as fast as the DevTools protocol takes them'), timeout: lib.WAIT_MS * 4 }, async (t) => {
    const page = await lib.openPage(browser, 'vga');
    for (const key of ['Enter', 'Enter']) {
      await lib.pressNamed(page, key);
      await lib.settle(page);
    }
    await page.evaluate(() => {
      window.paints = [];
      const tick = (time) => { window.paints.push(time); requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    const cdp = await lib.cdpOf(page);
    const sent = [];
    const started = Date.now();
    for (let i = 0; i < 10000; i += 1) {
      const key = 'qwxz'[i % 4];
      sent.push(cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text: key, code: `Key${key.toUpperCase()}`, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) }));
      sent.push(cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: `Key${key.toUpperCase()}`, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) }));
    }
    await Promise.all(sent);
    const flood = Date.now() - started;
    await pause(500);
    const paints = await page.evaluate(() => window.paints);
    let gap = 0;
    for (let i = 1; i < paints.length; i += 1) gap = Math.max(gap, paints[i] - paints[i - 1]);
    t.diagnostic(`10,000 keys in ${flood} ms; ${paints.length} paints, the longest gap ${gap.toFixed(0)} ms`);
    assert.ok(paints.length > 2, 'the page did not paint during the flood');
    // A page that takes the flood in one go freezes for 4 s and more; a busy
    // machine may hold a sound page back for half a second now and then.
    assert.ok(gap < 2000, `the page went ${gap.toFixed(0)} ms without painting`);
    // The program comes back to wait for a key.
    const waits = await page.evaluate(() => tirlo.nextKeyWait(0, 60000));
    assert.ok(waits > 0);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
