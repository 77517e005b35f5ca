// The queue as a list box for the keyboard, through real key presses on a
// queue of 200 rows: one Tab stop (the current track's row), the arrows,
// Home and End, the page keys, titles typed, and Tab onward; and rows far
// down a queue still being built, reached by the same keys.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {focused, PlayerPage} from './player_page.mjs';
import {kPlayerId, makeTracks} from './sample_site.mjs';
import {lengthenPage, publishPage} from './site.mjs';

// Row n (from 1) is titled "WORD n", the words in turn, and the last
// "Zephyr": each word starts a tenth of the rows.
const kWords =
    ['Amber', 'Birch', 'Cedar', 'Delta', 'Ember', 'Fjord', 'Glade', 'Harbor', 'Iris', 'Juniper'];
const titleOf = (n, count) => (n === count ? 'Zephyr' : `${kWords[(n - 1) % kWords.length]} ${n}`);

// A clock ten milliseconds on at every look: the queue then builds the
// fewest rows a slice, as on a slow machine, and a long one takes seconds.
function slowClock() {
  const now = performance.now.bind(performance);
  let extra = 0;
  performance.now = () => now() + (extra += 10);
}

// The focused row's number and whether it is the list's one Tab stop.
function focusedRow(page) {
  return page.evaluate(() => {
    const row = document.activeElement.closest('.queue-row');
    if (!row) return null;
    const stops = row.parentNode.closest('#queueList').querySelectorAll('.queue-row[tabindex="0"]');
    return {
      n: Number(row.getAttribute('aria-posinset')),
      title: row.querySelector('.queue-song').textContent,
      stops: stops.length,
      stop: row.tabIndex === 0,
    };
  });
}

