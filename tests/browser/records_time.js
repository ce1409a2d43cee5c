// Measures what the page's Registro panel costs over a year of a class:
// 25 pupils, 40 sessions each, 100 words a session (100,000 words, each
// with a wrong key), as the page keeps them, made into the HTML report, the
// CSV table and the export by the program in the page, in the browser of
// TIRLO_BROWSER. Not a test: its figures go in docs/benchmarks.md.
//
//   TIRLO_BROWSER=firefox node records_time.js
'use strict';

const lib = require('./lib.js');

async function main() {
  const browser = await lib.launch();
  const page = await lib.openPage(browser, 'vga', { url: `${lib.pageUrl('vga')}&registro` });
  const figures = await page.evaluate(() => {
    const lines = [];
    let words = 0;
    for (let p = 0; p < 25; p += 1) {
      for (let s = 0; s < 40; s += 1) {
        const id = `s${p}x${s}`;
        const day = `2026-11-${String(1 + (s % 28)).padStart(2, '0')}`;
        lines.push(`S\t${id}\tAlunno ${String.fromCharCode(65 + p)}\t${day}T09:00:00+01:00\tVGA 1.0.0\tincorporato\t\tfasi 3-4\n`);
        for (let w = 1; w <= 100; w += 1, words += 1) {
          lines.push(`W\t${id}\t${w}\t${day}T09:01:00+01:00\tPAROLA${w % 50}\t${w % 10}\t34\t7\t1\t4.25\t1\nK\tA\tE\t3\t2\n`);
        }
        lines.push(`E\t${id}\t${day}T09:30:00+01:00\n`);
      }
    }
    const text = lines.join('');
    const out = { words, stored: text.length };
    for (const [question, name] of [[1, 'html'], [2, 'csv'], [3, 'export']]) {
      const t0 = performance.now();
      const answer = TirloRecords.ask(question, text);
      out[name] = { ms: Math.round(performance.now() - t0), ok: answer.ok, bytes: answer.text.length };
    }
    return out;
  });
  console.log(`${lib.BROWSER}: ${figures.words} words, ${(figures.stored / 1e6).toFixed(1)} MB kept`);
  for (const name of ['html', 'csv', 'export']) {
    const f = figures[name];
    console.log(`  ${name}: ${f.ms} ms, ${(f.bytes / 1e6).toFixed(2)} MB${f.ok ? '' : ' (refused)'}`);
  }
  await browser.close();
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
