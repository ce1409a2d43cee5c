// The browser tests' entry point (npm test): the test files named here, in
// each browser they are for, through node's test runner with its TAP
// output, one summary a browser. It fails when a file named is missing or
// ran no test of its own in a browser it is for: a renamed or moved file
// cannot leave the stage green with nothing run.
//
//   node run.js              every browser
//   node run.js chromium     one of them
//
// TIRLO_BROWSER_TEST_DIR names another folder of test files (the runner's
// own test gives it fixtures).
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Each file and the browsers it runs in.
const SUITES = [
  { file: 'title.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'match.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'keys.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'sound.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'idle.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'page.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'teacher.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'records.test.js', browsers: ['chromium', 'firefox'] },
  { file: 'child.test.js', browsers: ['chromium', 'firefox'] },
];
const BROWSERS = ['chromium', 'firefox'];
// The runner's own test, in no browser, run first.
const RUNNER_TEST = 'runner.test.js';

// Which files ran which tests, as node's test runner reports them: one
// line a test, its file and whether it was skipped.
const REPORTER = path.join(__dirname, 'ran_reporter.mjs');

// The environment of a test run of its own: run from inside another one
// (the runner's test), node's test runner would quietly run no file.
function freshEnv(extra) {
  const env = { ...process.env, ...extra };
  delete env.NODE_TEST_CONTEXT;
  return env;
}

function runNodeTests(dir, files, env) {
  const record = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-ran-')), 'ran.txt');
  const result = childProcess.spawnSync(process.execPath, [
    '--test', '--test-concurrency=1',
    '--test-reporter=tap', '--test-reporter-destination=stdout',
    `--test-reporter=${REPORTER}`, `--test-reporter-destination=${record}`,
    ...files.map((f) => path.join(dir, f)),
  ], { cwd: dir, env: freshEnv(env), stdio: ['ignore', 'inherit', 'inherit'] });
  const ran = fs.existsSync(record) ? fs.readFileSync(record, 'utf8') : '';
  fs.rmSync(path.dirname(record), { recursive: true, force: true });
  return { status: result.status, ran };
}

// The files among `files` that ran no test of their own (a file with none
// is reported as one test named by its path).
function filesWithoutTests(dir, files, ran) {
  const counted = new Map(files.map((f) => [path.join(dir, f), 0]));
  for (const line of ran.split('\n')) {
    const m = /^ran (skip|run) (.*?)\t(.*)$/.exec(line);
    if (!m || m[1] !== 'run' || m[2] === m[3] || !counted.has(m[2])) continue;
    counted.set(m[2], counted.get(m[2]) + 1);
  }
  return files.filter((f) => counted.get(path.join(dir, f)) === 0);
}

function main(argv) {
  const dir = path.resolve(process.env.TIRLO_BROWSER_TEST_DIR || __dirname);
  const browsers = argv.length ? argv : BROWSERS;
  const problems = [];
  for (const b of browsers) if (!BROWSERS.includes(b)) problems.push(`no such browser: ${b}`);
  const missing = [RUNNER_TEST, ...SUITES.map((s) => s.file)].filter((f) => !fs.existsSync(path.join(dir, f)));
  for (const f of missing) problems.push(`${path.join(dir, f)} is missing`);
  if (problems.length) {
    problems.forEach((p) => console.error(`run.js: ${p}`));
    return 1;
  }
  let failed = false;
  const runs = [{ what: 'the runner', files: [RUNNER_TEST], env: {} },
    ...browsers.map((b) => ({ what: b, files: SUITES.filter((s) => s.browsers.includes(b)).map((s) => s.file),
      env: { TIRLO_BROWSER: b } }))];
  for (const run of runs) {
    console.log(`# browser tests: ${run.what}`);
    const { status, ran } = runNodeTests(dir, run.files, run.env);
    const empty = filesWithoutTests(dir, run.files, ran);
    for (const f of empty) console.error(`run.js: ${f} ran no test in ${run.what}`);
    if (status !== 0 || empty.length) failed = true;
  }
  return failed ? 1 : 0;
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));

module.exports = { SUITES, BROWSERS, RUNNER_TEST };
