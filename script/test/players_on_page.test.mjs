// Two and three players on one page, at a desktop's and a phone's size:
// they stack up from the window's foot, every control of every player can
// be reached (each player's opened too, which comes to the front while it
// is open), and the page keeps one room for what they cover together.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {makeManyTracks, openEverything, reachFaults, shutEverything} from './layout_checks.mjs';
import {PlayerPage} from './player_page.mjs';
import {publishPlayers} from './site.mjs';

const kViewports = [{width: 1440, height: 900}, {width: 390, height: 844}];

// The room the page keeps and what the players cover, scrolled to the end.
function room(page, ids) {
  return page.evaluate((ids) => {
    const spacers = document.querySelectorAll('.lumora-room');
    const top = Math.min(...ids.map((id) => document.getElementById(id).getBoundingClientRect().top));
    return {
      spacers: spacers.length,
      room: spacers.length ? spacers[0].getBoundingClientRect().height : 0,
      covered: innerHeight - top,
    };
  }, ids);
}

describe('several players on one page', () => {
  let browser;
  let server;
  before(async () => {
    const dir = tempDir('players');
    const tracks = makeManyTracks(tempDir('players-tones'), 9);
    publishPlayers(path.join(dir, 'two'), [tracks.slice(0, 5), tracks.slice(5)]);
    publishPlayers(path.join(dir, 'three'), [tracks.slice(0, 3), tracks.slice(3, 6), tracks.slice(6)]);
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  for (const [name, count] of [['two', 2], ['three', 3]]) {
    for (const viewport of kViewports) {
      it(`lets every control of ${name} players be reached at ${viewport.width}×${viewport.height}`,
         async (t) => {
           const context = await browser.newContext({viewport});
           t.after(() => context.close());
           const page = await context.newPage();
           const ids = Array.from({length: count}, (_, i) => `lumora${i + 1}`);
           for (const id of ids) await new PlayerPage(page, id).open(`${server.url}${name}/`);
           await page.waitForTimeout(200);
           const faults = [];
           for (const id of ids) faults.push(...(await reachFaults(page, id)).map((f) => `${id} shut: ${f}`));
           for (const id of ids) {
             await openEverything(page, id);
             faults.push(...(await reachFaults(page, id)).map((f) => `${id} open: ${f}`));
             await shutEverything(page, id);
           }
           for (const id of ids) {
             faults.push(...(await reachFaults(page, id)).map((f) => `${id} shut again: ${f}`));
           }
           const kept = await room(page, ids);
           if (kept.spacers !== 1) faults.push(`${kept.spacers} spacers`);
           if (Math.abs(kept.room - kept.covered) > 1) {
             faults.push(`room for ${kept.room} px where the players cover ${kept.covered}`);
           }
           assert.deepEqual(faults, []);
         });
    }
  }
});
