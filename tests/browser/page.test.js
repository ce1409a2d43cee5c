// The page around the program, in each browser: the keys the browser keeps
// never reach the exercise, a lone Alt opens no menu, the end of the
// program can be left with the keyboard, leaving a lesson asks first, a
// character sent as a keysym arrives, the audio sleeps while nothing plays and wakes for the next
// tone with no tone lost, the bar fits a phone and is reachable by keys,
// the screen's text is in a live region, and Esc in full screen. (The
// flood of keys is in flood.test.js, which runs with no other browser.)
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

const held = lib.browserWithShots();

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// The screen's text as the replay tool reads it, put as the live region
// has it: cells that are no glyph as blanks, runs of a line character (the
// drawing of frames and rules) left out, runs of blanks as one, no empty
// rows.
function replayScreenText(build, lines) {
  const out = lib.runReplay(build, [...lines, 'screen']);
  return out.split('\n').filter((l) => /^\d\d\|/.test(l))
    .map((l) => l.slice(3).replace(/░/g, ' ').replace(/([_\-=~])\1{2,}/g, ' ').replace(/ +/g, ' ').trim())
    .filter((l) => l !== '').join('\n');
}

async function liveText(page, wanted) {
  // The region is written once the screen has stood still for a moment.
  await page.waitForFunction((w) => document.getElementById('screen-text').textContent === w,
    { timeout: 5000 }, wanted).catch(() => {});
  return page.$eval('#screen-text', (e) => e.textContent);
}

for (const key of ['F11', 'F12']) {
  test(`vga: ${key}, which the browser keeps, never reaches the exercise`, { timeout: lib.WAIT_MS * 3 }, async () => {
    // Two wrong keys, then the browser's key: a third wrong key would
    // bring the hint.
    const steps = [...titleSteps('vga'), { type: 'x' }, { type: 'x' }, { shot: 'two-wrong' }];
    const replay = lib.replayScript('vga', steps, held.shotDir);
    const page = await lib.openPage(held.browser, 'vga');
    await lib.playOnPage(page, replay.steps);
    const waits = (await lib.state(page)).keyWaits;
    await page.keyboard.press(key);
    await pause(500);
    assert.equal((await lib.state(page)).keyWaits, waits, `${key} reached the program`);
    lib.assertSamePicture(await lib.pageFrame(page), replay.shots[0].picture, `after ${key}`);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('vga: a lone Alt leaves the browser\'s menu bar shut, and the next letter reaches the exercise', { timeout: lib.WAIT_MS * 3 }, async () => {
  const steps = [...titleSteps('vga'), { shot: 'before' }, { expected: true }, { shot: 'after' }];
  const replay = lib.replayScript('vga', steps, held.shotDir);
  const page = await lib.openPage(held.browser, 'vga');
  await lib.playOnPage(page, replay.steps.slice(0, 2));
  await page.evaluate(() => {
    window.altPrevented = [];
    window.addEventListener('keydown', (e) => { if (e.key === 'Alt') window.altPrevented.push(e.defaultPrevented); });
    window.addEventListener('keyup', (e) => { if (e.key === 'Alt') window.altPrevented.push(e.defaultPrevented); });
  });
  await page.keyboard.press('Alt');
  assert.deepEqual(await page.evaluate(() => window.altPrevented), [true, true]);
  await lib.typeCharacter(page, replay.steps[3].type);
  await lib.settle(page);
  lib.assertSamePicture(await lib.pageFrame(page), replay.shots[1].picture, 'the letter after Alt');
  await page.close();
});

test('cga: after F10 a line says the program has ended, the button has the focus and Enter starts again', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(held.browser, 'cga');
  await lib.pressNamed(page, 'F10');
  await lib.settle(page);
  await page.keyboard.press('x');
  await page.waitForFunction(() => tirlo.state().ended, { timeout: lib.WAIT_MS });
  const end = await page.evaluate(() => {
    const note = document.getElementById('end-note');
    const r = note.getBoundingClientRect();
    return { focus: document.activeElement.id, text: note.textContent.replace(/\s+/g, ' ').trim(),
      shown: !note.hidden && r.width > 0 && r.height > 0 };
  });
  assert.deepEqual(end, { focus: 'again', text: 'Il programma è finito. Premi Invio per ricominciare.', shown: true });
  // Ended, the page asks nothing before it goes.
  let asked = false;
  page.on('dialog', (d) => { asked = true; d.accept(); });
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.keyboard.press('Enter')]);
  page.keyWaits = 0;
  await lib.settle(page);
  const s = await lib.state(page);
  assert.equal(s.ended, false);
  assert.equal(s.keyWaits, 1, 'the program did not start again');
  assert.equal(asked, false, 'the page asked before starting again');
  await page.close();
});

