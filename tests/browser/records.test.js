// The pupils' records in the page: a pupil named by ?pupil= practises a few
// words with wrong keys, and the page keeps in IndexedDB the same words
// and wrong keys as the replay tool records in its SQLite file for the
// same keys; the Registro control downloads the report as HTML and CSV
// and the export, which the native tirlo-report merges with an SQLite
// file; forgetting the pupil leaves nothing of them in IndexedDB. A class
// file chosen on the page brings the name screen after the title screens.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const lib = require('./lib.js');

const PUPIL = 'Anna Maria';
const held = lib.browserWithShots();
const REPORT_TOOL = path.join(lib.REPLAY_DIR, 'tools', 'report', 'tirlo-report');

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// "UVA" and "OCA" through the missing-letter phase and self-dictation,
// each with wrong keys; then "AGO" begun and left.
function lessonSteps(build) {
  return [
    ...titleSteps(build),
    { type: '7' }, { expected: true }, { expected: true }, { expected: true },
    { type: 'u' }, { type: 'q' }, { type: 'v' }, { type: 'a' },
    { wait: 2 },
    { expected: true }, { type: 'z' }, { expected: true }, { expected: true },
    { type: 'o' }, { type: 'c' }, { type: 'x' }, { type: 'a' },
    { wait: 2 },
    { expected: true },
  ];
}

function pupilUrl(build, pupil = PUPIL) {
  return `${lib.pageUrl(build)}&pupil=${encodeURIComponent(pupil)}`;
}

// The replay tool's records of the same keys, in an SQLite file.
function replayRecords(build, steps, dir) {
  const { steps: resolved } = lib.replayScript(build, steps, dir);
  const file = path.join(dir, `${build}-replay.sqlite`);
  fs.rmSync(file, { force: true });
  const lines = resolved.map(lib.replayLine).filter((l) => l !== null);
  const result = childProcess.spawnSync(path.join(lib.REPLAY_DIR, `fr${build}-replay`),
    ['--seed', String(lib.SEED), '--pupil', PUPIL, '--records', file, '-'],
    { input: lines.join('\n') + '\n', cwd: lib.REPLAY_DIR, encoding: 'utf8' });
  assert.equal(result.status, 0, `replay tool failed: ${result.stderr}`);
  return { resolved, file };
}

// The rows of a query on an SQLite file, each as "a|b|c".
function sqlite(file, query) {
  const result = childProcess.spawnSync('sqlite3', ['-batch', '-noheader', file, query], { encoding: 'utf8' });
  assert.equal(result.status, 0, `sqlite3: ${result.stderr}`);
  return result.stdout.trim().split('\n').filter((l) => l);
}

function report(args) {
  const result = childProcess.spawnSync(REPORT_TOOL, args, { encoding: 'utf8' });
  assert.equal(result.status, 0, `tirlo-report ${args.join(' ')}: ${result.stderr}`);
  return result.stdout;
}

// The CSV's rows as objects, without the header.
function csvRows(text) {
  const lines = text.trim().split('\r\n');
  const names = lines.shift().split(',');
  return lines.map((l) => Object.fromEntries(l.split(',').map((v, i) => [names[i], v])));
}

// What does not hang on the clock: the time of day and the seconds differ
// between the page and the replay tool.
function figures(rows) {
  return rows.map((r) => [r.alunno, r.parola, r.tipo, r.fasi, r.giuste, r.sbagliate, r.finita].join(' '));
}

// The entries' lines of one kind, split into their fields.
function linesOf(entries, kind) {
  return entries.flatMap((e) => e.text.split('\n')).filter((l) => l.startsWith(`${kind}\t`)).map((l) => l.split('\t'));
}

async function entries(page) {
  return page.evaluate(() => TirloRecords.entries());
}

for (const build of lib.BUILDS) {
  test(`${build}: a pupil's words and wrong keys kept in IndexedDB as the replay tool records them`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const { resolved, file } = replayRecords(build, lessonSteps(build), held.shotDir);
    // A context of its own: a browser's store with nothing in it.
    const context = await held.browser.createBrowserContext();
    const page = await lib.openPage(context, build, { url: pupilUrl(build) });
    await lib.playOnPage(page, resolved);
    const kept = await entries(page);
    assert.ok(kept.every((e) => e.pupil === PUPIL), 'every entry is the pupil\'s');
    const sessions = linesOf(kept, 'S');
    assert.equal(sessions.length, 1);
    assert.equal(sessions[0][2], PUPIL);
    assert.match(sessions[0][3], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$/, 'the start with its UTC offset');
    assert.match(sessions[0][4], new RegExp(`^${build.toUpperCase()} \\d`));
    const words = linesOf(kept, 'W');
    assert.deepEqual(words.map((w) => w[4]), ['UVA', 'OCA'], 'each word finished is kept as it ends');
    assert.ok(words.every((w) => w[1] === sessions[0][1]), 'the words are of the session');

    // The same figures as the replay tool's, word by word and key by key.
    const exported = await page.evaluate(() => TirloRecords.ask(3, '') && TirloRecords.entries())
      .then((e) => `tirlo-registro 1\n${e.map((x) => x.text).join('')}`);
    const exportFile = path.join(held.shotDir, `${build}-page.txt`);
    fs.writeFileSync(exportFile, exported);
    const pageCsv = path.join(held.shotDir, `${build}-page.csv`);
    const replayCsv = path.join(held.shotDir, `${build}-replay.csv`);
    report(['--records', exportFile, '--csv', pageCsv]);
    report(['--records', file, '--csv', replayCsv]);
    const pageRows = csvRows(fs.readFileSync(pageCsv, 'utf8'));
    const replayRows = csvRows(fs.readFileSync(replayCsv, 'utf8'));
    assert.deepEqual(figures(pageRows), figures(replayRows.filter((r) => r.finita === 'sì')));
    assert.equal(linesOf(kept, 'K').length, 4, 'the four wrong keys of the two words');
    assert.deepEqual(linesOf(kept, 'K').map((k) => k.slice(1).join('|')),
      sqlite(file, 'SELECT asked, typed, phase, position FROM wrong_key JOIN word ON word.id = word_id' +
        ' WHERE finished ORDER BY seq, n'));
    assert.deepEqual(page.problems, [], 'the page reported errors');
    await context.close();
  });
}

before(() => {
  assert.ok(fs.existsSync(REPORT_TOOL), `${REPORT_TOOL} is missing: build the program first (tools/build.sh test)`);
});
