// Records that last in the page: the site's data cleared, its connection
// closed or its database deleted during a lesson, and the words typed after
// it still recorded, in a session of their own store, with no reload; the
// browser asked to keep the page's storage once records are in use, and
// the Registro panel saying, in Italian, when they will not last (the
// browser refused, a private window).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const lib = require('./lib.js');

const PUPIL = 'Anna Maria';
const held = lib.browserWithShots();

function titleSteps(build) {
  return build === 'vga' ? [{ key: 'Enter' }, { key: 'Enter' }] : [{ key: 'Enter' }];
}

// "UVA" through the missing-letter phase and self-dictation, then "OCA",
// each with a wrong key: the keys before the store is lost, and after.
function lessonSteps(build) {
  const steps = [
    ...titleSteps(build),
    { type: '7' }, { expected: true }, { expected: true }, { expected: true },
    { type: 'u' }, { type: 'q' }, { type: 'v' }, { type: 'a' },
    { wait: 2 },
    { expected: true }, { type: 'z' }, { expected: true }, { expected: true },
    { type: 'o' }, { type: 'c' }, { type: 'x' }, { type: 'a' },
    { wait: 2 },
    { expected: true },
  ];
  const { steps: resolved } = lib.replayScript(build, steps, held.shotDir);
  const cut = resolved.findIndex((s) => s.wait !== undefined) + 1;
  return { before: resolved.slice(0, cut), after: resolved.slice(cut) };
}

function pupilUrl(build) {
  return `${lib.pageUrl(build)}&pupil=${encodeURIComponent(PUPIL)}`;
}

// Every connection the page opens to IndexedDB, for closing from the
// page's side.
function watchConnections(page) {
  return page.evaluateOnNewDocument(() => {
    window.tirloConnections = [];
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      const request = open.apply(this, args);
      request.addEventListener('success', () => window.tirloConnections.push(request.result));
      return request;
    };
  });
}

// The page's export of what its store holds: only words of a session whose
// start is in the store count, as in the report.
async function exported(page) {
  return page.evaluate(async () => {
    const entries = await TirloRecords.entries();
    return TirloRecords.ask(3, entries.map((e) => e.text).join(''));
  });
}

function linesOf(text, kind) {
  return text.split('\n').filter((l) => l.startsWith(`${kind}\t`)).map((l) => l.split('\t'));
}

// Ways the store goes away under a lesson; `lost`: its entries with it.
const LOSSES = [
  {
    name: 'the site\'s data cleared by the browser',
    only: lib.onlyIn(['chromium'], 'the DevTools protocol clears a site\'s storage as the browser\'s settings do'),
    lost: true,
    async run(page) {
      const cdp = await lib.cdpOf(page);
      await cdp.send('Storage.clearDataForOrigin', { origin: 'file://', storageTypes: 'indexeddb,local_storage' });
    },
  },
  {
    name: 'the connection closed from the page\'s side, as clearing the site\'s data closes it',
    only: {},
    lost: false,
    async run(page) {
      const closed = await page.evaluate(() => {
        window.tirloConnections.forEach((db) => db.close());
        return window.tirloConnections.length;
      });
      assert.ok(closed > 0, 'the page had a connection open');
    },
  },
  {
    name: 'the database deleted',
    only: {},
    lost: true,
    async run(page) {
      const result = await page.evaluate(() => new Promise((resolve) => {
        const request = indexedDB.deleteDatabase('tirlo');
        request.onsuccess = () => resolve('deleted');
        request.onblocked = () => resolve('blocked: the page kept its connection');
        request.onerror = () => resolve(`error: ${request.error}`);
      }));
      assert.equal(result, 'deleted');
    },
  },
];

for (const loss of LOSSES) {
  test(`${loss.name} during a lesson: the words typed after it are recorded, with no reload`, { timeout: lib.WAIT_MS * 4, ...loss.only }, async () => {
    const build = 'vga';
    const { before, after } = lessonSteps(build);
    const context = await held.browser.createBrowserContext();
    const page = await lib.openPage(context, build, { url: pupilUrl(build), beforeLoad: watchConnections });
    const warnings = [];
    page.on('console', (m) => warnings.push(m.text()));
    await lib.playOnPage(page, before);
    assert.deepEqual(linesOf((await exported(page)).text, 'W').map((w) => w[4]), ['UVA']);

    await loss.run(page);
    // The panel reads the store too.
    await page.click('#records-button');
    await page.waitForFunction(() => /Alunni in questo browser: 1\./.test(document.getElementById('records-count').textContent), { timeout: lib.WAIT_MS });
    await page.click('#records .close');
    await lib.playOnPage(page, after);

    const answer = await exported(page);
    assert.ok(answer.ok, `${answer.text}\n${JSON.stringify(await page.evaluate(() => TirloRecords.entries()))}`);
    assert.deepEqual(linesOf(answer.text, 'W').map((w) => w[4]), loss.lost ? ['OCA'] : ['UVA', 'OCA'],
      'the words after it are in the store, in a session');
    assert.equal(linesOf(answer.text, 'S').length, 1, 'the session begun once in the store');
    assert.deepEqual(linesOf(answer.text, 'S').map((s) => s[2]), [PUPIL]);
    assert.deepEqual(warnings.filter((w) => /impossibile scrivere/.test(w)), [], 'no write failed');
    assert.deepEqual(page.problems, [], 'the page reported errors');
    await context.close();
  });
}

