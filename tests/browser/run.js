// The browser tests' entry point (npm test): each test file named here in
// each browser it is for, every pair a `node --test` run of its own with
// its TAP output and summary, several at once. It fails when a file named
// is missing or ran no test of its own in a browser it is for: a renamed
// or moved file cannot leave the stage green with nothing run.
//
//   node run.js              every browser
//   node run.js chromium     one of them
//
// The runs go side by side, as many at a time as TIRLO_BROWSER_JOBS says,
// else half the machine's cores up to MAX_JOBS: each run is a browser of
// its own, with its profile, downloads and scratch files in a temporary
// folder of its own (its TMPDIR, removed after it) and its debugging port
// picked by the system. A run's output is held until it ends and then
// printed whole, so that each TAP summary stands in one piece and the
// summaries add up to the stage's count. A file's runs in the browsers of
// its `alone` measure what hangs on how busy the machine is: they come
// after all the others, one at a time, with no other browser beside them.
//
// TIRLO_BROWSER_TEST_DIR names another folder of test files (the runner's
// own test gives it fixtures).
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Each file and the browsers it runs in, the longest runs first (Firefox
// takes longer than Chromium): the runs side by side start in this order.
const SUITES = [
  { file: 'records.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'review.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'panel.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'records_lasting.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'page.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'child.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'teacher.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'match.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'dist.test.js', browsers: ['firefox', 'chromium'] },
  // How busy the page's main thread is while it waits, from Chromium's
  // performance metrics: busy browsers beside it would make it busier.
  // (In Firefox it counts the timers the page sets, which no load adds.)
  { file: 'idle.test.js', browsers: ['firefox', 'chromium'], alone: ['chromium'] },
  { file: 'title.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'keys.test.js', browsers: ['firefox', 'chromium'] },
  { file: 'sound.test.js', browsers: ['firefox', 'chromium'] },
  // The page built with the voice (TIRLO_WEB_VOICE_DIR).
  { file: 'voice.test.js', browsers: ['firefox', 'chromium'] },
  // How long the page goes without painting under a flood of keys: beside
  // other browsers, many times longer.
  { file: 'flood.test.js', browsers: ['chromium'], alone: ['chromium'] },
];
const BROWSERS = ['chromium', 'firefox'];
// The runner's own test, in no browser.
const RUNNER_TEST = 'runner.test.js';

// More browsers at once than this only wait on each other and on the
// machine's other work.
const MAX_JOBS = 6;

// Which files ran which tests, as node's test runner reports them: one
// line a test, its file and whether it was skipped.
const REPORTER = path.join(__dirname, 'ran_reporter.mjs');

function jobs() {
  const given = process.env.TIRLO_BROWSER_JOBS;
  if (given !== undefined && given !== '') {
    if (!/^[1-9]\d*$/.test(given)) throw new Error(`TIRLO_BROWSER_JOBS must be a whole number above 0, not ${given}`);
    return Number(given);
  }
  return Math.max(1, Math.min(MAX_JOBS, Math.floor(os.availableParallelism() / 2)));
}

// The environment of a test run of its own: run from inside another one
// (the runner's test), node's test runner would quietly run no file.
function freshEnv(extra) {
  const env = { ...process.env, ...extra };
  delete env.NODE_TEST_CONTEXT;
  return env;
}

// The runs under way, and the signal that stopped the runner, if one did:
// the runs are stopped with it, and their folders removed as they end.
const going = new Set();
let stoppedBy = null;

// One `node --test` run of one file, its output (stdout and stderr in the
// order written) held in a file of the run's folder. Resolves with its
// status, its output and the reporter's lines.
function runNodeTests(dir, file, extraEnv) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-run-'));
  const tmp = path.join(scratch, 'tmp');
  fs.mkdirSync(tmp);
  const record = path.join(scratch, 'ran.txt');
  const outFile = path.join(scratch, 'out.txt');
  const out = fs.openSync(outFile, 'w');
  const started = process.hrtime.bigint();
  return new Promise((resolve) => {
    const child = childProcess.spawn(process.execPath, [
      '--test', '--test-concurrency=1',
      '--test-reporter=tap', '--test-reporter-destination=stdout',
      `--test-reporter=${REPORTER}`, `--test-reporter-destination=${record}`,
      path.join(dir, file),
    ], { cwd: dir, env: freshEnv({ ...extraEnv, TMPDIR: tmp }), stdio: ['ignore', out, out] });
    going.add(child);
    let error = null;
    child.on('error', (e) => { error = e; });
    child.on('close', (code, signal) => {
      going.delete(child);
      fs.closeSync(out);
      let output = fs.readFileSync(outFile, 'utf8');
      if (error) output += `run.js: ${error.message}\n`;
      if (signal) output += `run.js: the run ended by signal ${signal}\n`;
      const ran = fs.existsSync(record) ? fs.readFileSync(record, 'utf8') : '';
      fs.rmSync(scratch, { recursive: true, force: true });
      resolve({ status: error || signal ? 1 : code, output, ran,
        seconds: Number(process.hrtime.bigint() - started) / 1e9 });
    });
  });
}

// Whether `file` ran a test of its own (a file with none is reported as
// one test named by its path).
function ranTests(dir, file, ran) {
  const full = path.join(dir, file);
  return ran.split('\n').some((line) => {
    const m = /^ran (skip|run) (.*?)\t(.*)$/.exec(line);
    return m && m[1] === 'run' && m[2] === full && m[3] !== full;
  });
}

// The figures of a run's TAP summary, its last lines.
const COUNTS = ['pass', 'fail', 'cancelled', 'skipped', 'todo'];
function summaryOf(output) {
  const figures = {};
  for (const key of COUNTS) {
    const all = [...output.matchAll(new RegExp(`^# ${key} (\\d+)$`, 'gm'))];
    figures[key] = all.length ? Number(all[all.length - 1][1]) : 0;
  }
  return figures;
}

// Runs `runs` with at most `width` at once; each one's output is printed
// as it ends. Resolves, when all have ended, with the runs that failed and
// the figures of their summaries added up.
async function runAll(dir, runs, width) {
  let next = 0;
  const failed = [];
  const totals = Object.fromEntries(COUNTS.map((k) => [k, 0]));
  const worker = async () => {
    while (next < runs.length && !stoppedBy) {
      const run = runs[next];
      next += 1;
      const result = await runNodeTests(dir, run.file, run.env);
      const empty = !ranTests(dir, run.file, result.ran);
      process.stdout.write(`# browser tests: ${run.file} in ${run.what}, ${result.seconds.toFixed(1)} s\n${result.output}`);
      if (empty) console.error(`run.js: ${run.file} ran no test in ${run.what}`);
      if (result.status !== 0 || empty) failed.push(`${run.file} in ${run.what}`);
      const figures = summaryOf(result.output);
      for (const k of COUNTS) totals[k] += figures[k];
    }
  };
  await Promise.all(Array.from({ length: Math.min(width, runs.length) }, worker));
  return { failed, totals };
}

async function main(argv) {
  const dir = path.resolve(process.env.TIRLO_BROWSER_TEST_DIR || __dirname);
  const browsers = argv.length ? argv : BROWSERS;
  const problems = [];
  for (const b of browsers) if (!BROWSERS.includes(b)) problems.push(`no such browser: ${b}`);
  const missing = [RUNNER_TEST, ...SUITES.map((s) => s.file)].filter((f) => !fs.existsSync(path.join(dir, f)));
  for (const f of missing) problems.push(`${path.join(dir, f)} is missing`);
  let width = 1;
  try {
    width = jobs();
  } catch (e) {
    problems.push(e.message);
  }
  if (problems.length) {
    problems.forEach((p) => console.error(`run.js: ${p}`));
    return 1;
  }
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => {
      stoppedBy = signal;
      for (const child of going) child.kill(signal);
    });
  }
  const runs = SUITES.flatMap((s) => s.browsers.filter((b) => browsers.includes(b))
    .map((b) => ({ what: b, file: s.file, env: { TIRLO_BROWSER: b }, alone: (s.alone || []).includes(b) })));
  const started = process.hrtime.bigint();
  const side = await runAll(dir, [...runs.filter((r) => !r.alone),
    { what: 'no browser', file: RUNNER_TEST, env: {} }], width);
  const alone = await runAll(dir, runs.filter((r) => r.alone), 1);
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  // Not in the form of a TAP summary's lines: the stage adds those up.
  const total = (k) => side.totals[k] + alone.totals[k];
  console.log(`# browser tests: all runs, ${width} at a time, in ${seconds.toFixed(1)} s: ` +
    COUNTS.map((k) => `${total(k)} ${k}`).join(', '));
  const failed = [...side.failed, ...alone.failed];
  if (stoppedBy) failed.push(`the runs not begun when ${stoppedBy} came`);
  if (failed.length) console.error(`run.js: failed: ${failed.join('; ')}`);
  return failed.length ? 1 : 0;
}

if (require.main === module) {
  main(process.argv.slice(2)).then((status) => { process.exitCode = status; },
    (e) => { console.error(e); process.exitCode = 1; });
}

module.exports = { SUITES, BROWSERS, RUNNER_TEST };
