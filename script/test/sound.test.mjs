// What reaches the ears and the bars: the analysis chain on a page that
// serves its own media, no chain (and unsilenced playback) for media of
// another origin or a page opened from disk, and a play request that the
// browser refuses.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

// Counts the audio contexts a page creates, before any page script runs.
function countAudioContexts() {
  window.audioContextsMade = 0;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      window.audioContextsMade++;
    }
  };
}

// The height each bar shows, in whole percent of the waveform's inner
// height: where the signal drives them, what the canvas over the waveform
// draws in each bar's column, else the bars' own height.
function shownHeights(id) {
  const waveform = document.querySelector(`#${id} .waveform`);
  const bars = [...waveform.querySelectorAll('.bar')];
  const canvas = waveform.querySelector('canvas');
  if (!canvas) return bars.map((bar) => Math.round(parseFloat(bar.style.height)));
  const style = getComputedStyle(waveform);
  const box = waveform.getBoundingClientRect();
  const scale = canvas.width / box.width;
  const inner =
      (box.height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)) * scale;
  // Read through a copy, so that the player's canvas is not told how it is used.
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d', {willReadFrequently: true});
  context.drawImage(canvas, 0, 0);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  return bars.map((bar) => {
    const r = bar.getBoundingClientRect();
    const x = Math.floor((r.left - box.left + r.width / 2) * scale);
    let drawn = 0;
    for (let y = 0; y < canvas.height; y++) {
      if (pixels.data[(y * canvas.width + x) * 4 + 3] > 0) drawn++;
    }
    return Math.round((drawn / inner) * 100);
  });
}

const atRest = (height) => Math.abs(height - 12) <= 1;

function barHeights(page) {
  return page.evaluate(shownHeights, kPlayerId);
}

async function waitForBars(page, predicate, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const heights = await barHeights(page);
    if (predicate(heights)) return heights;
    if (Date.now() > end) throw new Error(`the bars never came to that: ${heights}`);
    await page.waitForTimeout(50);
  }
}

