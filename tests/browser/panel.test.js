// The Registro panel's pages and clearings: the family's page of one pupil
// holds nothing of a classmate; the end-of-year clearing asks with the
// count of pupils and deletes only on the answer typed, every entry of
// those pupils and nothing else; forgetting one pupil asks for the name
// typed in full, and takes every spelling of it; what the panel says after
// counts the entries deleted, "1 voce" or "2 voci". What the program says to
// the panel of the records is in Italian, as the page is. The panel's report
// shows each pupil's review, the words by their boxes, as tirlo-report does.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const lib = require('./lib.js');

const BUILD = 'vga';
const held = lib.browserWithShots();
// One real session of the page, whose lines each test gives to its pupils.
let template = null;

// "UVA" through the missing-letter phase with a wrong key, then F10.
function lessonSteps() {
  return [
    { key: 'Enter' }, { key: 'Enter' },
    { type: '7' }, { expected: true }, { expected: true }, { expected: true },
    { type: 'u' }, { type: 'q' }, { type: 'v' }, { type: 'a' },
    { wait: 2 },
  ];
}

// Made by the first test that needs it, once the shared browser is up.
async function makeTemplate() {
  if (template) return;
  const { steps } = lib.replayScript(BUILD, lessonSteps(), held.shotDir);
  const context = await held.browser.createBrowserContext();
  const page = await lib.openPage(context, BUILD, { url: `${lib.pageUrl(BUILD)}&pupil=Modello` });
  await lib.playOnPage(page, steps);
  await lib.pressNamed(page, 'F10');
  await lib.settle(page);
  await lib.pressNamed(page, 'Enter');
  await page.waitForFunction(() => tirlo.state().ended, { timeout: lib.WAIT_MS });
  template = await page.evaluate(() => TirloRecords.entries());
  await context.close();
  assert.ok(template.some((e) => e.text.startsWith('S\t')) && template.some((e) => /^W\t/m.test(e.text)),
    'the lesson kept a start and a word');
}

// The template's entries as a session of `pupil` of its own.
function sessionOf(pupil) {
  const id = `${pupil.replace(/\W/g, '_')}-${Math.random().toString(36).slice(2)}`;
  return template.map((e) => ({
    pupil,
    session: id,
    text: e.text.split('\n').map((line) => {
      const fields = line.split('\t');
      if (!/^[SWE]$/.test(fields[0])) return line;
      fields[1] = id;
      if (fields[0] === 'S') fields[2] = pupil;
      return fields.join('\t');
    }).join('\n'),
  }));
}

// A context with its own store and downloads; the page shows the control
// with ?registro, and keeps `classText` as the class chosen before. Each
// pupil's entries are `entriesOf(pupil)`: a whole session by default.
async function panelPage(pupils, classText = null, entriesOf = sessionOf) {
  await makeTemplate();
  let context;
  let dir;
  if (lib.BROWSER === 'firefox') {
    dir = held.browser.downloadDir;
    for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f), { force: true });
    context = await held.browser.createBrowserContext();
  } else {
    dir = fs.mkdtempSync(path.join(held.shotDir, 'downloads-'));
    context = await held.browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: dir } });
  }
  const url = `${lib.pageUrl(BUILD)}&registro`;
  const page = await lib.openPage(context, BUILD, { url });
  // The store made as the page makes it, then the sessions put in.
  await page.evaluate(() => TirloRecords.entries());
  const stored = pupils.flatMap(entriesOf);
  await page.evaluate((entries) => new Promise((resolve, reject) => {
    const open = indexedDB.open('tirlo');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction('registro', 'readwrite');
      for (const e of entries) t.objectStore('registro').add(e);
      t.oncomplete = () => { open.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }), stored);
  if (classText !== null) {
    await page.evaluate((text) => localStorage.setItem('tirlo.classe', JSON.stringify({ name: 'classe.txt', text })),
      classText);
    await page.goto(url, { waitUntil: 'load' });
    page.keyWaits = 0;
    await lib.settle(page);
  }
  // Each dialog answered with the next of `page.answers`, its text kept.
  page.asked = [];
  page.answers = [];
  page.on('dialog', (d) => {
    page.asked.push({ type: d.type(), message: d.message() });
    const answer = page.answers.shift();
    if (answer === null || answer === undefined) d.dismiss();
    else d.accept(answer);
  });
  await page.click('#records-button');
  // The panel has read the store: its pupils are listed.
  await page.waitForFunction((n) => document.querySelectorAll('#records-pupils option').length === n,
    { timeout: lib.WAIT_MS }, new Set(pupils).size);
  return { context, page, dir, stored };
}

