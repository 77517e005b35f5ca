// Missing media and covers: a track that cannot be loaded is marked in its
// row and stepped over when the player reached it by itself, a playlist of
// which nothing plays stops after one round, and a missing or broken cover
// shows a placeholder instead of a broken image.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, it} from 'node:test';

import {makeCover, makeTone, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';
import {publishPage} from './site.mjs';

const gone = (route) => route.fulfill({status: 404, body: 'gone'});

// The rows' songs with a mark for those that cannot be played.
function markedRows(page) {
  return page.evaluate(
      (id) => [...document.querySelectorAll(`#${id} .queue-row`)].map(
          (row) =>
              (row.classList.contains('is-unplayable') ?
                   `${row.querySelector('.queue-song').textContent}: ${row.title}` :
                   row.querySelector('.queue-song').textContent)),
      kPlayerId);
}

describe('missing media and covers', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  async function openPlayer(t, missing, url = site.url('main')) {
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.route(missing, gone);
    const page = await context.newPage();
    const warnings = [];
    page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
    const player = new PlayerPage(page, kPlayerId);
    await player.open(url);
    await player.openQueue();
    await page.evaluate((id) => {
      window.loads = 0;
      document.querySelector(`#${id} #audio`).addEventListener('loadstart', () => window.loads++);
    }, kPlayerId);
    return {page, player, warnings};
  }

  it('steps over a track that cannot be loaded, both ways, and marks its row', async (t) => {
    const {page, player, warnings} = await openPlayer(t, '**/media/dusk.wav');
    await player.click('nextBtn');
    await player.waitForTitle('Drift');
    await player.waitForPlaying();
    assert.ok(warnings.some((w) => w.startsWith('Playback was blocked or failed:')), warnings);
    assert.deepEqual(
        await markedRows(page), ['Dawn', 'Dusk: Cannot be played', 'Drift', 'Ember', 'Fog']);
    assert.equal((await player.state()).rows[1].time, '--:--');
    await player.click('prevBtn');
    await player.waitForTitle('Dawn');
    await player.waitForPlaying();
  });

  it('stays on a track that cannot be loaded when the visitor chose it', async (t) => {
    const {page, player} = await openPlayer(t, '**/media/dusk.wav');
    await page.locator(`#${kPlayerId} .queue-row`).nth(1).click();
    await player.waitUntil((root) => root.querySelector('.queue-row.is-unplayable'));
    await page.waitForTimeout(500);
    const s = await player.state();
    assert.deepEqual([s.title, s.playing, s.playLabel, s.paused], ['Dusk', false, 'Play', true]);
    assert.equal(await page.evaluate(() => window.loads), 1);
  });

  it('stops after one round when no track can be played', async (t) => {
    const {page, player} = await openPlayer(t, '**/media/*.wav');
    await player.click('nextBtn');
    await player.waitUntil(
        (root, audio) => root.querySelectorAll('.queue-row.is-unplayable').length === 5 &&
            audio.paused && root.querySelector('#playBtn').getAttribute('aria-label') === 'Play');
    // Dusk to Fog, then Dawn again, which failed at start-up: one round.
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.loads), 5);
    assert.equal((await player.state()).playing, false);
  });

  it('shows a placeholder for a cover that is missing or fails to load', async (t) => {
    const sourceDir = tempDir('covers');
    const dir = tempDir('covers-site');
    const media = makeTone(path.join(sourceDir, 'plain.wav'), 3, 440);
    publishPage(dir, [
      {media, title: 'Bare', artist: 'No Cover', genre: 'Focus'},
      {
        media,
        cover: makeCover(path.join(sourceDir, 'lost.svg')),
        title: 'Lost',
        artist: 'Broken Cover',
        genre: 'Focus'
      },
    ]);
    const server = await startServer(dir);
    t.after(() => server.close());
    const {page, player} = await openPlayer(t, '**/lost.svg', server.url);
    // Every image shows a picture (a broken one has no natural width) and
    // none speaks an alternative text for a cover it does not show.
    const images = () => page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} img`)].map(
            (img) => ({
              drawn: img.complete && img.naturalWidth > 0,
              alt: img.alt,
              placeholder: img.src.startsWith('data:image/svg+xml'),
            })),
        kPlayerId);
    const placeholder = {drawn: true, alt: '', placeholder: true};
    await player.waitUntil(
        (root) => [...root.querySelectorAll('img')].every((img) => img.complete));
    await page.waitForFunction(
        (id) => [...document.querySelectorAll(`#${id} img`)].every(
            (img) => img.src.startsWith('data:') && img.naturalWidth > 0),
        kPlayerId);
    assert.deepEqual(await images(), [placeholder, placeholder, placeholder]);
    await player.click('nextBtn');
    await player.waitForTitle('Lost');
    await page.waitForFunction(
        (id) => document.querySelector(`#${id} #cover`).src.startsWith('data:'), kPlayerId);
    assert.deepEqual(await images(), [placeholder, placeholder, placeholder]);
  });
});
