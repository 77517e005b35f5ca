// Track lengths read from the files' own headers, and the media element
// that takes over whenever a header cannot give a certain length: another
// format, a server without range requests, a file that is not audio or is
// damaged. Every length must be the one the browser's element reports.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createReadStream, readFileSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, makeTone, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId} from './sample_site.mjs';
import {publishPage} from './site.mjs';

// Lengths just below a whole second tell a length rounded up from one
// truncated as the player shows it.
const kHeaderTracks = [
  {file: 'short.wav', seconds: 2.999, time: '0:02'},
  {file: 'stereo.wav', seconds: 61.5, time: '1:01', sox: ['-r', '44100', '-c', '2', '-b', '24']},
  {file: 'almost.ogg', seconds: 4.98, time: '0:04'},
  {file: 'whole.ogg', seconds: 3, time: '0:03'},
  {file: 'stereo.ogg', seconds: 4.999, time: '0:05', sox: ['-r', '48000', '-c', '2']},
  {file: 'almost.flac', seconds: 5.999, time: '0:05'},
  {file: 'long.flac', seconds: 65, time: '1:05', sox: ['-r', '44100', '-c', '2']},
  // No MP3 encoder here: silent frames after a Xing header. 115 frames are
  // 3.004 s, less a LAME tag's delay and padding 2.968 s.
  {file: 'xing.mp3', mp3: {frames: 115}, time: '0:03'},
  {file: 'lame.mp3', mp3: {frames: 115, delay: 576, padding: 1000}, time: '0:02'},
  {file: 'tagged.mp3', mp3: {frames: 2000, delay: 576, padding: 1000, id3: 6000}, time: '0:52'},
  {file: 'stereo.mp3', mp3: {frames: 115, delay: 576, padding: 1000, stereo: true}, time: '0:02'},
  // MPEG-2 at 22.05 kHz: 576 samples a frame, 192 frames 5.016 s, 4.944 s
  // less delay and padding.
  {file: 'mpeg2.mp3', mp3: {frames: 192, delay: 576, padding: 1000, rate: 22050}, time: '0:04'},
];

// Every format read from headers, at each common rate, a millisecond under
// and over a whole second: a length a few samples off the browser's shows
// another second in one of each pair (Ogg Vorbis's half block is 128 or
// 256 samples, 2.7 to 32 ms). Their times are whatever the browser's own
// element reports.
const kRateTracks = [8000, 22050, 44100, 48000].flatMap(
    (rate) => ['wav', 'ogg', 'flac', 'mp3'].flatMap(
        (format) => [{name: 'under', seconds: 0.999}, {name: 'over', seconds: 1.001}].map(
            ({name, seconds}) => ({
              file: `${name}-${rate}.${format}`,
              seconds,
              ...(format === 'mp3' ? {mp3: mp3OfLength(rate, seconds)} :
                                     {sox: ['-r', String(rate), '-c', '1']}),
            }))));

const kAllTracks = [...kHeaderTracks, ...kRateTracks];

// MP3 frames with a LAME tag whose padding leaves exactly the given length.
function mp3OfLength(rate, seconds) {
  const samplesPerFrame = rate > 24000 ? 1152 : 576;
  const samples = Math.round(rate * seconds);
  const delay = 576;
  const frames = Math.ceil((samples + delay) / samplesPerFrame);
  return {frames, delay, padding: frames * samplesPerFrame - delay - samples, rate};
}

// Frame headers of silent Layer III frames: MPEG-1 at 128 kbit/s (44.1 and
// 48 kHz), MPEG-2 at 64 kbit/s (22.05 kHz), MPEG-2.5 at 16 kbit/s (8 kHz).
const kMp3Frames = {
  44100: {header: [0xfb, 0x90], size: 417, mpeg1: true},
  48000: {header: [0xfb, 0x94], size: 384, mpeg1: true},
  22050: {header: [0xf3, 0x80], size: 208, mpeg1: false},
  8000: {header: [0xe3, 0x28], size: 144, mpeg1: false},
};

