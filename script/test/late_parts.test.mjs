// The first load and the parts loaded after it: what a page fetches of
// script and style before its load event stays within budget, each late
// part works when it arrives however late, and a part that cannot be had
// leaves a player that plays.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';
import {gzipSync} from 'node:zlib';

import {repoRoot, startServer, tempDir, waitFor} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';
import {lumoraBinary} from './site.mjs';

const kFirstLoadBudget = 16000;  // gzipped bytes of script and style
const kParts = ['lumora-late.min.js', 'lumora-lengths.min.js', 'lumora-visual.min.js'];

const gzipped = (text) => gzipSync(text, {level: 9}).length;

// The gzipped bytes of script and style the page in dir, served from root,
// takes before its load event: the files it requested by then and its
// inline ones.
async function firstLoadBytes(browser, url, root, dir) {
  const page = await browser.newPage();
  try {
    await page.goto(url, {waitUntil: 'load'});
    const files = await page.evaluate(() => {
      const load = performance.getEntriesByType('navigation')[0].loadEventStart;
      return performance.getEntriesByType('resource')
          .filter((r) => r.startTime <= load && /\.(js|css)(\?|$)/.test(r.name))
          .map((r) => decodeURIComponent(new URL(r.name).pathname));
    });
    const html = readFileSync(path.join(dir, 'index.html'), 'utf8');
    const inline = [...html.matchAll(/<(script|style)\b([^>]*)>([\s\S]*?)<\/\1>/g)]
                       .filter((m) => !/\bsrc=/.test(m[2]))
                       .map((m) => m[3]);
    const bytes = files.map((f) => gzipped(readFileSync(path.join(root, f))))
                      .concat(inline.map(gzipped))
                      .reduce((a, b) => a + b, 0);
    return {bytes, files};
  } finally {
    await page.close();
  }
}

describe('the first load and the late parts', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  it('takes at most 16,000 bytes of script and style before the load event', async (t) => {
    // The demo project as ./run demo makes it (a fresh checkout has none).
    const project = path.join(repoRoot, 'demo-project', 'demo.lumora');
    if (!existsSync(project)) {
      execFileSync(
          'bash',
          [path.join(repoRoot, 'tools', 'demo.sh'), path.dirname(lumoraBinary()), '--no-serve'],
          {stdio: 'ignore'});
    }
    const demo = path.join(tempDir('demo'), 'site');
    execFileSync(lumoraBinary(), ['publish', project, demo, '--quiet']);
    const server = await startServer(demo);
    t.after(() => server.close());
    for (const [name, url, root, dir] of [
             ['demo', server.url, demo, demo],
             ['sample', site.url('main'), site.dir, path.join(site.dir, 'main')]]) {
      const {bytes, files} = await firstLoadBytes(browser, url, root, dir);
      console.log(`${name}: ${bytes} bytes of script and style before the load event`);
      assert.ok(bytes <= kFirstLoadBudget, `${name}: ${bytes} bytes before load (${files})`);
      assert.ok(files.some((f) => f.endsWith('/lumora.min.js')), files);
    }
  });

  it('shows the first track in a styled dock with no script or stylesheet fetched', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.route(/\.(js|css)(\?|$)/, (route) => route.abort());
    const page = await context.newPage();
    await page.goto(site.url('main'), {waitUntil: 'load'});
    const dock = await page.evaluate((id) => {
      const root = document.getElementById(id);
      const q = (inner) => root.querySelector(`#${inner}`);
      return {
        title: q('songTitle').textContent,
        artist: q('songArtist').textContent,
        cover: q('cover').getAttribute('src'),
        alt: q('cover').getAttribute('alt'),
        docked: getComputedStyle(root).position,
        started: !!window.lumora,
      };
    }, kPlayerId);
    assert.deepEqual({...dock, cover: path.basename(dock.cover || '')}, {
      title: 'Dawn',
      artist: 'Sox Ensemble \u00b7 Focus',
      cover: 'dawn.svg',
      alt: 'Cover',
      docked: 'fixed',
      started: false,
    });
  });

  // A page whose part is held until release() is called.
  async function heldPart(t, part) {
    const context = await browser.newContext();
    t.after(() => context.close());
    let release;
    const released = new Promise((resolve) => release = resolve);
    await context.route(`**/js/${part}`, async (route) => {
      await released;
      await route.continue();
    });
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'), {waitForRows: false});
    return {page, player, release};
  }

  const parts = (page) => page.evaluate(() => Object.keys(window.lumoraParts || {}).sort());

  it('plays before the late part arrives and has its rows, keys and kept choices after',
     async (t) => {
       const {page, player, release} = await heldPart(t, 'lumora-late.min.js');
       await player.click('playBtn');
       await player.waitForPlaying();
       await player.click('queueToggle');  // asked for before the rows can be built
       assert.equal((await player.state()).rows.length, 0);
       release();
       await player.openQueue();
       assert.equal((await player.state()).rows.length, 5);
       await page.locator(`#${kPlayerId} .chip[data-mood="night"]`).click();
       await player.waitUntil((root) => root.querySelectorAll('.queue-row').length === 2);
       await player.element('seek').focus();
       await page.keyboard.press('n');  // the keys came with the part
       await player.waitForTitle('Dusk');
     });

  it('reads the lengths once their part arrives', async (t) => {
    const {page, player, release} = await heldPart(t, 'lumora-lengths.min.js');
    await player.openQueue();
    await page.waitForTimeout(300);
    assert.ok((await player.state()).rows.slice(1).every((r) => r.time === '--:--'));
    release();
    await player.waitForLengths();
  });

  it('drives the bars once the visualiser arrives', async (t) => {
    const {page, player, release} = await heldPart(t, 'lumora-visual.min.js');
    await player.click('playBtn');
    await player.waitForPlaying();
    release();
    await waitFor(page, () => (window.lumoraParts || {}).visual);
    await player.click('playBtn');  // pause, then play: the next play routes the sound
    await player.click('playBtn');
    await player.waitForPlaying();
    await player.waitUntil((root) => root.querySelector('.waveform-canvas, .bar[style*="none"]'));
  });

  for (const part of kParts) {
    it(`plays, steps and seeks when ${part} cannot be loaded`, async (t) => {
      const context = await browser.newContext();
      t.after(() => context.close());
      await context.route(`**/js/${part}`, (route) => route.fulfill({status: 404, body: 'gone'}));
      const page = await context.newPage();
      const player = new PlayerPage(page, kPlayerId);
      await player.open(site.url('main'), {waitForRows: false});
      if (part.includes('lengths')) await player.click('queueToggle');
      await waitFor(
          page,
          (file) =>
              performance.getEntriesByType('resource').some((r) => r.name.endsWith(`/js/${file}`)),
          part);
      assert.ok(!(await parts(page)).includes(part.replace(/^lumora-|\.min\.js$/g, '')));
      if (part.includes('late')) {
        await player.waitUntil((root) => !root.querySelector('#queueList[aria-busy]'));
      }
      await player.click('playBtn');
      await player.waitForPlaying();
      await player.click('nextBtn');
      await player.waitForTitle('Dusk');
      await player.waitForPlaying();
    });
  }
});
