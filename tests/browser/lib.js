// What the browser tests share: the browser started headless from the
// system (Chromium, or Firefox ESR with TIRLO_BROWSER=firefox, both driven
// by puppeteer), the pages opened from file://, keys typed through the
// DevTools protocol where Chromium has it,
// the replay tool run on the same keys, PNG reading and the text font.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB_DIR = path.resolve(process.env.TIRLO_WEB_DIR || path.join(ROOT, 'build-web'));
const REPLAY_DIR = path.resolve(process.env.TIRLO_REPLAY_DIR || path.join(ROOT, 'build'));
const SEED = 4242;

// Generous: a slow machine that runs other tests beside these must pass too.
const WAIT_MS = 60000;

const BUILDS = ['vga', 'cga'];

// The browser the tests run in, and a test's options for one that belongs
// to some browsers only: skipped, with the reason, in the others.
const BROWSER = process.env.TIRLO_BROWSER || 'chromium';
const BROWSERS = ['chromium', 'firefox'];
if (!BROWSERS.includes(BROWSER)) throw new Error(`TIRLO_BROWSER must be one of ${BROWSERS.join(', ')}`);

function onlyIn(browsers, why) {
  return browsers.includes(BROWSER) ? {} : { skip: `${browsers.join(' and ')} only: ${why}` };
}

// `query` is more of the address's parameters, as "phases=1-3&lock=on".
function pageUrl(build, seed = SEED, query = '') {
  const file = path.join(WEB_DIR, `tirlo-${build}.html`);
  assert.ok(fs.existsSync(file), `${file} is missing: build it with tools/build.sh web`);
  return `file://${file}?seed=${seed}${query ? `&${query}` : ''}`;
}

function findOnPath(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  throw new Error(`no ${names[0]} found on PATH (set ${variable} to its path)`);
}

async function launch() {
  return BROWSER === 'firefox' ? launchFirefox() : launchChromium();
}

async function launchFirefox() {
  // Downloads go without a question into a folder of the run's own
  // (browser.downloadDir), where the tests read them.
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-firefox-downloads-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: findOnPath('FIREFOX', ['firefox-esr', 'firefox']),
    headless: true,
    protocolTimeout: 180000,
    extraPrefsFirefox: {
      // The tests' keys count as the person's first gesture, as in Chromium.
      'media.autoplay.default': 0,
      'media.autoplay.blocking_policy': 0,
      // No updates, reports or studies: no request leaves the machine.
      'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false,
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
    },
  });
  browser.downloadDir = downloads;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(downloads, { recursive: true, force: true });
  };
  return browser;
}

async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findOnPath('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
    headless: true,
    args,
    protocolTimeout: 180000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens a page and waits until the program waits for its first key.
// With `query`, the address has those parameters too (see pageUrl); a page
// whose program refuses them comes back at once, with nothing started.
async function openPage(browser, build, { width = 1280, height = 1024, seed = SEED, touch = false, beforeLoad = null, url = null, query = '' } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await beforeLoad(page);
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  page.problems = problems;
  // Every address the page asks for: itself, and nothing else.
  page.requests = [];
  page.on('request', (r) => page.requests.push(r.url()));
  await page.setViewport({ width, height, hasTouch: touch, isMobile: false });
  await page.goto(url || pageUrl(build, seed, query), { waitUntil: 'load' });
  page.keyWaits = 0;
  await settle(page);
  return page;
}

const LOCAL = /^(file|data|blob):/;

// No network: the browser offline, and any request for an address that
// is not on this machine failed and kept in page.blocked.
async function cutNetwork(page) {
  page.blocked = [];
  await page.setOfflineMode(true);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (LOCAL.test(r.url())) {
      r.continue();
    } else {
      page.blocked.push(r.url());
      r.abort();
    }
  });
}

function checkNothingLeft(page) {
  assert.deepEqual(page.blocked, [], 'the page asked the network');
  assert.deepEqual(page.requests.filter((u) => !LOCAL.test(u)), [], 'the page asked the network');
}

// The program takes a key and waits for the next one: resolves when it
// has come back to a key wait (or ended).
async function settle(page) {
  const waits = await page.evaluate((after, ms) => tirlo.nextKeyWait(after, ms), page.keyWaits, WAIT_MS);
  assert.notEqual(waits, -2, 'the program did not come back to wait for a key');
  page.keyWaits = waits;
  return waits;
}

async function state(page) {
  return page.evaluate(() => tirlo.state());
}

// --- keys as a keyboard sends them -------------------------------------------

