// The teacher's setup on the page: a word file picked with the bar's button
// or dropped on the page is checked by the program's own reader, kept for
// the next visits and practised from its first word, until the built-in
// button brings the built-in words back; a bad file shows the reader's
// messages and starts nothing; the address's parameters set the lesson as
// the options do, and a bad one shows its message and starts nothing; the
// lock hides the bar and leaves every function key without effect.
'use strict';

const { test, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const lib = require('./lib.js');

const held = lib.browserWithShots();

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const ANIMALS = path.join(lib.ROOT, 'examples', 'parole', 'animali.txt');
const ACCENTS = path.join(lib.ROOT, 'examples', 'parole', 'accenti.txt');

// A file with a fault of a word on line 3 (column 2), one on line 4 and a
// title with no words on line 5: every one of them is reported.
const BAD_FILE = ['= Animali', 'cane', 'g4tto', 'x', '= Vuoto', ''].join('\n');

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// What the replay tool says of a word file given by its bare name, as the
// page names a file it is given: its messages, one a line, in Italian as
// the page's are.
function nativeMessages(file) {
  const env = { ...process.env, LANG: 'it_IT.UTF-8' };
  for (const name of ['LC_ALL', 'LC_MESSAGES', 'LANGUAGE']) delete env[name];
  const result = childProcess.spawnSync(path.join(lib.REPLAY_DIR, 'frvga-replay'),
    ['--words', path.basename(file), '-'], { cwd: path.dirname(file), input: '', encoding: 'utf8', env });
  assert.equal(result.status, 2, 'the replay tool took the bad file');
  return result.stderr.replace(/\n$/, '').split('\n');
}

async function shown(page, selector) {
  return page.$eval(selector, (e) => e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden');
}

// The bar's button, and the file in the chooser it opens.
async function pickWordFile(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: lib.WAIT_MS }), page.click('#words')]);
  await chooser.accept([file]);
}

// A good file picked: the page starts again on it.
async function loadWordFile(page, file) {
  await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: lib.WAIT_MS }), pickWordFile(page, file)]);
  page.keyWaits = 0;
  await lib.settle(page);
}

// A file let go on the page's picture, with the drag over it before.
async function dropWordFile(page, name, text) {
  return page.evaluate((n, t) => {
    const data = new DataTransfer();
    data.items.add(new File([t], n, { type: 'text/plain' }));
    const picture = document.getElementById('picture');
    picture.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: data }));
    const noted = !document.getElementById('drop-note').hidden;
    picture.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));
    return noted;
  }, name, text);
}

async function kept(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('tirlo.parole') || 'null'));
}

