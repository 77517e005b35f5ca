// Shared pieces of the browser tests and the benchmark: the browser, test
// audio made with sox, published sites and the static server.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

import {startServer as serveFolder} from '../../tools/serve.mjs';

import {engine, launchEngine} from './engines.mjs';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

export function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (dir && existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// A headless browser. Playwright gives every launch a fresh temporary
// profile (its own --user-data-dir) and removes it on close. Under
// LUMORA_ENGINE=firefox or webkit it is that engine, behind the same
// interface (Chromium's flags do not apply there).
export async function launchBrowser(extraArgs = []) {
  if (engine !== 'chromium') return launchEngine(engine, {logDir: tempDir(engine)});
  const executablePath = findChromium();
  if (!executablePath) throw new Error('chromium is not on PATH');
  const args = [
    '--disable-background-networking',
    '--disable-component-update',
    '--no-first-run',
    '--disable-gpu',
    '--disable-quic',
    '--disable-sync',
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath, headless: true, args});
}

// Every folder tempDir made in this process. The test runner runs each test
// file in a process of its own and ends it with a non-zero status when a
// test failed: the folders go when it passed and stay, named, for a look
// when it did not.
const tempDirs = [];
process.on('exit', (code) => {
  for (const dir of tempDirs) {
    if (code === 0) {
      rmSync(dir, {recursive: true, force: true});
    } else {
      console.error(`kept the temporary folder ${dir} of the failed test`);
    }
  }
});

export function tempDir(prefix) {
  const dir = mkdtempSync(path.join(os.tmpdir(), `lumora-${prefix}-`));
  tempDirs.push(dir);
  return dir;
}

// Writes a mono sine tone of the given length in seconds. Louder, lower
// tones make the visualiser's bars easy to see move.
export function makeTone(file, seconds, frequency = 440) {
  execFileSync(
      'sox',
      ['-n', '-r', '22050', '-c', '1', file, 'synth', String(seconds), 'sine', String(frequency)]);
  return file;
}

// A square cover image of one colour.
export function makeCover(file, colour = '#3b82f6') {
  writeFileSync(
      file,
      `<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120"><rect width="120" height="120" fill="${
          colour}"/></svg>\n`,
  );
  return file;
}

// Waits until fn() (run in the page) returns a truthy value; returns it.
export async function waitFor(page, fn, arg, timeout = 15000) {
  const handle = await page.waitForFunction(fn, arg, {timeout, polling: 50});
  return handle.jsonValue();
}

// Serves a folder on 127.0.0.1 on a free port: { url (ending in "/"), close() }.
export async function startServer(root) {
  const server = await serveFolder({root, port: 0});
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}