async function pupilsKept(page) {
  const entries = await page.evaluate(() => TirloRecords.entries());
  return entries.map((e) => e.pupil);
}

function count(list) {
  const out = {};
  for (const x of list) out[x] = (out[x] || 0) + 1;
  return out;
}

// Clicks `button` and waits for the panel to say something.
async function said(page, button) {
  await page.$eval('#records .status', (e) => { e.textContent = ''; });
  await page.click(button);
  await page.waitForFunction(() => document.querySelector('#records .status').textContent !== '', { timeout: lib.WAIT_MS });
  return page.$eval('#records .status', (e) => e.textContent);
}

// Clicks `button`, which downloads a file named as `name` says (a pattern
// with the day), and reads the file once the browser has written it whole.
async function downloaded(page, dir, button, name) {
  const status = await said(page, button);
  const m = new RegExp(`^Scaricato: (${name})$`).exec(status);
  assert.ok(m, `the panel says "${status}"`);
  const file = path.join(dir, m[1]);
  const deadline = Date.now() + lib.WAIT_MS;
  while (!fs.existsSync(file) || fs.statSync(file).size === 0) {
    assert.ok(Date.now() < deadline, `${m[1]} was not downloaded`);
    await new Promise((r) => setTimeout(r, 100));
  }
  await new Promise((r) => setTimeout(r, 300));
  return fs.readFileSync(file, 'utf8');
}

test('the family\'s page of one of two pupils: downloaded with the pupil and the day in its name, and no name of the other', { timeout: lib.WAIT_MS * 4 }, async () => {
  const { context, page, dir } = await panelPage(['Anna Maria', 'Bruno']);
  await page.select('#records-pupils', 'Anna Maria');
  const html = await downloaded(page, dir, '#records-family', 'famiglia-Anna_Maria-\\d{4}-\\d\\d-\\d\\d\\.html');
  assert.ok(html.includes('Anna Maria'), 'the page names its pupil');
  assert.ok(!html.includes('Bruno'), 'nothing of the classmate');
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});

// Each clearing: the pupils in the store, the class kept (or none), the
// button, the count the question must name, the pupils that go.
const CLEARINGS = [
  { what: 'the class', pupils: ['Anna', 'anna', 'Bruno', 'Carla'], classText: 'Anna\nBruno\n',
    button: '#records-forget-class', counted: /\b2 alunni\b/, gone: ['Anna', 'anna', 'Bruno'] },
  { what: 'every pupil', pupils: ['Anna', 'Bruno', 'Carla'], classText: null,
    button: '#records-forget-all', counted: /\b3 alunni\b/, gone: ['Anna', 'Bruno', 'Carla'] },
];

for (const c of CLEARINGS) {
  test(`the end-of-year clearing of ${c.what}: asked with the count, a wrong answer deletes nothing, "SI" deletes those pupils' entries and nothing else`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const { context, page, stored } = await panelPage(c.pupils, c.classText);
    const before = count(stored.map((e) => e.pupil));
    assert.equal(await page.$eval(c.button, (b) => b.disabled), false, `${c.button} is enabled`);

    for (const wrong of ['no', 'OK', null]) {
      page.answers.push(wrong);
      assert.equal(await said(page, c.button), 'Nessun dato cancellato.', `answered ${wrong}`);
      assert.deepEqual(count(await pupilsKept(page)), before, `answered ${wrong}: nothing deleted`);
    }
    assert.equal(page.asked.length, 3);
    for (const a of page.asked) {
      assert.equal(a.type, 'prompt');
      assert.match(a.message, c.counted, `the question counts the pupils: ${a.message}`);
      assert.match(a.message, /SI/);
    }

    page.answers.push('SI');
    await said(page, c.button);
    const left = count(await pupilsKept(page));
    const expected = Object.fromEntries(Object.entries(before).filter(([p]) => !c.gone.includes(p)));
    assert.deepEqual(left, expected, 'those pupils\' entries gone, the others\' all there');
    assert.deepEqual(await page.$$eval('#records-pupils option', (o) => o.map((x) => x.value)), Object.keys(expected).sort());
    assert.equal(await page.evaluate(() => localStorage.getItem('tirlo.registro')), null);
    assert.deepEqual(page.problems, [], 'the page reported errors');
    await context.close();
  });
}

