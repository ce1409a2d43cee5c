// The title screens, read back from the canvas as a person sees them: the
// texts where the program writes them, the picture at 4:3 in the middle of
// the page with black around it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const lib = require('./lib.js');

let browser;
before(async () => { browser = await lib.launch(); });
after(async () => { if (browser) await browser.close(); });

// The picture fills the largest 4:3 rectangle of the area above the bar,
// centred; nothing is drawn around it.
function checkPictureGeometry(canvas) {
  const p = canvas.picture;
  assert.ok(p.w > 0 && p.h > 0, 'no picture');
  assert.ok(p.w === canvas.width || p.h === canvas.height, 'the picture does not fill the area');
  assert.ok(Math.abs(p.w * 3 - p.h * 4) <= 4, `the picture is ${p.w}x${p.h}, not 4:3`);
  assert.ok(Math.abs(p.x * 2 + p.w - canvas.width) <= 1, 'the picture is not centred across');
  assert.ok(Math.abs(p.y * 2 + p.h - canvas.height) <= 1, 'the picture is not centred down');
  const outside = [];
  for (let y = 0; y < canvas.height; y += 7) {
    for (let x = 0; x < canvas.width; x += 7) {
      if (x >= p.x - 1 && x <= p.x + p.w && y >= p.y - 1 && y <= p.y + p.h) continue;
      const i = (y * canvas.width + x) * 4;
      if (canvas.rgba[i] + canvas.rgba[i + 1] + canvas.rgba[i + 2] !== 0) outside.push([x, y]);
    }
  }
  assert.deepEqual(outside, [], 'something is drawn outside the picture');
}

// Each build in a window of another shape, and the screens it opens with:
// the frame's width and the texts at their rows and columns.
const TITLE_PAGES = [
  {
    build: 'vga', width: 1600, height: 1000, bands: 'x', what: 'a wide window has bands at the sides',
    screens: [
      // Written on rows 16 and 24; the line end on row 24 scrolls both up.
      { frameWidth: 640, texts: [[15, 25, 'PRESENTA...'], [23, 15, 'UN TASTO, PREGO']] },
      { frameWidth: 320, texts: [[19, 2, '(Quinta parte: parole e frasi)'], [22, 15, 'UN TASTO, PREGO']] },
    ],
  },
  {
    build: 'cga', width: 900, height: 1200, bands: 'y', what: 'a tall window has bands above and below',
    screens: [
      { frameWidth: 320, texts: [[19, 2, '(Quinta parte: parole e frasi)'], [22, 15, 'UN TASTO, PREGO']] },
    ],
  },
];

// The texts of one of those screens, read from the canvas.
function checkTexts(canvas, screen, what) {
  const rows = lib.readScreenText(canvas, screen.frameWidth, 200);
  for (const [row, column, text] of screen.texts) {
    assert.equal(lib.textAt(rows, row, column, text.length), text, `${what}, row ${row}`);
  }
}

for (const t of TITLE_PAGES) {
  test(`${t.build}: the title screens read from the canvas`, { timeout: lib.WAIT_MS * 3 }, async () => {
    const page = await lib.openPage(browser, t.build, { width: t.width, height: t.height });
    for (const [i, screen] of t.screens.entries()) {
      if (i > 0) {
        await lib.pressNamed(page, 'Enter');
        await lib.settle(page);
      }
      const canvas = await lib.canvasPixels(page);
      checkPictureGeometry(canvas);
      assert.ok(canvas.picture[t.bands] > 0, t.what);
      checkTexts(canvas, screen, `screen ${i}`);
    }
    // Turned the other way, the page draws the same screen again at the
    // new shape, with no key and no change of the frame.
    const waits = page.keyWaits;
    await page.setViewport({ width: t.height, height: t.width });
    await page.waitForFunction((w) => document.getElementById('picture').width === w,
      { timeout: lib.WAIT_MS }, t.height);
    const turned = await lib.canvasPixels(page);
    checkPictureGeometry(turned);
    assert.ok(turned.picture[t.bands === 'x' ? 'y' : 'x'] > 0, 'the bands did not move with the shape');
    checkTexts(turned, t.screens[t.screens.length - 1], 'turned');
    assert.equal((await lib.state(page)).keyWaits, waits, 'a change of size reached the program');
    assert.deepEqual(page.problems, []);
    // One file: the page asked for nothing but itself, the title picture
    // and the program included.
    // (Firefox does not report the page's own file:// address.)
    const asked = page.requests.filter((u) => !u.startsWith('data:'));
    assert.deepEqual(asked.filter((u) => u !== lib.pageUrl(t.build)), []);
    if (lib.BROWSER === 'chromium') assert.deepEqual(asked, [lib.pageUrl(t.build)]);
    await page.close();
  });
}

test('the bar has the function keys of each build, with their labels', { timeout: lib.WAIT_MS * 2 }, async () => {
  const labels = {};
  for (const build of lib.BUILDS) {
    const page = await lib.openPage(browser, build);
    labels[build] = await page.$$eval('#bar .fkey', (buttons) => buttons.map((b) => b.textContent));
    await page.close();
  }
  assert.deepEqual(labels.vga, ['F1Info', 'F2Menu', 'F3Fasi', 'F4Dischi', 'F5Parole', 'F6Punti',
    'F7Suoni', 'F8Melodia', 'F9Colore', 'F10Fine']);
  assert.deepEqual(labels.cga, labels.vga.filter((l) => l !== 'F9Colore'));
});

test('the bar takes one row on a wide page and two on a phone held upright', { timeout: lib.WAIT_MS * 2 }, async () => {
  for (const [width, height, rows] of [[1280, 1024, 1], [400, 800, 2]]) {
    const page = await lib.openPage(browser, 'vga', { width, height });
    const tops = await page.$$eval('#bar .fkey', (buttons) => buttons.map((b) => b.getBoundingClientRect().top));
    assert.equal(new Set(tops).size, rows, `${width}x${height}: the keys' rows`);
    await page.close();
  }
});

test('from a web server: index.html links both pages, and each runs', { timeout: lib.WAIT_MS * 3 }, async () => {
  // A plain web server on this machine's loopback, serving the build folder.
  const served = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    served.push(name);
    const file = path.join(lib.WEB_DIR, path.basename(name));
    if (!fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    const index = await browser.newPage();
    await index.goto(base, { waitUntil: 'load' });
    const links = await index.$$eval('a', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(links.sort(), ['tirlo-cga.html', 'tirlo-vga.html']);
    await index.close();
    for (const { build, screens } of TITLE_PAGES) {
      const page = await lib.openPage(browser, build, { url: `${base}tirlo-${build}.html` });
      checkTexts(await lib.canvasPixels(page), screens[0], `${build} from the server`);
      assert.deepEqual(page.problems, []);
      await page.close();
    }
    assert.deepEqual(served.filter((n) => n !== 'favicon.ico'), ['index.html', 'tirlo-vga.html', 'tirlo-cga.html']);
  } finally {
    server.close();
  }
});
