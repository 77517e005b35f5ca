// Saves pictures of the published player for a person to look at: paused,
// playing with the drawer open, and on a phone-wide window. The folder is
// $LUMORA_SCREENSHOT_DIR, else build/screenshots.
import assert from 'node:assert/strict';
import {mkdirSync, statSync} from 'node:fs';
import path from 'node:path';
import {before, describe, it} from 'node:test';

import {repoRoot} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

const folder = process.env.LUMORA_SCREENSHOT_DIR || path.join(repoRoot, 'build', 'screenshots');

const shots = [
  {file: 'paused.png', viewport: {width: 1280, height: 720}, act: async () => {}},
  {
    file: 'playing-drawer-open.png',
    viewport: {width: 1280, height: 800},
    act: async (player) => {
      await player.waitForLengths();  // opens the drawer
      await player.click('playBtn');
      await player.waitForPlaying();
      await player.click('loopBtn');
      await player.waitUntil((root, audio) => audio.currentTime > 1.2);
    },
  },
  {
    file: 'phone.png',
    viewport: {width: 390, height: 844},
    act: async (player) => {
      await player.waitForLengths();  // opens the drawer
    },
  },
];

describe('screenshots', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });
  before(() => mkdirSync(folder, {recursive: true}));

  for (const shot of shots) {
    it(`saves ${shot.file}`, async (t) => {
      const context = await browser.newContext({viewport: shot.viewport});
      t.after(() => context.close());
      const page = await context.newPage();
      const player = new PlayerPage(page, kPlayerId);
      await player.open(site.url('main'));
      await player.waitUntil((root) => root.querySelector('#duration').textContent === '0:06');
      await shot.act(player, page);
      // Let the drawer's transition finish before the picture.
      await page.waitForTimeout(500);
      const file = path.join(folder, shot.file);
      await page.screenshot({path: file});
      assert.ok(statSync(file).size > 0);
      t.diagnostic(`saved ${file}`);
    });
  }
});
