// Keys as a keyboard or a tablet sends them: a composed accented letter is
// one key, a dead key alone is none, the system keyboard of a touch device
// types through the text field behind the picture, the function keys keep
// the browser's own actions away, Alt+Enter and the button switch to full
// screen.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

const held = lib.browserWithShots();

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// Up to the copy phase of item 451, PERCHE': all five phases (F3), word
// type 9 (F5, confirmed, scores left as they are), then P E R C H.
function toPerche(build) {
  return [
    ...titleSteps(build),
    { key: 'F3' }, { key: 'Esc' }, { type: 'n' }, { key: 'Esc' }, { type: 's' }, { replay: 'wait 0' },
    { key: 'F5' }, { type: '9' }, { key: 'Esc' }, { type: 's' }, { type: 'n' }, { replay: 'wait 0' },
    { type: 'p' }, { type: 'e' }, { type: 'r' }, { type: 'c' }, { type: 'h' },
  ];
}

for (const build of lib.BUILDS) {
  test(`${build}: an accented letter composed after a dead key is right where the word has it`, { ...lib.onlyIn(['chromium'], 'a dead key sent through the DevTools protocol'), timeout: lib.WAIT_MS * 4 }, async () => {
    const before = [...toPerche(build), { shot: 'perch' }];
    const replay = lib.replayScript(build, [...before, { type: 'é' }, { shot: 'accent' }], held.shotDir);
    const state = lib.replayState(build, replay.steps.filter((s) => s.shot === undefined).map(lib.replayLine));
    // In the replay tool's run, é ended the copy phase at the E with its
    // accent: the reverse copy waits at the last of the seven letters.
    assert.equal(state.currentWord, '"PERCHE\'"');
    assert.equal(state.slotColumn, '70');
    assert.equal(state.wrongKeys, '0');

    const page = await lib.openPage(held.browser, build);
    const frames = await lib.playOnPage(page, replay.steps.slice(0, before.length));
    lib.assertSamePicture(frames[0].picture, replay.shots[0].picture, 'before the accent');

    // The dead key alone: no key reaches the program.
    const waits = page.keyWaits;
    await lib.pressDeadKey(page);
    await pause(300);
    let s = await lib.state(page);
    assert.equal(s.keyWaits, waits, 'a dead key was taken as a key');
    assert.equal(s.activity, 'key');

    await lib.typeComposed(page, 'é', { dead: true });
    await lib.settle(page);
    lib.assertSamePicture(await lib.pageFrame(page), replay.shots[1].picture, 'after the accent');
    s = await lib.state(page);
    assert.equal(s.keysQueued, 0);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('vga: a tap on the picture brings up the text field, and what a tablet types reaches the program', { ...lib.onlyIn(['chromium'], 'a system keyboard\'s text sent through the DevTools protocol'), timeout: lib.WAIT_MS * 4 }, async () => {
  const build = 'vga';
  const steps = [...titleSteps(build), { shot: 'missing-1' }, { expected: true }, { shot: 'missing-2' },
    { key: 'Backspace' }, { shot: 'after-backspace' }];
  const replay = lib.replayScript(build, steps, held.shotDir);
  const page = await lib.openPage(held.browser, build, { touch: true });
  const cdp = await lib.cdpOf(page);
  await lib.playOnPage(page, replay.steps.slice(0, 2));
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing');

  const box = await page.$eval('#picture', (c) => { const r = c.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
  await page.touchscreen.tap(box.x, box.y);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing', { timeout: lib.WAIT_MS });
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[0].picture, 'before the tablet key');

  // The letter as a system keyboard inserts it, with no key event.
  await cdp.send('Input.insertText', { text: replay.steps[3].type.toUpperCase() });
  await lib.settle(page);
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[1].picture, 'after the tablet key');
  // The system keyboard's backspace: a wrong key, the screen unchanged.
  await page.evaluate(() => {
    const field = document.getElementById('typing');
    field.setSelectionRange(field.value.length, field.value.length);
  });
  // As an Android keyboard sends it: a key the browser cannot name, and
  // the deletion it makes in the field.
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', windowsVirtualKeyCode: 229, commands: ['deleteBackward'] });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229 });
  await lib.settle(page);
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[2].picture, 'after the backspace');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the field lost the focus');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('vga: F1 to F10 keep the browser\'s own actions away, F11 and F12 do not', { timeout: lib.WAIT_MS * 2 }, async () => {
  const page = await lib.openPage(held.browser, 'vga');
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => { window.prevented[e.key] = e.defaultPrevented; });
  });
  for (const key of ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F11', 'F12', 'F10']) {
    await page.keyboard.press(key);
  }
  const prevented = await page.evaluate(() => window.prevented);
  for (let n = 1; n <= 10; n += 1) assert.equal(prevented[`F${n}`], true, `F${n}`);
  assert.equal(prevented.F11, false);
  assert.equal(prevented.F12, false);
  // F10 shows the farewell screen, and a key there ends the program.
  for (let i = 0; i < 20 && !(await lib.state(page)).ended; i += 1) {
    await lib.settle(page);
    if (!(await lib.state(page)).ended) await page.keyboard.press('x');
  }
  assert.equal((await lib.state(page)).ended, true, 'the program did not end');
  assert.equal(await page.$eval('#again', (b) => getComputedStyle(b).display !== 'none'), true);
  assert.deepEqual(page.problems, []);
  // The bar's button starts the program again, on its first screen.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#again')]);
  page.keyWaits = 0;
  await lib.settle(page);
  const s = await lib.state(page);
  assert.equal(s.ended, false);
  assert.equal(s.keyWaits, 1, 'the program did not start again');
  assert.equal(await page.$eval('#again', (b) => getComputedStyle(b).display), 'none');
  await page.close();
});

