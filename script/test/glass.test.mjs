// The glass and the controls as each engine draws them (CTest runs this
// file in Chromium, Firefox and WebKit): the page behind the dock and the
// open drawer is blurred, not shown crisply through them, and at desktop
// sizes every control is inside the window and is what a click at its
// centre hits.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, makeTracks} from './sample_site.mjs';
import {publishPage} from './site.mjs';

// Black and white stripes 4 px wide behind everything, and black text on
// them: the sharpest thing a page can put behind the glass.
const kStripedPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Stripes</title>
<style>
html { background: repeating-linear-gradient(90deg, #000 0 4px, #fff 4px 8px); }
body { margin: 0; font: 700 24px/1.2 sans-serif; color: #000; }
</style></head>
<body><main>
${Array.from({length: 60}, (_, i) => `<p>Line ${i + 1} of the page's own text</p>`).join('\n')}
</main></body></html>
`;

// How much the pixels vary across 16 pixels, in a band just inside a
// panel's top edge where nothing of the panel's own is drawn, and in as wide
// a band of the page above the player: the mean standard deviation of the
// luminance (0 to 255) in runs of 16 pixels of each row, which slow changes
// such as shadows hardly touch. Crisp stripes make about 127, stripes seen
// through an unblurred tint of 0.92 about 10, and blurred ones next to none.
async function sharpness(page, shot, {selector: panelSelector, content}) {
  return page.evaluate(async ({data, id, panelSelector, content}) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const scale = image.width / innerWidth;
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const root = document.getElementById(id);
    const panel = root.querySelector(panelSelector).getBoundingClientRect();
    // The band ends above the panel's first content (in its padding).
    const contentTop =
        Math.min(...[...root.querySelectorAll(content)].map((c) => c.getBoundingClientRect().top));
    const measure = (left, top, width, height) => {
      const pixels = g.getImageData(
                          Math.round(left * scale), Math.round(top * scale),
                          Math.round(width * scale), Math.round(height * scale))
                         .data;
      const w = Math.round(width * scale);
      const luminance = (i) => 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
      let sum = 0;
      let count = 0;
      for (let row = 0; (row + 1) * w * 4 <= pixels.length; ++row) {
        for (let x = 0; x + 16 <= w; x += 16) {
          const run = Array.from({length: 16}, (_, k) => luminance((row * w + x + k) * 4));
          const mean = run.reduce((a, b) => a + b) / 16;
          sum += Math.sqrt(run.reduce((a, v) => a + (v - mean) ** 2, 0) / 16);
          ++count;
        }
      }
      return sum / count;
    };
    const left = panel.left + 40;
    const width = panel.width - 80;
    const top = panel.top + 4;
    const height = Math.max(2, contentTop - panel.top - 8);
    const pageTop = root.getBoundingClientRect().top - 12 - height;
    return {
      glass: measure(left, top, width, height),
      page: measure(left, Math.max(0, pageTop), width, height),
      band: `${Math.round(width)}x${Math.round(height)} at ${Math.round(left)},${Math.round(top)}`,
    };
  }, {data: shot.toString('base64'), id: kPlayerId, panelSelector, content});
}

// The controls of the dock, and of the drawer when it is open.
function controls(page, open) {
  return page.evaluate(({id, open}) => {
    const root = document.getElementById(id);
    const dock = [...root.querySelectorAll('.glass-player button, .glass-player input')];
    const drawer = open ? [...root.querySelectorAll('.queue-drawer .chip, .queue-row')] : [];
    return [...dock, ...drawer]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => {
          const name = e.id || `${e.className.split(' ')[0]}:${e.textContent.trim().slice(0, 12)}`;
          // A row hidden by the list's scrolling is reached by scrolling.
          const list = e.closest('.queue-list');
          if (list) {
            const r = e.getBoundingClientRect();
            const l = list.getBoundingClientRect();
            if (r.top < l.top || r.bottom > l.bottom) return null;
          }
          const b = e.getBoundingClientRect();
          const x = b.left + b.width / 2;
          const y = b.top + b.height / 2;
          const inside =
              b.left >= 0 && b.top >= 0 && b.right <= innerWidth && b.bottom <= innerHeight;
          const hit = document.elementFromPoint(x, y);
          return {name, inside, hits: !!hit && (hit === e || e.contains(hit))};
        })
        .filter((c) => c !== null);
  }, {id: kPlayerId, open});
}

describe('the glass and the controls in this engine', () => {
  let browser;
  let server;
  before(async () => {
    const source = tempDir('glass-tones');
    const dir = tempDir('glass-site');
    const template = path.join(source, 'stripes.html');
    writeFileSync(template, kStripedPage);
    const tracks = makeTracks(source);
    publishPage(
        path.join(dir, 'stripes'), tracks, {},
        ['--media-quality', 'original', '--page-template', template]);
    publishPage(path.join(dir, 'default'), tracks);
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(t, name, viewport) {
    const context = await browser.newContext({viewport});
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}${name}/`);
    return {page, player};
  }

  const panels = [
    {name: 'the dock', selector: '.glass-player', content: '.glass-player > *', open: false},
    {name: 'the open drawer', selector: '.queue-drawer', content: '.queue-head > *', open: true},
  ];
  for (const p of panels) {
    it(`blurs the page behind ${p.name}`, async (t) => {
      const {page, player} = await open(t, 'stripes', {width: 1280, height: 800});
      if (p.open) {
        await player.openQueue();
        // The drawer's transitions end before it is looked at.
        await player.waitUntil(
            (root) => root.querySelector('.queue-drawer').getAnimations().length === 0);
      }
      const found = await sharpness(page, await page.screenshot(), p);
      assert.ok(found.page > 80, `the stripes do not show on the page: ${JSON.stringify(found)}`);
      assert.ok(found.glass < 3, `the page shows through ${p.name}: ${JSON.stringify(found)}`);
    });
  }

  // Desktop windows; phones and short windows have tests of their own.
  const windows = [[1440, 900], [1280, 600], [1024, 768]];
  it('keeps every control inside the window and hit at its centre', async (t) => {
    const {page, player} = await open(t, 'default', {width: 1440, height: 900});
    const faults = [];
    for (const open of [false, true]) {
      if (open) await player.openQueue();
      for (const [width, height] of windows) {
        await page.setViewportSize({width, height});
        await page.waitForTimeout(100);  // the room's answer to the new size
        await player.waitUntil(
            (root) => root.querySelector('.queue-drawer').getAnimations().length === 0);
        const found = await controls(page, open);
        assert.ok(found.length >= (open ? 10 : 9), `${found.length} controls`);
        for (const c of found) {
          const where = `${width}x${height} ${open ? 'open' : 'shut'}: ${c.name}`;
          if (!c.inside) faults.push(`${where} is outside the window`);
          if (!c.hits) faults.push(`${where} is not hit at its centre`);
        }
      }
    }
    assert.deepEqual(faults, []);
  });
});
