// The media session: what the system's media keys, lock screen and
// notifications see and drive. The page's action handlers are recorded as
// the player installs them and then called as the system would.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {PlayerPage} from './player_page.mjs';
import {useSampleSite} from './sample_site.mjs';

function recordActions() {
  window.sessionActions = {};
  const set = MediaSession.prototype.setActionHandler;
  MediaSession.prototype.setActionHandler = function(action, handler) {
    window.sessionActions[action] = handler;
    return set.call(this, action, handler);
  };
}

function session(page) {
  return page.evaluate(() => {
    const m = navigator.mediaSession.metadata;
    return {
      title: m?.title,
      artist: m?.artist,
      album: m?.album,
      artwork: m ? m.artwork.map((a) => a.src.replace(/^.*\//, '')) : [],
      state: navigator.mediaSession.playbackState,
      actions: Object.keys(window.sessionActions).sort(),
    };
  });
}

const act = (page, action, details = {}) => page.evaluate(
    ({action, details}) => window.sessionActions[action]({action, ...details}), {action, details});

describe('media session', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  async function openPage(t) {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.addInitScript(recordActions);
    return page;
  }

  it('describes the loaded track and answers every action', async (t) => {
    const page = await openPage(t);
    const player = new PlayerPage(page, 'lumora1');
    await player.open(site.url('main'));
    assert.deepEqual(await session(page), {
      title: 'Dawn',
      artist: 'Sox Ensemble',
      album: 'Focus',
      artwork: ['dawn.svg'],
      state: 'paused',
      actions:
          ['nexttrack', 'pause', 'play', 'previoustrack', 'seekbackward', 'seekforward', 'seekto'],
    });
    // The system's keys need the page to have been used once.
    await player.click('playBtn');
    await player.waitForPlaying();
    assert.equal((await session(page)).state, 'playing');
    await act(page, 'nexttrack');
    await player.waitForTitle('Dusk');
    await player.waitForPlaying();
    assert.deepEqual(
        (await session(page)).title, 'Dusk', 'the session still names the previous track');
    await act(page, 'pause');
    await player.waitUntil((root, audio) => audio.paused);
    assert.equal((await session(page)).state, 'paused');
    const at = () => page.evaluate(() => document.querySelector('#lumora1 #audio').currentTime);
    await act(page, 'seekto', {seekTime: 5});
    assert.equal(await at(), 5);
    await act(page, 'seekbackward', {seekOffset: 2});
    assert.equal(await at(), 3);
    await act(page, 'seekforward');  // the system names no step: ten seconds, to the end
    assert.equal(await at(), 7);
    await act(page, 'previoustrack');  // past 4 s: the track restarts
    assert.equal(await at(), 0);
    await act(page, 'play');
    await player.waitForPlaying();
    assert.equal((await player.state()).title, 'Dusk');
  });

  it('belongs to the player that plays, of two on a page', async (t) => {
    const page = await openPage(t);
    const first = new PlayerPage(page, 'lumora1');
    const second = new PlayerPage(page, 'lumora2');
    await first.open(site.url('two'));
    assert.equal((await session(page)).title, 'Dawn');
    await second.click('playBtn');
    await second.waitForPlaying();
    const s = await session(page);
    assert.deepEqual([s.title, s.album, s.state], ['Ember', 'Night', 'playing']);
    await act(page, 'nexttrack');
    await second.waitForTitle('Fog');
    assert.equal((await first.state()).title, 'Dawn');
    assert.equal((await session(page)).title, 'Fog');

    await first.click('playBtn');
    await first.waitForPlaying();
    assert.equal((await session(page)).title, 'Dawn');
    // One plays at a time: the other paused as this one started.
    assert.equal((await second.state()).paused, true, 'the other player plays on');
    await act(page, 'pause');
    await first.waitUntil((root, audio) => audio.paused);
  });
});
