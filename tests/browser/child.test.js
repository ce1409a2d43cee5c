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

// --- a key held down is one key ---------------------------------------------------

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// A class for the name screen, kept on this browser as the Registro panel
// keeps it, and the same file for the replay tool.
const CLASS = { name: '2A.txt', text: 'Anna\nBruno\nChiara\n' };

function classArgs() {
  const fs = require('node:fs');
  const path = require('node:path');
  const file = path.join(held.shotDir, CLASS.name);
  fs.writeFileSync(file, CLASS.text);
  return ['--class', file, '--records', path.join(held.shotDir, `registro-${process.pid}-${Date.now()}.sqlite`)];
}

// A page of a browser context of its own (nothing kept from another test),
// with the class kept when asked for.
async function freshPage(build, { withClass = false, query = '' } = {}) {
  const context = await held.browser.createBrowserContext();
  let page = await lib.openPage(context, build, { query });
  if (withClass) {
    await page.evaluate((c) => localStorage.setItem('tirlo.classe', JSON.stringify(c)), CLASS);
    await page.reload({ waitUntil: 'load' });
    page.keyWaits = 0;
    await lib.settle(page);
  }
  page.context = context;
  return page;
}

// The key held down as a keyboard sends it: its keydown, half a second
// later the keydowns of its auto-repeat, 30 a second, for a second and a
// half, and its keyup.
const REPEAT_DELAY_MS = 500;
const REPEAT_INTERVAL_MS = 33;
const REPEATS = 46;
async function holdKey(page, key) {
  await page.keyboard.down(key);
  await pause(REPEAT_DELAY_MS);
  for (let i = 0; i < REPEATS; i += 1) {
    await page.keyboard.down(key);
    await pause(REPEAT_INTERVAL_MS);
  }
  await page.keyboard.up(key);
}

// Once the page has taken all its keys and the program waits again.
async function quiet(page) {
  await pause(300);
  await page.waitForFunction(() => tirlo.state().activity === 'key' && tirlo.state().keysQueued === 0,
    { timeout: lib.WAIT_MS });
  await pause(300);
}

// Where a key held down came in: the steps before it, the key as the page
// holds it and as the replay tool types it once.
const HELD_KEYS = [
  { where: 'a wrong letter on the word', before: [], key: 'z', once: [{ type: 'z' }] },
  { where: 'Esc on the word', before: [], key: 'Escape', once: [{ key: 'Esc' }] },
  { where: 'S on the question VA BENE? (S/N) after the phases', before: [{ key: 'F3' }, { key: 'Esc' }],
    key: 's', once: [{ type: 's' }, { replay: 'wait 0' }] },
  { where: 'a name\'s key on the class screen', withClass: true, before: [], key: '2', once: [{ type: '2' }] },
];

for (const c of HELD_KEYS) {
  test(`vga: ${c.where}, held down, is one key`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const build = 'vga';
    const args = c.withClass ? classArgs() : [];
    const before = [...titleSteps(build), ...c.before];
    const replay = lib.replayScript(build, [...before, ...c.once, { shot: 'once' }], held.shotDir, args);
    const page = await freshPage(build, { withClass: c.withClass });
    await lib.playOnPage(page, replay.steps.slice(0, before.length));
    await holdKey(page, c.key);
    await quiet(page);
    lib.assertSamePicture(await lib.pageFrame(page), replay.shots[0].picture, `after ${c.key} held`);
    assert.deepEqual(page.problems, []);
    await page.context.close();
  });
}