test('with no class kept the class\'s clearing is not offered', { timeout: lib.WAIT_MS * 2 }, async () => {
  const { context, page } = await panelPage(['Anna']);
  assert.equal(await page.$eval('#records-forget-class', (b) => b.disabled), true);
  assert.equal(await page.$eval('#records-forget-all', (b) => b.disabled), false);
  await context.close();
});

test('forgetting "Anna": the name typed in full, anything else deletes nothing; then "anna"\'s entries go with hers', { timeout: lib.WAIT_MS * 4 }, async () => {
  const { context, page, stored } = await panelPage(['Anna', 'anna', 'Bruno']);
  const before = count(stored.map((e) => e.pupil));
  await page.select('#records-pupils', 'Anna');
  for (const wrong of ['', 'Ann', 'Bruno', null]) {
    page.answers.push(wrong);
    assert.equal(await said(page, '#records-forget'), 'Nessun dato cancellato.', `typed ${JSON.stringify(wrong)}`);
    assert.deepEqual(count(await pupilsKept(page)), before, `typed ${JSON.stringify(wrong)}: nothing deleted`);
  }
  assert.ok(page.asked.every((a) => a.type === 'prompt'), 'the name is typed, not a click on OK');
  // Typed as the teacher may type it: small letters, a blank too many.
  page.answers.push(' anna ');
  assert.equal(await said(page, '#records-forget'), `Cancellati i dati di Anna: ${before.Anna + before.anna} voci.`);
  assert.deepEqual(count(await pupilsKept(page)), { Bruno: before.Bruno });
  assert.deepEqual(await page.$$eval('#records-pupils option', (o) => o.map((x) => x.value)), ['Bruno']);
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});

// ---- the review in the panel's report ----

// Beside the replay tools, as the build puts every executable.
const REPORT_TOOL = path.join(lib.REPLAY_DIR, 'tirlo-report');

// Anna's four sessions of the built-in list, a day apart, as the page keeps
// them, a token a word ("CASA!C>G": C asked, G typed). By the review's rule
// (records/review.h): SOLE clean every day, boxes 2 3 4 5, learnt on the
// fourth day; MARE clean the first three, boxes 2 3 4; CASA with a wrong key
// on the first day alone, box 1, due at the next session (MARE, in box 4
// since one session, is not). The pair C/G once; of her words CASA holds C.
const REVIEWED = [['SOLE', 'MARE', 'CASA!C>G'], ['SOLE', 'MARE'], ['SOLE', 'MARE'], ['SOLE']];

function reviewedSessions(pupil) {
  return REVIEWED.flatMap((words, d) => {
    const id = `${pupil}-ripasso-${d + 1}`;
    const started = `2026-10-0${d + 1}T09:00:00+02:00`;
    const entry = (text) => ({ pupil, session: id, text });
    return [
      entry(`S\t${id}\t${pupil}\t${started}\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n`),
      ...words.map((token, i) => {
        const [text, key] = token.split('!');
        const wrong = key ? `K\t${key.split('>').join('\t')}\t3\t1\n` : '';
        return entry(`W\t${id}\t${i + 1}\t${started}\t${text}\t0\t34\t${text.length}\t${wrong ? 1 : 0}\t4.00\t1\n${wrong}`);
      }),
      entry(`E\t${id}\t${started.replace('T09:00', 'T09:20')}\n`),
    ];
  });
}