// The replay tool's names of keys, as the browser names them.
const KEY_NAMES = {
  Enter: 'Enter', Esc: 'Escape', Space: ' ', Backspace: 'Backspace', Tab: 'Tab',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};
for (let n = 1; n <= 12; n += 1) KEY_NAMES[`F${n}`] = `F${n}`;

async function pressNamed(page, name) {
  const key = KEY_NAMES[name];
  assert.ok(key, `no such key ${name}`);
  await page.keyboard.press(key);
}

// A character as a keyboard layout composes it: one keydown that carries
// the character, as after a dead key or on a key of its own (è on the
// Italian keyboard). With `dead`, the dead key comes first.
async function typeComposed(page, character, { dead = false } = {}) {
  const cdp = await cdpOf(page);
  if (dead) await pressDeadKey(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character, unmodifiedText: character, code: 'KeyE', windowsVirtualKeyCode: 69 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character, code: 'KeyE', windowsVirtualKeyCode: 69 });
}

// A dead key (the acute accent of a layout that composes it), alone.
async function pressDeadKey(page) {
  const cdp = await cdpOf(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Dead', code: 'BracketLeft', windowsVirtualKeyCode: 219 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code: 'BracketLeft', windowsVirtualKeyCode: 219 });
}

async function cdpOf(page) {
  if (!page.cdp) page.cdp = await page.createCDPSession();
  return page.cdp;
}

// Types one character with the keyboard: a plain key where the browser's
// own key table has it, else a composed one.
async function typeCharacter(page, character) {
  // Firefox takes any character as a key of its own.
  if (/^[ -~]$/.test(character) || BROWSER === 'firefox') await page.keyboard.press(character);
  else await typeComposed(page, character);
}

// --- scripts for both -----------------------------------------------------------
//
// A script is a list of steps:
//   { type: 'u' }            one character typed
//   { key: 'Enter' }         one named key (the replay tool's names)
//   { click: 'F2' }          the page's F2 button; the replay tool's key F2
//   { shot: 'name' }         the screen, compared between the two
//   { replay: 'wait 0' }     a line for the replay tool alone, where it has
//                            an input point at which the page does not wait
//   { wait: 2 }              time passes: the replay tool's wait; the page
//                            just goes on to its next key wait
//   { expected: true }       the replay tool's expected letter is typed

function replayLine(step) {
  if (step.type !== undefined) return `type ${step.type}`;
  if (step.key !== undefined) return `key ${step.key}`;
  if (step.click !== undefined) return `key ${step.click}`;
  if (step.replay !== undefined) return step.replay;
  if (step.wait !== undefined) return `wait ${step.wait}`;
  return null;
}

function replayTool(build) {
  const tool = path.join(REPLAY_DIR, `fr${build}-replay`);
  assert.ok(fs.existsSync(tool), `${tool} is missing: build the program first (tools/build.sh test)`);
  return tool;
}

// `args` are further options of the replay tool, before the script's.
function runReplay(build, lines, seed = SEED, args = []) {
  const result = childProcess.spawnSync(replayTool(build), [...args, '--seed', String(seed), '-'], {
    input: lines.join('\n') + '\n',
    cwd: REPLAY_DIR,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  assert.equal(result.status, 0, `replay tool failed: ${result.stderr}`);
  return result.stdout;
}

// The replay tool's state after the lines: field name to value text.
function replayState(build, lines, args = []) {
  const out = runReplay(build, [...lines, 'state'], SEED, args);
  const fields = {};
  for (const line of out.split('\n')) {
    const m = /^(\w+) (.*)$/.exec(line);
    if (m) fields[m[1]] = m[2];
  }
  return fields;
}

// The replay tool's sound log after each `sounds` line of a script (with
// `args`, further options of the tool).
function replaySounds(build, lines, args = []) {
  const out = runReplay(build, lines, SEED, args);
  const logs = [];
  let current = null;
  for (const line of out.split('\n')) {
    let m;
    if ((m = /^sounds (\d+)$/.exec(line))) {
      current = [];
      logs.push(current);
    } else if (current && (m = /^tone (\S+) (\S+)$/.exec(line))) {
      current.push({ beep: false, frequency: Number(m[1]), ticks: Math.fround(Number(m[2])) });
    } else if (current && line === 'beep') {
      current.push({ beep: true });
    }
  }
  return logs;
}

// The page's log of the tones since the last look, as the replay tool
// logs them, and the tones themselves.
async function takeTones(page) {
  const tones = await page.evaluate(() => { const t = tirlo.tones(); tirlo.clearTones(); return t; });
  const asLogged = tones.map((t) => (t.beep ? { beep: true }
    : { beep: false, frequency: t.frequency, ticks: Math.fround(t.ticks) }));
  return { tones, asLogged };
}

// Works a script out into the replay tool's lines, with the expected
// letters filled in from the replay tool itself, and runs it with a shot
// at each shot step. Gives the steps as typed and the shots' pictures.
function replayScript(build, steps, dir, args = []) {
  const lines = [];
  const resolved = [];
  const shots = [];
  for (const step of steps) {
    let s = step;
    if (step.expected) {
      const letter = JSON.parse(replayState(build, lines, args).expectedLetter);
      assert.equal(letter.length, 1, 'the replay tool expects no single letter here');
      s = { type: letter.toLowerCase() };
    }
    if (s.shot !== undefined) {
      const file = path.join(dir, `${build}-${String(shots.length).padStart(2, '0')}-${s.shot}.png`);
      lines.push(`shot ${file}`);
      shots.push({ name: s.shot, file });
    } else {
      lines.push(replayLine(s));
    }
    resolved.push(s);
  }
  const out = runReplay(build, lines, SEED, args);
  return { steps: resolved, shots: shots.map((s) => ({ ...s, picture: readPng(s.file) })), out };
}

// Carries the steps out on the page, each key at a moment when the
// program waits for one; gives the frames at the shot steps.
async function playOnPage(page, steps) {
  const frames = [];
  for (const step of steps) {
    if (step.type !== undefined) {
      await typeCharacter(page, step.type);
      await settle(page);
    } else if (step.key !== undefined) {
      await pressNamed(page, step.key);
      await settle(page);
    } else if (step.click !== undefined) {
      await page.click(`#${step.click.toLowerCase()}`);
      await settle(page);
    } else if (step.shot !== undefined) {
      frames.push({ name: step.shot, picture: await pageFrame(page) });
    }
  }
  return frames;
}

// --- pictures ---------------------------------------------------------------------

// The frame the page drew last, unscaled, as { width, height, rgb }.
async function pageFrame(page) {
  const f = await page.evaluate(() => tirlo.frame());
  assert.ok(f, 'the page has drawn no frame');
  return { width: f.width, height: f.height, rgb: Buffer.from(f.rgb, 'base64') };
}

// The visible canvas, as { width, height, rgba }, and where the picture lies.
async function canvasPixels(page) {
  const c = await page.evaluate(async () => {
    await tirlo.painted();
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let bytes = '';
    for (let i = 0; i < data.length; i += 8192) {
      bytes += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    }
    return { width: canvas.width, height: canvas.height, rgba: btoa(bytes), picture: tirlo.picture() };
  });
  return { width: c.width, height: c.height, rgba: Buffer.from(c.rgba, 'base64'), picture: c.picture };
}

// An 8-bit RGB or RGBA PNG, as the replay tool writes it.
function readPng(file) {
  const data = fs.readFileSync(file);
  assert.equal(data.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', `${file} is no PNG`);
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'only 8-bit PNGs');
      assert.equal(body[12], 0, 'no interlaced PNGs');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, 'only RGB and RGBA PNGs');
    } else if (type === 'IDAT') {
      idat.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x += 1) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else assert.equal(filter, 0, `unknown PNG filter ${filter}`);
      out[y * stride + x] = v & 255;
    }
  }
  let rgb = out;
  if (channels === 4) {
    rgb = Buffer.alloc(width * height * 3);
    for (let i = 0, j = 0; i < out.length; i += 4, j += 3) out.copy(rgb, j, i, i + 3);
  }
  return { width, height, rgb };
}