// Held in full screen, Esc leaves full screen (Chromium, where the page
// keeps Esc: a long press) or is the browser's (Firefox): either way the
// child on the class screen has chosen nothing. A short Esc afterwards is
// the program's: practise without a name.
test('vga: Esc held in full screen on the class screen chooses nothing; a short Esc then does', { timeout: lib.WAIT_MS * 4 }, async () => {
  const build = 'vga';
  const page = await freshPage(build, { withClass: true });
  await lib.playOnPage(page, titleSteps(build));
  await page.waitForFunction(() => /CHI SEI\?/.test(tirlo.screenText()), { timeout: lib.WAIT_MS });
  const names = await page.evaluate(() => tirlo.screenText());
  await page.click('#fullscreen');
  await page.waitForFunction(() => !!document.fullscreenElement, { timeout: lib.WAIT_MS });
  await pause(300);
  const waits = (await lib.state(page)).keyWaits;
  await holdKey(page, 'Escape');
  await pause(500);
  assert.equal((await lib.state(page)).keyWaits, waits, 'the held Esc reached the program');
  assert.equal(await page.evaluate(() => tirlo.screenText()), names, 'the class screen is gone');
  const args = classArgs();
  const replay = lib.replayScript(build, [...titleSteps(build), { key: 'Esc' }, { shot: 'no-name' }], held.shotDir, args);
  await lib.pressNamed(page, 'Esc');
  await lib.settle(page);
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[0].picture, 'after a short Esc');
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

// --- the live region: words, not drawing -------------------------------------------

// The words of a screen's text (what has a letter or a digit), in order.
function wordsOf(text) {
  return text.split(/\s+/).filter((w) => /[\p{L}\p{N}]/u.test(w));
}

// The screen's text as the replay tool reads it, cells that are no glyph
// as blanks.
function replayText(build, lines, args) {
  const out = lib.runReplay(build, [...lines, 'screen'], lib.SEED, args);
  return out.split('\n').filter((l) => /^\d\d\|/.test(l)).map((l) => l.slice(3).replace(/░/g, ' ')).join('\n');
}

// A run of one line character, as the frames of the letters and the rule
// under a menu read.
const DRAWING = /([_\-=~])\1{2,}|[\u2500-\u259f]/u;

const SCREENS = [
  { build: 'vga', what: 'the copy phase, its letters framed', args: ['--phases', '1-1'], lines: [] },
  { build: 'cga', what: 'the copy phase, its letters framed', args: ['--phases', '1-1'], lines: [] },
  { build: 'cga', what: 'the missing letter', args: [], lines: [] },
  { build: 'vga', what: 'the main menu', args: [], lines: ['key F2'] },
  { build: 'cga', what: 'the phases and their question', args: [], lines: ['key F3', 'key Esc'] },
];

for (const s of SCREENS) {
  test(`${s.build}: on ${s.what} the live region has the screen's words and no drawing`, { timeout: lib.WAIT_MS * 3 }, async () => {
    const title = titleSteps(s.build).map(lib.replayLine);
    const lines = [...title, ...s.lines];
    const screen = replayText(s.build, lines, s.args);
    assert.match(screen, DRAWING, 'the replay tool\'s screen has no drawing to leave out');
    const query = s.args.length ? `phases=${s.args[1]}` : '';
    const page = await lib.openPage(held.browser, s.build, { query });
    for (const line of lines) {
      await lib.pressNamed(page, line.replace(/^key /, ''));
      await lib.settle(page);
    }
    const wanted = wordsOf(screen);
    await page.waitForFunction((w) => {
      const words = document.getElementById('screen-text').textContent.split(/\s+/).filter((x) => /[\p{L}\p{N}]/u.test(x));
      return words.join(' ') === w.join(' ');
    }, { timeout: 5000 }, wanted).catch(() => {});
    const live = await page.$eval('#screen-text', (e) => e.textContent);
    assert.deepEqual(wordsOf(live), wanted, 'the words of the screen');
    assert.doesNotMatch(live, DRAWING);
    assert.ok(live.split('\n').every((l) => l.trim() !== '' && !/ {2}/.test(l)), `blank rows or runs of blanks: ${JSON.stringify(live)}`);
    await page.close();
  });
}

// --- a lesson keeps its word list ---------------------------------------------------

const LISTS = ['animali.txt', 'accenti.txt', 'doppie.txt'];

// The word list a teacher picks in a tab: the page starts again on it. A
// lesson going on asks first; the teacher says yes.
async function pickList(page, name) {
  const path = require('node:path');
  const file = path.join(lib.ROOT, 'examples', 'parole', name);
  // The file chooser opens from the tab in front.
  await page.bringToFront();
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: lib.WAIT_MS }), page.click('#words')]);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: lib.WAIT_MS }), chooser.accept([file])]);
  page.keyWaits = 0;
  await lib.settle(page);
}

async function reload(page) {
  await page.reload({ waitUntil: 'load' });
  page.keyWaits = 0;
  await lib.settle(page);
}

// The list the tab's program practises, and that its row says.
async function listOf(page) {
  const s = await lib.state(page);
  const row = await page.$eval('#words-in-use', (e) => e.title || e.textContent);
  return { words: s.words, row: s.words ? row.includes(s.words) : row === 'Parole di Tirlo' };
}

