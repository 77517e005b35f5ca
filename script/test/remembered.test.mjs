// What the player keeps across a reload (volume, mute, shuffle, loop, the
// track and position, paused), a changed playlist starting afresh, a file
// grown shorter started from its beginning, storage that throws, and one
// player playing at a time on a page of two.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, makeTone, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, makeTracks} from './sample_site.mjs';
import {publishPage, publishTwoPlayers} from './site.mjs';

// Makes the published playlist count tracks long, the last track's row
// repeated: long enough that a slow clock (below) has it hashed in slices.
function lengthenPlaylist(site, count) {
  const file = path.join(site, 'index.html');
  const page = readFileSync(file, 'utf8');
  const rows = page.match(/<span class="track-row-data"[^>]*><\/span>/g);
  const last = rows[rows.length - 1];
  const at = page.lastIndexOf(last) + last.length;
  const more = `\n${last}`.repeat(count - rows.length);
  writeFileSync(file, page.slice(0, at) + more + page.slice(at));
}

// A clock ten milliseconds on at every look: the playlist's scan then ends
// each slice after the fewest tracks, as on a slow machine.
function slowClock() {
  const now = performance.now.bind(performance);
  let extra = 0;
  performance.now = () => now() + (extra += 10);
}

describe('remembered choices', () => {
  let browser;
  let server;
  let dir;
  let tracks;
  before(async () => {
    browser = await launchBrowser();
    dir = tempDir('remembered');
    tracks = makeTracks(tempDir('remembered-tones'));
    publishPage(path.join(dir, 'main'), tracks);
    publishPage(path.join(dir, 'changed'), tracks);
    publishPage(path.join(dir, 'shorter'), tracks);
    publishTwoPlayers(path.join(dir, 'two'), tracks, tracks.slice(3));
    lengthenPlaylist(publishPage(path.join(dir, 'long'), tracks), 300);
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openPlayer(t, name, init) {
    const context = await browser.newContext();
    t.after(() => context.close());
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(err.message));
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}${name}/`);
    return {page, player, errors};
  }

  // Ember (65 s) at 20 s, paused, volume 0.35 and muted, shuffle and loop on.
  async function choose(page, player) {
    await player.openQueue();
    await page.locator(`#${kPlayerId} .queue-row`).nth(3).click();
    await player.waitForPlaying();
    await player.click('playBtn');
    await player.waitUntil((root, audio) => audio.paused);
    await player.seekTo(20);
    await player.setRange('volume', 0.35);
    await player.click('volumeIcon');
    await player.click('shuffleBtn');
    await player.click('loopBtn');
  }

  const shown = (player) => player.page.evaluate((id) => {
    const root = document.getElementById(id);
    const q = (inner) => root.querySelector(`#${inner}`);
    return {
      title: q('songTitle').textContent,
      elapsed: q('currentTime').textContent,
      volume: q('audio').volume,
      range: q('volume').value,
      muted: q('audio').muted,
      shuffle: q('shuffleBtn').getAttribute('aria-pressed'),
      loop: q('loopBtn').getAttribute('aria-pressed'),
      paused: q('audio').paused,
      active: root.querySelector('.queue-row.is-active .queue-song')?.textContent,
    };
  }, kPlayerId);

  // A short playlist is hashed at start-up; a long one after the first
  // paint, and its choices are put back then.
  const reloads = [
    {name: 'main', init: undefined, hashed: 'at once'},
    {name: 'long', init: slowClock, hashed: 'in slices'},
  ];
  for (const r of reloads) {
    it(`shows the track and position it was left at after a reload, paused (hashed ${r.hashed})`,
       async (t) => {
         const {page, player, errors} = await openPlayer(t, r.name, r.init);
         await choose(page, player);
         await page.reload({waitUntil: 'domcontentloaded'});
         await player.waitUntil((root, audio) => audio.readyState >= 1 && audio.currentTime > 19);
         assert.deepEqual(await shown(player), {
           title: 'Ember',
           elapsed: '0:20',
           volume: 0.35,
           range: '0.35',
           muted: true,
           shuffle: 'true',
           loop: 'true',
           paused: true,
           active: 'Ember',
         });
         // Putting the choices back is no change of track to announce.
         assert.equal(await player.page.evaluate(
                          (id) => document.querySelector(`#${id} [aria-live]`).textContent,
                          kPlayerId),
                      '');
         // It plays on from there.
         await player.click('playBtn');
         await player.waitForPlaying();
         assert.ok((await player.state()).currentTime >= 20);
         assert.deepEqual(errors, []);
       });
  }

  it('starts afresh when the playlist changed in between', async (t) => {
    const {page, player} = await openPlayer(t, 'changed');
    await choose(page, player);
    publishPage(path.join(dir, 'changed'), tracks.slice(1));
    await page.reload({waitUntil: 'domcontentloaded'});
    await player.waitForTitle('Dusk');
    const s = await shown(player);
    assert.deepEqual(
        [s.title, s.elapsed, s.volume, s.muted, s.shuffle, s.loop],
        ['Dusk', '0:00', 0.8, false, 'false', 'false']);
  });

  it('starts a track at its beginning when its file became shorter than the place kept', async (t) => {
    const {page, player, errors} = await openPlayer(t, 'shorter');
    await choose(page, player);  // Ember at 20 s
    // The same file name, so the same playlist, now 5 s long.
    makeTone(path.join(dir, 'shorter', 'media', 'ember.wav'), 5, 220);
    await page.reload({waitUntil: 'domcontentloaded'});
    await player.waitUntil((root, audio) => audio.readyState >= 1 && audio.duration < 6);
    await page.waitForTimeout(200);
    const s = await shown(player);
    assert.deepEqual([s.title, s.elapsed, s.paused], ['Ember', '0:00', true]);
    assert.equal((await player.state()).currentTime, 0);
    await player.click('playBtn');
    await player.waitForPlaying();
    const playing = await player.state();
    assert.ok(playing.currentTime < 5 && !playing.paused, `at ${playing.currentTime}`);
    assert.deepEqual(errors, []);
  });

  const failing = [
    {
      name: 'is unavailable',
      init: () => Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('no storage here', 'SecurityError');
        },
      }),
    },
    {
      name: 'is full',
      init: () => {
        Storage.prototype.setItem = () => {
          throw new DOMException('full', 'QuotaExceededError');
        };
      },
    },
  ];
  for (const f of failing) {
    it(`plays as ever when the storage ${f.name}`, async (t) => {
      const {page, player, errors} = await openPlayer(t, 'main', f.init);
      await choose(page, player);
      assert.equal((await shown(player)).title, 'Ember');
      await page.reload({waitUntil: 'domcontentloaded'});
      await player.waitForTitle('Dawn');
      const s = await shown(player);
      assert.deepEqual([s.volume, s.muted, s.shuffle], [0.8, false, 'false']);
      await player.click('playBtn');
      await player.waitForPlaying();
      assert.deepEqual(errors, []);
    });
  }

  it('pauses the other player of the page when one starts', async (t) => {
    const {page} = await openPlayer(t, 'two');
    const first = new PlayerPage(page, 'lumora1');
    const second = new PlayerPage(page, 'lumora2');
    await second.waitUntil((root) => root.querySelectorAll('.bar').length === 64);
    const session = () => page.evaluate(() => navigator.mediaSession.metadata?.title);
    await first.click('playBtn');
    await first.waitForPlaying();
    assert.equal(await session(), 'Dawn');
    await second.click('playBtn');
    await second.waitForPlaying();
    await first.waitUntil((root, audio) => audio.paused && !root.classList.contains('is-playing'));
    assert.equal(await session(), 'Ember');
    await first.click('nextBtn');
    await first.waitForPlaying();
    await second.waitUntil((root, audio) => audio.paused);
    assert.equal(await session(), 'Dusk');
    assert.equal(await first.element('playBtn').getAttribute('aria-label'), 'Pause');
    assert.equal(await second.element('playBtn').getAttribute('aria-label'), 'Play');
  });
});
