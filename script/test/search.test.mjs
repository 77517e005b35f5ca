// The queue's search field: every word typed must stand in a track's
// title, artist or genre, in any order, case and accents folded, together
// with the mood chip; Esc clears it (a second shuts the drawer), Down goes
// to the first match, no match says so and the count is announced.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, makeTone, startServer, tempDir, waitFor} from './harness.mjs';
import {focused, PlayerPage} from './player_page.mjs';
import {kPlayerId} from './sample_site.mjs';
import {publishPage} from './site.mjs';

const kTracks = [
  {title: 'Hyperballad', artist: 'Björk', genre: 'Electronic'},
  {title: 'Elegant Night', artist: 'Sox Ensemble', genre: 'Night'},
  {title: 'Quiet Harbour', artist: 'Low Tones', genre: 'Focus'},
  {title: 'Night Drive', artist: 'BJÖRK', genre: 'Night'},
  {title: 'Morning', artist: 'Sine Quartet', genre: 'Focus'},
];

describe('queue search', () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    const tone = makeTone(path.join(tempDir('search-media'), 'tone.wav'), 2, 440);
    const dir = publishPage(
        tempDir('search-site'), kTracks.map((t) => ({...t, media: tone})),
        {searchLabel: 'Find a song'});
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openPlayer(t) {
    const page = await browser.newPage();
    t.after(() => page.close());
    const errors = [];
    page.on('pageerror', (err) => errors.push(err.message));
    t.after(() => assert.deepEqual(errors, []));
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.openQueue();
    return {page, player, field: player.element('queueSearch')};
  }

  // The songs of the rows once they stand, and what the live regions say.
  function shown(page, count) {
    return waitFor(page, ({id, count}) => {
      const root = document.getElementById(id);
      const rows = [...root.querySelectorAll('.queue-row .queue-song')].map((r) => r.textContent);
      const empty = root.querySelector('.queue-empty');
      if (root.querySelector('#queueList[aria-busy]')) return false;
      if (count === 0 ? !empty : rows.length !== count) return false;
      const said = [...root.querySelectorAll('[aria-live]')].map((r) => r.textContent);
      return {rows, empty: empty ? empty.textContent : null, said};
    }, {id: kPlayerId, count});
  }

  it('names its field by the searchLabel setting', async (t) => {
    const {field} = await openPlayer(t);
    assert.equal(await field.getAttribute('type'), 'search');
    assert.equal(await field.getAttribute('placeholder'), 'Find a song');
    assert.equal(await field.getAttribute('aria-label'), 'Find a song');
  });

  it('finds every word in any order, case and accents folded', async (t) => {
    const {page, field} = await openPlayer(t);
    const cases = [
      ['bjork', ['Hyperballad', 'Night Drive']],
      ['ELEGANT', ['Elegant Night']],
      ['night  BJÖRK', ['Night Drive']],
      ['drive bjo', ['Night Drive']],
      ['focus', ['Quiet Harbour', 'Morning']],
      ['', kTracks.map((track) => track.title)],
    ];
    for (const [query, songs] of cases) {
      await field.fill(query);
      assert.deepEqual((await shown(page, songs.length)).rows, songs, query);
    }
  });

  it('narrows the mood chip\'s tracks', async (t) => {
    const {page, field} = await openPlayer(t);
    await field.fill('bjork');
    await shown(page, 2);
    await page.locator(`#${kPlayerId} .chip`).getByText('Night', {exact: true}).click();
    assert.deepEqual((await shown(page, 1)).rows, ['Night Drive']);
    await field.fill('');
    assert.deepEqual((await shown(page, 2)).rows, ['Elegant Night', 'Night Drive']);
  });

  it('says when nothing matches, and the count, to a screen reader', async (t) => {
    const {page, field} = await openPlayer(t);
    await field.fill('zzz');
    const none = await shown(page, 0);
    assert.match(none.empty, /no track matches/i);
    assert.ok(none.said.some((text) => /no track matches/i.test(text)), none.said.join('|'));
    await field.fill('night');
    const two = await shown(page, 2);
    assert.ok(two.said.some((text) => /^2 tracks match/.test(text)), two.said.join('|'));
    await field.fill('morning');
    const one = await shown(page, 1);
    assert.ok(one.said.some((text) => /^1 track matches/.test(text)), one.said.join('|'));
  });

  it('moves Down to the first match; Esc clears, a second Esc shuts the drawer', async (t) => {
    const {page, player, field} = await openPlayer(t);
    await field.fill('focus');
    await shown(page, 2);
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), 'queue-row:Quiet Harbour');
    // The row plays as any row does.
    await page.keyboard.press('Enter');
    await player.waitForTitle('Quiet Harbour');
    await field.focus();
    await page.keyboard.press('Escape');
    assert.equal(await field.inputValue(), '');
    assert.equal((await shown(page, kTracks.length)).rows.length, kTracks.length);
    assert.equal(await player.element('queueToggle').getAttribute('aria-expanded'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await player.element('queueToggle').getAttribute('aria-expanded'), 'false');
    assert.equal(await focused(page), 'queueToggle');
  });
});
