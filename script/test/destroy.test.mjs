// A player taken down (destroy()) leaves nothing running: every worker it
// started, the visualiser's painter and the queue's length reader, ends
// with it, through start, open and destroy again and again.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, makeTracks} from './sample_site.mjs';
import {lengthenPage, publishPage} from './site.mjs';

// Counts the page's workers: made, and ended by terminate().
function countWorkers() {
  const Original = window.Worker;
  const counts = window.workerCounts = {made: 0, ended: 0};
  window.Worker = class extends Original {
    constructor(...args) {
      super(...args);
      counts.made++;
    }
    terminate() {
      if (!this.ended) counts.ended++;
      this.ended = true;
      super.terminate();
    }
  };
}

describe('destroy', () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    const dir = tempDir('destroy');
    // Long enough that the length reader, which ends by itself once every
    // track has its length, is still at work when the player goes.
    lengthenPage(publishPage(dir, makeTracks(tempDir('destroy-tones'))), 200, (n) => `Track ${n}`);
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('ends every worker it started, after five start, open and destroy cycles', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.addInitScript(countWorkers);
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    const counts = () => page.evaluate(() => ({...window.workerCounts}));
    for (let cycle = 1; cycle <= 5; cycle++) {
      const before = await counts();
      // A second start in the same element takes the running player down.
      await page.evaluate((id) => {
        window.handle = window.lumora(`#${id}`);
      }, kPlayerId);
      await player.openQueue();
      await player.click('playBtn');
      await player.waitForPlaying();
      // Lengths read from the files: the current track's comes from the
      // player's own element.
      await player.waitUntil(
          (root) => [...root.querySelectorAll('.queue-time')].slice(1, 4).every(
              (cell) => cell.textContent !== '--:--'));
      await page.waitForTimeout(200);  // the visualiser's first frames
      const running = await counts();
      assert.ok(running.made - before.made >= 2, `cycle ${cycle}: ${JSON.stringify(running)}`);
      await page.evaluate(() => window.handle.destroy());
      await player.waitUntil((root, audio) => audio.paused);
      // The next start finds the drawer open, as this one left it.
    }
    const end = await counts();
    assert.equal(end.made - end.ended, 0, `workers still running: ${JSON.stringify(end)}`);
  });
});
