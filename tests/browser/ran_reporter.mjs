// A reporter for node's test runner that writes one line a finished test:
// "ran run FILE<tab>NAME", or "ran skip ..." for a skipped one. run.js
// reads it to tell which files ran tests.
export default async function* ranReporter(source) {
  for await (const event of source) {
    if (event.type !== 'test:pass' && event.type !== 'test:fail') continue;
    const { data } = event;
    if (data.details && data.details.type === 'suite') continue;
    yield `ran ${data.skip !== undefined ? 'skip' : 'run'} ${data.file}\t${data.name}\n`;
  }
}
