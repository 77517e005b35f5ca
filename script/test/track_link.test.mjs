// Links to a track at a time: "#ID=N@T" opens the page with row N current
// at T, paused; a wrong link is ignored and kept choices give way to a
// link. "Copy link" hands on the address of the current track and time.
import assert from 'node:assert/strict';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir, waitFor} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, kPlaylist, makeTracks} from './sample_site.mjs';
import {publishPage} from './site.mjs';

describe('track links', () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    const dir = tempDir('link-root');
    publishPage(dir, makeTracks(tempDir('link-tones')));
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // A page in a context of its own; init runs before the page's scripts.
  async function openAt(t, fragment, init) {
    const context = await browser.newContext();
    t.after(() => context.close());
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(err.message));
    t.after(() => assert.deepEqual(errors, []));
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}${fragment}`);
    return {page, player};
  }

  it('opens at the track and time of the link, paused', async (t) => {
    for (const [fragment, title, time] of [
             [`#${kPlayerId}=4@0:42`, 'Ember', 42],
             [`#${kPlayerId}=2@3`, 'Dusk', 3],
             [`#${kPlayerId}=5`, 'Fog', 0],
    ]) {
      const {player} = await openAt(t, fragment);
      await player.waitForTitle(title);
      await player.waitUntil((root, audio) => audio.readyState >= 1 && !audio.seeking);
      const state = await player.state();
      assert.equal(Math.round(state.currentTime), time, fragment);
      assert.equal(state.paused, true, fragment);
      assert.equal(state.playing, false, fragment);
    }
  });

  it('ignores a wrong link', async (t) => {
    for (const fragment
             of [`#${kPlayerId}=9@0:10`, `#${kPlayerId}=0`, `#${kPlayerId}=2@1:75`,
                 `#${kPlayerId}=x`, '#other=2@3']) {
      const {player} = await openAt(t, fragment);
      await player.waitUntil((root, audio) => audio.readyState >= 1);
      const state = await player.state();
      assert.equal(state.title, kPlaylist[0].title, fragment);
      assert.equal(Math.round(state.currentTime), 0, fragment);
    }
  });

  it('wins over the choices kept from the last visit', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.openQueue();
    await page.locator(`#${kPlayerId} .queue-row`).nth(2).click();
    await player.waitForPlaying();
    await player.click('playBtn');
    await player.waitUntil((root, audio) => audio.paused);
    await page.goto('about:blank');
    // The kept track (Drift) gives way to the link's.
    await player.open(`${server.url}#${kPlayerId}=4@0:30`);
    await player.waitForTitle('Ember');
    await player.waitUntil(
        (root, audio) =>
            audio.readyState >= 1 && !audio.seeking && Math.round(audio.currentTime) === 30);
    // And again once the kept choices of a playlist read late would be back.
    await page.waitForTimeout(300);
    assert.equal((await player.state()).title, 'Ember');
  });

  it('copies the address of the current track and time', async (t) => {
    const stubs = () => {
      window.copied = [];
      Object.defineProperty(navigator, 'clipboard', {
        value: {writeText: (text) => (window.copied.push(text), Promise.resolve())},
      });
      // The test's browser has no share sheet: the clipboard is used.
      delete Navigator.prototype.share;
    };
    const {page, player} = await openAt(t, '', stubs);
    const button = player.element('copyLinkBtn');
    assert.equal((await button.textContent()).trim(), 'Copy link');
    await player.openQueue();
    await page.locator(`#${kPlayerId} .queue-row`).nth(3).click();
    await player.waitForPlaying();
    await player.click('playBtn');
    await player.seekTo(61);
    const before = await page.evaluate(() => history.length);
    await button.click();
    const copied = await waitFor(page, () => window.copied.length && window.copied);
    assert.deepEqual(copied, [`${server.url}#${kPlayerId}=4@1:01`]);
    assert.equal(await page.evaluate(() => history.length), before);
    assert.equal(await page.evaluate(() => location.hash), '');
  });

  it('shares through the Web Share API where the browser has it', async (t) => {
    const {page, player} = await openAt(t, `#${kPlayerId}=2@0:04`, () => {
      window.copied = [];
      navigator.share = (data) => (window.copied.push(`share:${data.url}`), Promise.resolve());
      Object.defineProperty(navigator, 'clipboard', {
        value: {writeText: (text) => (window.copied.push(text), Promise.resolve())},
      });
    });
    await player.waitForTitle('Dusk');
    await player.waitUntil((root, audio) => audio.readyState >= 1 && !audio.seeking);
    await player.click('copyLinkBtn');
    const copied = await waitFor(page, () => window.copied.length && window.copied);
    assert.deepEqual(copied, [`share:${server.url}#${kPlayerId}=2@0:04`]);
  });
});