// --- asking the browser to keep the records ----------------------------------------

function onPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(`no ${names[0]} on PATH`);
}

// A Firefox of the test's own, with preferences set as it starts: the
// answer its storage question gets, or every window private.
async function firefoxWith(prefs) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || onPath(['firefox-esr', 'firefox']),
    headless: true,
    protocolTimeout: 180000,
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false,
      ...prefs,
    },
  });
  return { context: browser.defaultBrowserContext(), close: () => browser.close() };
}

// A context of the shared Chromium, the page's storage permission granted
// or not, as a browser grants it to a site it trusts.
async function chromiumWith(grant) {
  const context = await held.browser.createBrowserContext();
  if (grant) await context.overridePermissions('file://', ['persistent-storage']);
  return { context, close: () => context.close() };
}

// How often the page asks the browser to keep its storage.
function countAsking(page) {
  return page.evaluateOnNewDocument(() => {
    window.tirloPersistAsked = 0;
    if (!window.navigator.storage) return;  // the blank page a tab opens on
    const manager = Object.getPrototypeOf(navigator.storage);
    const persist = manager.persist;
    manager.persist = function () {
      window.tirloPersistAsked += 1;
      return persist.call(this);
    };
  });
}

const ANSWERS = { 'dom.storageManager.prompt.testing': true };

const KEEPING = [
  {
    name: 'the browser keeps the storage of a page whose records are in use',
    query: `pupil=${encodeURIComponent(PUPIL)}`,
    chromium: () => chromiumWith(true),
    firefox: () => firefoxWith({ ...ANSWERS, 'dom.storageManager.prompt.testing.allow': true }),
    asked: 1,
    persisted: true,
    says: /^Il browser ha promesso di conservare il registro/,
    warning: false,
  },
  {
    name: 'the browser refuses: the panel says the records may be deleted',
    query: `pupil=${encodeURIComponent(PUPIL)}`,
    chromium: () => chromiumWith(false),
    firefox: () => firefoxWith({ ...ANSWERS, 'dom.storageManager.prompt.testing.allow': false }),
    asked: 1,
    persisted: false,
    says: /^Attenzione: il browser non ha promesso di conservare il registro\. Se il disco si riempie può cancellarlo da solo/,
    warning: true,
  },
  {
    name: 'a private window: the panel says the records go when it closes',
    only: lib.onlyIn(['firefox'], 'Chromium hides its incognito windows from pages'),
    query: `pupil=${encodeURIComponent(PUPIL)}`,
    firefox: () => firefoxWith({ 'browser.privatebrowsing.autostart': true }),
    asked: 0,
    persisted: false,
    says: /^Attenzione: questa è una finestra anonima \(navigazione privata\)\. Il registro sparisce quando la finestra si chiude/,
    warning: true,
  },
  {
    name: 'no records in use: nothing asked, nothing said',
    query: 'registro',
    chromium: () => chromiumWith(true),
    firefox: () => firefoxWith({ ...ANSWERS, 'dom.storageManager.prompt.testing.allow': true }),
    asked: 0,
    says: /^$/,
    warning: false,
  },
];

for (const c of KEEPING) {
  test(c.name, { timeout: lib.WAIT_MS * 2, ...(c.only || {}) }, async () => {
    const { context, close } = await c[lib.BROWSER]();
    try {
      const page = await lib.openPage(context, 'cga', { query: c.query, beforeLoad: countAsking });
      await page.click('#records-button');
      await page.waitForFunction(() => !/non ha ancora detto/.test(document.getElementById('records-lasting').textContent), { timeout: lib.WAIT_MS });
      const line = await page.$eval('#records-lasting', (e) => ({ text: e.textContent, warning: e.classList.contains('warning') }));
      assert.match(line.text, c.says);
      assert.equal(line.warning, c.warning, 'shown as a warning');
      assert.equal(await page.evaluate(() => window.tirloPersistAsked), c.asked, 'times the page asked to keep its storage');
      if (c.persisted !== undefined) {
        assert.equal(await page.evaluate(() => navigator.storage.persisted()), c.persisted, 'the page\'s storage kept');
      }
      assert.deepEqual(page.problems, [], 'the page reported errors');
    } finally {
      await close();
    }
  });
}