describe('queue keys', () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    const dir = tempDir('queue-keys');
    const tracks = makeTracks(tempDir('queue-keys-tones'));
    for (const count of [200, 5000]) {
      lengthenPage(
          publishPage(path.join(dir, `rows${count}`), tracks), count, (n) => titleOf(n, count));
    }
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openPlayer(t, name, {init, waitForRows = true} = {}) {
    const context = await browser.newContext();
    t.after(() => context.close());
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}${name}/`, {waitForRows});
    return {page, player};
  }

  // Opens the drawer by keyboard, which focuses the current track's row.
  async function openByKeyboard(page, player) {
    await player.element('queueToggle').focus();
    await page.keyboard.press('Enter');
  }

  it('is one Tab stop, the current track\'s row, and Tab goes on past it', async (t) => {
    const {page, player} = await openPlayer(t, 'rows200');
    await player.openQueue();
    await page.locator(`#${kPlayerId} .chip[data-mood="all"]`).focus();
    const chips = await page.locator(`#${kPlayerId} .chip`).count();
    for (let i = 1; i < chips; i++) await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.deepEqual(await focusedRow(page), {n: 1, title: 'Amber 1', stops: 1, stop: true});
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'seek');
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await focusedRow(page), {n: 1, title: 'Amber 1', stops: 1, stop: true});
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'chip:Chill');

    // A row chosen by Enter plays; the list is entered there afterwards,
    // wherever the keys had moved to since.
    await page.keyboard.press('Tab');
    for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await player.waitForTitle('Fjord 6');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.deepEqual(await focusedRow(page), {n: 8, title: 'Harbor 8', stops: 1, stop: true});
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'seek');
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await focusedRow(page), {n: 6, title: 'Fjord 6', stops: 1, stop: true});
  });

  it('moves by the arrows, Home, End and the page keys', async (t) => {
    const {page, player} = await openPlayer(t, 'rows200');
    await openByKeyboard(page, player);
    await player.openQueue();
    assert.equal((await focusedRow(page)).n, 1);
    // As many rows as the list shows at once make a page, once the drawer
    // has opened to its height.
    await page.waitForFunction(
        (id) => document.querySelector(`#${id} #queueDrawer`)
                    .getAnimations({subtree: true})
                    .every((a) => a.playState !== 'running'),
        kPlayerId);
    const perPage = await page.evaluate((id) => {
      const list = document.querySelector(`#${id} #queueList`);
      return Math.max(
          1, Math.floor(list.clientHeight / list.querySelector('.queue-row').offsetHeight));
    }, kPlayerId);
    assert.ok(perPage > 1, `${perPage} rows a page`);
    const steps = [
      ['ArrowUp', 1], ['ArrowDown', 2], ['ArrowDown', 3], ['ArrowUp', 2], ['PageDown', 2 + perPage],
      ['PageUp', 2], ['PageUp', 1], ['End', 200], ['ArrowDown', 200], ['PageDown', 200],
      ['PageUp', 200 - perPage], ['Home', 1], ['End', 200], ['ArrowUp', 199]
    ];
    for (const [key, n] of steps) {
      await page.keyboard.press(key);
      const row = await focusedRow(page);
      assert.deepEqual(row, {n, title: titleOf(n, 200), stops: 1, stop: true}, `${key} to ${n}`);
    }
    // The focused row is scrolled into the list's view.
    const inView = await page.evaluate((id) => {
      const list = document.querySelector(`#${id} #queueList`).getBoundingClientRect();
      const row = document.activeElement.getBoundingClientRect();
      return row.top >= list.top - 1 && row.bottom <= list.bottom + 1;
    }, kPlayerId);
    assert.ok(inView, 'the focused row is out of view');
    // The keys only move: nothing played, and the page did not scroll.
    assert.equal((await player.state()).paused, true);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
  });

  it('goes to the next title that starts with the letters typed', async (t) => {
    const {page, player} = await openPlayer(t, 'rows200');
    await openByKeyboard(page, player);
    await player.openQueue();
    // [what is typed, the row it leads to]; a pause between entries lets the
    // letters typed so far lapse.
    const cases = [
      ['c', 3],            // the next title starting with C
      ['c', 13],           // the same letter again goes to the one after
      ['ce', 23],          // more letters narrow it: from the row it stands on
      ['CEDAR 133', 133],  // in any case
      ['ze', 200],         // a row far down
      ['j', 10],           // past the last row, round to the top; a letter of the
                           // player's own keys (seek back) is typed here
      ['k', 10],           // no title starts with it: the focus stays
      ['x y', 10],
      ['ha', 18],
    ];
    for (const [typed, n] of cases) {
      await page.keyboard.type(typed);
      const row = await focusedRow(page);
      assert.deepEqual(row, {n, title: titleOf(n, 200), stops: 1, stop: true}, `typed '${typed}'`);
      await page.waitForTimeout(1100);
    }
    const s = await player.state();
    assert.equal(s.paused, true, 'a letter typed played or paused');
    assert.equal(s.currentTime, 0, 'a letter typed sought');
    assert.equal(s.title, 'Amber 1');
  });

  it('reaches rows of a long queue that are not built yet', async (t) => {
    const {page, player} = await openPlayer(t, 'rows5000', {init: slowClock, waitForRows: false});
    await openByKeyboard(page, player);
    const building = () => page.evaluate(
        (id) => document.querySelector(`#${id} #queueList`).getAttribute('aria-busy'), kPlayerId);
    const builtRows = () => page.locator(`#${kPlayerId} .queue-row`).count();
    assert.equal(await building(), 'true');
    assert.ok(await builtRows() < 5000, 'the queue was built before the keys could show it');
    const steps = [
      ['End', 5000], ['ArrowUp', 4999], ['Home', 1], ['z', 5000], ['Home', 1], ['PageDown', null]
    ];
    for (const [key, n] of steps) {
      await page.keyboard.press(key);
      const row = await focusedRow(page);
      if (n === null) {
        assert.ok(row.n > 1, `${key} stayed at the first row`);
      } else {
        assert.deepEqual(row, {n, title: titleOf(n, 5000), stops: 1, stop: true}, key);
      }
    }
    // Once built, the queue still has one Tab stop, and its rows their order.
    await player.waitUntil(
        (root) => !root.querySelector('#queueList').hasAttribute('aria-busy'), 60000);
    const built = await page.evaluate((id) => {
      const rows = [...document.querySelectorAll(`#${id} .queue-row`)];
      return {
        count: rows.length,
        stops: rows.filter((r) => r.tabIndex === 0).length,
        inOrder: rows.every((r, i) => Number(r.getAttribute('aria-posinset')) === i + 1),
      };
    }, kPlayerId);
    assert.deepEqual(built, {count: 5000, stops: 1, inOrder: true});
  });
});