// Keys held with a modifier: whether the page keeps the browser's action
// away, and whether the program gets a key.
const HELD_KEYS = [
  { modifier: 'Control', key: 'letter', prevented: false, reaches: false },
  { modifier: 'Meta', key: 'letter', prevented: false, reaches: false },
  { modifier: null, key: 'Tab', prevented: true, reaches: true },
  { modifier: 'Shift', key: 'Tab', prevented: true, reaches: true },
];

test('vga: Tab and Shift+Tab reach the program, Ctrl and Cmd shortcuts stay the browser\'s', { timeout: lib.WAIT_MS * 4 }, async () => {
  const steps = [...titleSteps('vga'), { shot: 'missing-1' }, { expected: true }, { shot: 'missing-2' }];
  const replay = lib.replayScript('vga', steps, held.shotDir);
  const letter = replay.steps[replay.steps.length - 2].type;
  const page = await lib.openPage(held.browser, 'vga');
  const frames = await lib.playOnPage(page, replay.steps.slice(0, -2));
  lib.assertSamePicture(frames[0].picture, replay.shots[0].picture, 'before the keys');
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (e) => {
      if (!['Control', 'Meta', 'Shift'].includes(e.key)) window.prevented.push(e.defaultPrevented);
    });
  });
  for (const k of HELD_KEYS) {
    if (k.modifier) await page.keyboard.down(k.modifier);
    await page.keyboard.press(k.key === 'letter' ? letter : k.key);
    if (k.modifier) await page.keyboard.up(k.modifier);
    if (k.reaches) await lib.settle(page);
  }
  assert.deepEqual(await page.evaluate(() => window.prevented), HELD_KEYS.map((h) => h.prevented));
  // The tabs are wrong keys, and the letter under Ctrl or Cmd never came:
  // the screen is as it was, and the letter typed alone is the right key.
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[0].picture, 'after the held keys');
  await lib.typeCharacter(page, letter);
  await lib.settle(page);
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[1].picture, 'after the letter');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('cga: Alt+Enter and the button switch to full screen and back, and no key reaches the program', { timeout: lib.WAIT_MS * 2 }, async () => {
  const page = await lib.openPage(held.browser, 'cga');
  const waits = page.keyWaits;
  const full = () => page.evaluate(() => !!document.fullscreenElement);
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => !!document.fullscreenElement, { timeout: lib.WAIT_MS });
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => !document.fullscreenElement, { timeout: lib.WAIT_MS });
  await page.click('#fullscreen');
  await page.waitForFunction(() => !!document.fullscreenElement, { timeout: lib.WAIT_MS });
  await page.click('#fullscreen');
  await page.waitForFunction(() => !document.fullscreenElement, { timeout: lib.WAIT_MS });
  assert.equal(await full(), false);
  await pause(200);
  const s = await lib.state(page);
  assert.equal(s.keyWaits, waits, 'Alt+Enter reached the program');
  assert.equal(s.activity, 'key');
  assert.deepEqual(page.problems, []);
  await page.close();
});
