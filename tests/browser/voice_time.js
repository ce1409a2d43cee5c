// Measures the page's voice (a page built with TIRLO_WEB_VOICE=ON, from
// TIRLO_WEB_VOICE_DIR, else build-web-voice) in the browser of
// TIRLO_BROWSER: the size of the pages with and without it, the time from
// opening a page to its first key wait, the first word of a page (the
// engine starting with it) and a word after that. Not a test: its figures
// go in docs/benchmarks.md.
//
//   TIRLO_BROWSER=firefox node voice_time.js [PAGES]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const url = require('node:url');
const lib = require('./lib.js');

const VOICE_DIR = path.resolve(process.env.TIRLO_WEB_VOICE_DIR || path.join(lib.ROOT, 'build-web-voice'));
const WORDS = ['perché', 'città'];
// Words spoken in one go for a figure: a browser's clock may tell only
// whole milliseconds (Firefox).
const BATCH = 20;
const ROUNDS = 15;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function spread(values) {
  return `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;
}

async function opened(browser, file) {
  const started = process.hrtime.bigint();
  const page = await lib.openPage(browser, 'vga', { url: `${url.pathToFileURL(file).href}?seed=${lib.SEED}` });
  return { page, ms: Number(process.hrtime.bigint() - started) / 1e6 };
}

async function main(pages) {
  const plain = path.join(lib.WEB_DIR, 'tirlo-vga.html');
  const voiced = path.join(VOICE_DIR, 'tirlo-vga.html');
  for (const [name, dir] of [['without the voice', lib.WEB_DIR], ['with the voice', VOICE_DIR]]) {
    const sizes = ['vga', 'cga'].map((b) => path.join(dir, `tirlo-${b}.html`))
      .map((f) => (fs.existsSync(f) ? `${path.basename(f)} ${fs.statSync(f).size.toLocaleString('en')} bytes` : `${path.basename(f)} missing`));
    console.log(`pages ${name}: ${sizes.join(', ')}`);
  }
  const browser = await lib.launch();
  try {
    // Each page fresh, the first one of each kind left out: the browser
    // warms up on it.
    const load = { plain: [], voiced: [] };
    const first = Object.fromEntries(WORDS.map((w) => [w, []]));
    for (let n = 0; n <= pages; n += 1) {
      const a = await opened(browser, plain);
      await a.page.close();
      const b = await opened(browser, voiced);
      const word = WORDS[n % WORDS.length];
      const ms = await b.page.evaluate((w) => {
        const t0 = performance.now();
        TirloVoice.synth(w);
        return performance.now() - t0;
      }, word);
      await b.page.close();
      if (n === 0) continue;
      load.plain.push(a.ms);
      load.voiced.push(b.ms);
      first[word].push(ms);
    }
    console.log(`${lib.BROWSER}: open to the first key wait, median of ${pages}: without the voice ${median(load.plain).toFixed(0)} ms ` +
      `(${spread(load.plain)}), with it ${median(load.voiced).toFixed(0)} ms (${spread(load.voiced)})`);
    for (const w of WORDS) {
      if (first[w].length) console.log(`${lib.BROWSER}: "${w}" as a page's first word: median ${median(first[w]).toFixed(1)} ms (${spread(first[w])}, ${first[w].length} pages)`);
    }
    const { page } = await opened(browser, voiced);
    await page.evaluate(() => TirloVoice.synth('ciao'));
    for (const w of WORDS) {
      const rounds = await page.evaluate((word, batch, count) => {
        const out = [];
        let samples = 0;
        for (let r = 0; r < count; r += 1) {
          const t0 = performance.now();
          for (let i = 0; i < batch; i += 1) samples = TirloVoice.synth(word).samples.length;
          out.push((performance.now() - t0) / batch);
        }
        return { out, samples };
      }, w, BATCH, ROUNDS);
      const ms = median(rounds.out);
      const seconds = rounds.samples / 22050;
      console.log(`${lib.BROWSER}: "${w}" after other words: median ${ms.toFixed(2)} ms a word (${spread(rounds.out)}, ` +
        `${ROUNDS} rounds of ${BATCH}), ${seconds.toFixed(3)} s of sound, ${(seconds * 1000 / ms).toFixed(0)} times as fast as it plays`);
    }
    await page.close();
  } finally {
    await browser.close();
  }
}

main(Number(process.argv[2] || 5)).catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
