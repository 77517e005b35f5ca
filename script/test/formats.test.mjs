// A music library of every format people keep: files made by FFmpeg's
// encoders (and Debian's Musepack encoder) are imported with their tags by
// `lumora track import`, published with web versions where some browser
// cannot play them, and each plays to its end with the length its row
// shows.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId} from './sample_site.mjs';
import {publishImported} from './site.mjs';

// Each format, its file, how FFmpeg makes it from a WAV and what the page
// publishes: its own file (every browser plays it) or an .m4a web version.
// FFmpeg writes no tags into raw AC-3, MP2 and TTA files; their rows take
// the file's name.
const kFormats = [
  {title: 'Wma', file: 'a.wma', args: ['-c:a', 'wmav2', '-b:a', '128k'], web: true},
  {title: 'WvLow', file: 'b.wv', args: ['-c:a', 'wavpack'], quiet: true, web: true},
  {title: 'WvHigh', file: 'c.wv', args: ['-c:a', 'wavpack'], web: true},
  {title: 'Speex', file: 'd.spx', args: ['-ar', '16000', '-ac', '1', '-c:a', 'libspeex'], web: true},
  {title: 'e', file: 'e.ac3', args: ['-c:a', 'ac3'], untagged: true, web: true},
  {title: 'f', file: 'f.tta', args: ['-c:a', 'tta'], untagged: true, web: true},
  {title: 'g', file: 'g.mp2', args: ['-c:a', 'mp2'], untagged: true, web: true},
  {title: 'Aiff', file: 'h.aiff', args: ['-write_id3v2', '1'], web: true},
  {title: 'Alac', file: 'i.m4a', args: ['-c:a', 'alac'], web: true},
  {title: 'VorbisMka', file: 'j.mka', args: ['-c:a', 'libvorbis'], web: true},
  {title: 'OpusWebm', file: 'k.webm', args: ['-c:a', 'libopus'], web: false},
  {title: 'Adts', file: 'l.aac', args: ['-c:a', 'aac', '-write_id3v2', '1'], web: false},
  {title: 'FlacMp4', file: 'm.mp4', args: ['-c:a', 'flac', '-strict', '-2'], web: true},
  {title: 'OpusMp4', file: 'n.mp4', args: ['-c:a', 'libopus', '-strict', '-2'], web: false},
  {title: 'Musepack', file: 'o.mpc', musepack: true, web: true},
];

function makeLibrary(dir) {
  const sources = tempDir('formats-sources');
  const loud = path.join(sources, 'loud.wav');
  const quiet = path.join(sources, 'quiet.wav');
  execFileSync('sox', [
    '-n', '-r', '44100', '-c', '2', '-b', '16', loud, 'synth', '3', 'pinknoise', 'synth', '3',
    'sine', 'mix', '330', 'vol', '0.3'
  ]);
  // A low WavPack bit rate: a quiet mono tone at 8 kHz.
  execFileSync('sox', ['-n', '-r', '8000', '-c', '1', '-b', '16', quiet, 'synth', '3', 'sine', '330',
                       'vol', '0.1']);
  kFormats.forEach((f, i) => {
    const out = path.join(dir, f.file);
    if (f.musepack) {
      execFileSync('mpcenc', [
        '--silent', '--title', f.title, '--artist', `Enc ${f.title}`, '--genre', 'Focus',
        '--album', 'Formats', '--track', String(i + 1), loud, out
      ]);
      return;
    }
    execFileSync('ffmpeg', [
      '-v', 'error', '-y', '-i', f.quiet ? quiet : loud, '-metadata', `title=${f.title}`,
      '-metadata', `artist=Enc ${f.title}`, '-metadata', 'genre=Focus', '-metadata',
      'album=Formats', '-metadata', `track=${i + 1}`, ...f.args, out
    ]);
  });
}

describe('formats of a music library', () => {
  let browser;
  let site;

  before(async () => {
    browser = await launchBrowser();
    process.env.XDG_CACHE_HOME = tempDir('formats-cache');
    const library = path.join(tempDir('formats-library'), 'Formats');
    mkdirSync(library);
    makeLibrary(library);
    site = tempDir('formats-site');
    publishImported(site, library, undefined, []);
  });
  after(async () => {
    await browser?.close();
  });

  it('imports every file with its tags and plays each to its end at its row length', async (t) => {
    const server = await startServer(site);
    t.after(() => server.close());
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.waitForLengths();
    const rows = await page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} .track-row-data`)].map((e) => ({
          url: e.dataset.url,
          title: e.dataset.title,
          artist: e.dataset.artist,
          genre: e.dataset.genre,
        })),
        kPlayerId);
    const shown = await page.evaluate(
        (id) => [...document.querySelectorAll(`#${id} .queue-time`)].map((e) => e.textContent),
        kPlayerId);
    // Tagged files come in their track order, the untagged ones after.
    const expected = [...kFormats.filter((f) => !f.untagged), ...kFormats.filter((f) => f.untagged)];
    assert.deepEqual(rows.map((r) => r.title), expected.map((f) => f.title));
    for (const [i, f] of expected.entries()) {
      const row = rows[i];
      if (!f.untagged) {
        assert.equal(row.artist, `Enc ${f.title}`, f.file);
        assert.equal(row.genre, 'Focus', f.file);
      }
      const stem = f.file.replace(/\.[^.]*$/, '');
      assert.equal(
          row.url.endsWith(f.web ? `${stem}.m4a` : f.file), true,
          `${f.file} published as ${row.url}, ${f.web ? 'not as a web version' : 'not as it is'}`);
    }
    // Each played to its end, fast and muted.
    const played = await page.evaluate(
        (urls) => Promise.all(urls.map((url) => new Promise((resolve) => {
                                         const audio = document.createElement('audio');
                                         audio.muted = true;
                                         audio.onplaying = () => {
                                           audio.playbackRate = 8;
                                         };
                                         audio.onended = () => resolve(audio.duration);
                                         audio.onerror = () => resolve(null);
                                         audio.src = url;
                                         audio.play().catch(() => resolve(null));
                                       }))),
        rows.map((r) => new URL(r.url, server.url).href));
    const asShown = played.map(
        (s) => s > 0 ? `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, '0')}` :
                       'did not play');
    assert.deepEqual(
        expected.map((f, i) => `${f.file} ${shown[i]}`),
        expected.map((f, i) => `${f.file} ${asShown[i]}`));
    for (const [i, f] of expected.entries()) {
      assert.ok(played[i] > 2.9 && played[i] < 3.2, `${f.file} played for ${played[i]} s, not 3`);
    }
  });
});