// An MP3 of silent Layer III frames at the given rate (mono unless stereo),
// the first one holding a Xing header with the frame count unless counted
// is false, optionally a LAME tag, and optionally an ID3v2 tag in front.
function makeMp3(
    file, {frames, delay, padding, id3 = 0, counted = true, stereo = false, rate = 44100}) {
  const {header, size, mpeg1} = kMp3Frames[rate];
  const frame = () => {
    const b = Buffer.alloc(size);
    b.set([0xff, ...header, stereo ? 0x00 : 0xc0]);
    return b;
  };
  const first = frame();
  const xing = 4 + (mpeg1 ? (stereo ? 32 : 17) : (stereo ? 17 : 9));
  if (counted) {
    first.write('Xing', xing);
    first.writeUInt32BE(1, xing + 4);
    first.writeUInt32BE(frames, xing + 8);
  }
  if (delay !== undefined) {
    const lame = xing + 12;
    first.write('LAME3.100', lame);
    first.writeUIntBE((delay << 12) | padding, lame + 21, 3);
  }
  const parts = [first, ...Array.from({length: frames}, frame)];
  if (id3) {
    const tag = Buffer.alloc(id3);
    tag.write('ID3\x03\x00\x00', 0, 'latin1');
    const size = id3 - 10;
    tag.set([(size >> 21) & 0x7f, (size >> 14) & 0x7f, (size >> 7) & 0x7f, size & 0x7f], 6);
    parts.unshift(tag);
  }
  writeFileSync(file, Buffer.concat(parts));
  return file;
}

function makeMedia(dir, t) {
  const file = path.join(dir, t.file);
  if (t.mp3) return makeMp3(file, t.mp3);
  if (!t.sox) return makeTone(file, t.seconds, 440);
  execFileSync('sox', ['-n', ...t.sox, file, 'synth', String(t.seconds), 'sine', '440']);
  return file;
}

// Files no header gives a certain length for; the element decides.
function makeDamagedMedia(dir) {
  const made = {};
  const write = (name, bytes) => {
    made[name] = path.join(dir, name);
    writeFileSync(made[name], bytes);
  };
  write('notes.wav', Buffer.from('these are notes, not sound\n'.repeat(40)));
  const wav = readFileSync(makeTone(path.join(dir, 'source.wav'), 3, 440));
  const dataAt = wav.indexOf('data');
  write('cut.wav', wav.subarray(0, dataAt + 8 + 100));  // data size past the end
  const streamed = Buffer.from(wav);
  streamed.writeUInt32LE(0xffffffff, dataAt + 4);  // as written to a pipe
  write('streamed.wav', streamed);
  write('noise.ogg', Buffer.concat([Buffer.from('OggS'), Buffer.alloc(2000, 7)]));
  // Block sizes of 1 and 2 samples, which no Vorbis stream has: the half
  // block the length depends on is unknown.
  const ogg = Buffer.from(readFileSync(makeTone(path.join(dir, 'source.ogg'), 3, 440)));
  ogg[ogg.indexOf('\x01vorbis', 0, 'latin1') + 28] = 0x10;
  write('blocks.ogg', ogg);
  const flac = Buffer.from(readFileSync(makeTone(path.join(dir, 'source.flac'), 3, 440)));
  // The total of samples: the low 4 bits of STREAMINFO's byte 13 and the
  // 4 bytes after it; 0 says the encoder did not know it.
  const samplesAt = 4 + 4 + 13;
  flac[samplesAt] &= 0xf0;
  flac.fill(0, samplesAt + 1, samplesAt + 5);
  write('unknown.flac', flac);
  made['uncounted.mp3'] = makeMp3(path.join(dir, 'uncounted.mp3'), {frames: 115, counted: false});
  return made;
}

// Counts media elements the page script creates and the probes it
// releases (a detached element loaded without a source).
function countProbes() {
  window.audioElementsMade = 0;
  window.probesReleased = 0;
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function(name, ...rest) {
    if (String(name).toLowerCase() === 'audio') window.audioElementsMade++;
    return create.call(this, name, ...rest);
  };
  const load = HTMLMediaElement.prototype.load;
  HTMLMediaElement.prototype.load = function() {
    if (!this.isConnected && !this.hasAttribute('src')) window.probesReleased++;
    return load.call(this);
  };
}

