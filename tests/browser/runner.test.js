// The browser tests' runner (run.js) on folders of small test files: it
// passes only when every file it names is there and ran a test of its own,
// and none failed.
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

function run(dir) {
  const result = childProcess.spawnSync(process.execPath, [path.join(__dirname, 'run.js'), 'chromium'], {
    env: { ...process.env, TIRLO_BROWSER_TEST_DIR: dir },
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
  { what: 'a failing test', changes: { [last]: FAILING }, status: 1 },
];

for (const c of CASES) {
  test(`the runner on ${c.what}`, () => {
    const dir = c.empty ? fs.mkdtempSync(path.join(os.tmpdir(), 'tirlo-runner-')) : folder(c.changes);
    const result = run(dir);
    assert.equal(result.status, c.status, result.stdout + result.stderr);
    if (c.says) assert.match(result.stderr, new RegExp(c.says.replace(/\./g, '\\.')));
    if (c.status === 0) assert.match(result.stdout, /^# tests [1-9]/m);
  });
}