// A lesson under way in the tab: its first key.
async function startLesson(page) {
  await lib.pressNamed(page, 'Enter');
  await lib.settle(page);
}

test('cga: a tab keeps the word list it started with across a reload, whatever list another tab picks; a new tab takes the last one picked', { timeout: lib.WAIT_MS * 8 }, async () => {
  const build = 'cga';
  const context = await held.browser.createBrowserContext();
  const open = async () => {
    const page = await lib.openPage(context, build);
    page.on('dialog', (d) => d.accept().catch(() => {}));
    return page;
  };
  const first = await open();
  await startLesson(first);
  const second = await open();
  await pickList(second, LISTS[0]);
  assert.deepEqual(await listOf(second), { words: LISTS[0], row: true });
  // The first tab started on the built-in words: a reload keeps them.
  await reload(first);
  assert.deepEqual(await listOf(first), { words: null, row: true }, 'the first tab took the other tab\'s list');
  // Its own choice it keeps, as the second tab keeps its own.
  await pickList(first, LISTS[1]);
  await startLesson(second);
  await reload(second);
  assert.deepEqual(await listOf(second), { words: LISTS[0], row: true }, 'the second tab took the first tab\'s list');
  // A new tab takes the list picked last, and keeps it when another tab
  // picks again.
  const third = await open();
  assert.deepEqual(await listOf(third), { words: LISTS[1], row: true });
  await startLesson(third);
  await pickList(second, LISTS[2]);
  await reload(third);
  assert.deepEqual(await listOf(third), { words: LISTS[1], row: true }, 'the third tab took the second tab\'s new list');
  await reload(first);
  assert.deepEqual(await listOf(first), { words: LISTS[1], row: true });
  const fourth = await open();
  assert.deepEqual(await listOf(fourth), { words: LISTS[2], row: true });
  for (const page of [first, second, third, fourth]) assert.deepEqual(page.problems.filter((p) => !/beforeunload/.test(p)), []);
  await context.close();
});

// --- the bar on a phone, with the records button and a long file name --------------

const LONG_NAME = 'parole_della_classe_seconda_B_ottobre_2026.txt';

// What the page shows at the bottom: the bar's buttons and the word
// list's row.
async function bottomRows(page) {
  return page.evaluate(() => {
    const buttons = [...document.querySelectorAll('#bar button')].filter((b) => b.offsetParent !== null).map((b) => {
      const r = b.getBoundingClientRect();
      const label = b.querySelector('.label') || b;
      const l = label.getBoundingClientRect();
      return { id: b.id, top: Math.round(r.top), left: r.left, right: r.right, width: r.width, height: r.height,
        cut: label.scrollWidth > label.clientWidth + 0.5 || l.right > r.right + 0.5 || l.left < r.left - 0.5 };
    });
    const row = document.getElementById('words-in-use');
    return { buttons, row: { text: row.textContent, title: row.title, cut: row.scrollWidth > row.clientWidth },
      screen: document.getElementById('screen').getBoundingClientRect().height };
  });
}

