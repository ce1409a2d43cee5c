// The pupils' records in the page: a pupil named by ?pupil= practises a few
// words with wrong keys, and the page keeps in IndexedDB the same words
// and wrong keys as the replay tool records in its SQLite file for the
// same keys; the Registro control downloads the report as HTML and CSV
// and the export, each named with the day, which the native tirlo-report
// merges with an SQLite file, the report with the review of the lesson's
// words; forgetting the pupil leaves nothing of them in IndexedDB, and the
// words of a session whose start is gone from the store are left out of all
// three. A class file chosen on the page brings the name screen after the
// title screens.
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
// Beside the replay tools, as the build puts every executable.
const REPORT_TOOL = path.join(lib.REPLAY_DIR, 'tirlo-report');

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
  // A refused file is shown whole, so that a fault seen once can be read.
  const read = args.filter((a, i) => args[i - 1] === '--records' && fs.existsSync(a));
  assert.equal(result.status, 0, `tirlo-report ${args.join(' ')}: ${result.stderr}` +
    read.map((f) => `\n---- ${f} ----\n${JSON.stringify(fs.readFileSync(f, 'utf8').split('\n'), null, 1)}`).join(''));
  return result.stdout;
}

// The CSV's rows as objects, without the header: the Italian table (a
// byte-order mark, ';' between fields) or the standard one (',').
function csvRows(text) {
  const lines = text.replace(/^\uFEFF/, '').trim().split('\r\n');
  const separator = lines[0].includes(';') ? ';' : ',';
  const names = lines.shift().split(separator);
  return lines.map((l) => Object.fromEntries(l.split(separator).map((v, i) => [names[i], v])));
}

// A row of the Italian table with its type and phases as the records keep
// them: "7) Doppie" as 7, "3-4" as 34, "solo 3" as 3.
function asKept(row) {
  const phases = row.fasi.replace(/^solo /, '').split(', ').map((run) => {
    const [from, to] = run.split('-').map(Number);
    let digits = '';
    for (let p = from; p <= (to || from); ++p) digits += p;
    return digits;
  }).join('');
  return { ...row, tipo: row.tipo.split(')')[0], fasi: phases };
}

// What does not hang on the clock: the time of day and the seconds differ
// between the page and the replay tool.
function figures(rows) {
  return rows.map((r) => [r.alunno, r.parola, r.tipo, r.fasi, r['tasti giusti'], r['tasti sbagliati'], r.finita].join(' '));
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

// A context of its own, whose downloads go into a folder the test reads.
async function contextWithDownloads() {
  if (lib.BROWSER === 'firefox') {
    const dir = held.browser.downloadDir;
    for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f), { force: true });
    return { context: await held.browser.createBrowserContext(), dir };
  }
  const dir = fs.mkdtempSync(path.join(held.shotDir, 'downloads-'));
  return { context: await held.browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: dir } }), dir };
}

// The day a moment falls on, as the page names its downloads: the year,
// the month counted from 1 and the day of the month, from node's own clock.
function dayOf(moment) {
  return { year: moment.getFullYear(), month: moment.getMonth() + 1, day: moment.getDate() };
}

