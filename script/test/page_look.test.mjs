// The player on pages of the user's own (published with --page-template):
// the page keeps its look, the player's texts read on light, dark and grey
// pages, the transport keeps one row at every width and icon size, the
// sliders take the player's colours, and on a phone the drawer, the chips
// and the tap targets are usable.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {skipIn} from './engines.mjs';
import {launchBrowser, makeCover, makeTone, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {publishPage} from './site.mjs';

const kPlayerId = 'lumora1';
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// Eight tracks in seven moods, so that the chips do not fit a phone's width
// and the drawer has more rows than it shows.
const kMoods = ['Focus', 'Night', 'Chill', 'Ambient Drone', 'Late Evening', 'Workout', 'Jazz'];

function makeTracks(dir) {
  return Array.from(
      {length: 8}, (_, i) => ({
                     media: makeTone(path.join(dir, `t${i}.wav`), 3 + i, 220 + 40 * i),
                     cover: makeCover(path.join(dir, `t${i}.svg`)),
                     title: `Track number ${i + 1} with a longer title`,
                     artist: `Artist ${i + 1}`,
                     genre: kMoods[i % kMoods.length],
                   }));
}

// A page of the user's own: its own colours, margins and font, and enough
// text to scroll.
function writeTemplate(file, {background, color}) {
  const paragraphs = Array.from(
      {length: 40},
      (_, i) => `<p>Paragraph ${i + 1} of the page's own text, which it styles itself.</p>`);
  writeFileSync(file, `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>My own page</title>
<style>
html { background: ${background}; color: ${color}; }
body { margin: 0 2rem; font-family: Georgia, serif; }
</style>
</head>
<body>
<main>
<h1>My own page</h1>
${paragraphs.join('\n')}
</main>
</body>
</html>
`);
  return file;
}

const kPages = {
  white: {background: '#ffffff', color: '#111111', rgb: 'rgb(255, 255, 255)'},
  black: {background: '#000000', color: '#eeeeee', rgb: 'rgb(0, 0, 0)'},
  grey: {background: '#808080', color: '#000000', rgb: 'rgb(128, 128, 128)'},
};
const kIconSizes = [28, 42, 48, 60, 72];
const kWidths = [320, 360, 390, 480, 768, 820, 1024, 1280, 1440, 1920];
// The tracks as they are, as the other tests publish them.
const kOriginal = ['--media-quality', 'original'];
const kAccent = {
  hex: '#F59E0B',
  rgb: 'rgb(245, 158, 11)',
  channels: [245, 158, 11]
};

// How many pixels of a picture are within a few steps of a colour, read
// back through a canvas in the page.
function countPixels(page, png, channels) {
  return page.evaluate(async ({data, channels}) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (channels.every((c, k) => Math.abs(pixels[i + k] - c) < 12)) ++count;
    }
    return count;
  }, {data: png.toString('base64'), channels});
}