// The time text the queue shows for each file as a fresh element reports
// its length ("--:--" when it reports none).
function elementTimes(page, urls) {
  return page.evaluate(
      (urls) => Promise
                    .all(urls.map((url) => new Promise((resolve) => {
                                    const audio = document.createElement('audio');
                                    audio.preload = 'metadata';
                                    audio.onloadedmetadata = () => resolve(audio.duration);
                                    audio.onerror = () => resolve(null);
                                    audio.src = url;
                                  })))
                    .then((lengths) => lengths.map((s) => {
                      if (!(s > 0) || !isFinite(s)) return '--:--';
                      return `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, '0')}`;
                    })),
      urls);
}

function queueTimes(page) {
  return page.evaluate(
      (id) => [...document.querySelectorAll(`#${id} .queue-time`)].map((e) => e.textContent),
      kPlayerId);
}

// A server that knows nothing of ranges: every answer is the whole file.
function startServerWithoutRanges(root) {
  const server = createServer((req, res) => {
    const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    let size;
    try {
      const info = statSync(file.endsWith('/') ? path.join(file, 'index.html') : file);
      if (!info.isFile()) throw new Error('not a file');
      size = info.size;
    } catch {
      res.writeHead(404).end();
      return;
    }
    const target = file.endsWith('/') ? path.join(file, 'index.html') : file;
    const type = target.endsWith('.html') ? 'text/html' :
        target.endsWith('.js')            ? 'text/javascript' :
        target.endsWith('.css')           ? 'text/css' :
                                            'application/octet-stream';
    res.writeHead(200, {'Content-Type': type, 'Content-Length': String(size)});
    createReadStream(target).pipe(res);
  });
  return new Promise(
      (resolve) =>
          server.listen(0, '127.0.0.1', () => resolve({
                                          url: `http://127.0.0.1:${server.address().port}/`,
                                          close: () => new Promise((done) => {
                                            server.closeAllConnections();
                                            server.close(() => done());
                                          }),
                                        })));
}