// The file in `dir` named `${prefix}-....${extension}`, once it is all
// written (a download under way has another ending).
async function written(dir, prefix, extension, what) {
  const deadline = Date.now() + lib.WAIT_MS;
  for (;;) {
    const name = fs.readdirSync(dir).find((f) => f.startsWith(`${prefix}-`) && f.endsWith(`.${extension}`));
    if (name) {
      const file = path.join(dir, name);
      const size = fs.statSync(file).size;
      await new Promise((r) => setTimeout(r, 200));
      if (size > 0 && fs.statSync(file).size === size) return file;
    }
    assert.ok(Date.now() < deadline, `nothing downloaded by ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The file that a button of the Registro control downloads: the panel
// says so, and the file is named `${prefix}-YYYY-MM-DD.${extension}` with
// the day it was made (the day of the click or of the file's coming,
// should midnight fall between).
async function downloaded(page, dir, button, prefix, extension) {
  await page.$eval('#records .status', (e) => { e.textContent = ''; });
  const before = new Date();
  await page.click(button);
  await page.waitForFunction(() => document.querySelector('#records .status').textContent !== '', { timeout: lib.WAIT_MS });
  const said = await page.$eval('#records .status', (e) => e.textContent);
  assert.match(said, /^Scaricato: /, `${button}: the panel says "${said}"`);
  const file = await written(dir, prefix, extension, button);
  const name = path.basename(file);
  assert.equal(said, `Scaricato: ${name}`, 'the panel names the file downloaded');
  const m = new RegExp(`^${prefix}-(\\d{4})-(\\d\\d)-(\\d\\d)\\.${extension}$`).exec(name);
  assert.ok(m, `${name} is not named ${prefix}-YYYY-MM-DD.${extension}`);
  const named = { year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) };
  const made = [dayOf(before), dayOf(new Date())].find((d) => d.day === named.day) || dayOf(new Date());
  assert.equal(named.day, made.day, `${name}: the day of the month`);
  assert.equal(named.month, made.month, `${name}: the month, counted from 1`);
  assert.equal(named.year, made.year, `${name}: the year`);
  return file;
}

// The data- attributes of the element that carries data-key="value".
function dataOf(html, key, value) {
  const at = html.indexOf(` data-${key}="${value}"`);
  if (at < 0) return {};
  const tag = html.slice(html.lastIndexOf('<', at), html.indexOf('>', at));
  return Object.fromEntries([...tag.matchAll(/ data-([a-z-]+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
}

// Text as a reader sees it: no tags, the escapes read back, blanks as one.
function visible(html) {
  return html.replace(/<[^>]*>/g, ' ').replace(/&#39;/g, "'").replace(/&quot;/g, '"').replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>').replace(/&amp;/g, '&').replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();
}

// F10 and a key end the program, and with it the session; a word begun is
// kept as cut short.
async function endProgram(page) {
  await lib.pressNamed(page, 'F10');
  await lib.settle(page);
  await lib.pressNamed(page, 'Enter');
  await page.waitForFunction(() => tirlo.state().ended, { timeout: lib.WAIT_MS });
}

test('the Registro control: the report as HTML and CSV and the export, each named with the day it was made, merged by tirlo-report; forgetting the pupil', { timeout: lib.WAIT_MS * 6 }, async () => {
  const build = 'vga';
  const { resolved, file } = replayRecords(build, lessonSteps(build), held.shotDir);
  const { context, dir } = await contextWithDownloads();
  const page = await lib.openPage(context, build, { url: pupilUrl(build) });
  // Forgetting asks for the pupil's name typed in full.
  page.on('dialog', (d) => d.accept(d.type() === 'prompt' ? PUPIL : undefined));
  await lib.playOnPage(page, resolved);
  // "AGO", begun, is kept as cut short.
  await endProgram(page);
  const kept = await entries(page);
  assert.deepEqual(linesOf(kept, 'W').map((w) => `${w[4]} ${w[10]}`), ['UVA 1', 'OCA 1', 'AGO 0']);
  assert.equal(linesOf(kept, 'E').length, 1, 'the session ended with the program');
  const right = linesOf(kept, 'W').reduce((n, w) => n + Number(w[7]), 0);
  const wrong = linesOf(kept, 'W').reduce((n, w) => n + Number(w[8]), 0);

  assert.equal(await page.evaluate(() => localStorage.getItem('tirlo.registro')), '1');
  await page.click('#records-button');
  assert.ok(await page.evaluate(() => document.getElementById('records').open), 'the control opens');
  const html = fs.readFileSync(await downloaded(page, dir, '#records-html', 'registro', 'html'), 'utf8');
  const row = dataOf(html, 'pupil', PUPIL);
  assert.equal(row.sessions, '1');
  assert.equal(row.words, '2');
  assert.equal(row.accuracy, (100 * right / (right + wrong)).toFixed(1));
  assert.ok(html.includes('<h1>Registro di Tirlo</h1>'));
  // The review of the lesson, worked out by the same C++ as tirlo-report's:
  // each word met once and none of them clean (UVA and OCA with wrong keys,
  // AGO cut short), so all three in box 1 and due at the next session.
  assert.equal(row.learnt, '0');
  assert.equal(row.due, '3');
  const section = html.slice(html.indexOf(`<section class="alunno" data-pupil="${PUPIL}"`));
  assert.ok(visible(section).includes('Ripasso: parole di Tirlo Da ripassare (scatole 1\u20132) 3 parole, ' +
    '3 alla prossima sessione: UVA, OCA, AGO Quasi imparate (scatole 3\u20134) 0 parole Imparate (scatola 5) 0 parole'),
  visible(section));

  const csv = fs.readFileSync(await downloaded(page, dir, '#records-csv', 'registro', 'csv'), 'utf8');
  assert.ok(csv.startsWith('\uFEFFalunno;'), 'the page\'s table is the Italian one');
  assert.deepEqual(figures(csvRows(csv).map(asKept)),
    linesOf(kept, 'W').map((w) => [PUPIL, w[4], w[5], w[6], w[7], w[8], w[10] === '1' ? 'sì' : 'no'].join(' ')));

  // The export, read by the native tool: the same table as the page's, and
  // merged with the replay tool's file, both sessions.
  const exported = await downloaded(page, dir, '#records-export', 'registro-tirlo', 'txt');
  const again = path.join(held.shotDir, 'again.csv');
  report(['--records', exported, '--csv', again]);
  assert.equal(fs.readFileSync(again, 'utf8'), csv, 'tirlo-report makes the page\'s own table of the export');
  const merged = path.join(held.shotDir, 'merged.html');
  report(['--records', exported, '--records', file, '--html', merged]);
  const replayWords = sqlite(file, 'SELECT count(*) FROM word WHERE finished')[0];
  const both = dataOf(fs.readFileSync(merged, 'utf8'), 'pupil', PUPIL);
  assert.equal(both.sessions, '2');
  assert.equal(both.words, String(2 + Number(replayWords)));
  assert.match(report(['--records', exported, '--records', exported, '--pupils']), new RegExp(`^${PUPIL}\t1\t`, 'm'));

  // Forgetting, once confirmed, leaves nothing of the pupil in IndexedDB.
  assert.deepEqual(await page.$$eval('#records-pupils option', (o) => o.map((x) => x.value)), [PUPIL]);
  await page.click('#records-forget');
  await page.waitForFunction(() => /^Cancellati i dati di /.test(document.querySelector('#records .status').textContent), { timeout: lib.WAIT_MS });
  assert.deepEqual(await entries(page), []);
  assert.equal(await page.evaluate(() => localStorage.getItem('tirlo.registro')), null,
    'with nothing kept the control no longer shows on the next visit');
  assert.deepEqual(await page.$$eval('#records-pupils option', (o) => o.length), 0);
  // Nothing was sent anywhere: the page asked for itself and its own downloads.
  const elsewhere = page.requests.filter((u) => !/^(file|blob|data):/.test(u));
  assert.deepEqual(elsewhere, [], 'the page asked for no other address');
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});

// The words and the end of a session whose start is gone from the store:
// the pupil forgotten while the lesson went on, and a pupil whose start
// could not be written. The Registro panel still gives the report, the
// table and the export, of the pupil whose sessions are whole, and leaves
// out the rest.
test('the Registro control with words whose session\'s start is gone from the store: the report, the table and the export leave them out', { timeout: lib.WAIT_MS * 8 }, async () => {
  const build = 'vga';
  const WHOLE = 'Bruno';
  const UNWRITTEN = 'Carla';
  const { steps } = lib.replayScript(build, lessonSteps(build), held.shotDir);
  const { context, dir } = await contextWithDownloads();
  // Bruno's lesson, from its start to its end.
  const first = await lib.openPage(context, build, { url: pupilUrl(build, WHOLE) });
  await lib.playOnPage(first, steps);
  await endProgram(first);
  const whole = await entries(first);
  await first.close();
  assert.deepEqual(linesOf(whole, 'W').map((w) => w[4]), ['UVA', 'OCA', 'AGO']);
  const wholeSession = linesOf(whole, 'S')[0][1];

  // Anna Maria's first word; then she is forgotten, and her lesson goes on.
  const page = await lib.openPage(context, build, { url: pupilUrl(build) });
  page.on('dialog', (d) => d.accept(d.type() === 'prompt' ? PUPIL : undefined));
  const firstWord = steps.findIndex((s) => s.wait !== undefined) + 1;
  await lib.playOnPage(page, steps.slice(0, firstWord));
  assert.deepEqual(linesOf(await entries(page), 'W').filter((w) => w[1] !== wholeSession).map((w) => w[4]), ['UVA']);
  await page.click('#records-button');
  await page.select('#records-pupils', PUPIL);
  await page.click('#records-forget');
  await page.waitForFunction(() => /^Cancellati i dati di /.test(document.querySelector('#records .status').textContent), { timeout: lib.WAIT_MS });
  await page.click('#records .close');
  await lib.playOnPage(page, steps.slice(firstWord));
  await endProgram(page);
  // Carla's word and end, whose start never reached the store.
  const unwritten = 'senza-inizio';
  const [word] = linesOf(whole, 'W');
  const wordLine = [word[0], unwritten, ...word.slice(2)].join('\t');
  await page.evaluate((pupil, session, texts) => new Promise((resolve, reject) => {
    const open = indexedDB.open('tirlo');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction('registro', 'readwrite');
      for (const text of texts) t.objectStore('registro').add({ pupil, session, text });
      t.oncomplete = () => { open.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }), UNWRITTEN, unwritten, [`${wordLine}\nK\tU\tQ\t3\t2\n`, `E\t${unwritten}\t${linesOf(whole, 'E')[0][2]}\n`]);

  // The store as made: Bruno's session whole, the others' words and ends
  // with no start.
  const stored = await entries(page);
  const started = new Set(linesOf(stored, 'S').map((l) => l[1]));
  assert.deepEqual(linesOf(stored, 'S').map((l) => l[2]), [WHOLE]);
  const startless = stored.filter((e) => e.text.split('\n').some((l) => /^[WE]\t/.test(l) && !started.has(l.split('\t')[1])));
  assert.deepEqual([...new Set(startless.map((e) => e.pupil))], [PUPIL, UNWRITTEN]);
  assert.deepEqual(linesOf(startless, 'W').map((w) => w[4]), ['OCA', 'AGO', 'UVA']);
  assert.equal(linesOf(startless, 'E').length, 2);

  // The report, the table and the export: Bruno's, and nothing of the others.
  await page.click('#records-button');
  const html = fs.readFileSync(await downloaded(page, dir, '#records-html', 'registro', 'html'), 'utf8');
  const row = dataOf(html, 'pupil', WHOLE);
  assert.equal(row.sessions, '1');
  assert.equal(row.words, '2');
  for (const pupil of [PUPIL, UNWRITTEN]) assert.ok(!html.includes(pupil), `the report leaves ${pupil} out`);
  const csv = fs.readFileSync(await downloaded(page, dir, '#records-csv', 'registro', 'csv'), 'utf8');
  assert.deepEqual(figures(csvRows(csv).map(asKept)),
    linesOf(whole, 'W').map((w) => [WHOLE, w[4], w[5], w[6], w[7], w[8], w[10] === '1' ? 'sì' : 'no'].join(' ')));
  const exported = await downloaded(page, dir, '#records-export', 'registro-tirlo', 'txt');
  // After the format line, the lines that say what the file holds.
  assert.deepEqual(fs.readFileSync(exported, 'utf8').split('\n').slice(1).filter((l) => !l.startsWith('# ')),
    whole.map((e) => e.text).join('').split('\n'), 'the export holds Bruno\'s session, line for line');
  // tirlo-report, which refuses a word with no start, reads it.
  const again = path.join(held.shotDir, 'startless.csv');
  report(['--records', exported, '--csv', again]);
  assert.equal(fs.readFileSync(again, 'utf8'), csv, 'tirlo-report makes the page\'s own table of the export');
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});

test('a class file chosen on the page: kept by the browser, its names on the name screen, the child picked recorded', { timeout: lib.WAIT_MS * 4 }, async () => {
  const build = 'cga';
  const context = await held.browser.createBrowserContext();
  // ?registro shows the control before anything is kept.
  const page = await lib.openPage(context, build, { url: `${lib.pageUrl(build)}&registro` });
  page.on('dialog', (d) => d.accept());
  await page.click('#records-button');
  // A class with a fault is refused, and nothing kept.
  const bad = path.join(held.shotDir, 'classe-rotta.txt');
  fs.writeFileSync(bad, 'Anna\nBruno <3\n');
  await (await page.$('#records-class-file')).uploadFile(bad);
  await page.waitForFunction(() => /non va/.test(document.querySelector('#records .status').textContent), { timeout: lib.WAIT_MS });
  // Its fault named in Italian, as the page's messages are, and only so.
  const why = await page.evaluate(() => document.querySelector('#records .status').textContent);
  assert.match(why, /Riga 2: Il nome può contenere solo lettere, spazi, apostrofi, trattini e punti/);
  assert.doesNotMatch(why, /Line 2|A name may hold/);
  assert.equal(await page.evaluate(() => localStorage.getItem('tirlo.classe')), null);

  const good = path.join(held.shotDir, '2A.txt');
  fs.writeFileSync(good, '# seconda A\nAnna Maria\nBruno\nChiara\n');
  const reloaded = page.waitForNavigation({ waitUntil: 'load' });
  await (await page.$('#records-class-file')).uploadFile(good);
  await reloaded;
  page.keyWaits = 0;
  await lib.settle(page);
  await lib.pressNamed(page, 'Enter');
  await page.waitForFunction(() => /CHI SEI\?/.test(tirlo.screenText()), { timeout: lib.WAIT_MS });
  const names = await page.evaluate(() => tirlo.screenText());
  for (const n of ['1.. Anna Maria', '2.. Bruno', '3.. Chiara']) assert.ok(names.includes(n), `${n} on the name screen`);
  await lib.typeCharacter(page, '2');
  await lib.settle(page);
  await lib.typeCharacter(page, 'q');
  await lib.settle(page);
  const kept = await entries(page);
  assert.deepEqual(linesOf(kept, 'S').map((l) => l[2]), ['Bruno']);
  assert.ok(kept.every((e) => e.pupil === 'Bruno'));
  // Taken away again, the page starts with no name screen.
  await page.click('#records-button');
  const again = page.waitForNavigation({ waitUntil: 'load' });
  await page.click('#records-class-drop');
  await again;
  assert.equal(await page.evaluate(() => localStorage.getItem('tirlo.classe')), null);
  assert.deepEqual(page.problems.filter((p) => !/beforeunload/.test(p)), [], 'the page reported errors');
  await context.close();
});

test('no records control with none of its options, nor in a locked lesson; a bad ?pupil= is refused as --pupil refuses it', { timeout: lib.WAIT_MS * 2 }, async () => {
  const context = await held.browser.createBrowserContext();
  const plain = await lib.openPage(context, 'cga');
  assert.equal(await plain.$('#records-button'), null);
  await plain.close();
  const page = await lib.openPage(context, 'cga', { url: `${lib.pageUrl('cga')}&lock&pupil=Anna` });
  assert.equal(await page.$('#records-button'), null);
  assert.ok(await page.$('#f1'), 'the bar is there');
  await page.goto(`${lib.pageUrl('cga')}&pupil=${encodeURIComponent('Anna <b>')}`, { waitUntil: 'load' });
  await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: lib.WAIT_MS });
  const message = await page.evaluate(() => document.getElementById('message').textContent);
  assert.match(message, /Anna <b>/);
  assert.equal(await page.evaluate(() => tirlo.state().keyWaits), 0, 'the program did not start');
  await context.close();
});

before(() => {
  assert.ok(fs.existsSync(REPORT_TOOL), `${REPORT_TOOL} is missing: build the program first (tools/build.sh test)`);
});