describe('the player on a page of the user\'s own', () => {
  let browser;
  let server;
  before(async () => {
    const source = tempDir('look-tones');
    const dir = tempDir('look-site');
    const tracks = makeTracks(source);
    for (const [name, look] of Object.entries(kPages)) {
      const template = writeTemplate(path.join(source, `${name}.html`), look);
      publishPage(path.join(dir, name), tracks, {}, [...kOriginal, '--page-template', template]);
    }
    publishPage(path.join(dir, 'default'), tracks);
    publishPage(
        path.join(dir, 'accent'), tracks, {accentColor: kAccent.hex, accent2Color: kAccent.hex});
    for (const size of kIconSizes) {
      publishPage(
          path.join(dir, `icons${size}`), tracks, {iconSize: size},
          [...kOriginal, '--page-template', path.join(source, 'white.html')]);
    }
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(t, name, viewport = {width: 1280, height: 800}) {
    const context = await browser.newContext({viewport});
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}${name}/`);
    return {page, player};
  }

  it('leaves the page\'s own background, margins and font alone', async (t) => {
    for (const [name, look] of Object.entries(kPages)) {
      const {page} = await open(t, name);
      const style = await page.evaluate(() => {
        const html = getComputedStyle(document.documentElement);
        const body = getComputedStyle(document.body);
        return {
          html: html.backgroundColor,
          body: body.backgroundColor,
          margin: body.marginLeft,
          font: body.fontFamily,
        };
      });
      assert.deepEqual(
          style, {html: look.rgb, body: 'rgba(0, 0, 0, 0)', margin: '32px', font: 'Georgia, serif'},
          name);
    }
    // The default page keeps its dark look.
    const {page} = await open(t, 'default');
    assert.equal(
        await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor),
        'rgb(5, 6, 13)');
  });

  // Every state the dock and the drawer can be in, one after the other.
  const states = [
    {name: 'after start-up', act: async () => {}},
    {
      name: 'with the drawer open, playing, filtered, shuffled, looped and muted',
      act: async (player, page) => {
        await player.openQueue();
        await player.click('playBtn');
        await player.waitForPlaying();
        await page.locator(`#${kPlayerId} .chip[data-mood="night"]`).click();
        await player.click('shuffleBtn');
        await player.click('loopBtn');
        await player.click('volumeIcon');
      },
    },
    {
      name: 'with a row hovered and another focused by keyboard',
      act: async (player, page) => {
        await player.openQueue();
        await page.locator(`#${kPlayerId} .queue-row`).nth(1).hover();
        await page.locator(`#${kPlayerId} .queue-row`).nth(2).focus();
        await page.keyboard.press('Enter');
        await player.waitForPlaying();
        await page.locator(`#${kPlayerId} .queue-row`).nth(1).hover();
      },
    },
  ];
  for (const pageName of Object.keys(kPages)) {
    for (const s of states) {
      it(`reads on the ${pageName} page ${s.name}`, async (t) => {
        const {page, player} = await open(t, pageName);
        await player.waitUntil((root) => root.querySelector('.queue-row'));
        await s.act(player, page);
        await page.waitForTimeout(400);  // the drawer's transition
        await page.addScriptTag({path: axePath});
        // A row the list's edge cuts through shows part of its text, which
        // axe then looks for in the row's whole name: such a row's name is
        // checked only where it shows whole.
        const results = await page.evaluate(async () => {
          const list = document.querySelector('#queueList').getBoundingClientRect();
          const isCut = (e) => {
            if (!e || !e.classList.contains('queue-row')) return false;
            const b = e.getBoundingClientRect();
            return b.top < list.top - 0.5 || b.bottom > list.bottom + 0.5;
          };
          const {violations} = await window.axe.run(document);
          return {
            violations: violations.map((v) => ({
                                         ...v,
                                         nodes: v.nodes.filter(
                                             (n) => v.id !== 'label-content-name-mismatch' ||
                                                 !isCut(document.querySelector(n.target.join(' ')))),
                                       }))
                            .filter((v) => v.nodes.length > 0),
          };
        });
        const severe =
            results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        const found = severe.flatMap(
            (v) => v.nodes.map((n) => `${v.id} ${n.target.join(' ')}: ${n.failureSummary}`));
        assert.deepEqual(found, []);
      });
    }
  }

  it('keeps the five transport buttons on one row inside the dock', async (t) => {
    const faults = [];
    for (const size of kIconSizes) {
      const {page} = await open(t, `icons${size}`);
      for (const width of kWidths) {
        await page.setViewportSize({width, height: 900});
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
        // A compact dock shows the five in its full view.
        const full = page.locator(`#${kPlayerId} #dockToggle`);
        if (await full.isVisible() && (await full.getAttribute('aria-expanded')) !== 'true') {
          await full.click();
          await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
        }
        const found = await page.evaluate((id) => {
          const root = document.getElementById(id);
          const box = (e) => e.getBoundingClientRect();
          const dock = box(root.querySelector('.glass-player'));
          const problems = [];
          const ids = ['shuffleBtn', 'prevBtn', 'playBtn', 'nextBtn', 'loopBtn'];
          const buttons = ids.map((b) => box(root.querySelector(`#${b}`)));
          const middles = buttons.map((b) => b.top + b.height / 2);
          if (Math.max(...middles) - Math.min(...middles) > 1) problems.push('buttons on two rows');
          // Nothing of the bar reaches out of it.
          for (const e of root.querySelectorAll('.glass-player *')) {
            const b = box(e);
            if (b.width === 0 || b.height === 0) continue;
            if (b.left < dock.left - 1 || b.right > dock.right + 1 || b.top < dock.top - 1 ||
                b.bottom > dock.bottom + 1) {
              problems.push(`${e.id || e.className} outside the dock`);
            }
          }
          // The texts and the controls never cover one another.
          const parts = [
            ...ids, 'songTitle', 'songArtist', 'currentTime', 'duration', 'seek', 'volumeIcon',
            'volume', 'queueToggle', 'dockToggle'
          ].map((p) => [p, box(root.querySelector(`#${p}`))]);
          parts.push(['now-label', box(root.querySelector('.now-label'))]);
          for (let i = 0; i < parts.length; ++i) {
            for (let j = i + 1; j < parts.length; ++j) {
              const [an, a] = parts[i];
              const [bn, b] = parts[j];
              const overlap = Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
                  Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
              if (overlap) problems.push(`${an} overlaps ${bn}`);
            }
          }
          return problems;
        }, kPlayerId);
        for (const f of found) faults.push(`iconSize ${size} at ${width}px: ${f}`);
      }
    }
    assert.deepEqual(faults, []);
  });

  // Where the engines differ for a reason outside the player.
  const keyboardFocus = {
    skip: skipIn({
      firefox: 'Tab after Shift+Tab to the page goes on from the slider, not back to it',
    }),
  };
  it('draws the sliders in the accent colour with a focus ring', keyboardFocus, async (t) => {
    const {page, player} = await open(t, 'accent');
    for (const slider of ['seek', 'volume']) {
      // The thumb, before any focus ring (drawn in the accent colour too).
      const thumb =
          await countPixels(page, await player.element(slider).screenshot(), kAccent.channels);
      assert.ok(thumb >= 100, `${slider}: ${thumb} pixels of the accent colour`);
      // Reached by the keyboard, so that the ring shows.
      await player.element(slider).focus();
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Tab');
      const style = await player.element(slider).evaluate((e) => {
        const own = getComputedStyle(e);
        return {
          focused: document.activeElement === e,
          accent: own.accentColor,
          appearance: own.appearance,
          outline: `${own.outlineStyle} ${own.outlineWidth} ${own.outlineColor}`,
        };
      });
      assert.deepEqual(
          style, {
            focused: true,
            accent: kAccent.rgb,
            appearance: 'none',
            outline: `solid 2px ${kAccent.rgb}`,
          },
          slider);
    }
  });

  it('fits a phone: five rows, one row of chips, fingertip-sized controls', async (t) => {
    const {page, player} = await open(t, 'white', {width: 390, height: 844});
    await player.openQueue();
    // The drawer's transition, which WebKit may end late under load.
    await player.waitUntil(
        (root) => root.querySelector('.queue-drawer').getAnimations().length === 0);
    const layout = await page.evaluate((id) => {
      const root = document.getElementById(id);
      const box = (e) => e.getBoundingClientRect();
      const list = box(root.querySelector('#queueList'));
      const rows = [...root.querySelectorAll('.queue-row')].filter((r) => {
        const b = box(r);
        return b.top >= list.top - 0.5 && b.bottom <= list.bottom + 0.5 && b.top >= 0 &&
            b.bottom <= innerHeight;
      });
      const chips = root.querySelector('#moodChips');
      const tops = [...chips.querySelectorAll('.chip')].map((c) => Math.round(box(c).top));
      const small = [...root.querySelectorAll('button, input')]
                        .filter((e) => e.getClientRects().length > 0)
                        .map((e) => [e.id || e.className || e.dataset.mood, box(e)])
                        .filter(([, b]) => b.width < 44 || b.height < 44)
                        .map(([name, b]) => `${name} ${b.width}x${b.height}`);
      return {
        rows: rows.length,
        chipRows: new Set(tops).size,
        chipsScroll:
            chips.scrollWidth > chips.clientWidth && getComputedStyle(chips).overflowX === 'auto',
        small,
      };
    }, kPlayerId);
    assert.ok(layout.rows >= 5, `${layout.rows} rows in view`);
    assert.equal(layout.chipRows, 1);
    assert.equal(layout.chipsScroll, true);
    assert.deepEqual(layout.small, []);
  });
});
