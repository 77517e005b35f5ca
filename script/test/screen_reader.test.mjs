// What a screen reader hears of the queue and the dock, read from the
// browser's accessibility tree: each row's name once, its position in a
// queue of 5,000 even where the rows around it are not rendered, the
// player's region and the volume's spoken value, and the polite
// announcement of a change of track, never of one only stepped over.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, makeTracks} from './sample_site.mjs';
import {publishPage} from './site.mjs';

const kManyRows = 5000;

// The accessibility node of the element that selector finds in the page:
// its role and name from the browser's tree, and its place in the set
// from its attributes (the tree the browser hands out leaves them out,
// and the rows not rendered are not in it at all).
async function axNodeOf(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  const {result} = await cdp.send(
      'Runtime.evaluate', {expression: `document.querySelector(${JSON.stringify(selector)})`});
  const {nodes} = await cdp.send(
      'Accessibility.getPartialAXTree', {objectId: result.objectId, fetchRelatives: false});
  await cdp.detach();
  const node = nodes[0];
  const attribute = async (name) => {
    const value = await page.locator(selector).first().getAttribute(name);
    return value === null ? undefined : Number(value);
  };
  return {
    role: node.role?.value,
    name: node.name?.value,
    posinset: await attribute('aria-posinset'),
    setsize: await attribute('aria-setsize'),
  };
}

describe('screen readers', () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    const dir = tempDir('reader');
    const tracks = makeTracks(tempDir('reader-tones'));
    publishPage(path.join(dir, 'main'), tracks);
    // The same page with its data rows repeated to 5,000 tracks.
    publishPage(path.join(dir, 'many'), tracks);
    const file = path.join(dir, 'many', 'index.html');
    const html = readFileSync(file, 'utf8');
    const rows = html.match(/ *<span class="track-row-data"[^\n]*\n/g);
    const many = Array.from(
        {length: kManyRows},
        (_, i) =>
            rows[i % rows.length].replace(/data-title="([^"]*)"/, `data-title="$1 ${i + 1}"`));
    writeFileSync(file, html.replace(rows.join(''), many.join('')));
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openPlayer(t, name) {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}${name}/`);
    return {page, player};
  }

  it('names each row once, with its length when it is known', async (t) => {
    const {page, player} = await openPlayer(t, 'main');
    await player.waitForLengths();
    const row = `#${kPlayerId} .queue-row`;
    assert.deepEqual(await axNodeOf(page, row), {
      role: 'option',
      name: '01, Dawn, Sox Ensemble, Focus, 0:06',
      posinset: 1,
      setsize: 5,
    });
    assert.equal((await axNodeOf(page, `#${kPlayerId} #queueList`)).role, 'listbox');
    // A filtered queue counts what it shows.
    await page.locator(`#${kPlayerId} .chip[data-mood="night"]`).click();
    await player.waitUntil((root) => root.querySelectorAll('.queue-row').length === 2);
    await page.waitForTimeout(200);  // the new block is rendered, then in the tree
    assert.deepEqual(await axNodeOf(page, `${row}:nth-child(2)`), {
      role: 'option',
      name: '02, Ember, Low Tones, Night, 1:05',
      posinset: 2,
      setsize: 2,
    });
  });

  it('tells a row far down a queue of 5,000 its place', async (t) => {
    const {page, player} = await openPlayer(t, 'many');
    await player.openQueue();
    await player.waitUntil(
        (root) => root.querySelectorAll('.queue-row').length === 5000 &&
            !root.querySelector('#queueList').hasAttribute('aria-busy'),
        60000);
    await page.evaluate((id) => {
      document.querySelectorAll(`#${id} .queue-row`)[3999].focus();
    }, kPlayerId);
    await page.waitForTimeout(200);  // the block comes into view and is rendered
    const node = await axNodeOf(page, `#${kPlayerId} .queue-row:focus`);
    assert.equal(node.posinset, 4000);
    assert.equal(node.setsize, 5000);
    assert.match(node.name, /^4000, Fog 4000, Sine Quartet, focus/);
  });

  it('names the player as a region and speaks the volume as a percentage', async (t) => {
    const {page} = await openPlayer(t, 'main');
    const root = await axNodeOf(page, `#${kPlayerId}`);
    assert.deepEqual([root.role, root.name], ['region', 'Audio player']);
    const snapshot = await page.locator('body').ariaSnapshot();
    assert.match(snapshot, /^- region "Audio player"/m);
    assert.equal(
        await page.locator(`#${kPlayerId} #volume`).getAttribute('aria-valuetext'), '80 %');
  });

  it('announces only the track it plays, not one it steps over', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.route('**/media/dusk.wav', (route) => route.fulfill({status: 404, body: ''}));
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}main/`);
    await page.evaluate((id) => {
      const region = document.querySelector(`#${id} [aria-live="polite"]`);
      window.said = [];
      new MutationObserver(() => window.said.push(region.textContent))
          .observe(region, {childList: true, characterData: true, subtree: true});
    }, kPlayerId);
    await player.click('nextBtn');
    await player.waitForTitle('Drift');
    await player.waitForPlaying();
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => window.said), ['Now playing: Drift by Sox Ensemble']);
  });

  it('announces a change of track politely, and nothing at start-up', async (t) => {
    const {page, player} = await openPlayer(t, 'main');
    const region = page.locator(`#${kPlayerId} [aria-live="polite"]`);
    assert.equal(await region.count(), 1);
    assert.equal(await region.textContent(), '');
    await player.click('nextBtn');
    await player.waitForTitle('Dusk');
    await player.waitForPlaying();
    assert.equal(await region.textContent(), 'Now playing: Dusk by Low Tones');
    // The player's own step at a track's end is announced as well.
    await player.waitForTitle('Drift');
    await player.waitForPlaying();
    assert.equal(await region.textContent(), 'Now playing: Drift by Sox Ensemble');
    const snapshot = await page.locator(`#${kPlayerId}`).ariaSnapshot();
    assert.match(snapshot, /Now playing: Drift by Sox Ensemble/);
  });
});