test('cga: leaving the page during a lesson asks first; before the first key it does not', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(held.browser, 'cga');
  const dialogs = [];
  page.on('dialog', (d) => { dialogs.push(d.type()); d.dismiss().catch(() => {}); });
  await page.reload({ waitUntil: 'load' });
  page.keyWaits = 0;
  await lib.settle(page);
  assert.deepEqual(dialogs, [], 'asked before any key');
  await lib.pressNamed(page, 'Enter');
  await lib.settle(page);
  // Dismissed, the reload does not happen: the lesson stays.
  const waits = (await lib.state(page)).keyWaits;
  await page.reload({ waitUntil: 'load', timeout: 3000 }).catch(() => {});
  assert.deepEqual(dialogs, ['beforeunload']);
  const s = await lib.state(page);
  assert.equal(s.keyWaits, waits, 'the page was left');
  await page.close();
});

test('vga: a letter sent as a keysym, with no key in its key event, arrives through the text field',
  { ...lib.onlyIn(['chromium'], 'Chromium sends such a key as "\\u0000"'), timeout: lib.WAIT_MS * 4 }, async () => {
    // Item 451, PERCHE', in the copy phase up to its last letter.
    const before = [...titleSteps('vga'),
      { key: 'F3' }, { key: 'Esc' }, { type: 'n' }, { key: 'Esc' }, { type: 's' }, { replay: 'wait 0' },
      { key: 'F5' }, { type: '9' }, { key: 'Esc' }, { type: 's' }, { type: 'n' }, { replay: 'wait 0' },
      { type: 'p' }, { type: 'e' }, { type: 'r' }, { type: 'c' }, { type: 'h' }];
    const replay = lib.replayScript('vga', [...before, { type: 'é' }, { shot: 'accent' }], held.shotDir);
    const page = await lib.openPage(held.browser, 'vga');
    await lib.playOnPage(page, replay.steps.slice(0, before.length));
    const cdp = await lib.cdpOf(page);
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: '\u0000', code: '', text: 'é', unmodifiedText: 'é' });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: '\u0000', code: '' });
    await lib.settle(page);
    lib.assertSamePicture(await lib.pageFrame(page), replay.shots[0].picture, 'after the keysym');
    assert.equal((await lib.state(page)).keysQueued, 0);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

// Each tone on the audio clock, one after the other, none over another.
function checkTonesInOrder(tones, what) {
  tones.forEach((t, i) => {
    assert.ok(t.start >= 0, `${what}: tone ${i} in silence though the audio runs: ${JSON.stringify(tones)}`);
    if (i > 0) assert.ok(t.start >= tones[i - 1].start + tones[i - 1].frames, `${what}: tone ${i} over tone ${i - 1}: ${tones.map((x) => x.start)}`);
  });
}

// And each scheduled where the clock had started, ahead of it.
function checkTonesOnRunningClock(tones, rate, what) {
  tones.forEach((t, i) => {
    assert.ok(t.clock > 0, `${what}: tone ${i} was scheduled before the audio clock started`);
    assert.ok(t.start / rate > t.clock, `${what}: tone ${i} was scheduled behind the audio clock`);
  });
}