describe('sound', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  async function openPage(url, t, before) {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const warnings = [];
    page.on('console', (m) => {
      if (m.type() === 'warning') warnings.push(m.text());
    });
    await page.addInitScript(countAudioContexts);
    if (before) await page.addInitScript(before);
    const player = new PlayerPage(page, kPlayerId);
    await player.open(url);
    return {page, player, warnings};
  }

  // A worker paints the bars where the browser lets one; the page's own
  // thread paints them where it has no offscreen canvases.
  const painters = [
    {name: 'in a worker', before: undefined, disc: 'drawn'},
    {name: 'on the page', before: () => delete window.OffscreenCanvas, disc: 'turned'},
    {
      // A worker that fails (a policy against it, an error in it) once it
      // holds the bars' canvas: the page paints on a canvas of its own.
      name: 'on the page once the worker fails',
      before: () => {
        const post = Worker.prototype.postMessage;
        Worker.prototype.postMessage = function(message, transfer) {
          if (!message || !message.canvas) return post.call(this, message, transfer);
          setTimeout(() => this.onerror && this.onerror(new ErrorEvent('error')));
        };
      },
      disc: 'turned',
    },
  ];
  // How the disc turns: drawn on a canvas of its own, or the element turned.
  const discLook = (id) => {
    const disc = document.querySelector(`#${id} .disc`);
    if (disc.querySelector('canvas')) return 'drawn';
    return disc.style.transform.startsWith('rotate') ? 'turned' : 'by the stylesheet';
  };
  for (const painter of painters) {
    it(`moves the bars with the signal of a tone served by the page itself, painted ${
           painter.name}`,
       async (t) => {
         const {page, player, warnings} = await openPage(site.url('main'), t, painter.before);
         await player.click('playBtn');
         await player.waitForPlaying();
         // Built bars stand at most at 45 %; only the analyser lifts them higher.
         const playing = await waitForBars(page, (heights) => heights.some((h) => h > 60));
         // A pure low tone fills the lowest bins and leaves the top ones at rest.
         assert.ok(Math.max(...playing.slice(0, 3)) > 60, `low bars ${playing.slice(0, 3)}`);
         // (at rest, give or take the rounding of a pixel)
         assert.ok(playing.slice(48).every(atRest), `high bars ${playing.slice(48)}`);
         assert.equal(await page.evaluate(() => window.audioContextsMade), 1);
         // What shows is the signal, not the stylesheet's pulse, which animates
         // the same height and would win over what the visualiser writes.
         const pulses = await page.evaluate(
             (id) => document.querySelector(`#${id} .waveform`)
                         .getAnimations({subtree: true})
                         .filter((a) => a instanceof CSSAnimation)
                         .length,
             kPlayerId);
         assert.equal(pulses, 0, 'the pulse animation still runs over the visualised bars');
         assert.equal(await page.evaluate(discLook, kPlayerId), painter.disc);
         // The visualiser's frames show the position meanwhile.
         await player.waitUntil(
             (root) => Number(root.querySelector('#seek').value) >= 1 &&
                 root.querySelector('#currentTime').textContent !== '0:00');

         // Paused, the loop keeps running and the bars fall back as the signal fades.
         await player.click('playBtn');
         await waitForBars(page, (heights) => heights.every(atRest));
         await player.click('playBtn');
         await player.waitForPlaying();
         assert.equal(
             await page.evaluate(() => window.audioContextsMade), 1, 'a second context was made');
         assert.deepEqual(warnings, []);
       });
  }

  const unrouted = [
    {name: 'media from another origin', url: () => site.url('cross')},
    {name: 'a page opened from disk', url: () => site.fileUrl('main')},
  ];
  for (const c of unrouted) {
    it(`plays ${c.name} without an analysis chain`, async (t) => {
      const {page, player, warnings} = await openPage(c.url(), t);
      await player.openQueue();
      await player.waitForLengths();
      const built = await barHeights(page);
      await player.click('playBtn');
      await player.waitForPlaying();
      await player.waitUntil((root, audio) => audio.currentTime > 0.8);
      const s = await player.state();
      assert.equal(s.playing, true, 'the bars pulse by the stylesheet while the root is playing');
      assert.deepEqual([s.muted, s.volume], [false, 0.8]);
      assert.equal(
          await page.evaluate(() => window.audioContextsMade), 0,
          'the element was routed into Web Audio');
      assert.deepEqual(await barHeights(page), built);
      assert.deepEqual(warnings, []);
      assert.equal(s.rows[3].time, '1:05');
    });
  }

  it('reports a refused play and leaves the button at Play', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    // The page presses play itself, right after start-up and before any
    // user gesture: nothing from the test touches it until the refusal.
    await page.addInitScript(countAudioContexts);
    await page.addInitScript((id) => {
      document.addEventListener(
          'DOMContentLoaded',
          () => setTimeout(() => document.querySelector(`#${id} #playBtn`).click(), 0),
      );
    }, kPlayerId);
    const refusal = page.waitForEvent('console', {
      predicate: (m) =>
          m.type() === 'warning' && m.text().startsWith('Playback was blocked or failed:'),
    });
    await page.goto(site.url('main'), {waitUntil: 'commit'});
    const message = await refusal;
    assert.match(message.text(), /NotAllowedError/);
    const player = new PlayerPage(page, kPlayerId);
    let s = await player.state();
    assert.equal(s.playLabel, 'Play');
    assert.equal(s.playing, false);
    assert.equal(s.paused, true);
    assert.equal(await page.evaluate(() => window.audioContextsMade), 0);

    // A real click afterwards plays, and builds the chain then.
    await player.click('playBtn');
    await player.waitForPlaying();
    s = await player.state();
    assert.equal(s.playLabel, 'Pause');
    assert.equal(await page.evaluate(() => window.audioContextsMade), 1);
  });
});