// Text as a reader sees it: no tags, the escapes read back, blanks as one.
function visible(html) {
  return html.replace(/<[^>]*>/g, ' ').replace(/&#39;/g, "'").replace(/&quot;/g, '"').replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>').replace(/&amp;/g, '&').replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();
}

// A pupil's part of the teacher's page, and of it the review's: each list's
// part and the plot of the words learnt.
function sectionOf(html, pupil) {
  const at = html.indexOf(`<section class="alunno" data-pupil="${pupil}"`);
  return at < 0 ? '' : html.slice(at, html.indexOf('</section>', at));
}
function reviewOf(section) {
  const plot = section.indexOf('<figure data-plot="imparate"');
  const parts = section.indexOf('<div class="blocco ripasso"');
  return plot < 0 || parts < 0 ? '' : section.slice(plot, section.indexOf('</figure>', plot)) + section.slice(parts);
}

// The cells of the rows of the first table after `heading`, as seen.
function rowsAfter(html, heading) {
  const at = html.indexOf(heading);
  if (at < 0) return [];
  const table = html.slice(at, html.indexOf('</table>', at));
  return [...table.matchAll(/<tr[^>]*>(.*?)<\/tr>/g)].map((row) => [...row[1].matchAll(/<t[dh][^>]*>(.*?)<\/t[dh]>/g)].map((c) => visible(c[1])));
}

test('the panel\'s report shows each pupil\'s words by their boxes, as tirlo-report shows them from the same entries', { timeout: lib.WAIT_MS * 4 }, async () => {
  const { context, page, dir, stored } = await panelPage(['Anna', 'Bruno'], null,
    (pupil) => (pupil === 'Anna' ? reviewedSessions(pupil) : sessionOf(pupil)));
  const html = await downloaded(page, dir, '#records-html', 'registro-\\d{4}-\\d\\d-\\d\\d\\.html');
  const anna = sectionOf(html, 'Anna');
  assert.deepEqual(rowsAfter(anna, '<h3>Ripasso: parole di Tirlo</h3>'), [
    ['Da ripassare (scatole 1\u20132)', '1 parola, 1 alla prossima sessione: CASA'],
    ['Quasi imparate (scatole 3\u20134)', '1 parola: MARE'],
    ['Imparate (scatola 5)', '1 parola: SOLE'],
    ['Lettere scambiate', 'C/G 1 volta: CASA'],
  ]);
  const learnt = visible(anna.slice(anna.indexOf('<figure data-plot="imparate"')));
  assert.deepEqual([...learnt.matchAll(/(\d\d\/\d\d\/\d{4}): (\d+) parol[ae] imparat[ae] su (\d+)/g)].map((p) => p.slice(1).join(' ')),
    ['01/10/2026 0 3', '02/10/2026 0 3', '03/10/2026 0 3', '04/10/2026 1 3'], 'the words learnt, day by day');
  // The class table: Anna's words learnt and due now; none of Bruno's
  // template words, UVA, on her part.
  const classRows = rowsAfter(html, '<h2>La classe</h2>');
  assert.deepEqual(classRows[0].slice(7), ['Parole imparate', 'Da ripassare ora']);
  assert.deepEqual(classRows.find((r) => r[0] === 'Anna').slice(7), ['1', '1']);
  assert.ok(!visible(anna).includes('UVA'), 'nothing of Bruno on Anna\'s part');
  assert.match(visible(reviewOf(sectionOf(html, 'Bruno'))), /Da ripassare \(scatole 1.2\) 1 parola, 1 alla prossima sessione: UVA/);

  // tirlo-report makes the same review of the same entries.
  const exported = path.join(held.shotDir, 'ripasso.txt');
  fs.writeFileSync(exported, `tirlo-registro 3\n${stored.map((e) => e.text).join('')}`);
  const native = path.join(held.shotDir, 'ripasso.html');
  const run = childProcess.spawnSync(REPORT_TOOL, ['--records', exported, '--html', native], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const nativeHtml = fs.readFileSync(native, 'utf8');
  for (const pupil of ['Anna', 'Bruno']) {
    assert.notEqual(reviewOf(sectionOf(html, pupil)), '', `${pupil}'s review on the panel's page`);
    assert.equal(reviewOf(sectionOf(html, pupil)), reviewOf(sectionOf(nativeHtml, pupil)), `${pupil}'s review`);
  }
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});

// What the panel says once entries are deleted counts them in words, one
// entry as "1 voce": Anna's store holds only the first entries of a session.
const COUNTED = [
  { entries: 1, one: 'Cancellati i dati di Anna: 1 voce.', all: 'Dati cancellati: 1 voce.' },
  { entries: 2, one: 'Cancellati i dati di Anna: 2 voci.', all: 'Dati cancellati: 2 voci.' },
];

for (const c of COUNTED) {
  test(`deleting ${c.entries} of Anna's entries, alone and with every pupil: the panel says "${c.one}" and "${c.all}"`, { timeout: lib.WAIT_MS * 4 }, async () => {
    const some = (pupil) => sessionOf(pupil).slice(0, c.entries);
    for (const [button, answer, says] of [['#records-forget', 'Anna', c.one], ['#records-forget-all', 'SI', c.all]]) {
      const { context, page } = await panelPage(['Anna'], null, some);
      await page.select('#records-pupils', 'Anna');
      page.answers.push(answer);
      assert.equal(await said(page, button), says, button);
      assert.deepEqual(await pupilsKept(page), [], `${button}: Anna's entries gone`);
      assert.deepEqual(page.problems, [], 'the page reported errors');
      await context.close();
    }
  });
}

// What the program says to the panel, each kind of its records' messages:
// the page is in Italian, so each comes in Italian, with none of its
// English. Asked of the program as the panel asks it (TirloRecords.ask),
// each with the entries the panel would give it.
const SESSION_OF_ANNA = 'S\ta1\tAnna\t2026-11-02T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n';
const MESSAGES = [
  { what: 'an entry that is no export line', question: 1, text: `${SESSION_OF_ANNA}X\tguasto\n`,
    italian: 'Registro: IndexedDB, riga 5: file danneggiato', english: /Records|line|damaged/ },
  { what: 'a word of a day that is none', question: 2,
    text: `${SESSION_OF_ANNA}W\ta1\t1\tieri\tUVA\t0\t34\t3\t1\t2.5\t1\n`,
    italian: 'Registro: IndexedDB, riga 5: file danneggiato, data non valida: ieri', english: /Records|line|bad date/ },
  { what: 'the family\'s page of a pupil the entries do not hold', question: 5, text: `Zeno\n${SESSION_OF_ANNA}`,
    italian: 'Alunno sconosciuto: Zeno', english: /Unknown pupil/ },
  { what: 'the class\'s clearing with no class chosen', question: 6, text: SESSION_OF_ANNA,
    italian: 'Nessun file della classe: prima scegli la classe.', english: /No class file|choose/ },
  { what: 'the clearing of every pupil of an empty store', question: 7, text: '',
    italian: 'Il registro di questo browser è vuoto.', english: /records are empty/ },
  { what: 'the question before every pupil is cleared', question: 7, text: SESSION_OF_ANNA, ok: true,
    italian: 'Cancellare i dati di 1 alunno (Anna)? Scrivi SI per confermare\nAnna', english: /Delete|Type SI|pupil/ },
];

test('the program\'s records messages on the page: each in Italian, none of them in English', { timeout: lib.WAIT_MS * 2 }, async () => {
  const context = await held.browser.createBrowserContext();
  const page = await lib.openPage(context, BUILD, { url: `${lib.pageUrl(BUILD)}&registro` });
  for (const m of MESSAGES) {
    const answer = await page.evaluate((q, t) => TirloRecords.ask(q, t), m.question, m.text);
    assert.equal(answer.ok, !!m.ok, `${m.what}: ${answer.text}`);
    assert.equal(answer.text, m.italian, m.what);
    assert.doesNotMatch(answer.text, m.english, m.what);
  }
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});

test('a damaged entry in the store: the panel says so in Italian, in the program\'s words', { timeout: lib.WAIT_MS * 4 }, async () => {
  const { context, page } = await panelPage(['Anna']);
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('tirlo');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const t = open.result.transaction('registro', 'readwrite');
      t.objectStore('registro').add({ pupil: 'Anna', session: 'guasto', text: 'X\tguasto\n' });
      t.oncomplete = () => { open.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }));
  const status = await said(page, '#records-html');
  assert.match(status, /^Registro: IndexedDB, riga \d+: file danneggiato$/);
  assert.deepEqual(page.problems, [], 'the page reported errors');
  await context.close();
});
