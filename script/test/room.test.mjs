// The room the docked player keeps at the end of the page: scrolled to the
// end, the page's last content ends above the dock (and above the open
// drawer), on the default page and on pages of the user's own, long and
// short, at every width.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, makeTracks} from './sample_site.mjs';
import {publishPage} from './site.mjs';

const kWidths = [320, 390, 768, 1024, 1440, 2560];

// A light page of the user's own with the given number of paragraphs.
function templateOf(paragraphs) {
  const text = Array.from(
      {length: paragraphs},
      (_, i) => `<p>Paragraph ${i + 1}: the user's own words, long enough to wrap on a phone.</p>`);
  return `<!doctype html>
<html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Own page</title>
<style>body { background: #fff; color: #111; margin: 2rem; font: 18px/1.6 serif; }</style>
</head>
<body><h1>Own page</h1>
${text.join('\n')}
</body></html>
`;
}

// Scrolled to the end: the bottom of the page's last content and the top
// of what the player covers (the dock, or the drawer when it is open).
function measure(page) {
  return page.evaluate((id) => {
    window.scrollTo(0, document.documentElement.scrollHeight);
    const root = document.getElementById(id);
    const content = [...document.querySelectorAll('p, .page > *')].filter(
        (e) => !root.contains(e) && e.getBoundingClientRect().height > 0);
    const last = content[content.length - 1];
    const drawer = root.querySelector('.queue-drawer');
    const open = !drawer.classList.contains('is-hidden');
    const cover = (open ? drawer : root.querySelector('.glass-player')).getBoundingClientRect();
    return {lastBottom: last.getBoundingClientRect().bottom, coverTop: cover.top};
  }, kPlayerId);
}

describe('room for the dock', () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchBrowser();
    const dir = tempDir('room');
    const tracks = makeTracks(tempDir('room-tones'));
    publishPage(path.join(dir, 'default'), tracks);
    for (const [name, paragraphs] of [['long', 61], ['short', 3]]) {
      const template = path.join(dir, `${name}.html`);
      writeFileSync(template, templateOf(paragraphs));
      publishPage(
          path.join(dir, name), tracks, {},
          ['--media-quality', 'original', '--page-template', template]);
    }
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  for (const name of ['default', 'long', 'short']) {
    it(`keeps the ${name} page's end above the dock at every width`, async (t) => {
      const context = await browser.newContext();
      t.after(() => context.close());
      const page = await context.newPage();
      const player = new PlayerPage(page, kPlayerId);
      await player.open(`${server.url}${name}/`);
      await page.evaluate(() => document.fonts.ready);
      for (const width of kWidths) {
        const height = width < 768 ? 844 : 900;
        await page.setViewportSize({width, height});
        await page.waitForTimeout(100);  // the observer's answer to the new size
        const shut = await measure(page);
        assert.ok(
            shut.lastBottom <= shut.coverTop + 0.5,
            `${width}×${height}: the content ends at ${shut.lastBottom}, the dock starts at ${
                shut.coverTop}`);
        await player.openQueue();
        await page.waitForTimeout(450);  // the drawer's transition
        const open = await measure(page);
        assert.ok(
            open.lastBottom <= open.coverTop + 0.5,
            `${width}×${height}, drawer open: the content ends at ${
                open.lastBottom}, the drawer starts at ${open.coverTop}`);
        await player.click('queueToggle');
        await page.waitForTimeout(450);
      }
    });
  }

  it('keeps the room after content the page adds later', async (t) => {
    const context = await browser.newContext({viewport: {width: 390, height: 844}});
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}long/`);
    const faults = [];
    for (const [name, add] of [
             ['a paragraph', () => document.body.append(Object.assign(document.createElement('p'), {textContent: 'Added later.'}))],
             ['a block of paragraphs', () => {
               const block = document.createElement('section');
               block.innerHTML = '<p>One more.</p><p>And the last one, added late.</p>';
               document.body.appendChild(block);
             }],
           ]) {
      await page.evaluate(add);
      await page.waitForTimeout(100);
      const shut = await measure(page);
      const last = await page.evaluate(() => document.body.lastElementChild.className);
      if (last !== 'lumora-room') faults.push(`after ${name} the body ends in "${last}"`);
      if (shut.lastBottom > shut.coverTop + 0.5) {
        faults.push(`after ${name} the content ends at ${shut.lastBottom}, the dock starts at ${shut.coverTop}`);
      }
    }
    assert.deepEqual(faults, []);
  });

  it('gives the room back when the player is taken down', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(`${server.url}long/`);
    const height = () => page.evaluate(() => document.documentElement.scrollHeight);
    const withRoom = await height();
    await page.evaluate((id) => window.lumora(`#${id}`).destroy(), kPlayerId);
    // A second start takes the first down; the one started here is then
    // taken down by hand, so no player keeps room.
    const without = await page.evaluate(() => document.documentElement.scrollHeight);
    assert.ok(withRoom > without, `${withRoom} before, ${without} after`);
    assert.equal(await height(), without);
  });
});
