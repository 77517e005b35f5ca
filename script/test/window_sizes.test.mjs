// The player inside the window at every common window size, phones upright
// and on their side, tablets and desktops: with the drawer shut and open,
// all of it in view and every control in view reachable at its middle.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {makeManyTracks, openEverything, reachFaults, shutEverything} from './layout_checks.mjs';
import {PlayerPage} from './player_page.mjs';
import {publishPage} from './site.mjs';

const kId = 'lumora1';
const kWindows = [
  [320, 480], [320, 568], [360, 640], [375, 667], [390, 844], [414, 896], [568, 320], [640, 360],
  [740, 360], [844, 390], [800, 600], [1024, 768], [1280, 600], [1440, 900], [2560, 1440],
];

describe('the player at every window size', () => {
  let browser;
  let server;
  before(async () => {
    const dir = tempDir('sizes');
    publishPage(path.join(dir, 'page'), makeManyTracks(tempDir('sizes-tones')));
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  for (const [width, height] of kWindows) {
    it(`fits ${width}×${height} shut and open`, async (t) => {
      const context = await browser.newContext({viewport: {width, height}});
      t.after(() => context.close());
      const page = await context.newPage();
      const player = new PlayerPage(page, kId);
      await player.open(`${server.url}page/`);
      await page.evaluate(() => document.fonts.ready);
      const faults = [];
      const shut = await reachFaults(page, kId);
      faults.push(...shut.map((f) => `shut: ${f}`));
      await openEverything(page, kId);
      const open = await reachFaults(page, kId);
      faults.push(...open.map((f) => `open: ${f}`));
      // The drawer holds at least its head and one row where it opens.
      const rows = await page.evaluate((id) => {
        const list = document.querySelector(`#${id} #queueList`).getBoundingClientRect();
        return [...document.querySelectorAll(`#${id} .queue-row`)].filter((r) => {
          const b = r.getBoundingClientRect();
          return b.top >= list.top - 0.5 && b.bottom <= list.bottom + 0.5;
        }).length;
      }, kId);
      if (rows < 1) faults.push('open: no row of the queue in view');
      await shutEverything(page, kId);
      faults.push(...(await reachFaults(page, kId)).map((f) => `shut again: ${f}`));
      assert.deepEqual(faults, []);
    });
  }
});