// Every test starts from the built-in words: the browser keeps a list for
// every page of the file:// pages.
afterEach(async () => {
  const page = await held.browser.newPage();
  await page.goto(lib.pageUrl('vga'), { waitUntil: 'load' });
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

for (const build of lib.BUILDS) {
  test(`${build}: a word file picked with the bar's button is practised from its first word`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const steps = [...titleSteps(build), { shot: 'first-word' }];
    const withList = lib.replayScript(build, steps, held.shotDir, ['--words', ANIMALS]);
    const builtIn = lib.replayScript(build, steps, held.shotDir);
    assert.equal(withList.shots[0].picture.rgb.equals(builtIn.shots[0].picture.rgb), false,
      'the list starts on the same screen as the built-in words');
    const page = await lib.openPage(held.browser, build);
    assert.equal(await page.$eval('#words-in-use', (e) => e.textContent), 'Parole di Tirlo');
    assert.equal(await shown(page, '#builtin'), false, 'the way back to the built-in words is there already');
    await loadWordFile(page, ANIMALS);
    const s = await lib.state(page);
    assert.equal(s.words, 'animali.txt');
    assert.deepEqual(s.arguments, ['--words', '/parole/animali.txt']);
    assert.match(await page.$eval('#words-in-use', (e) => e.textContent), /«animali\.txt»/);
    assert.equal(await shown(page, '#builtin'), true);
    assert.equal((await kept(page)).text, fs.readFileSync(ANIMALS, 'utf8'));
    const frames = await lib.playOnPage(page, withList.steps);
    lib.assertSamePicture(frames[0].picture, withList.shots[0].picture, 'the first word of the list');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('vga: a bad word file shows every message of the reader with its line and column, and nothing starts', { timeout: lib.WAIT_MS * 3 }, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-words-'));
  const bad = path.join(dir, 'sbagliato.txt');
  fs.writeFileSync(bad, BAD_FILE);
  const expected = nativeMessages(bad);
  assert.equal(expected.length, 3, expected.join('\n'));
  const page = await lib.openPage(held.browser, 'vga');
  await lib.playOnPage(page, titleSteps('vga'));
  const before = await lib.pageFrame(page);
  const waits = (await lib.state(page)).keyWaits;
  await pickWordFile(page, bad);
  await page.waitForSelector('#words-errors:not([hidden])', { timeout: lib.WAIT_MS });
  const text = await page.$eval('#words-errors-text', (e) => e.textContent);
  assert.deepEqual(text.split('\n'), expected);
  assert.match(text, /^sbagliato\.txt:3:2: /m);
  assert.match(text, /^sbagliato\.txt:4:1: /m);
  assert.match(text, /^sbagliato\.txt:5:\d+: /m);
  assert.match(await page.$eval('#words-errors-title', (e) => e.textContent), /«sbagliato\.txt» non sono state caricate/);
  // Nothing started: the same lesson, where it was, and nothing kept.
  await pause(500);
  const s = await lib.state(page);
  assert.equal(s.words, null);
  assert.equal(s.keyWaits, waits);
  assert.equal(await kept(page), null);
  lib.assertSamePicture(await lib.pageFrame(page), before, 'the lesson under the messages');
  await page.click('#words-errors-close');
  assert.equal(await page.$eval('#words-errors', (e) => e.hidden), true);
  await page.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('vga: the list is kept across a reload, a bad file leaves it in use, and the built-in button brings back the built-in words', { timeout: lib.WAIT_MS * 5 }, async () => {
  const steps = [...titleSteps('vga'), { shot: 'first-word' }];
  const withList = lib.replayScript('vga', steps, held.shotDir, ['--words', ACCENTS]);
  const builtIn = lib.replayScript('vga', steps, held.shotDir);
  const page = await lib.openPage(held.browser, 'vga');
  await loadWordFile(page, ACCENTS);
  await page.reload({ waitUntil: 'load' });
  page.keyWaits = 0;
  await lib.settle(page);
  assert.equal((await lib.state(page)).words, 'accenti.txt');
  let frames = await lib.playOnPage(page, withList.steps);
  lib.assertSamePicture(frames[0].picture, withList.shots[0].picture, 'the list after a reload');

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-words-'));
  const bad = path.join(dir, 'sbagliato.txt');
  fs.writeFileSync(bad, BAD_FILE);
  await pickWordFile(page, bad);
  await page.waitForSelector('#words-errors:not([hidden])', { timeout: lib.WAIT_MS });
  assert.equal((await kept(page)).name, 'accenti.txt', 'a bad file took the place of the list');
  fs.rmSync(dir, { recursive: true, force: true });

  // The lesson is under way: the page asks first, and a no changes nothing.
  const asked = new Promise((resolve) => page.once('dialog', (d) => { resolve(d.message()); d.dismiss(); }));
  await page.click('#builtin');
  let giveUp;
  const question = await Promise.race([asked, new Promise((r) => { giveUp = setTimeout(() => r(null), lib.WAIT_MS); })]);
  clearTimeout(giveUp);
  assert.notEqual(question, null, 'the page did not ask');
  assert.match(question, /parole di Tirlo/i);
  // Time for the reload a yes would have begun.
  await pause(500);
  assert.equal((await kept(page)).name, 'accenti.txt');
  assert.equal((await lib.state(page)).words, 'accenti.txt');

  page.once('dialog', (d) => d.accept());
  await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: lib.WAIT_MS }), page.click('#builtin')]);
  page.keyWaits = 0;
  await lib.settle(page);
  const s = await lib.state(page);
  assert.equal(s.words, null);
  assert.deepEqual(s.arguments, []);
  assert.equal(await kept(page), null);
  assert.equal(await page.$eval('#words-in-use', (e) => e.textContent), 'Parole di Tirlo');
  assert.equal(await shown(page, '#builtin'), false);
  frames = await lib.playOnPage(page, builtIn.steps);
  lib.assertSamePicture(frames[0].picture, builtIn.shots[0].picture, 'the built-in words again');
  await page.close();
});

test('vga: a word file dropped on the page is taken as one picked with the button', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(held.browser, 'vga');
  const [, noted] = await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: lib.WAIT_MS }),
    dropWordFile(page, 'animali.txt', fs.readFileSync(ANIMALS, 'utf8'))]);
  assert.equal(noted, true, 'no note while the file was dragged over the page');
  page.keyWaits = 0;
  await lib.settle(page);
  assert.equal((await lib.state(page)).words, 'animali.txt');
  assert.equal(await page.$eval('#drop-note', (e) => e.hidden), true);
  // A bad file dropped: its messages, the list stays.
  await dropWordFile(page, 'corto.txt', 'a\n');
  await page.waitForSelector('#words-errors:not([hidden])', { timeout: lib.WAIT_MS });
  assert.match(await page.$eval('#words-errors-text', (e) => e.textContent), /^corto\.txt:1:1: /);
  assert.equal((await kept(page)).name, 'animali.txt');
  await page.close();
});

