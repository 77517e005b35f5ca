// Web versions that `lumora publish` makes of lossless tracks: the browser
// plays each, and the length the queue reads from its MP4 header is the
// one the media element reports, to the second shown.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId} from './sample_site.mjs';
import {publishPage} from './site.mjs';

// Lengths a few milliseconds either side of a whole second, at the rates
// AAC keeps and one it resamples: AAC's priming and last frame must not
// show as another second.
const kTracks = [
  {seconds: 2.999, rate: 44100, channels: 2},
  {seconds: 3.001, rate: 48000, channels: 2},
  {seconds: 5.999, rate: 22050, channels: 1},
  {seconds: 61.5, rate: 44100, channels: 2},
  {seconds: 1.001, rate: 96000, channels: 2},
];

function makeFlac(dir, t, i) {
  const file = path.join(dir, `web-${i}.flac`);
  execFileSync('sox', [
    '-n', '-r', String(t.rate), '-c', String(t.channels), '-b', '16', file, 'synth',
    String(t.seconds), 'pinknoise', 'synth', String(t.seconds), 'sine', 'mix', '330', 'vol', '0.3'
  ]);
  return file;
}

describe('web versions', () => {
  let browser;
  let dir;

  before(async () => {
    browser = await launchBrowser();
    process.env.XDG_CACHE_HOME = tempDir('web-cache');
    const sources = tempDir('web-media');
    dir = tempDir('web-site');
    publishPage(
        dir, kTracks.map((t, i) => ({
                           media: makeFlac(sources, t, i),
                           title: `Web ${i + 1}`,
                           artist: 'Sox Ensemble',
                           genre: 'Focus',
                         })),
        undefined, []);
  });
  after(async () => {
    await browser?.close();
  });

  it('plays every web version and reads its length from the header', async (t) => {
    const server = await startServer(dir);
    t.after(() => server.close());
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.audioElementsMade = 0;
      const create = Document.prototype.createElement;
      Document.prototype.createElement = function(name, ...rest) {
        if (String(name).toLowerCase() === 'audio') window.audioElementsMade++;
        return create.call(this, name, ...rest);
      };
    });
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.waitForLengths();
    assert.equal(await page.evaluate(() => window.audioElementsMade), 0, 'a probe was made');
    const shown = await page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} .queue-time`)].map((e) => e.textContent),
        kPlayerId);
    const urls = kTracks.map((_, i) => `${server.url}media/web-${i}.m4a`);
    const played = await page.evaluate(
        (urls) => Promise.all(urls.map((url) => new Promise((resolve) => {
                                         const audio = document.createElement('audio');
                                         audio.muted = true;
                                         audio.onplaying = () => {
                                           audio.pause();
                                           resolve(audio.duration);
                                         };
                                         audio.onerror = () => resolve(null);
                                         audio.src = url;
                                         audio.play().catch(() => resolve(null));
                                       }))),
        urls);
    const asShown = played.map(
        (s) => s > 0 ? `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, '0')}` :
                       'did not play');
    assert.deepEqual(
        shown, asShown, kTracks.map((t, i) => `${t.seconds}s ${played[i]}`).join(', '));
  });
});
