// Saves pictures of the published player for a person to look at: paused,
// playing with the drawer open, and on a phone-wide window. The folder is
// $LUMORA_SCREENSHOT_DIR, else build/screenshots. Each picture is checked
// where it matters: the play button is drawn in the accent gradient, and
// the page around the dock keeps its own background.
import assert from 'node:assert/strict';
import {mkdirSync, statSync} from 'node:fs';
import path from 'node:path';
import {before, describe, it} from 'node:test';

import {repoRoot} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

const folder = process.env.LUMORA_SCREENSHOT_DIR || path.join(repoRoot, 'build', 'screenshots');

// The default accent colours, the ends of the play button's gradient.
const kAccents = [[0x7d, 0xd3, 0xfc], [0xc0, 0x84, 0xfc]];

// The share of the box's pixels near either accent colour, and the colour
// of the pixel at (x, y), read from the picture itself.
async function readPicture(context, png, box, point) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ({data, box, point, accents}) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const {data: pixels} = g.getImageData(
          Math.round(box.x), Math.round(box.y), Math.round(box.width), Math.round(box.height));
      let near = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        const close = accents.some(([r, gr, b]) => Math.abs(pixels[i] - r) +
            Math.abs(pixels[i + 1] - gr) + Math.abs(pixels[i + 2] - b) < 90);
        if (close) near++;
      }
      const at = g.getImageData(point.x, point.y, 1, 1).data;
      return {accentShare: near / (pixels.length / 4), at: [at[0], at[1], at[2]]};
    }, {data: png.toString('base64'), box, point, accents: kAccents});
  } finally {
    await page.close();
  }
}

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
      const png = await page.screenshot({path: file});
      assert.ok(statSync(file).size > 0);
      t.diagnostic(`saved ${file}`);

      const button = await player.element('playBtn').boundingBox();
      // The page's own background: the body's, else the one it shows through.
      const background = await page.evaluate(() => {
        const colours = [document.body, document.documentElement].map(
            (element) => getComputedStyle(element).backgroundColor.match(/[\d.]+/g).map(Number));
        const [r, g, b] = colours.find((c) => c.length === 3 || c[3] > 0) || [255, 255, 255];
        return [r, g, b];
      });
      const drawn = await readPicture(context, png, button, {x: 2, y: 2});
      assert.ok(drawn.accentShare > 0.3,
          `the play button is not drawn in the accent colours (${drawn.accentShare})`);
      assert.deepEqual(drawn.at, background, 'the page\'s corner is not its background');
    });
  }
});
