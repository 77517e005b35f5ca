// Runs the browser tests under node's test runner: the files named on the
// command line, or all of them, in the engine LUMORA_ENGINE names. Exits 77
// (a skip for CTest) when that engine is not installed, and fails with a
// clear message when the npm packages are missing.
import {spawnSync} from 'node:child_process';
import {existsSync, readdirSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..');

function onPath(names) {
  return (process.env.PATH || '')
      .split(path.delimiter)
      .some((dir) => dir && names.some((n) => existsSync(path.join(dir, n))));
}

const engine = process.env.LUMORA_ENGINE || 'chromium';
if (engine === 'chromium') {
  if (!onPath(['chromium', 'chromium-browser'])) {
    console.log(
        'SKIPPED: chromium is not installed (not found on PATH); the browser tests need it.');
    process.exit(77);
  }
} else {
  const {missingForEngine} = await import('./engines.mjs');
  const missing = await missingForEngine(engine);
  if (engine === 'webkit' && !onPath(['Xvfb'])) missing.push('xvfb');
  if (missing.length) {
    console.log(`SKIPPED: ${missing.join(', ')} not installed; the ${engine} tests need it.`);
    process.exit(77);
  }
}
const npmPackage = {
  chromium: 'playwright-core',
  firefox: 'puppeteer-core',
  webkit: 'selenium-webdriver',
}[engine] ||
    'playwright-core';
if (!existsSync(path.join(repoRoot, 'node_modules', npmPackage))) {
  console.error(
      `browser tests: node_modules/${npmPackage} is missing; run ./run setup (or npm ci) first`);
  process.exit(1);
}

const named = process.argv.slice(2);
const files = named.length ?
    named.map((f) => path.resolve(f)) :
    readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort().map((f) => path.join(here, f));
const run = () =>
    spawnSync(process.execPath, ['--test', '--test-concurrency=2', ...files], {stdio: 'inherit'});
let result = run();
// WebKit's driver now and then loses its browser on a loaded machine (every
// later step then fails with an empty WebDriverError): its files get a
// second run, and a fault of the player's fails both.
if (result.status !== 0 && engine === 'webkit') {
  console.log('browser tests: WebKit failed; running its tests once more');
  result = run();
}
process.exit(result.status ?? 1);