for (const [width, height] of [[320, 480], [360, 640]]) {
  for (const build of lib.BUILDS) {
    for (const records of [true, false]) {
      test(`${build}: at ${width}x${height}${records ? ' with the records button' : ''} the bar takes two rows at most and the word list's name is whole`, { timeout: lib.WAIT_MS * 3 }, async () => {
        const context = await held.browser.createBrowserContext();
        const fs = require('node:fs');
        const path = require('node:path');
        const text = fs.readFileSync(path.join(lib.ROOT, 'examples', 'parole', 'animali.txt'), 'utf8');
        let page = await lib.openPage(context, build);
        for (const name of [LONG_NAME, 'animali.txt']) {
          // The list kept in the browser, taken by a new tab.
          await page.evaluate((n, t) => localStorage.setItem('tirlo.parole', JSON.stringify({ name: n, text: t })), name, text);
          await page.close();
          page = await lib.openPage(context, build, { width, height, query: records ? 'pupil=Anna' : '' });
          assert.equal((await lib.state(page)).words, name);
          const shown = await bottomRows(page);
          assert.equal(shown.buttons.some((b) => b.id === 'records-button'), records, 'the records button');
          const rows = new Set(shown.buttons.map((b) => b.top)).size;
          assert.ok(rows <= 2, `the bar takes ${rows} rows: ${JSON.stringify(shown.buttons.map((b) => [b.id, b.top]))}`);
          for (const b of shown.buttons) {
            assert.ok(b.width >= 40 && b.height >= 40, `${b.id} is ${b.width}x${b.height}`);
            assert.equal(b.cut, false, `the label of ${b.id} is cut`);
            assert.ok(b.left >= 0 && b.right <= width, `${b.id} lies outside the page`);
          }
          // The picture keeps the page's whole width.
          assert.ok(shown.screen >= width * 3 / 4, `the picture has ${shown.screen} px of height`);
          // The name: whole, or its start and end with an ellipsis between.
          assert.equal(shown.row.title, name);
          assert.equal(shown.row.cut, false, `the row's text is cut: ${shown.row.text}`);
          const m = /^Parole di «(.*)»$/.exec(shown.row.text);
          assert.ok(m, `the row says ${shown.row.text}`);
          if (name === 'animali.txt') {
            assert.equal(m[1], name);
          } else {
            const [head, tail, more] = m[1].split('…');
            assert.equal(more, undefined, m[1]);
            assert.ok(tail !== undefined && name.startsWith(head) && name.endsWith(tail), `${m[1]} is no part of ${name}`);
            assert.ok(tail.length >= 8 && head.length >= 8, `too little of the name: ${m[1]}`);
          }
        }
        assert.deepEqual(page.problems, []);
        await context.close();
      });
    }
  }
}

// --- the audio runs before the first key of the exercise ---------------------------

// Whether the audio clock runs: the context says so and its time moves.
async function audioRuns(page) {
  return page.evaluate(async () => {
    const before = tirlo.state();
    await new Promise((resolve) => setTimeout(resolve, 100));
    const after = tirlo.state();
    return before.audio === 'running' && after.audio === 'running' && after.audioTime > before.audioTime;
  });
}

// A browser takes a moment to start its audio (a second, the first time).
async function waitForAudio(page) {
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    if (await audioRuns(page)) return true;
  }
  return false;
}

// The first thing a teacher or a child does on the page, before any key of
// the lesson.
const GESTURES = [
  { what: 'a click on the word list\'s row', act: (page) => page.click('#words-in-use') },
  { what: 'a click on the picture', act: (page) => page.click('#picture') },
  { what: 'Shift alone', act: (page) => page.keyboard.press('Shift') },
];

for (const g of GESTURES) {
  test(`vga: after ${g.what} the audio runs, before the first key`, { timeout: lib.WAIT_MS * 2 }, async () => {
    const page = await lib.openPage(held.browser, 'vga', { query: 'sound=on' });
    assert.equal((await lib.state(page)).audio, 'none', 'the page made an audio context before anyone touched it');
    const waits = (await lib.state(page)).keyWaits;
    await g.act(page);
    assert.equal(await waitForAudio(page), true, `the audio does not run after ${g.what}: ${JSON.stringify(await lib.state(page))}`);
    assert.equal((await lib.state(page)).keyWaits, waits, 'a key reached the program');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// The audio sleeps when nobody has done anything on the page for three
// seconds and nothing has played; each gesture keeps it awake that long
// again, so that the first key of the exercise after the title screens
// finds it running.
test('vga: each gesture keeps the audio awake for three seconds more; then it sleeps', { timeout: lib.WAIT_MS * 2 }, async () => {
  const page = await lib.openPage(held.browser, 'vga');
  const first = Date.now();
  await page.keyboard.press('Shift');
  assert.equal(await waitForAudio(page), true);
  await pause(Math.max(0, 2000 - (Date.now() - first)));
  await page.keyboard.press('Shift');
  const last = Date.now();
  // Past the three seconds of the first gesture, within those of the last.
  await pause(1500);
  assert.ok(Date.now() - last < 3000, 'the machine was too slow to look in time');
  assert.equal(await audioRuns(page), true, `the audio went to sleep ${Date.now() - last} ms after the last gesture`);
  await page.waitForFunction(() => tirlo.state().audio === 'suspended', { timeout: 10000 }).catch(() => {});
  assert.equal((await lib.state(page)).audio, 'suspended', 'the audio runs on with nothing to play and nobody there');
  await page.close();
});
