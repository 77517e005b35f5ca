// Start-up of published players: what a visitor sees before touching
// anything, lengths arriving, an empty playlist, a large playlist and two
// players on one page.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, it} from 'node:test';

import {makeTone, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId, kPlaylist, useSampleSite} from './sample_site.mjs';
import {publishPage} from './site.mjs';

describe('start-up', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  it('loads the first track without playing and lists every track', async () => {
    const page = await browser.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    await player.openQueue();
    await player.waitForLengths();
    const s = await player.state();
    assert.equal(s.title, 'Dawn');
    assert.equal(s.artist, 'Sox Ensemble \u00B7 Focus');
    assert.match(s.cover, /dawn\.svg$/);
    assert.equal(s.playing, false);
    assert.equal(s.paused, true);
    assert.equal(s.playLabel, 'Play');
    assert.deepEqual(
        s.rows.map((r) => [r.num, r.song, r.artist, r.time, r.active]),
        kPlaylist.map(
            (t, i) => [`0${i + 1}`, t.title, `${t.artist} \u00B7 ${t.genre}`, t.time, i === 0]),
    );
    // The playing element reports the first track's length as well.
    assert.equal(s.duration, '0:06');
    assert.equal(Number(s.seekMax), 6);
    const disabled = await page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} button, #${id} input`)]
                    .filter((e) => e.disabled)
                    .length,
        kPlayerId,
    );
    assert.equal(disabled, 0);
    await page.close();
  });

  it('builds 64 bars with their heights and delays', async () => {
    const page = await browser.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    const bars = await page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} #waveform .bar`)].map(
            (bar) => ({
              tag: bar.tagName,
              height: bar.style.getPropertyValue('--height'),
              delay: bar.style.getPropertyValue('--delay'),
              inline: bar.style.height,
            })),
        kPlayerId,
    );
    assert.equal(bars.length, 64);
    bars.forEach((bar, i) => {
      assert.equal(bar.tag, 'SPAN');
      const h = Number(bar.height.replace('%', ''));
      assert.ok(Number.isInteger(h) && h >= 18 && h <= 100, `bar ${i} height ${bar.height}`);
      const base = 18 + Math.round(Math.abs(Math.sin(0.55 * i)) * 66);
      assert.ok(h >= base && h <= base + 16, `bar ${i} height ${h} outside its range`);
      assert.equal(bar.delay, `${(i % 12) * 0.045}s`);
      // The style object rounds what it stores; compare the number.
      assert.match(bar.inline, /%$/);
      assert.ok(
          Math.abs(parseFloat(bar.inline) - Math.max(12, h * 0.45)) < 1e-4,
          `bar ${i} inline ${bar.inline}`);
    });
    await page.close();
  });

  it('shows --:-- until each length arrives', async (t) => {
    // Media answers are held back so that the page can be read before them
    // (its rows come with a part loaded once the page has loaded).
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.route('**/*.wav', async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 4000));
      await route.continue().catch(() => {});
    });
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    const before = await player.state();
    assert.deepEqual(
        before.rows.map((r) => r.time),
        kPlaylist.map(() => '--:--'),
    );
    assert.equal(before.duration, '0:00');
    await player.waitForLengths();
    const arrived = await player.state();
    assert.deepEqual(
        arrived.rows.map((r) => r.time),
        kPlaylist.map((t) => t.time),
    );
    // Rows updated in place hold exactly what a rebuild gives.
    const inPlace = await page.evaluate(
        (id) => document.querySelector(`#${id} #queueList`).innerHTML, kPlayerId);
    await page.locator(`#${kPlayerId} .chip[data-mood="all"]`).dispatchEvent('click');
    const rebuilt = await page.evaluate(
        (id) => document.querySelector(`#${id} #queueList`).innerHTML, kPlayerId);
    assert.equal(inPlace, rebuilt);
    await page.close();
  });

  it('disables the controls of an empty playlist', async () => {
    const page = await browser.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('empty'));
    const s = await player.state();
    const disabled = await page.evaluate(
        (id) => ['playBtn', 'prevBtn', 'nextBtn', 'seek', 'shuffleBtn', 'loopBtn', 'volume',
                 'volumeIcon']
                    .filter(
                        (inner) => !document.querySelector(`#${id} #${inner}`).disabled,
                        ),
        kPlayerId,
    );
    assert.deepEqual(disabled, [], 'controls left enabled');
    assert.equal(s.title, 'Your queue is empty');
    assert.equal(s.artist, '');
    assert.equal(s.cover, null);
    assert.equal(s.coverAlt, '');
    assert.equal(s.src, null);
    assert.deepEqual(s.rows, []);
    assert.deepEqual(s.empty, ['Your queue is empty']);
    assert.equal(await page.locator(`#${kPlayerId} .bar`).count(), 64);
    await page.close();
  });

  it('keeps two players on one page independent', async () => {
    const page = await browser.newPage();
    const first = new PlayerPage(page, 'lumora1');
    const second = new PlayerPage(page, 'lumora2');
    await first.open(site.url('two'));
    await first.openQueue();
    await second.openQueue();
    await second.waitForLengths();
    await first.waitForLengths();
    assert.equal((await first.state()).title, 'Dawn');
    assert.equal((await second.state()).title, 'Ember');
    assert.deepEqual(
        (await second.state()).rows.map((r) => [r.song, r.time]),
        [
          ['Ember', '1:05'],
          ['Fog', '0:05'],
        ],
    );
    assert.equal(await page.locator('#lumora2 .bar').count(), 64);

    await second.click('playBtn');
    await second.waitForPlaying();
    await second.click('shuffleBtn');
    await second.click('queueToggle');
    const a = await first.state();
    assert.equal(a.playing, false);
    assert.equal(a.paused, true);
    assert.equal(await first.element('shuffleBtn').getAttribute('aria-pressed'), 'false');
    assert.equal(await first.element('queueDrawer').getAttribute('class'), 'queue-drawer');
    assert.equal(
        await second.element('queueDrawer').getAttribute('class'), 'queue-drawer is-hidden');
    assert.equal(await second.element('shuffleBtn').getAttribute('aria-pressed'), 'true');

    await first.click('nextBtn');
    await first.waitForPlaying();
    assert.equal((await first.state()).title, 'Dusk');
    assert.equal((await second.state()).title, 'Ember');
    await page.close();
  });

  it('takes the first player down when one starts again in its element', async () => {
    const page = await browser.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    await page.evaluate((id) => {
      window.again = window.lumora(`#${id}`);
      window.plays = 0;
      document.querySelector(`#${id} #audio`).addEventListener('play', () => window.plays++);
    }, kPlayerId);
    // One handler per control: one press is one step, one flip, one play.
    // (Each of two players would flip its own mode once, but the drawer
    // and the mute of the one element twice.)
    await player.click('nextBtn');
    await player.waitForTitle('Dusk');
    await player.waitForPlaying();
    await player.click('shuffleBtn');
    await player.click('queueToggle');
    await player.click('volumeIcon');
    await page.waitForTimeout(300);
    let s = await player.state();
    assert.deepEqual(
        [await player.element('queueToggle').getAttribute('aria-expanded'), s.muted],
        ['true', true]);
    assert.deepEqual(
        [s.title, s.rows.length, await page.evaluate(() => window.plays)], ['Dusk', 5, 1]);
    assert.equal(await player.element('shuffleBtn').getAttribute('aria-pressed'), 'true');
    assert.equal(await page.locator(`#${kPlayerId} .bar`).count(), 64);

    // Taken down, the player stops and answers no control.
    await page.evaluate(() => window.again.destroy());
    await player.waitUntil((root, audio) => audio.paused && !root.classList.contains('is-playing'));
    await player.click('nextBtn');
    await player.click('playBtn');
    await page.waitForTimeout(300);
    s = await player.state();
    assert.deepEqual([s.title, s.paused, s.playing], ['Dusk', true, false]);
    await page.close();
  });

  it('lets later tracks learn their lengths while earlier ones never answer', async (t) => {
    // Six stalled answers fill every probe slot; a stalled probe gives up
    // its slot after a while, so the tracks behind them still get lengths.
    const sourceDir = tempDir('stall');
    const dir = tempDir('stall-site');
    const tracks =
        Array.from({length: 9}, (_, i) => ({
                                  media: makeTone(path.join(sourceDir, `s${i}.wav`), i + 1, 440),
                                  title: `Stall ${i + 1}`,
                                  artist: 'Slow Server',
                                  genre: 'Focus',
                                }));
    publishPage(dir, tracks);
    const server = await startServer(dir);
    t.after(() => server.close());
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.route(/\/s[0-5]\.wav$/, () => {});  // never answered
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.openQueue();
    await player.waitUntil((root) => {
      const list = root.querySelector('#queueList');
      list.scrollTop = list.scrollHeight;
      const times = [...root.querySelectorAll('.queue-time')].map((e) => e.textContent);
      return times.slice(6).every((time) => time !== '--:--');
    }, 60000);
    const s = await player.state();
    assert.deepEqual(
        s.rows.map((r) => r.time),
        ['--:--', '--:--', '--:--', '--:--', '--:--', '--:--', '0:07', '0:08', '0:09']);
  });

  it('builds every row of a large playlist, reading lengths only for rows in view', async (t) => {
    // Past a thousand tracks: more than the browser's media players per page.
    const sourceDir = tempDir('many');
    const dir = tempDir('many-site');
    const tone = makeTone(path.join(sourceDir, 'tick.wav'), 2, 440);
    const count = 1010;
    const tracks = Array.from({length: count}, (_, i) => ({
                                                 media: tone,
                                                 cover: '',
                                                 title: `Tick ${i + 1}`,
                                                 artist: 'Metronome',
                                                 genre: 'Focus',
                                               }));
    publishPage(dir, tracks);
    const server = await startServer(dir);
    t.after(() => server.close());
    const page = await browser.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    const cdp = await page.context().newCDPSession(page);
    // The names of the rows a screen reader finds in the queue list.
    const rowsHeard = async () => {
      const {result} = await cdp.send(
          'Runtime.evaluate', {expression: `document.querySelector('#${kPlayerId} #queueList')`});
      const {nodes} =
          await cdp.send('Accessibility.queryAXTree', {objectId: result.objectId, role: 'option'});
      return nodes.map((n) => n.name?.value || '');
    };
    assert.deepEqual(await rowsHeard(), [], 'the hidden drawer is in the accessibility tree');
    await player.openQueue();
    await page.waitForTimeout(500);  // the drawer's transition
    assert.match((await rowsHeard())[0] || '', /^01, Tick 1, Metronome/);
    // Every row exists, so that the browser finds a title far down the
    // queue, and the row found is then heard as well.
    const found = await page.evaluate(() => window.find('Tick 1007'));
    assert.equal(found, true, 'the browser cannot find a title far down the queue');
    await page.waitForTimeout(200);
    assert.ok((await rowsHeard()).some((name) => /^1007, Tick 1007, /.test(name)));
    await player.waitUntil((root) => {
      const list = root.querySelector('#queueList');
      list.scrollTop = list.scrollHeight;
      return [...root.querySelectorAll('.queue-time')].slice(-3).every(
          (cell) => cell.textContent === '0:02');
    }, 60000);
    const rows = (await player.state()).rows;
    assert.equal(rows.length, count);
    assert.deepEqual([rows[9].num, rows[1009].num], ['10', '1010']);
    assert.equal(rows[500].time, '--:--', 'a row never shown had its length read');
    assert.equal(rows[0].time, '0:02');

    // A change of filter takes the old rows away in slices behind the new
    // ones; at the end exactly the new rows remain, with the known lengths.
    await page.locator(`#${kPlayerId} .chip[data-mood="focus"]`).click();
    await player.waitUntil(
        (root) => !root.querySelector('#queueList').hasAttribute('aria-busy') &&
            root.querySelectorAll('.queue-row').length === 1010);
    const again = (await player.state()).rows;
    assert.deepEqual(again.map((r) => r.num), rows.map((r) => r.num));
    assert.deepEqual(again.map((r) => r.time), rows.map((r) => r.time));
    await page.close();
  });
});
