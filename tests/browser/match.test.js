// The page shows what the replay tool shows for the same keys: the frame
// the canvas was drawn from, pixel by pixel, against the replay tool's
// shot of the same script, in both builds: the title screens, the first
// word, a word in each phase, a menu screen opened by the bar's button,
// the screen after each of the bar's buttons, and wrong keys that leave
// the screen as it was.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const lib = require('./lib.js');

const held = lib.browserWithShots();

// The keys that pass the title screens, with a shot of each.
function titleSteps(build) {
  if (build === 'vga') {
    return [{ shot: 'title-picture' }, { key: 'Enter' }, { shot: 'title' }, { key: 'Enter' }];
  }
  return [{ shot: 'title' }, { key: 'Enter' }];
}

// The phases of the first word, "UVA", all five of them: F3, Esc, N puts
// all five back, Esc and S leave the screen.
function allPhasesSteps() {
  return [
    { key: 'F3' }, { shot: 'phases-menu' }, { key: 'Esc' }, { shot: 'phases-ok' }, { type: 'n' },
    { key: 'Esc' }, { type: 's' },
    // The replay tool stops once more at the read the menu interrupted.
    { replay: 'wait 0' },
  ];
}

async function compare(build, steps) {
  const replay = lib.replayScript(build, steps, held.shotDir);
  const page = await lib.openPage(held.browser, build);
  const frames = await lib.playOnPage(page, replay.steps);
  assert.equal(frames.length, replay.shots.length);
  replay.shots.forEach((shot, i) => {
    lib.assertSamePicture(frames[i].picture, shot.picture, `${build}, shot ${i} (${shot.name})`);
  });
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await page.close();
  return { replay, frames };
}

for (const build of lib.BUILDS) {
  test(`${build}: the title screens and the first word, a wrong key changing nothing`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const steps = [
      ...titleSteps(build),
      // The missing-letter phase of "UVA", the first phase at start.
      { shot: 'missing-1' }, { expected: true }, { shot: 'missing-2' },
      { type: '7' }, { shot: 'missing-2-wrong' },
      { key: 'Up' }, { shot: 'missing-2-wrong-2' },
      { expected: true }, { expected: true },
      // Self-dictation.
      { shot: 'dictation-0' }, { type: 'u' }, { shot: 'dictation-1' },
      { type: 'q' }, { shot: 'dictation-1-wrong' }, { type: 'v' }, { type: 'a' },
      // The end of the word: two quiet seconds, then the next word.
      { wait: 2 }, { shot: 'second-word' },
    ];
    const { frames } = await compare(build, steps);
    const byName = Object.fromEntries(frames.map((f) => [f.name, f.picture]));
    // A wrong key never reaches the screen.
    lib.assertSamePicture(byName['missing-2-wrong'], byName['missing-2'], 'after a wrong key');
    lib.assertSamePicture(byName['missing-2-wrong-2'], byName['missing-2'], 'after an arrow key');
    lib.assertSamePicture(byName['dictation-1-wrong'], byName['dictation-1'], 'after a wrong letter');
    assert.ok(!byName['dictation-1'].rgb.equals(byName['dictation-0'].rgb), 'a right key shows');
  });

  test(`${build}: a word in each of the five phases`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const steps = [
      ...titleSteps(build), ...allPhasesSteps(),
      { shot: 'copy-0' }, { type: 'u' }, { shot: 'copy-1' }, { type: 'v' }, { type: 'a' },
      { shot: 'reverse-0' }, { type: 'a' }, { shot: 'reverse-1' }, { type: 'v' }, { type: 'u' },
      { shot: 'missing-1' }, { expected: true }, { expected: true }, { expected: true },
      { shot: 'dictation-0' }, { type: 'u' }, { type: 'v' }, { shot: 'dictation-2' }, { type: 'a' },
      { shot: 'cash-0' }, { type: 'u' }, { shot: 'cash-1' }, { type: 'v' }, { type: 'a' },
      { wait: 2 }, { shot: 'second-word' },
    ];
    await compare(build, steps);
  });

  test(`${build}: the bar's F2 button opens the main menu`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const steps = [
      ...titleSteps(build),
      { click: 'F2' }, { shot: 'main-menu' }, { key: 'Esc' }, { replay: 'wait 0' },
      { shot: 'word-again' },
    ];
    const { frames } = await compare(build, steps);
    const menu = frames.find((f) => f.name === 'main-menu').picture;
    const rows = lib.readScreenText({
      width: menu.width, height: menu.height, rgba: rgbToRgba(menu),
      picture: { x: 0, y: 0, w: menu.width, h: menu.height },
    }, menu.width, menu.height);
    assert.equal(lib.textAt(rows, 3, 31, 15), 'MENU PRINCIPALE');
    assert.equal(lib.textAt(rows, 11, 2, 22), '>F2... Per questo men\u00f9');
  });
}

// Every button of the bar presses its own key: the screen after it is the
// replay tool's after that key, from the first word on.
test('vga: each button of the bar shows what its function key shows', { timeout: lib.WAIT_MS * 12 }, async () => {
  for (let n = 1; n <= 10; n += 1) {
    // The farewell shows its picture a second before it asks for a key.
    const later = n === 10 ? [{ wait: 1 }] : [];
    await compare('vga', [...titleSteps('vga'), { click: `F${n}` }, ...later, { shot: `f${n}` }]);
  }
});

function rgbToRgba(picture) {
  const out = Buffer.alloc(picture.width * picture.height * 4);
  for (let i = 0, j = 0; i < picture.rgb.length; i += 3, j += 4) {
    picture.rgb.copy(out, j, i, i + 3);
    out[j + 3] = 255;
  }
  return out;
}
