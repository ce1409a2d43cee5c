// The browser tests' runner (run.js) on folders of small test files: it
// passes only when every file it names is there and ran a test of its own,
// and none failed; its runs go side by side, each one's output printed
// whole, but for those that must run alone, which come after the others.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { SUITES, RUNNER_TEST } = require('./run.js');

const PASSING = "require('node:test').test('one', () => {});\n";
const NO_TESTS = "require('node:test');\n";
const SKIPPED = "require('node:test').test('one', { skip: 'not here' }, () => {});\n";
const FAILING = "require('node:test').test('one', () => { throw new Error('no'); });\n";

// Every file the runner names, with a passing test, but for the changes.
function folder(changes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-runner-'));
  for (const f of [RUNNER_TEST, ...SUITES.map((s) => s.file)]) {
    const content = Object.prototype.hasOwnProperty.call(changes, f) ? changes[f] : PASSING;
    if (content !== null) fs.writeFileSync(path.join(dir, f), content);
  }
  return dir;
}

// The files that run side by side in Chromium, and those that run alone.
const BESIDE = SUITES.filter((s) => !(s.alone || []).includes('chromium')).map((s) => s.file);
const ALONE = SUITES.filter((s) => (s.alone || []).includes('chromium')).map((s) => s.file);

// A test that prints lines of its own until every file of BESIDE has
// begun, then holds a moment before it ends: run one after the other,
// each would wait for the others until it gave up.
function together(file) {
  return `'use strict';
const fs = require('node:fs');
const path = require('node:path');
const flag = (f, what) => path.join(__dirname, 'flags', f + '.' + what);
require('node:test').test('together', async () => {
  fs.mkdirSync(path.join(__dirname, 'flags'), { recursive: true });
  fs.writeFileSync(flag(${JSON.stringify(file)}, 'began'), '');
  const others = ${JSON.stringify(BESIDE)};
  for (let i = 0, giveUp = Date.now() + 20000; ; i += 1) {
    console.log('line ' + i + ' of ' + ${JSON.stringify(file)});
    const waiting = others.filter((f) => !fs.existsSync(flag(f, 'began')));
    if (!waiting.length) break;
    if (Date.now() > giveUp) throw new Error(${JSON.stringify(file)} + ' ran without ' + waiting.join(', '));
    await new Promise((r) => setTimeout(r, 20));
  }
  await new Promise((r) => setTimeout(r, 500));
  fs.writeFileSync(flag(${JSON.stringify(file)}, 'ended'), '');
});
`;
}

// A test that fails unless every file of BESIDE has ended when it begins.
function afterTheOthers(file) {
  return `'use strict';
const fs = require('node:fs');
const path = require('node:path');
require('node:test').test('alone', () => {
  const going = ${JSON.stringify(BESIDE)}.filter((f) => !fs.existsSync(path.join(__dirname, 'flags', f + '.ended')));
  if (going.length) throw new Error(${JSON.stringify(file)} + ' ran beside ' + going.join(', '));
  console.log('line 0 of ' + ${JSON.stringify(file)});
});
`;
}

const SIDE_BY_SIDE = Object.fromEntries([...BESIDE.map((f) => [f, together(f)]), ...ALONE.map((f) => [f, afterTheOthers(f)])]);

// Each run's output, from its heading to the next: the lines "line N of
// FILE" in it are all of its own file, and its TAP summary is whole.
function checkRunsWhole(stdout) {
  const blocks = stdout.split(/^(?=# browser tests: )/m).filter((b) => b.startsWith('# browser tests: '));
  const runs = blocks.filter((b) => !/^# browser tests: all runs/.test(b));
  assert.equal(runs.length, SUITES.length + 1, 'one run a file, and the runner\'s own');
  for (const block of runs) {
    const file = /^# browser tests: (\S+) in /.exec(block)[1];
    const lines = [...block.matchAll(/line \d+ of (\S+)/g)].map((m) => m[1]);
    if (file !== RUNNER_TEST) assert.ok(lines.length > 0, `${file}'s run printed its lines`);
    assert.deepEqual(lines.filter((f) => f !== file), [], `${file}'s run holds the lines of no other`);
    for (const key of ['tests', 'pass', 'fail', 'cancelled', 'skipped', 'todo']) {
      assert.equal(block.match(new RegExp(`^# ${key} \\d+$`, 'gm')).length, 1, `${file}'s run has one line # ${key}`);
    }
  }
  // The stage adds up the summaries: one test a run, all passed.
  const passed = [...stdout.matchAll(/^# pass (\d+)$/gm)].reduce((n, m) => n + Number(m[1]), 0);
  assert.equal(passed, SUITES.length + 1);
  // The run alone comes after the others.
  const order = runs.map((b) => /^# browser tests: (\S+) in /.exec(b)[1]);
  assert.deepEqual(order.slice(order.length - ALONE.length), ALONE);
}

function run(dir, env = {}) {
  const result = childProcess.spawnSync(process.execPath, [path.join(__dirname, 'run.js'), 'chromium'], {
    env: { ...process.env, TIRLO_BROWSER_JOBS: '', ...env, TIRLO_BROWSER_TEST_DIR: dir },
    encoding: 'utf8',
  });
  fs.rmSync(dir, { recursive: true, force: true });
  return result;
}

const first = SUITES[0].file;
const last = SUITES[SUITES.length - 1].file;

const CASES = [
  { what: 'every file with a passing test', changes: {}, status: 0 },
  { what: 'an empty folder', empty: true, status: 1, says: 'is missing' },
  { what: 'a file renamed', changes: { [last]: null, 'renamed.test.js': PASSING }, status: 1, says: `${last} is missing` },
  { what: 'a file with no test', changes: { [first]: NO_TESTS }, status: 1, says: `${first} ran no test` },
  { what: 'a file whose tests are all skipped', changes: { [first]: SKIPPED }, status: 1, says: `${first} ran no test` },
  { what: 'a failing test', changes: { [last]: FAILING }, status: 1, says: `failed: ${last} in chromium` },
  { what: 'a number of runs at once that is none', changes: {}, env: { TIRLO_BROWSER_JOBS: '0' }, status: 1, says: 'TIRLO_BROWSER_JOBS' },
  { what: 'files that wait for each other', changes: SIDE_BY_SIDE, env: { TIRLO_BROWSER_JOBS: String(SUITES.length + 1) },
    status: 0, check: checkRunsWhole },
];

for (const c of CASES) {
  test(`the runner on ${c.what}`, () => {
    const dir = c.empty ? fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-runner-')) : folder(c.changes);
    const result = run(dir, c.env);
    assert.equal(result.status, c.status, result.stdout + result.stderr);
    if (c.says) assert.match(result.stderr, new RegExp(c.says.replace(/\./g, '\\.')));
    if (c.status === 0) assert.match(result.stdout, /^# tests [1-9]/m);
    if (c.check) c.check(result.stdout);
  });
}
