// The pages as a teacher has them from the folder for schools
// (tools/build.sh dist): copied into a folder whose path has blanks, an
// apostrophe and an accent, as a Windows user's desktop may have, opened
// by their file:// address with the network cut. The pages come from
// TIRLO_DIST_DIR (build-dist/Tirlo) when it is set, else from build-web
// under the folder's names, with the examples of the tree beside them.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const url = require('node:url');
const lib = require('./lib.js');

const DIST_DIR = process.env.TIRLO_DIST_DIR ? path.resolve(process.env.TIRLO_DIST_DIR) : null;

// The pages' names in the folder, from the table tools/dist.sh reads.
const PAGES = fs.readFileSync(path.join(lib.ROOT, 'assets', 'dist', 'pages.txt'), 'utf8')
  .split('\n').filter((l) => l && !l.startsWith('#'))
  .map((l) => { const [build, name] = l.split('\t'); return { build, name }; });

// What LEGGIMI.txt says of the pages: the one to double-click, and the one
// with four colours and no F9 (Colore).
const LEGGIMI = fs.readFileSync(DIST_DIR ? path.join(DIST_DIR, 'LEGGIMI.txt')
  : path.join(lib.ROOT, 'assets', 'dist', 'LEGGIMI.txt'), 'utf8').replace(/\r\n/g, '\n');
const OPEN_THIS = (/Fai doppio clic su "([^"]+)"/.exec(LEGGIMI) || [])[1];
const NO_F9 = (/"([^"]+)" è lo stesso esercizio[^"]*senza il tasto F9/.exec(LEGGIMI) || [])[1];

const held = lib.browserWithShots();
let scratch;
let folder;

before(() => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-dist-'));
  folder = path.join(scratch, "Maestra Lucia D'Amico", 'Desktop', 'Tirlo è qui');
  if (DIST_DIR) {
    fs.cpSync(DIST_DIR, folder, { recursive: true });
  } else {
    fs.mkdirSync(path.join(folder, 'esempi'), { recursive: true });
    for (const p of PAGES) fs.copyFileSync(path.join(lib.WEB_DIR, `tirlo-${p.build}.html`), path.join(folder, p.name));
    fs.cpSync(path.join(lib.ROOT, 'examples', 'parole'), path.join(folder, 'esempi', 'parole'), { recursive: true });
    fs.copyFileSync(path.join(lib.ROOT, 'assets', 'dist', 'classe.txt'), path.join(folder, 'esempi', 'classe.txt'));
  }
});
after(() => { if (scratch) fs.rmSync(scratch, { recursive: true, force: true }); });

// The address a double-click gives the page: the path in the URL's own
// spelling (%20 for a blank, the accent as UTF-8).
function address(name, query = '') {
  return url.pathToFileURL(path.join(folder, name)).href + query;
}

for (const p of PAGES) {
  test(`"${p.name}" from a folder with blanks and an accent, no network: the title screen, and a key reaches the program`,
    { timeout: lib.WAIT_MS * 3 }, async () => {
      const page = await lib.openPage(held.browser, p.build,
        { url: address(p.name, `?seed=${lib.SEED}`), beforeLoad: lib.cutNetwork });
      assert.equal(await page.evaluate(() => decodeURIComponent(location.pathname)), path.join(folder, p.name),
        'the page is not the one in the folder');
      // The page's frames against the replay tool's for the build the
      // name stands for: the title screen, and the screen after Enter.
      const steps = [{ shot: 'title' }, { key: 'Enter' }, { shot: 'after Enter' }];
      const replay = lib.replayScript(p.build, steps, held.shotDir);
      const waits = page.keyWaits;
      const frames = await lib.playOnPage(page, replay.steps);
      frames.forEach((f, i) => lib.assertSamePicture(f.picture, replay.shots[i].picture, `${p.name}: ${f.name}`));
      assert.ok(page.keyWaits > waits, 'the program did not take the key');
      assert.ok(!frames[0].picture.rgb.equals(frames[1].picture.rgb), 'the key left the title screen');
      // As LEGGIMI.txt says: the page to open has the colours' F9, the
      // other one has none.
      const labels = await page.$$eval('#bar .fkey', (buttons) => buttons.map((b) => b.textContent));
      const said = p.name.replace(/\.html$/, '');
      assert.ok([OPEN_THIS, NO_F9].includes(said), `LEGGIMI.txt says nothing of "${said}"`);
      assert.equal(labels.includes('F9Colore'), said !== NO_F9,
        `LEGGIMI.txt says "${said}" ${said === NO_F9 ? 'has no' : 'has the'} F9 (Colore)`);
      assert.deepEqual(page.problems, []);
      lib.checkNothingLeft(page);
      await page.close();
    });
}

// Without this the tests above would pass with the network there.
test('the network is cut: a request of the page fails and never reaches a server on this machine',
  { timeout: lib.WAIT_MS }, async () => {
    let reached = 0;
    const server = http.createServer((req, res) => { reached += 1; res.end('ok'); });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const there = `http://127.0.0.1:${server.address().port}/parole.txt`;
    try {
      const page = await lib.openPage(held.browser, PAGES[0].build,
        { url: address(PAGES[0].name, `?seed=${lib.SEED}`), beforeLoad: lib.cutNetwork });
      const answer = await page.evaluate((u) => fetch(u).then((r) => r.text(), (e) => `failed: ${e.name}`), there);
      assert.match(answer, /^failed/);
      assert.equal(reached, 0, 'the request reached the server');
      assert.deepEqual(page.blocked, [there]);
      await page.close();
    } finally {
      server.close();
    }
  });

// LEGGIMI.txt's steps for the pupils' names: ?registro after the address,
// the Registro button, the class file of the folder's examples; after the
// title screens, every name of it on the name screen.
test('the class of the folder\'s examples chosen as LEGGIMI.txt says, with no network: its names on the name screen',
  { timeout: lib.WAIT_MS * 4 }, async () => {
    const p = PAGES[0];
    const classFile = path.join(folder, 'esempi', 'classe.txt');
    const names = fs.readFileSync(classFile, 'utf8').replace(/^\uFEFF/, '').split(/\r?\n/)
      .map((l) => l.replace(/#.*/, '').trim()).filter((l) => l);
    assert.ok(names.length >= 2, 'the example class has no names');
    const context = await held.browser.createBrowserContext();
    const page = await lib.openPage(context, p.build, { url: address(p.name, '?registro'), beforeLoad: lib.cutNetwork });
    await page.click('#records-button');
    const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: lib.WAIT_MS });
    await (await page.$('#records-class-file')).uploadFile(classFile);
    await reloaded;
    assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('tirlo.classe')).name), 'classe.txt');
    page.keyWaits = 0;
    await lib.settle(page);
    for (let i = 0; i < (p.build === 'vga' ? 2 : 1); i += 1) {
      await lib.pressNamed(page, 'Enter');
      await lib.settle(page);
    }
    await page.waitForFunction(() => /CHI SEI\?/.test(tirlo.screenText()), { timeout: lib.WAIT_MS });
    const screen = await page.evaluate(() => tirlo.screenText());
    const keys = '123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0';
    names.forEach((n, i) => assert.ok(screen.includes(`${keys[i]}.. ${n}`), `${keys[i]}.. ${n} on the name screen`));
    assert.deepEqual(page.problems.filter((m) => !/beforeunload/.test(m)), []);
    lib.checkNothingLeft(page);
    await context.close();
  });