// The address's parameters, each as the replay tool's option: the screen
// where the setting shows is the replay tool's, and not the one without it.
const SETTINGS = [
  { query: 'phases=1-3', args: ['--phases', '1-3'], steps: [] },
  // One phase alone, as a teacher writes it: phase 1 to phase 1.
  { query: 'phases=1', args: ['--phases', '1'], steps: [] },
  { query: 'type=2', args: ['--type', '2'], steps: [] },
  // With the sound on from the start, F7 switches it off: "NO".
  { query: 'sound=on', args: ['--sound', 'on'], steps: [{ key: 'F7' }] },
  { query: 'lock=off&phases=2-2', args: ['--phases', '2-2'], steps: [] },
];

for (const c of SETTINGS) {
  test(`vga: ?${c.query} sets the lesson as ${c.args.join(' ')} does`, { timeout: lib.WAIT_MS * 3 }, async () => {
    const steps = [...titleSteps('vga'), ...c.steps, { shot: 'set' }];
    const set = lib.replayScript('vga', steps, held.shotDir, c.args);
    const plain = lib.replayScript('vga', steps, held.shotDir);
    assert.equal(set.shots[0].picture.rgb.equals(plain.shots[0].picture.rgb), false, 'the setting does not show');
    const page = await lib.openPage(held.browser, 'vga', { query: c.query });
    assert.deepEqual((await lib.state(page)).arguments, c.args);
    const frames = await lib.playOnPage(page, set.steps);
    lib.assertSamePicture(frames[0].picture, set.shots[0].picture, c.query);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// A tone as the page's voice sounds it: outside what a voice can sound
// (the melodies' rests), silence.
function asSounded(log) {
  return log.map((t) => (t.beep || (t.frequency >= 20 && t.frequency <= 20000) ? t : { ...t, frequency: 0 }));
}

test('vga: ?melody=0 plays melody 0 at the end of the word', { timeout: lib.WAIT_MS * 3 }, async () => {
  // The copy phase alone, on the first word, UVA.
  const query = 'phases=1-1&sound=on&melody=0';
  const args = ['--phases', '1-1', '--sound', 'on', '--melody', '0'];
  const lines = ['key Enter', 'key Enter', 'type u', 'type v', 'sounds', 'type a', 'wait 30', 'sounds'];
  const melody = asSounded(lib.replaySounds('vga', lines, args)[1]);
  const other = asSounded(lib.replaySounds('vga', lines, args.slice(0, 4))[1]);
  assert.notDeepEqual(melody, other, 'melody 0 sounds as the one at start');
  const page = await lib.openPage(held.browser, 'vga', { query });
  await lib.playOnPage(page, [...titleSteps('vga'), { type: 'u' }, { type: 'v' }]);
  await lib.takeTones(page);
  await lib.playOnPage(page, [{ type: 'a' }]);
  assert.deepEqual((await lib.takeTones(page)).asLogged, melody);
  await page.close();
});

// A parameter the program or the page does not take: its message on the
// page, in Italian and naming the address's parameter, and nothing started.
const REFUSED = [
  { query: 'melody=9', message: /valore «9» non valido per «melody=» nell'indirizzo della pagina: una melodia da 0 a 7/ },
  { query: 'phases=3-1', message: /valore «3-1» non valido per «phases=» nell'indirizzo della pagina: due fasi da 1 a 5/ },
  { query: 'phases=6', message: /valore «6» non valido per «phases=» nell'indirizzo della pagina/ },
  { query: 'sound=forte', message: /valore «forte» non valido per «sound=» nell'indirizzo della pagina: on oppure off/ },
  { query: 'type=10', message: /valore «10» non valido per «type=» nell'indirizzo della pagina/ },
  { query: 'volume=3', message: /parametro «volume=» sconosciuto nell'indirizzo della pagina/ },
  { query: 'lock=forse', message: /parametro «lock» dell'indirizzo vale on oppure off, non «forse»/ },
  { query: 'review=forse', message: /parametro «review» dell'indirizzo vale on oppure off, non «forse»/ },
  { query: 'review-words=51', message: /valore «51» non valido per «review-words=» nell'indirizzo della pagina: un numero di parole da 1 a 50/ },
  { query: 'words=parole.txt', message: /parametro «words» dell'indirizzo non vale in questa pagina/ },
];

for (const c of REFUSED) {
  test(`vga: ?${c.query} shows its message and starts nothing`, { timeout: lib.WAIT_MS * 2 }, async () => {
    const page = await lib.openPage(held.browser, 'vga', { query: c.query });
    const s = await lib.state(page);
    assert.equal(s.refused, true);
    assert.equal(s.started, false);
    assert.equal(await shown(page, '#message'), true);
    const text = await page.$eval('#message', (e) => e.textContent);
    assert.match(text, /Tirlo non è partito/);
    assert.match(text, c.message);
    assert.doesNotMatch(text, /--help/);
    assert.doesNotMatch(text, /«--|'--|option|bad value/, 'an option named, or English');
    assert.equal(await page.evaluate(() => tirlo.frame()), null, 'the program drew a screen');
    assert.equal(await page.$('#f1'), null, 'the function keys are there');
    await page.close();
  });
}

test('vga: with a list kept, a word type the list does not have is refused', { timeout: lib.WAIT_MS * 3 }, async () => {
  const page = await lib.openPage(held.browser, 'vga');
  await loadWordFile(page, ANIMALS);
  await page.goto(lib.pageUrl('vga', lib.SEED, 'type=5'), { waitUntil: 'load' });
  page.keyWaits = 0;
  await lib.settle(page);
  assert.equal((await lib.state(page)).refused, true);
  assert.match(await page.$eval('#message', (e) => e.textContent),
    /valore «5» non valido per «type=» nell'indirizzo della pagina: un tipo di parole da 0 a \d/);
  // The way back to the built-in words stays.
  assert.equal(await shown(page, '#builtin'), true);
  await page.close();
});

test('vga: ?lock=on hides the bar and the word controls, F2 and F10 do nothing and a dropped file is not taken', { timeout: lib.WAIT_MS * 4 }, async () => {
  const steps = [...titleSteps('vga'), { key: 'F2' }, { key: 'F10' }, { key: 'F5' }, { shot: 'locked' }];
  const locked = lib.replayScript('vga', steps, held.shotDir, ['--lock']);
  const open = lib.replayScript('vga', steps, held.shotDir);
  assert.equal(locked.shots[0].picture.rgb.equals(open.shots[0].picture.rgb), false, 'the lock does not show');
  const page = await lib.openPage(held.browser, 'vga', { query: 'lock=on' });
  const s = await lib.state(page);
  assert.equal(s.locked, true);
  assert.deepEqual(s.arguments, ['--lock']);
  for (const selector of ['#bar', '#f2', '#f10', '#words', '#builtin']) {
    assert.equal(await shown(page, selector), false, `${selector} is shown`);
  }
  const frames = await lib.playOnPage(page, locked.steps);
  lib.assertSamePicture(frames[0].picture, locked.shots[0].picture, 'after F2, F10 and F5');
  assert.equal((await lib.state(page)).ended, false);
  const noted = await dropWordFile(page, 'animali.txt', fs.readFileSync(ANIMALS, 'utf8'));
  assert.equal(noted, false);
  await pause(1000);
  assert.equal((await lib.state(page)).words, null);
  assert.equal(await kept(page), null);
  assert.deepEqual(page.problems, []);
  await page.close();
});
