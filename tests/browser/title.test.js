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

test('vga: the picture screen and the program title read from the canvas', { timeout: lib.WAIT_MS * 3 }, async () => {
  // A wide window: black bands left and right.
  const page = await lib.openPage(browser, 'vga', { width: 1600, height: 1000 });
  let canvas = await lib.canvasPixels(page);
  checkPictureGeometry(canvas);
  assert.ok(canvas.picture.x > 0, 'a wide window has bands at the sides');
  let rows = lib.readScreenText(canvas, 640, 200);
  // Written on rows 16 and 24; the line end on row 24 scrolls both up.
  assert.equal(lib.textAt(rows, 15, 25, 11), 'PRESENTA...');
  assert.equal(lib.textAt(rows, 23, 15, 15), 'UN TASTO, PREGO');

  await lib.pressNamed(page, 'Enter');
  await lib.settle(page);
  canvas = await lib.canvasPixels(page);
  checkPictureGeometry(canvas);
  rows = lib.readScreenText(canvas, 320, 200);
  assert.equal(lib.textAt(rows, 19, 2, 30), '(Quinta parte: parole e frasi)');
  assert.equal(lib.textAt(rows, 22, 15, 15), 'UN TASTO, PREGO');
  assert.deepEqual(page.problems, []);
  // One file: the page asked for nothing but itself, the title picture
  // and the program included.
  assert.deepEqual(page.requests.filter((u) => !u.startsWith('data:')), [lib.pageUrl('vga')]);
  await page.close();
});

test('cga: the program title read from the canvas', { timeout: lib.WAIT_MS * 3 }, async () => {
  // A tall window: black bands above and below.
  const page = await lib.openPage(browser, 'cga', { width: 900, height: 1200 });
  const canvas = await lib.canvasPixels(page);
  checkPictureGeometry(canvas);
  assert.ok(canvas.picture.y > 0, 'a tall window has bands above and below');
  const rows = lib.readScreenText(canvas, 320, 200);
  assert.equal(lib.textAt(rows, 19, 2, 30), '(Quinta parte: parole e frasi)');
  assert.equal(lib.textAt(rows, 22, 15, 15), 'UN TASTO, PREGO');
  assert.deepEqual(page.problems, []);
  await page.close();
});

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
    for (const build of lib.BUILDS) {
      const page = await lib.openPage(browser, build, { url: `${base}tirlo-${build}.html` });
      const canvas = await lib.canvasPixels(page);
      const rows = build === 'vga' ? lib.readScreenText(canvas, 640, 200) : lib.readScreenText(canvas, 320, 200);
      assert.equal(lib.textAt(rows, build === 'vga' ? 23 : 22, 15, 15), 'UN TASTO, PREGO');
      assert.deepEqual(page.problems, []);
      await page.close();
    }
    assert.deepEqual(served.filter((n) => n !== 'favicon.ico'), ['index.html', 'tirlo-vga.html', 'tirlo-cga.html']);
  } finally {
    server.close();
  }
});