// Writes a picture as a binary PPM, for a look at a failure.
function writePpm(file, picture) {
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`), picture.rgb]));
}

// Fails unless the two pictures are the same, pixel by pixel; on a
// difference both are kept for a look.
function assertSamePicture(actual, expected, what) {
  const same = actual.width === expected.width && actual.height === expected.height &&
    actual.rgb.equals(expected.rgb);
  if (same) return;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-diff-'));
  writePpm(path.join(dir, 'page.ppm'), actual);
  writePpm(path.join(dir, 'replay.ppm'), expected);
  let differing = 0;
  let first = null;
  if (actual.width === expected.width && actual.height === expected.height) {
    for (let i = 0; i < actual.rgb.length; i += 3) {
      if (actual.rgb.compare(expected.rgb, i, i + 3, i, i + 3) !== 0) {
        differing += 1;
        if (!first) first = { x: (i / 3) % actual.width, y: Math.floor(i / 3 / actual.width) };
      }
    }
  }
  assert.fail(`${what}: the page shows ${actual.width}x${actual.height}, the replay tool ` +
    `${expected.width}x${expected.height}; ${differing} pixels differ` +
    (first ? `, the first at (${first.x}, ${first.y})` : '') + `; both kept in ${dir}`);
}

// --- the text font -------------------------------------------------------------

// The glyphs of services/font_table.cpp: the dots of each byte, as a
// 64-bit pattern in a string of '#' and '.', to the byte.
function fontGlyphs() {
  const source = fs.readFileSync(path.join(ROOT, 'services', 'font_table.cpp'), 'utf8');
  const glyphs = new Map();
  // A byte is written as 0xNN or as a character in quotes.
  const entry = /\{(0x[0-9A-Fa-f]{2}|'(?:\\.|[^'\\])'),\s*\{((?:\s*"[.#]{8}",?){8})\s*\}\}/g;
  for (let m; (m = entry.exec(source));) {
    const code = m[1].startsWith('0x') ? parseInt(m[1], 16) : m[1].charCodeAt(m[1].length - 2);
    const rows = m[2].match(/"([.#]{8})"/g).map((r) => r.slice(1, -1));
    const dots = rows.join('');
    if (dots.includes('#') && !glyphs.has(dots)) glyphs.set(dots, code);
  }
  assert.ok(glyphs.size > 90, 'the font table was not read');
  return glyphs;
}

// Code page 437 bytes 32 to 126 are ASCII; the few others the tests read.
const CP437_TEXT = { 0x85: 'à', 0x8a: 'è', 0x82: 'é', 0x8d: 'ì', 0x95: 'ò', 0x97: 'ù' };

// Reads the text rows of a screen from the picture on the canvas: each
// frame pixel sampled at its centre, lit where it is bright, each 8 x 8
// cell looked up in the font. A cell that is no glyph reads as '?'.
function readScreenText(canvas, frameWidth, frameHeight) {
  const glyphs = fontGlyphs();
  const { picture } = canvas;
  const lit = (x, y) => {
    const cx = Math.floor(picture.x + (x + 0.5) * picture.w / frameWidth);
    const cy = Math.floor(picture.y + (y + 0.5) * picture.h / frameHeight);
    const i = (cy * canvas.width + cx) * 4;
    return canvas.rgba[i] + canvas.rgba[i + 1] + canvas.rgba[i + 2] > 3 * 96;
  };
  const rows = [];
  for (let row = 0; row < frameHeight / 8; row += 1) {
    let text = '';
    for (let column = 0; column < frameWidth / 8; column += 1) {
      let dots = '';
      for (let y = 0; y < 8; y += 1) {
        for (let x = 0; x < 8; x += 1) dots += lit(column * 8 + x, row * 8 + y) ? '#' : '.';
      }
      if (!dots.includes('#')) {
        text += ' ';
        continue;
      }
      const byte = glyphs.get(dots);
      text += byte === undefined ? '?' : byte >= 32 && byte < 127 ? String.fromCharCode(byte) : (CP437_TEXT[byte] || '?');
    }
    rows.push(text);
  }
  return rows;
}

// The text at (row, column), counted from 1 as the program counts them.
function textAt(rows, row, column, length) {
  return rows[row - 1].substr(column - 1, length);
}

// A browser and a scratch folder for the replay tool's shots, shared by the
// tests of one file: the fields `browser` and `shotDir` of the object
// returned, ready when the file's tests run and gone after them.
function browserWithShots() {
  const { before, after } = require('node:test');
  const held = {};
  before(async () => {
    held.browser = await launch();
    held.shotDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-shots-'));
  });
  after(async () => {
    if (held.browser) await held.browser.close();
    if (held.shotDir) fs.rmSync(held.shotDir, { recursive: true, force: true });
  });
  return held;
}

module.exports = {
  browserWithShots,
  BUILDS, BROWSER, ROOT, SEED, WAIT_MS, WEB_DIR, REPLAY_DIR, onlyIn,
  pageUrl, launch, openPage, cutNetwork, checkNothingLeft, settle, state, pressNamed, typeComposed, pressDeadKey, typeCharacter, cdpOf,
  replayLine, replayScript, replayState, runReplay, replaySounds, takeTones, playOnPage,
  pageFrame, canvasPixels, readPng, assertSamePicture, readScreenText, textAt,
};