describe('track lengths', () => {
  let browser;
  let dir;
  let damagedDir;
  const damagedNames = [
    'notes.wav', 'cut.wav', 'streamed.wav', 'noise.ogg', 'blocks.ogg', 'unknown.flac',
    'uncounted.mp3'
  ];

  before(async () => {
    browser = await launchBrowser();
    const sourceDir = tempDir('length-media');
    dir = tempDir('length-site');
    publishPage(dir, kAllTracks.map((t, i) => ({
                                      media: makeMedia(sourceDir, t),
                                      title: `Header ${i + 1}`,
                                      artist: 'Sox Ensemble',
                                      genre: 'Focus',
                                    })));
    const damaged = makeDamagedMedia(tempDir('damaged-media'));
    damagedDir = tempDir('damaged-site');
    publishPage(damagedDir, damagedNames.map((name) => ({
                                               media: damaged[name],
                                               title: name,
                                               artist: 'Broken Records',
                                               genre: 'Focus',
                                             })));
  });
  after(async () => {
    await browser?.close();
  });

  async function openPlayer(url, t) {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.addInitScript(countProbes);
    const player = new PlayerPage(page, kPlayerId);
    await player.open(url);
    await player.openQueue();  // lengths are read for the rows in view
    return {page, player};
  }

  // Headers are read in a worker; a page whose policy forbids workers reads
  // them on its own thread.
  const readers = [
    {name: 'in a worker', policy: null, workers: 1},
    {name: 'on the page when workers are forbidden', policy: 'worker-src \'none\'', workers: 0},
  ];
  for (const c of readers) {
    it(`reads WAV, Ogg Vorbis, FLAC and MP3 lengths from their headers ${c.name}`, async (t) => {
      const server = await startServer(dir);
      t.after(() => server.close());
      const context = await browser.newContext();
      t.after(() => context.close());
      if (c.policy) {
        await context.route(server.url, async (route) => {
          const response = await route.fetch();
          await route.fulfill(
              {response, headers: {...response.headers(), 'content-security-policy': c.policy}});
        });
      }
      const page = await context.newPage();
      let workers = 0;
      page.on('worker', () => workers++);
      await page.addInitScript(countProbes);
      const player = new PlayerPage(page, kPlayerId);
      await player.open(server.url);
      await player.waitForLengths();
      assert.equal(await page.evaluate(() => window.audioElementsMade), 0, 'a probe was made');
      assert.equal(workers, c.workers);
      const times = await queueTimes(page);
      assert.deepEqual(times.slice(0, kHeaderTracks.length), kHeaderTracks.map((t) => t.time));
      const urls = kAllTracks.map((t) => `${server.url}media/${t.file}`);
      assert.deepEqual(
          await elementTimes(page, urls), times,
          kAllTracks.map((t, i) => `${t.file} ${times[i]}`).join(', '));
    });
  }

  it('falls back to a media element when the server ignores ranges', async (t) => {
    const server = await startServerWithoutRanges(dir);
    t.after(() => server.close());
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.addInitScript(countProbes);
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    // The playing element gives the first track's length; every other
    // track gets a probe once the queue shows it.
    await player.waitUntil((root) => root.querySelector('#duration').textContent !== '0:00');
    await player.waitForLengths();
    assert.equal(await page.evaluate(() => window.audioElementsMade), kAllTracks.length - 1);
    // Without ranges the element may only estimate some lengths; those
    // estimates are what the queue shows. An Ogg Vorbis estimate depends on
    // how much of the file had arrived, so two elements may differ by a
    // second: there the queue must show a length, not a particular one.
    const urls = kAllTracks.map((t) => `${server.url}media/${t.file}`);
    const shown = await queueTimes(page);
    const expected = await elementTimes(page, urls);
    kAllTracks.forEach((track, i) => {
      if (track.file.endsWith('.ogg'))
        assert.match(shown[i], /^\d+:\d\d$/, track.file);
      else
        assert.equal(shown[i], expected[i], track.file);
    });
  });

  it('leaves files without a certain length in their header to a media element', async (t) => {
    const server = await startServer(damagedDir);
    t.after(() => server.close());
    const {page, player} = await openPlayer(server.url, t);
    await player.waitUntil(
        (root) => window.probesReleased === root.querySelectorAll('.queue-time').length);
    assert.equal(await page.evaluate(() => window.audioElementsMade), damagedNames.length);
    const expected =
        await elementTimes(page, damagedNames.map((name) => `${server.url}media/${name}`));
    assert.equal(expected[0], '--:--', 'a text file has no length');
    // The last arriving length may wait for the next batch of writes.
    await page.waitForFunction(
        ({id, expected}) => [...document.querySelectorAll(`#${id} .queue-time`)]
                                .map((e) => e.textContent)
                                .join() === expected.join(),
        {id: kPlayerId, expected}, {timeout: 5000});
  });
  // The drawer opens from no height: at its first frame a phone's list
  // shows a sliver of its first row, and the rest come into view as it
  // grows, with no scroll to tell.
  it('gives every row a phone\'s opening drawer brings into view its cover and length',
     async (t) => {
       const server = await startServer(dir);
       t.after(() => server.close());
       const context = await browser.newContext({viewport: {width: 390, height: 844}});
       t.after(() => context.close());
       const player = new PlayerPage(await context.newPage(), kPlayerId);
       await player.open(server.url);
       await player.openQueue();
       await player.waitUntil((root) => {
         const list = root.querySelector('#queueList').getBoundingClientRect();
         const inView = [...root.querySelectorAll('.queue-row')].filter((row) => {
           const box = row.getBoundingClientRect();
           return box.top < list.bottom && box.bottom > list.top;
         });
         return inView.length > 2 &&
             inView.every(
                 (row) => row.querySelector('img').getAttribute('src') &&
                     row.querySelector('.queue-time').textContent !== '--:--');
       });
     });

  // A length the markup gives is a guess until the file is read: the read
  // one replaces a differing one.
  it('replaces a length written in the markup by the one read', async (t) => {
    const server = await startServer(dir);
    t.after(() => server.close());
    const context = await browser.newContext();
    t.after(() => context.close());
    await context.route(server.url, async (route) => {
      const response = await route.fetch();
      const body =
          (await response.text())
              .replaceAll('class="track-row-data"', 'class="track-row-data" data-duration="9:59"');
      await route.fulfill({response, body});
    });
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.openQueue();
    const want = kHeaderTracks.slice(0, 3).map((track) => track.time);
    await page.waitForFunction(
        ({id, want}) => [...document.querySelectorAll(`#${id} .queue-time`)]
                            .slice(0, want.length)
                            .map((e) => e.textContent)
                            .join() === want.join(),
        {id: kPlayerId, want}, {timeout: 15000});
  });
});
