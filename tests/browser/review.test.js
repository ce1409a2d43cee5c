// The review lesson in the page: three sessions of one pupil, in the page
// (its records kept in IndexedDB and handed to the program as each page
// starts) and in the replay tool (an SQLite file), give the same review.
// The F5 screen that lists the review's words is the same picture in both,
// pixel for pixel, in the second and third sessions; the replay tool's
// text of it holds the words the rule gives; and the page's records say
// which words came from the review as the replay tool's file does.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const lib = require('./lib.js');

const PUPIL = 'Anna';
const held = lib.browserWithShots();
// The same lesson's setup on both: a review of at most 3 words, the copy
// phase alone, so that every letter typed is the word's own.
const SETUP = { query: 'review=on&review-words=3&phases=1', args: ['--review', '--review-words', '3', '--phases', '1'] };

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// A word copied letter by letter, `wrong` typed before the letters at the
// positions given (from 1), then time for its melody.
function word(text, wrong = {}) {
  const steps = [];
  [...text].forEach((c, i) => {
    if (wrong[i + 1]) steps.push({ type: wrong[i + 1] });
    steps.push(c === ' ' ? { key: 'Space' } : { type: c.toLowerCase() });
  });
  steps.push({ wait: 2 });
  return steps;
}

// F5, the review's type (R) and its listing (its text from the replay tool
// too), then F2 and Esc, which leave with the range as it was found.
function reviewListing(name) {
  return [{ key: 'F5' }, { type: 'r' }, { shot: name }, { replay: 'screen' }, { key: 'F2' }, { key: 'Esc' },
    { replay: 'wait 0' }, { replay: 'wait 0' }];
}

// Session 1, no review yet: UVA right (box 2); OCA with G for C and AGO
// with E for A and C for G (box 1 both, AGO with more wrong keys).
// Session 2: AGO and OCA are due, AGO first for its wrong keys, then
// CUGINO for C/G, the pair counted most; all three right (box 2).
// Session 3: UVA alone is due (box 2, two sessions on), then two more
// words for C/G. No order hangs on the seconds a word took, which the
// page's clock and the replay tool's do not share.
function sessions(build) {
  return [
    [...titleSteps(build), ...word('UVA'), ...word('OCA', { 2: 'g' }), ...word('AGO', { 1: 'e', 2: 'c' })],
    [...titleSteps(build), ...reviewListing('second'), ...word('AGO'), ...word('OCA'), ...word('CUGINO')],
    [...titleSteps(build), ...reviewListing('third')],
  ];
}

function sqlite(file, query) {
  const result = childProcess.spawnSync('sqlite3', ['-batch', '-noheader', file, query], { encoding: 'utf8' });
  assert.equal(result.status, 0, `sqlite3: ${result.stderr}`);
  return result.stdout.trim().split('\n').filter((l) => l);
}

// The sessions in the replay tool, one after another on one SQLite file,
// each dated a day after the one before (the review takes them in the
// order they began, and a second's stamp cannot tell apart runs this
// quick). Gives each session's shots and screens.
function replaySessions(build) {
  const file = path.join(held.shotDir, `${build}-review.sqlite`);
  fs.rmSync(file, { force: true });
  const args = ['--pupil', PUPIL, '--records', file, ...SETUP.args];
  const runs = sessions(build).map((steps, i) => {
    const run = lib.replayScript(build, steps, path.join(held.shotDir, `s${i + 1}`), args);
    const day = `2026-10-0${i + 1}`;
    sqlite(file, `UPDATE session SET started = '${day}T09:00:00+02:00' WHERE id = (SELECT max(id) FROM session)`);
    return run;
  });
  return { file, runs };
}

// The words of the latest session in the page's entries, each as
// "TEXT REVIEW", REVIEW 1 for a word the review gave.
function pageWords(entries) {
  const lines = entries.flatMap((e) => e.text.split('\n')).map((l) => l.split('\t'));
  const last = lines.filter((l) => l[0] === 'S').pop()[1];
  return lines.filter((l) => l[0] === 'W' && l[1] === last).map((l) => `${l[4]} ${l[11] === '1' ? 1 : 0}`);
}

for (const build of lib.BUILDS) {
  test(`${build}: three sessions give the same review in the page as in the replay tool`, { timeout: lib.WAIT_MS * 8 }, async () => {
    for (const s of [1, 2, 3]) fs.mkdirSync(path.join(held.shotDir, `s${s}`), { recursive: true });
    const replay = replaySessions(build);
    // What the rule gives, as the replay tool shows it: the review's
    // words, numbered after the list's 500.
    assert.match(replay.runs[1].out, /^07\| 501\)AGO {9}502\)OCA {9}503\)CUGINO$/m);
    assert.match(replay.runs[2].out, /^07\| 501\)UVA {9}502\)UN BEL GIOC 503\)MIO CUGINO$/m);
    assert.deepEqual(sqlite(replay.file, 'SELECT text || \' \' || review FROM word WHERE session_id = 2 ORDER BY seq'),
      ['AGO 1', 'OCA 1', 'CUGINO 1']);

    // A context of its own: a store with nothing in it, which the three
    // pages share as one browser's tabs do, one after another.
    const context = await held.browser.createBrowserContext();
    const url = `${lib.pageUrl(build)}&pupil=${PUPIL}&${SETUP.query}`;
    let opened = 0;
    for (const [i, steps] of sessions(build).entries()) {
      // Each session begins in a second of its own.
      await new Promise((r) => setTimeout(r, Math.max(0, opened + 1100 - Date.now())));
      opened = Date.now();
      const page = await lib.openPage(context, build, { url });
      const frames = await lib.playOnPage(page, steps);
      const shots = replay.runs[i].shots;
      assert.equal(frames.length, shots.length);
      frames.forEach((f, n) => lib.assertSamePicture(f.picture, shots[n].picture, `session ${i + 1}: ${f.name}`));
      const kept = await page.evaluate(() => TirloRecords.entries());
      if (i === 1) assert.deepEqual(pageWords(kept), ['AGO 1', 'OCA 1', 'CUGINO 1'], 'the review\'s words, as kept');
      if (i === 0) assert.deepEqual(pageWords(kept), ['UVA 0', 'OCA 0', 'AGO 0']);
      // The first session has no review, and the program says why, as
      // on standard error in the native program: the page's console.
      const said = i === 0 ? ['Ripasso: nel registro Anna non ha ancora nessuna sessione con queste parole: la lezione' +
        ' è quella solita, senza ripasso'] : [];
      assert.deepEqual(page.problems, said, 'what the page reported');
      await page.close();
    }
    await context.close();
  });
}
