// Measures what a tab costs while the program waits on the word screen:
// the processor time of all the browser's processes (from /proc) over 30
// seconds, for an empty tab and for each build's page after the title
// screens (the keys that pass them start its audio), in the browser of
// TIRLO_BROWSER. Not a test: its figures go in the README's table.
//
//   TIRLO_BROWSER=firefox node idle_cpu.js [seconds]
'use strict';

const fs = require('node:fs');
const lib = require('./lib.js');

const SECONDS = Number(process.argv[2] || 30);
const TICKS = 100;  // USER_HZ, the unit of /proc/<pid>/stat's times

// The browser's process and all below it.
function processTree(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (e) {
      // gone meanwhile
    }
  }
  const all = [];
  const walk = (pid) => { all.push(pid); (children.get(pid) || []).forEach(walk); };
  walk(root);
  return all;
}

// User and system time of the processes, in seconds; a process that has
// ended meanwhile is left out on both sides.
function cpuSeconds(pids) {
  const times = new Map();
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      times.set(pid, (Number(fields[11]) + Number(fields[12])) / TICKS);
    } catch (e) {
      // gone
    }
  }
  return times;
}

async function measure(what, open) {
  const browser = await lib.launch();
  try {
    await open(browser);
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const pids = processTree(browser.process().pid);
    const before = cpuSeconds(pids);
    const t0 = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
    const after = cpuSeconds(pids);
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    let used = 0;
    for (const [pid, t] of after) if (before.has(pid)) used += t - before.get(pid);
    console.log(`${lib.BROWSER}\t${what}\t${(100 * used / wall).toFixed(2)} % of one core over ${wall.toFixed(0)} s`);
  } finally {
    await browser.close();
  }
}

(async () => {
  await measure('empty tab', async (browser) => {
    const page = await browser.newPage();
    await page.goto('about:blank');
  });
  for (const build of lib.BUILDS) {
    await measure(`${build} word screen, ${lib.WEB_DIR}`, async (browser) => {
      const page = await lib.openPage(browser, build);
      for (const key of build === 'vga' ? ['Enter', 'Enter'] : ['Enter']) {
        await lib.pressNamed(page, key);
        await lib.settle(page);
      }
    });
  }
})().catch((e) => { console.error(e); process.exitCode = 1; });
