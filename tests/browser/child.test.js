// The page in a child's hands: a locked lesson offers no way out through
// the browser's context menu or a drag, a key held down is one key, the
// audio is running before the first key of the exercise, a lesson keeps
// its word list while another tab picks one, the live region reads words
// and not the frames, and the bar fits a phone with the records button
// and a long word-file name.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

const held = lib.browserWithShots();

// --- the locked lesson: no context menu, no drag ------------------------------

// Where a child's right click or drag may land: the picture, the bar's row
// of words and the page around them.
const TARGETS = ['#picture', '#words-in-use', 'body'];

// The default of each event dispatched on each target: prevented or not.
async function defaultsPrevented(page) {
  return page.evaluate((targets) => {
    const seen = {};
    for (const selector of targets) {
      const target = document.querySelector(selector);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 });
      target.dispatchEvent(menu);
      const drag = new DragEvent('dragstart', { bubbles: true, cancelable: true });
      target.dispatchEvent(drag);
      seen[selector] = { contextmenu: menu.defaultPrevented, dragstart: drag.defaultPrevented };
    }
    return seen;
  }, TARGETS);
}

for (const [query, locked] of [['lock=on', true], ['', false], ['lock=off', false]]) {
  test(`cga: ${query || 'no lock'}: the context menu and a drag from the page are ${locked ? 'kept off' : 'the browser\'s'}`, { timeout: lib.WAIT_MS * 2 }, async () => {
    const page = await lib.openPage(held.browser, 'cga', { query });
    assert.equal((await lib.state(page)).locked, locked);
    const expected = Object.fromEntries(TARGETS.map((t) => [t, { contextmenu: locked, dragstart: locked }]));
    assert.deepEqual(await defaultsPrevented(page), expected);
    // A real right click on the picture, as the browser sends it.
    const seen = page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('contextmenu', (e) => resolve(e.defaultPrevented), { once: true });
    }));
    const box = await (await page.$('#picture')).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'right' });
    assert.equal(await seen, locked, 'the right click on the picture');
    if (!locked) await page.keyboard.press('Escape');  // the menu, where a headless browser shows one
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}
