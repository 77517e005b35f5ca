// The compact dock of phones and short windows: shut, one row of the
// cover, the texts, play and next and the control that opens the full
// player; open, the seek bar, the volume, the modes and the queue as well.
// It opens and shuts by click, by keyboard, by Esc and by the browser's
// back, says its state in aria-expanded, and is compact before the script
// has run. Where there is room the dock keeps its full phone layout.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {makeManyTracks, reachFaults} from './layout_checks.mjs';
import {focused, PlayerPage} from './player_page.mjs';
import {publishPage} from './site.mjs';

const kId = 'lumora1';
const kShutParts = ['cover', 'songTitle', 'songArtist', 'playBtn', 'nextBtn', 'dockToggle'];
const kFullParts = ['seek', 'volume', 'volumeIcon', 'shuffleBtn', 'prevBtn', 'loopBtn', 'queueToggle'];

// Which of the parts show, and the share of the window the player covers.
function look(page) {
  return page.evaluate(({id, parts}) => {
    const root = document.getElementById(id);
    const shown = {};
    for (const part of parts) {
      const e = root.querySelector(`#${part}`);
      shown[part] = !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    }
    const bar = root.querySelector('.glass-player').getBoundingClientRect();
    const toggle = root.querySelector('#dockToggle');
    return {
      shown,
      covered: (innerHeight - bar.top) / innerHeight,
      expanded: toggle ? toggle.getAttribute('aria-expanded') : null,
    };
  }, {id: kId, parts: [...kShutParts, ...kFullParts]});
}

const all = (parts, value) => Object.fromEntries(parts.map((p) => [p, value]));

describe('the compact dock', () => {
  let browser;
  let server;
  before(async () => {
    const dir = tempDir('compact');
    publishPage(path.join(dir, 'page'), makeManyTracks(tempDir('compact-tones')));
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(t, viewport, {script = true} = {}) {
    const context = await browser.newContext({viewport});
    t.after(() => context.close());
    const page = await context.newPage();
    if (!script) {
      await page.route('**/lumora.min.js', (route) => route.abort());
      await page.goto(`${server.url}page/`);
      return {page};
    }
    const player = new PlayerPage(page, kId);
    await player.open(`${server.url}page/`);
    await page.evaluate(() => document.fonts.ready);
    return {page, player};
  }

  it('takes at most a quarter of a phone\'s window, shut, even before the script runs', async (t) => {
    for (const script of [false, true]) {
      const {page} = await open(t, {width: 390, height: 844}, {script});
      const shut = await look(page);
      assert.ok(shut.covered <= 0.25, `script ${script}: ${shut.covered} of the window`);
      assert.deepEqual(shut.shown, {...all(kShutParts, true), ...all(kFullParts, false)}, `script ${script}`);
      assert.equal(shut.expanded, 'false');
    }
  });

  it('opens the full player by click and shuts it again', async (t) => {
    for (const viewport of [{width: 390, height: 844}, {width: 740, height: 360}]) {
      const {page, player} = await open(t, viewport);
      await player.click('dockToggle');
      await page.waitForTimeout(100);
      const full = await look(page);
      assert.equal(full.expanded, 'true');
      assert.deepEqual(full.shown, all([...kShutParts, ...kFullParts], true), JSON.stringify(viewport));
      assert.deepEqual(await reachFaults(page, kId), [], JSON.stringify(viewport));
      await player.click('dockToggle');
      await page.waitForTimeout(100);
      const shut = await look(page);
      assert.equal(shut.expanded, 'false');
      assert.deepEqual(shut.shown, {...all(kShutParts, true), ...all(kFullParts, false)});
    }
  });

  it('opens by keyboard, reaches the full player\'s controls and shuts with Esc', async (t) => {
    const {page, player} = await open(t, {width: 390, height: 844});
    await player.element('dockToggle').focus();
    await page.keyboard.press('Enter');
    assert.equal((await look(page)).expanded, 'true');
    // Tab goes on from the toggle through the full player's controls.
    const reached = new Set();
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press('Tab');
      reached.add(await focused(page));
    }
    for (const control of ['seek', 'shuffleBtn', 'loopBtn', 'volume', 'queueToggle']) {
      assert.ok(reached.has(control), `${control} not reached: ${[...reached]}`);
    }
    await player.element('seek').focus();
    await page.keyboard.press('Escape');
    assert.equal((await look(page)).expanded, 'false');
    assert.equal(await focused(page), 'dockToggle');
  });

  it('shuts with the browser\'s back, staying on the page', async (t) => {
    const {page, player} = await open(t, {width: 390, height: 844});
    const url = page.url();
    const steps = await page.evaluate(() => history.length);
    await player.click('dockToggle');
    assert.equal((await look(page)).expanded, 'true');
    await page.goBack();
    await player.waitUntil((root) => root.querySelector('#dockToggle').getAttribute('aria-expanded') === 'false');
    assert.equal(page.url(), url);
    // Shut by its control, it leaves no further step behind in the history:
    // the one it took is given back, and taken again by the next opening.
    for (let i = 0; i < 3; ++i) {
      await player.click('dockToggle');
      await player.click('dockToggle');
    }
    await page.waitForTimeout(100);
    assert.equal(await page.evaluate(() => history.length), steps + 1);
    assert.equal(page.url(), url);
  });

  it('keeps the full layout where there is room', async (t) => {
    for (const viewport of [{width: 1440, height: 900}, {width: 768, height: 1024}]) {
      const {page} = await open(t, viewport);
      const full = await look(page);
      const expected = all([...kShutParts, ...kFullParts], true);
      expected.dockToggle = false;
      assert.deepEqual(full.shown, expected, JSON.stringify(viewport));
    }
  });
});
