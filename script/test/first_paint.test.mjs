// The page paints before the player asks for any media: the current track's
// source and the length reads wait for the first contentful paint, so that
// on a slow line they do not hold it back; so do the rows of a shut drawer.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {waitFor} from './harness.mjs';
import {focused, PlayerPage} from './player_page.mjs';
import {kPlayerId, kPlaylist, useSampleSite} from './sample_site.mjs';

// Records when the page starts each media request: a media element loading
// a source, a fetch, or a message to a worker (the header reads).
function recordMediaRequests() {
  window.mediaRequests = [];
  const note = (kind) => window.mediaRequests.push({kind, at: performance.now()});
  const load = HTMLMediaElement.prototype.load;
  HTMLMediaElement.prototype.load = function() {
    if (this.getAttribute('src')) note('element');
    return load.call(this);
  };
  const fetch = window.fetch;
  window.fetch = function(...args) {
    note('fetch');
    return fetch.apply(this, args);
  };
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function(...args) {
    note('worker');
    return post.apply(this, args);
  };
}

describe('first paint', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  it('requests no media before the page has painted', async (t) => {
    const page = await browser.newPage();
    t.after(() => page.close());
    await page.addInitScript(recordMediaRequests);
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    await player.waitForLengths();
    const {paint, requests} = await page.evaluate(
        () => ({
          paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
          requests: window.mediaRequests,
        }));
    assert.ok(paint > 0, 'no first contentful paint was reported');
    assert.ok(requests.some((r) => r.kind === 'element'), 'the first track was never loaded');
    assert.ok(requests.some((r) => r.kind === 'worker'), 'no length was read from a header');
    for (const r of requests)
      assert.ok(r.at >= paint, `${r.kind} at ${r.at} ms, paint at ${paint}`);
    // The first track is loaded, not played.
    const s = await player.state();
    assert.match(s.src, /dawn\.wav$/);
    assert.equal(s.paused, true);
  });

  // A browser that never reports the paint (here: one whose paint reports
  // are lost) still plays at once when asked to, and shows the queue's
  // rows at once when the drawer opens.
  async function openWithoutPaintReports(t) {
    const page = await browser.newPage();
    t.after(() => page.close());
    await page.addInitScript(() => {
      PerformanceObserver.prototype.observe = function() {};
    });
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'), {waitForRows: false});
    return {page, player};
  }

  it('loads the media at once when playing starts before the paint is known', async (t) => {
    const {player} = await openWithoutPaintReports(t);
    assert.equal((await player.state()).src, null, 'the media was not held back');
    await player.click('playBtn');
    await player.waitForPlaying();
    assert.equal((await player.state()).title, 'Dawn');
  });

  it('builds the rows of a drawer opened before the paint is known', async (t) => {
    const {page, player} = await openWithoutPaintReports(t);
    assert.equal((await player.state()).rows.length, 0, 'the rows were not held back');
    await player.element('queueToggle').focus();
    await page.keyboard.press('Enter');
    // The rows come with a part loaded late: the first row takes the focus
    // once they stand.
    await waitFor(page, () => document.activeElement?.classList.contains('queue-row'));
    assert.equal(await focused(page), 'queue-row:Dawn');
    assert.equal((await player.state()).rows.length, kPlaylist.length);
  });
});