test('vga: the first F7 beeps after the first gesture sound one after the other, the audio sleeps when they are over and wakes for the next', { timeout: lib.WAIT_MS * 6 }, async () => {
  for (let run = 0; run < 4; run += 1) {
    const page = await lib.openPage(held.browser, 'vga');
    // F7 is the first gesture: two beeps as the sound goes on, and the
    // beep of the title screen whose wait it ends.
    await lib.pressNamed(page, 'F7');
    await lib.settle(page);
    let s = await lib.state(page);
    const first = await page.evaluate(() => { const t = tirlo.tones(); tirlo.clearTones(); return t; });
    assert.equal(first.length, 3, `run ${run}: ${JSON.stringify(first)}`);
    checkTonesInOrder(first, `run ${run}, the first F7`);
    // Nothing plays: the audio sleeps.
    await page.waitForFunction(() => tirlo.state().audio === 'suspended', { timeout: 10000 }).catch(() => {});
    assert.equal((await lib.state(page)).audio, 'suspended', `run ${run}: the audio runs on with nothing to play`);
    checkTonesOnRunningClock(first, s.sampleRate, `run ${run}, the first F7`);
    // The next beep wakes it, on the clock as it goes on.
    await lib.pressNamed(page, 'F7');
    await lib.settle(page);
    s = await lib.state(page);
    const next = await page.evaluate(() => tirlo.tones());
    assert.ok(next.length >= 1);
    checkTonesInOrder(next, `run ${run}, the F7 after the audio slept`);
    checkTonesOnRunningClock(next, s.sampleRate, `run ${run}, the F7 after the audio slept`);
    const last = next[next.length - 1];
    assert.ok(s.audioTime >= (last.start + last.frames) / s.sampleRate - 0.3, 'the program went on long before the beep ended');
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

// The bar on a phone held upright: at most two rows, every button at
// least 40 px each way, no label cut, nothing outside the page.
for (const [width, height] of [[320, 480], [360, 640]]) {
  for (const build of lib.BUILDS) {
    test(`${build}: at ${width}x${height} the bar takes two rows at most, with buttons of 40 px and whole labels`, { timeout: lib.WAIT_MS * 2 }, async () => {
      const page = await lib.openPage(held.browser, build, { width, height });
      const buttons = await page.$$eval('#bar button', (list) => list.filter((b) => b.offsetParent !== null).map((b) => {
        const r = b.getBoundingClientRect();
        const label = b.querySelector('.label');
        return { id: b.id, top: Math.round(r.top), left: r.left, right: r.right, width: r.width, height: r.height,
          cut: label ? label.scrollWidth > label.clientWidth + 0.5 || label.getBoundingClientRect().right > r.right ||
            label.getBoundingClientRect().left < r.left : false };
      }));
      assert.equal(buttons.length, build === 'vga' ? 11 : 10);
      const rows = new Set(buttons.map((b) => b.top)).size;
      assert.ok(rows <= 2, `${rows} rows`);
      for (const b of buttons) {
        assert.ok(b.width >= 40 && b.height >= 40, `${b.id} is ${b.width}x${b.height}`);
        assert.equal(b.cut, false, `the label of ${b.id} is cut`);
        assert.ok(b.left >= 0 && b.right <= width, `${b.id} lies outside the page`);
      }
      await page.close();
    });
  }
}

test('vga: the live region holds the screen\'s text after the first word and after the main menu opens', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(held.browser, 'vga');
  const lines = [];
  for (const key of ['Enter', 'Enter']) {
    await lib.pressNamed(page, key);
    await lib.settle(page);
    lines.push(`key ${key}`);
  }
  const wordText = replayScreenText('vga', lines);
  assert.match(wordText, /Er: 0/);
  assert.equal(await liveText(page, wordText), wordText);
  await lib.pressNamed(page, 'F2');
  await lib.settle(page);
  const menuText = replayScreenText('vga', [...lines, 'key F2']);
  assert.match(menuText, /MENU PRINCIPALE/);
  assert.equal(await liveText(page, menuText), menuText);
  assert.equal(await page.$eval('#screen-text', (e) => e.getAttribute('aria-live')), 'polite');
  await page.close();
});

test('vga: Alt+B takes the focus to the bar, where it shows, the arrows move it along the bar and the word list\'s row, and Enter presses the key', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(held.browser, 'vga');
  const waits = page.keyWaits;
  await page.keyboard.down('Alt');
  await page.keyboard.press('b');
  await page.keyboard.up('Alt');
  await page.keyboard.press('ArrowRight');
  const focus = await page.evaluate(() => {
    const e = document.activeElement;
    const style = getComputedStyle(e);
    return { id: e.id, visible: e.matches(':focus-visible'), outline: style.outlineStyle, width: parseFloat(style.outlineWidth) };
  });
  assert.equal(focus.id, 'f2');
  assert.equal(focus.visible, true);
  assert.notEqual(focus.outline, 'none');
  assert.ok(focus.width >= 2, 'the focus is hardly seen');
  assert.equal((await lib.state(page)).keyWaits, waits, 'a key of the bar reached the program');
  await page.keyboard.press('Enter');
  await lib.settle(page);
  const menuText = replayScreenText('vga', ['key F2']);
  assert.equal(await liveText(page, menuText), menuText);
  // The word list's button, in the row above the bar, is reached the same way.
  await page.keyboard.press('Home');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'words');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'fullscreen');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('vga: Esc in full screen closes the menu with one press, and the page stays in full screen',
  { ...lib.onlyIn(['chromium'], 'Chromium lets the page keep Esc in full screen'), timeout: lib.WAIT_MS * 3 }, async () => {
    const page = await lib.openPage(held.browser, 'vga');
    for (const key of ['Enter', 'Enter']) {
      await lib.pressNamed(page, key);
      await lib.settle(page);
    }
    await page.click('#fullscreen');
    await page.waitForFunction(() => !!document.fullscreenElement, { timeout: lib.WAIT_MS });
    await pause(300);
    await lib.pressNamed(page, 'F2');
    await lib.settle(page);
    await lib.pressNamed(page, 'Esc');
    await lib.settle(page);
    const text = replayScreenText('vga', ['key Enter', 'key Enter', 'key F2', 'key Esc', 'wait 0']);
    assert.equal(await page.evaluate(() => !!document.fullscreenElement), true, 'Esc left full screen');
    assert.doesNotMatch(text, /MENU PRINCIPALE/);
    assert.equal(await liveText(page, text), text);
    await page.close();
  });

test('vga: where the browser keeps Esc in full screen, a note says so',
  { ...lib.onlyIn(['firefox'], 'Firefox gives the page no keyboard lock'), timeout: lib.WAIT_MS * 2 }, async () => {
    const page = await lib.openPage(held.browser, 'vga');
    await page.click('#fullscreen');
    await page.waitForFunction(() => !!document.fullscreenElement, { timeout: lib.WAIT_MS });
    const note = await page.$eval('#esc-note', (e) => ({ shown: !e.hidden && e.getBoundingClientRect().height > 0, text: e.textContent }));
    assert.equal(note.shown, true);
    assert.match(note.text, /Esc/);
    await page.close();
  });
