// Playback and the controls of a published player, driven through real
// input: play and pause, next and previous, shuffle, loop, the end of a
// track, seeking, volume and mute, the drawer, the mood filter and the queue.
import assert from 'node:assert/strict';
import {afterEach, beforeEach, describe, it} from 'node:test';

import {skipIn} from './engines.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

describe('playback', () => {
  let browser;
  let site;
  let page;
  let player;
  let context;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });
  beforeEach(async () => {
    context = await browser.newContext();
    page = await context.newPage();
    player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    // The element's own length of the first track.
    await player.waitUntil((root) => root.querySelector('#duration').textContent === '0:06');
  });

  afterEach(() => context.close());

  // Pauses and waits until the element has really stopped; the label
  // follows with the element's pause event.
  async function pause() {
    await player.click('playBtn');
    await player.waitUntil(
        (root, audio) => audio.paused && !root.classList.contains('is-playing') &&
            root.querySelector('#playBtn').getAttribute('aria-label') === 'Play');
  }

  it('plays and pauses, the root class and the button label following', async () => {
    await player.click('playBtn');
    await player.waitForPlaying();
    let s = await player.state();
    assert.equal(s.playLabel, 'Pause');
    assert.equal(s.title, 'Dawn');
    await pause();
    s = await player.state();
    assert.equal(s.playLabel, 'Play');
    assert.equal(s.playing, false);
  });

  it('wraps around the playlist with next and previous', async () => {
    await player.click('prevBtn');
    await player.waitForTitle('Fog');
    await player.waitForPlaying();
    let s = await player.state();
    assert.deepEqual(
        s.rows.filter((r) => r.active).map((r) => r.song),
        ['Fog'],
    );
    assert.equal(s.artist, 'Sine Quartet \u00B7 focus');
    await player.click('nextBtn');
    await player.waitForTitle('Dawn');
    await player.waitForPlaying();
    s = await player.state();
    assert.match(s.src, /dawn\.wav$/);
    assert.equal(s.elapsed.startsWith('0:0'), true);
  });

  const previousCases = [
    {position: 4.0, title: 'Dawn', why: 'at 4.0 s goes to the previous track'},
    {position: 4.1, title: 'Dusk', why: 'past 4 s restarts the current track'},
  ];
  for (const c of previousCases) {
    it(`previous ${c.why}`, async () => {
      await player.click('nextBtn');
      await player.waitForTitle('Dusk');
      await player.waitForPlaying();
      await pause();
      await player.seekTo(c.position);
      await player.click('prevBtn');
      await player.waitForTitle(c.title);
      if (c.title === 'Dusk') {
        // A restart keeps the element paused, as it was.
        await player.waitUntil((root, audio) => audio.currentTime === 0);
        const s = await player.state();
        assert.equal(s.paused, true);
        assert.match(s.src, /dusk\.wav$/);
      } else {
        await player.waitForPlaying();
      }
    });
  }

  it('never repeats the current track in shuffle mode', async () => {
    await player.click('shuffleBtn');
    assert.equal(await player.element('shuffleBtn').getAttribute('aria-pressed'), 'true');
    assert.match(await player.element('shuffleBtn').getAttribute('class'), /\bis-on\b/);
    let previous = 'Dawn';
    const seen = new Set();
    for (let i = 0; i < 12; i++) {
      await player.click('nextBtn');
      await player.waitUntil((root) => root.querySelectorAll('.queue-row.is-active').length === 1);
      const {title} = await player.state();
      assert.notEqual(title, previous, `draw ${i} repeated ${title}`);
      seen.add(title);
      previous = title;
    }
    assert.ok(seen.size >= 2);
    await player.click('shuffleBtn');
    assert.equal(await player.element('shuffleBtn').getAttribute('aria-pressed'), 'false');
    assert.doesNotMatch(await player.element('shuffleBtn').getAttribute('class'), /\bis-on\b/);
  });

  it('restarts a single track on next in shuffle mode', async () => {
    await player.open(site.url('single'));
    await player.click('shuffleBtn');
    await player.click('playBtn');
    await player.waitForPlaying();
    await player.waitUntil((root, audio) => audio.currentTime > 0.5);
    await player.click('nextBtn');
    await player.waitUntil((root, audio) => audio.currentTime < 0.5 && !audio.paused);
    assert.equal((await player.state()).title, 'Drift');
  });

  it('repeats the track at its end in loop mode, whatever shuffle says', async () => {
    await player.click('loopBtn');
    await player.click('shuffleBtn');
    assert.equal(await player.element('loopBtn').getAttribute('aria-pressed'), 'true');
    await page.evaluate((id) => {
      window.endings = 0;
      document.querySelector(`#${id} #audio`).addEventListener('ended', () => window.endings++);
    }, kPlayerId);
    await player.click('playBtn');
    await player.waitForPlaying();
    await player.seekTo(5.6);
    await page.waitForFunction(() => window.endings === 1);
    await player.waitUntil(
        (root, audio) => !audio.paused && audio.currentTime > 0 && audio.currentTime < 5);
    const s = await player.state();
    assert.equal(s.title, 'Dawn');
    assert.equal(s.playing, true);
  });

  it('moves on at the end of a track, and from the last to the first', async () => {
    await player.click('playBtn');
    await player.waitForPlaying();
    await player.seekTo(5.6);
    await player.waitForTitle('Dusk');
    await player.waitForPlaying();
    await player.click('prevBtn');  // within 4 s: back to Dawn
    await player.waitForTitle('Dawn');
    await player.click('prevBtn');  // to the last track
    await player.waitForTitle('Fog');
    await player.waitForPlaying();
    await player.seekTo(4.6);
    await player.waitForTitle('Dawn');
    await player.waitForPlaying();
  });

  it('seeks by dragging: input shows the time, change jumps there', async () => {
    // The long track, so that playback cannot reach the target by itself.
    await player.click('queueToggle');
    await page.locator(`#${kPlayerId} .queue-row`).nth(3).click();
    await player.waitForTitle('Ember');
    await player.waitForPlaying();
    await player.setRange('seek', 50, {release: false});
    let s = await player.state();
    assert.equal(s.elapsed, '0:50');
    // While the bar is held, playback moves neither the bar nor the text.
    await player.waitUntil((root, audio) => audio.currentTime > 1);
    s = await player.state();
    assert.deepEqual([s.seekValue, s.elapsed], ['50', '0:50']);
    assert.ok(s.currentTime < 50, `element already at ${s.currentTime}`);
    await player.setRange('seek', 50);
    await player.waitUntil((root, audio) => audio.currentTime >= 50);
    await player.waitUntil((root) => Number(root.querySelector('#seek').value) > 50);
    s = await player.state();
    assert.match(s.elapsed, /^0:5\d$/);
    assert.deepEqual([s.duration, Number(s.seekMax)], ['1:05', 65]);
  });

  it('mutes, un-mutes and remembers the last volume', async () => {
    let s = await player.state();
    assert.equal(s.volume, 0.8);
    assert.equal(s.volumeIconLabel, 'Mute');

    // Range to 0: muted look, last volume kept; the button restores it.
    await player.setRange('volume', 0);
    s = await player.state();
    assert.deepEqual([s.volume, s.volumeIconMuted, s.volumeIconLabel], [0, true, 'Unmute']);
    await player.click('volumeIcon');
    s = await player.state();
    assert.deepEqual(
        [s.volume, s.muted, s.volumeValue, s.volumeIconMuted, s.volumeIconLabel],
        [0.8, false, '0.8', false, 'Mute']);

    // Muting by the button leaves the range where it is.
    await player.setRange('volume', 0.5);
    await player.click('volumeIcon');
    s = await player.state();
    assert.deepEqual(
        [s.muted, s.volume, s.volumeValue, s.volumeIconMuted, s.volumeIconLabel],
        [true, 0.5, '0.5', true, 'Unmute']);
    await player.click('volumeIcon');
    s = await player.state();
    assert.deepEqual([s.muted, s.volume, s.volumeIconMuted], [false, 0.5, false]);

    // Moving the range un-mutes.
    await player.click('volumeIcon');
    await player.setRange('volume', 0.3);
    s = await player.state();
    assert.deepEqual(
        [s.muted, s.volume, s.volumeIconMuted, s.volumeIconLabel], [false, 0.3, false, 'Mute']);

    // Range to 0 after that: the button brings back 0.3, not 0.8.
    await player.setRange('volume', 0);
    await player.click('volumeIcon');
    s = await player.state();
    assert.deepEqual([s.volume, s.volumeValue], [0.3, '0.3']);
  });

  const notRendered = {webkit: 'checkVisibility() does not see content-visibility: hidden'};
  it('shows and hides the queue drawer', {skip: skipIn(notRendered)}, async () => {
    const drawer = player.element('queueDrawer');
    const toggle = player.element('queueToggle');
    // The shut drawer's rows are not rendered, from the start and once it
    // has closed, and are as soon as it opens.
    const rowRendered = () =>
        page.locator(`#${kPlayerId} .queue-row`).first().evaluate((row) => row.checkVisibility());
    assert.equal(await rowRendered(), false);
    await player.click('queueToggle');
    assert.equal(await rowRendered(), true);
    assert.equal(await drawer.getAttribute('class'), 'queue-drawer');
    assert.equal(await toggle.textContent(), 'Hide Playlist');
    assert.equal(await toggle.getAttribute('aria-expanded'), 'true');
    await player.click('queueToggle');
    assert.equal(await rowRendered(), true, 'rendered while the drawer closes');
    assert.equal(await drawer.getAttribute('class'), 'queue-drawer is-hidden');
    assert.equal(await toggle.textContent(), 'Show Playlist');
    assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
    await page.waitForFunction(
        (id) => !document.querySelector(`#${id} .queue-row`).checkVisibility(), kPlayerId);
    await player.click('queueToggle');
    assert.equal(await rowRendered(), true, 'rendered when opened again');
    await player.click('queueToggle');
  });

  it('filters the queue by mood without changing what plays', async () => {
    await player.click('queueToggle');
    const chip = (mood) => page.locator(`#${kPlayerId} .chip[data-mood="${mood}"]`);
    // A click on the chip's text node still finds the chip.
    await chip('night').click();
    let s = await player.state();
    assert.deepEqual(
        s.rows.map((r) => [r.num, r.song, r.active]),
        [
          ['01', 'Dusk', false],
          ['02', 'Ember', false],
        ],
    );
    assert.equal(s.title, 'Dawn');
    assert.equal(s.paused, true);
    const pressed = await page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} .chip`)].map(
            (c) =>
                [c.dataset.mood, c.getAttribute('aria-pressed'),
                 c.classList.contains('is-active')]),
        kPlayerId,
    );
    assert.deepEqual(pressed, [
      ['all', 'false', false],
      ['focus', 'false', false],
      ['night', 'true', true],
      ['chill', 'false', false],
    ]);

    // Next steps through the whole playlist, not the filtered one.
    await page.locator(`#${kPlayerId} .queue-row`).first().click();
    await player.waitForTitle('Dusk');
    await player.click('nextBtn');
    await player.waitForTitle('Drift');
    s = await player.state();
    assert.deepEqual(
        s.rows.map((r) => r.active),
        [false, false],
    );

    // Genres that differ only in case share one chip.
    await chip('focus').click();
    s = await player.state();
    assert.deepEqual(
        s.rows.map((r) => [r.num, r.song]),
        [
          ['01', 'Dawn'],
          ['02', 'Fog'],
        ],
    );
    await chip('all').click();
    assert.equal((await player.state()).rows.length, 5);
  });

  it('restarts the current track from its queue row without reloading it', async () => {
    await player.click('queueToggle');
    await player.click('playBtn');
    await player.waitForPlaying();
    await player.seekTo(3);
    await page.evaluate((id) => {
      window.loads = 0;
      document.querySelector(`#${id} #audio`).addEventListener('loadstart', () => window.loads++);
    }, kPlayerId);
    await page.locator(`#${kPlayerId} .queue-row`).first().click();
    await player.waitUntil((root, audio) => audio.currentTime < 1 && !audio.paused);
    assert.equal(await page.evaluate(() => window.loads), 0);
    // Another row loads and plays its track.
    await page.locator(`#${kPlayerId} .queue-row`).nth(3).click();
    await player.waitForTitle('Ember');
    await player.waitForPlaying();
    assert.equal(await page.evaluate(() => window.loads), 1);
    assert.deepEqual(
        (await player.state()).rows.map((r) => r.active),
        [false, false, false, true, false],
    );
  });
});
