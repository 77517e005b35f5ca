// Which engine the browser tests drive: LUMORA_ENGINE names it (chromium,
// the default, firefox or webkit), so that CTest runs one test file in each.
// Chromium is Playwright's own; the others stand behind engine_page.mjs.
import {existsSync} from 'node:fs';

export const kEngineNames = ['chromium', 'firefox', 'webkit'];

export const engine = process.env.LUMORA_ENGINE || 'chromium';
if (!kEngineNames.includes(engine)) {
  throw new Error(`LUMORA_ENGINE=${engine} is none of ${kEngineNames.join(', ')}`);
}

// What an engine needs installed, by path: [description, path].
export async function engineNeeds(name) {
  if (name === 'firefox') {
    const {kFirefox} = await import('./engine_firefox.mjs');
    return [['firefox-esr', kFirefox]];
  }
  if (name === 'webkit') {
    const {kWebKitDriver, kMiniBrowser} = await import('./engine_webkit.mjs');
    return [['webkit2gtk-driver', kWebKitDriver], ['MiniBrowser', kMiniBrowser]];
  }
  return [];
}

export async function missingForEngine(name) {
  return (await engineNeeds(name)).filter(([, file]) => !existsSync(file)).map(([what]) => what);
}

// Launches Firefox or WebKit behind Playwright's browser interface;
// logDir keeps what the engine prints.
export async function launchEngine(name, {logDir}) {
  if (name === 'firefox') return (await import('./engine_firefox.mjs')).launchFirefox(logDir);
  if (name === 'webkit') return (await import('./engine_webkit.mjs')).launchWebKit(logDir);
  throw new Error(`launchEngine: ${name} is Playwright's`);
}

// A test's skip option where this engine differs for a reason the test
// cannot see past: skipIn({webkit: 'why'}) is false elsewhere.
export function skipIn(reasons) {
  return reasons[engine] ? `${engine}: ${reasons[engine]}` : false;
}
