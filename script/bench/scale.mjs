// Large playlists: published players of 1,000 and 5,000 tracks side by
// side with their floor, a bare page of one <audio> element and a list of
// the same titles that plays the title clicked. For each page, as medians
// over several loads: the first frame that shows the player (or the list),
// from its start and to its end, once it is laid out and painted,
// a click on another track until it plays, the bytes fetched before the
// queue is first opened (and what they were), the page's DOM nodes, the
// longest main-thread task at start-up (less the browser's parse of the
// markup in it, given apart) and on a filter change, and the main thread's
// work per second while a track plays, with its workers' and without, the
// gzipped bytes of script and style (inline ones too) taken before the
// page's load event, and the queue's search beside a floor page that
// filters its list (search_keys.mjs); the heap above the floor's is given
// beside. The pages are loaded in turn, so their ratios come from one
// interleaved run.
// Under 1,000 tracks the floor's page with an empty stylesheet and script
// in its head is loaded too, for its first frame: the least those fetches
// add, which then outweighs the playlist, so that the first frame is
// bounded only from 1,000 tracks.
// Run by ./run bench, or alone:
// node script/bench/scale.mjs [N...] (up to the player's 100,000 tracks;
// every target: 10 100 1000 5000 20000 100000).
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {deflateSync, gzipSync} from 'node:zlib';

import {launchBrowser, startServer, tempDir} from '../test/harness.mjs';
import {publishImported, publishPage} from '../test/site.mjs';

import {kFloorSearch, kFloorSearchScript, kSearchQuery, measureSearch} from './search_keys.mjs';
import {median, traceTasks} from './trace.mjs';

const kPlayerId = 'lumora1';
const kViewport = {
  width: 1280,
  height: 800
};
// The first track is long enough to measure playing; the others are short
// files of their own, so that no answer comes from a cache of another and
// publishing, which merges links to one file, keeps them apart.
const kPlayingSeconds = 4;
const kClicks = 4;
const kAfterScrollMs = 300;

// A rising tone that swells three times a second, so that the visualiser's
// bars move all the time, as with music; 16-bit, which every browser plays
// (publishing warns of sox's own 32-bit samples, a line for every track).
function tone(file, seconds) {
  execFileSync('sox', [
    '-n', '-r', '8000', '-c', '1', '-b', '16', file, 'synth', String(seconds), 'sine', '100-3000',
    'tremolo', '3', '60'
  ]);
  return file;
}

// A square PNG cover of one colour: covers are photographs in real
// playlists, decoded off the page's main thread, where an SVG is parsed on it.
function writePngCover(file, [r, g, b] = [59, 130, 246], size = 120) {
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8-bit RGB
  const line = Buffer.alloc(1 + size * 3);
  for (let x = 0; x < size; x++) line.set([r, g, b], 1 + x * 3);
  const pixels = deflateSync(Buffer.concat(Array.from({length: size}, () => line)));
  writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', pixels), chunk('IEND', Buffer.alloc(0))
  ]));
  return file;
}

function copyTo(file, copy) {
  copyFileSync(file, copy);
  return copy;
}

function trackName(i) {
  return `track-${String(i + 1).padStart(4, '0')}`;
}

// Beyond this many tracks the playlist is imported from a folder of tagged
// files in one command, where a command for each track would take an hour
// at 100,000; its tracks then share one cover.
const kAddEachUpTo = 5000;

// A WAV file's bytes with title, artist and genre in a RIFF INFO chunk,
// which the import reads, appended to the file's chunks.
function withInfoTags(wav, tags) {
  const fields = Object.entries({INAM: tags.title, IART: tags.artist, IGNR: tags.genre});
  const subchunks = fields.map(([id, text]) => {
    const value = Buffer.from(`${text}\0`, 'utf8');
    const header = Buffer.alloc(8);
    header.write(id, 0, 'latin1');
    header.writeUInt32LE(value.length, 4);
    return Buffer.concat([header, value, Buffer.alloc(value.length % 2)]);
  });
  const body = Buffer.concat([Buffer.from('INFO', 'latin1'), ...subchunks]);
  const list = Buffer.alloc(8);
  list.write('LIST', 0, 'latin1');
  list.writeUInt32LE(body.length, 4);
  const out = Buffer.concat([wav, list, body]);
  out.writeUInt32LE(out.length - 8, 4);  // the RIFF chunk's size
  return out;
}

function importSite(dir, sourceDir, tracks) {
  const music = path.join(sourceDir, 'music');
  mkdirSync(music);
  const bytes = new Map();
  tracks.forEach((t, i) => {
    if (!bytes.has(t.media)) bytes.set(t.media, readFileSync(t.media));
    writeFileSync(path.join(music, `${trackName(i)}.wav`), withInfoTags(bytes.get(t.media), t));
  });
  copyFileSync(tracks[0].cover, path.join(music, 'cover.png'));
  publishImported(dir, music);
}

export function buildSite(count) {
  const sourceDir = tempDir(`scale-tones-${count}`);
  const dir = tempDir(`scale-${count}`);
  const long = tone(path.join(sourceDir, 'long.wav'), 60);
  const short = tone(path.join(sourceDir, 'short.wav'), count > kAddEachUpTo ? 0.25 : 1);
  const coverFile = writePngCover(path.join(sourceDir, 'cover.png'));
  const eachOwn = count <= kAddEachUpTo;
  const tracks = Array.from({length: count}, (_, i) => {
    let media = i === 0 ? long : short;
    let cover = coverFile;
    if (eachOwn) {
      media = copyTo(media, path.join(sourceDir, `${trackName(i)}.wav`));
      cover = copyTo(cover, path.join(sourceDir, `${trackName(i)}.png`));
    }
    return {
      media,
      cover,
      title: `Track ${i + 1}`,
      artist: 'Bench Ensemble',
      genre: ['Focus', 'Night', 'Chill'][i % 3]
    };
  });
  if (eachOwn)
    publishPage(dir, tracks);
  else
    importSite(dir, sourceDir, tracks);
  writeFloorPage(dir, count);
  return dir;
}

// The floor: what any player of this playlist must at least cost. Beside
// it, the same page with an empty stylesheet and an empty script in its
// head, as a published player's head links its own: what those two fetches
// alone add to a first frame.
function writeFloorPage(dir, count) {
  const sources = Array.from({length: count}, (_, i) => `media/${trackName(i)}.wav`);
  const titleOf = (i) => `Track ${i + 1} · Bench Ensemble`;
  writeBarePage(path.join(dir, 'floor.html'), sources, titleOf);
  writeFileSync(path.join(dir, 'empty.css'), '');
  writeFileSync(path.join(dir, 'empty.js'), '');
  writeBarePage(
      path.join(dir, 'floor-head.html'), sources, titleOf,
      '<link rel="stylesheet" href="empty.css"><script src="empty.js"></script>');
  writeBarePage(
      path.join(dir, 'floor-search.html'), sources, titleOf, '', kFloorSearch, kFloorSearchScript);
}

// A page of one <audio> and a list of the tracks: a click on a row plays it.
// The other benchmarks compare the player with it.
export function writeBarePage(file, sources, titleOf, head = '', before = '', script = '') {
  const items = sources.map((src, i) => `<li data-src="${src}">${titleOf(i)}</li>`);
  writeFileSync(
      file,
      `<!DOCTYPE html><html><head><meta charset="utf-8"><title>floor</title>${head}</head><body>
<audio id="audio" controls preload="metadata" src="${sources[0]}"></audio>${before}
<ul id="list">
${items.join('\n')}
</ul>
<script>
const audio = document.getElementById('audio');
document.getElementById('list').addEventListener('click', (event) => {
  const item = event.target.closest('li');
  if (!item) return;
  audio.src = item.dataset.src;
  audio.play();
});${script}
</script>
</body></html>
`);
}

// Said on the console at the first frame's end: waiting for it there runs
// nothing in the page, where a wait for a condition has the page compile
// the test tool's own script, which may come between the frame and its end.
const kFirstFrameMessage = 'bench: first frame';

// Installed before any page script: the first frame that shows the page's
// content (the player with its first title, or the parsed list), at its
// start (the animation frame's time) and at its end (the first task after
// it, once its style, layout and paint are done), and the times of the
// last click and of the first start of playback after it (a short track
// that ends goes on to the next, which starts again).
export function installMarkers({playerId, firstFrameMessage}) {
  window.bench = {frameStart: 0, firstRender: 0, clickAt: 0, playingAt: 0};
  const ready = () => {
    if (document.readyState === 'loading') return false;
    const title = document.querySelector(`#${playerId} #songTitle`);
    return !title || title.textContent === 'Track 1';
  };
  const frame = (time) => {
    if (!ready()) return requestAnimationFrame(frame);
    window.bench.frameStart = time;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      window.bench.firstRender = performance.now();
      if (firstFrameMessage) console.debug(firstFrameMessage);
    };
    channel.port2.postMessage(null);
  };
  requestAnimationFrame(frame);
  document.addEventListener('click', (e) => (window.bench.clickAt = e.timeStamp), true);
  document.addEventListener('playing', () => {
    if (window.bench.playingAt <= window.bench.clickAt) window.bench.playingAt = performance.now();
  }, true);
}

// Bytes per request as the network reports them, whether finished or not.
async function watchNetwork(page) {
  const cdp = await page.context().newCDPSession(page);
  const requests = new Map();
  cdp.on('Network.requestWillBeSent', (e) => {
    if (!requests.has(e.requestId)) requests.set(e.requestId, {url: e.request.url, bytes: 0});
  });
  cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.bytes += e.encodedDataLength;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.bytes = Math.max(r.bytes, e.encodedDataLength);
  });
  await cdp.send('Network.enable');
  // data: URLs (the browser's own control icons, for one) cost no fetch.
  return () => [...requests.values()]
                   .filter((r) => !r.url.startsWith('data:'))
                   .map((r) => ({...r}));
}

// What the requests were: counts by kind, e.g. "page, script, style, media 1".
function describeRequests(requests) {
  const kinds = new Map();
  for (const {url} of requests) {
    const name = new URL(url).pathname;
    const kind = name.endsWith('/') || name.endsWith('.html') ? 'page' :
        name.endsWith('.js')                                  ? 'script' :
        name.endsWith('.css')                                 ? 'style' :
        name.endsWith('.wav')                                 ? 'media' :
        /\.(png|svg)$/.test(name)                             ? 'covers' :
                                                                name.split('/').pop() || name;
    kinds.set(kind, (kinds.get(kind) || 0) + 1);
  }
  return [...kinds].map(([kind, n]) => (n === 1 ? kind : `${kind} ${n}`)).join(', ');
}

// The gzipped bytes of script and style the page took before its load
// event, its inline elements counted: the files it asked for by then are
// read from the site's folder dir.
async function bytesBeforeLoad(page, dir) {
  const {files, inline} = await page.evaluate(() => {
    const load = performance.getEntriesByType('navigation')[0].loadEventStart;
    return {
      files: performance.getEntriesByType('resource')
                 .filter((r) => r.startTime <= load && /\.(js|css)(\?|$)/.test(r.name))
                 .map((r) => decodeURIComponent(new URL(r.name).pathname)),
      inline: [...document.querySelectorAll('script:not([src]), style')].map((e) => e.textContent),
    };
  });
  const gzipped = (bytes) => gzipSync(bytes, {level: 9}).length;
  return files.reduce((sum, f) => sum + gzipped(readFileSync(path.join(dir, f))), 0) +
      inline.reduce((sum, text) => sum + gzipped(text), 0);
}

function countNodes(page) {
  return page.evaluate(() => {
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
    let n = 0;
    while (walker.nextNode()) n++;
    return n;
  });
}

// The script heap in use once a full collection has run: what the page
// keeps, not what it has yet to drop.
async function heapAfterCollection(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.collectGarbage');
  const {usedSize} = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return usedSize;
}

const longest = (tasks) => tasks.reduce((m, t) => Math.max(m, t.duration), 0);
// The longest task less the browser's parse of the page's markup within
// it, which the page's script cannot shorten: the parser hands long
// stretches of a large page to single tasks, on the floor as well.
const longestBesidesParse = (tasks) => tasks.reduce((m, t) => Math.max(m, t.duration - t.parse), 0);
const longestParse = (tasks) => tasks.reduce((m, t) => Math.max(m, t.parse), 0);

// A click by the mouse alone: a locator's click runs scripts of its own in
// the page, which would count as the page's tasks.
export async function clickCentre(page, locator) {
  const box = await locator.boundingBox();
  return () => page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function waitForQuiet(page, isPlayer) {
  if (isPlayer) {
    await page.waitForFunction(
        (id) => !document.querySelector(`#${id} #queueList`).hasAttribute('aria-busy'), kPlayerId,
        {timeout: 120000, polling: 100});
  }
  await page.waitForTimeout(1500);
}

// One load of a page; every figure of one row of the table, or only its
// first frame.
async function measureLoad(browser, url, isPlayer, dir, firstFrameOnly = false, count = 0) {
  const context = await browser.newContext({viewport: kViewport});
  const page = await context.newPage();
  await page.addInitScript(
      installMarkers, {playerId: kPlayerId, firstFrameMessage: kFirstFrameMessage});
  const requests = await watchNetwork(page);
  const result = {};
  const startup = await traceTasks(browser, page, async () => {
    const firstFrame = page.waitForEvent(
        'console', {predicate: (m) => m.text() === kFirstFrameMessage, timeout: 120000});
    await page.goto(url, {waitUntil: 'commit'});
    await firstFrame;
    await waitForQuiet(page, isPlayer);
  });
  Object.assign(
      result,
      await page.evaluate(
          () => ({frameStart: window.bench.frameStart, firstRender: window.bench.firstRender})));
  if (firstFrameOnly) {
    await context.close();
    return result;
  }
  await page.waitForLoadState('load');
  result.loadBytes = await bytesBeforeLoad(page, dir);
  result.startupTask = longestBesidesParse(startup);
  result.parseTask = longestParse(startup);
  const fetched = requests();
  result.bytes = fetched.reduce((s, r) => s + r.bytes, 0);
  result.fetched = describeRequests(fetched);
  result.nodes = await countNodes(page);
  result.heap = await heapAfterCollection(page);

  // Playing the first (long) track, the drawer shut.
  const play = isPlayer ? page.locator(`#${kPlayerId} #playBtn`) : page.locator('#list li').first();
  await (await clickCentre(page, play))();
  await page.waitForFunction(() => window.bench.playingAt > window.bench.clickAt);
  await page.mouse.move(kViewport.width / 2, 10);  // off the controls
  await page.waitForTimeout(1000);
  const playing =
      await traceTasks(browser, page, () => page.waitForTimeout(kPlayingSeconds * 1000));
  result.playingPerSecond = playing.reduce((s, t) => s + t.duration, 0) / kPlayingSeconds;
  result.workerPerSecond = playing.workerTime / kPlayingSeconds;
  result.playingAllPerSecond = result.playingPerSecond + result.workerPerSecond;

  // Clicks on other tracks in the list.
  if (isPlayer) {
    await page.locator(`#${kPlayerId} #queueToggle`).click();
    await page.waitForTimeout(500);
  }
  const rows = isPlayer ? page.locator(`#${kPlayerId} .queue-row`) : page.locator('#list li');
  const clicks = [];
  for (let k = 1; k <= kClicks; k++) {
    await rows.nth(k).scrollIntoViewIfNeeded();
    // A visitor clicks a row some time after scrolling to it; a click at
    // once would share the machine with the scroll's own frames (and the
    // cover of a row that comes into view), and only the player's drawer
    // scrolls at these sizes, the floor's page does not.
    await page.waitForTimeout(kAfterScrollMs);
    const click = await clickCentre(page, rows.nth(k));
    await click();
    await page.waitForFunction(() => window.bench.playingAt > window.bench.clickAt);
    clicks.push(await page.evaluate(() => window.bench.playingAt - window.bench.clickAt));
  }
  result.switching = median(clicks);

  // The search, on every track (the mood chip is the first, "all").
  if (isPlayer) Object.assign(result, await measureSearch(page, browser, count, true, kPlayerId));
  if (isPlayer) {
    const click = await clickCentre(page, page.locator(`#${kPlayerId} .chip[data-mood="night"]`));
    const filter = await traceTasks(browser, page, async () => {
      await click();
      await waitForQuiet(page, true);
    });
    result.filterTask = longest(filter);
  }
  await context.close();
  return result;
}

// The floor's page of the same list with a search field: its search alone.
async function measureFloorSearch(browser, url, count) {
  const context = await browser.newContext({viewport: kViewport});
  const page = await context.newPage();
  await page.goto(url, {waitUntil: 'load'});
  await waitForQuiet(page, false);
  const result = await measureSearch(page, browser, count, false);
  await context.close();
  return result;
}

// Medians of the number fields of the loads' results.
function medians(runs) {
  const out = {fetched: runs[runs.length - 1].fetched};
  for (const key of Object.keys(runs[0])) {
    if (typeof runs[0][key] === 'number') out[key] = median(runs.map((r) => r[key]));
  }
  return out;
}

// The first frame is bounded against the floor for large playlists only.
// Below this the two fetches in a published player's head outweigh the
// playlist: the floor with an empty stylesheet and script in its head is
// then measured too, for its first frame, to show what they cost.
const kFrameBoundFrom = 1000;
// A key's result is to be shown within 150 ms up to this many tracks.
const kSearchFrameUpTo = 20000;

// The player's page and the floor's, loaded in turn, so that what else the
// machine is doing weighs on both alike; each first has a load of its own
// that is not counted.
async function measurePages(browser, server, dir, count, repetitions) {
  const pages = [
    {url: server.url, isPlayer: true, runs: []},
    {url: `${server.url}floor.html`, isPlayer: false, runs: []},
  ];
  if (count < kFrameBoundFrom)
    pages.push({url: `${server.url}floor-head.html`, isPlayer: false, frameOnly: true, runs: []});
  pages.push({url: `${server.url}floor-search.html`, searchOnly: true, runs: []});
  const load = (p) => p.searchOnly ?
      measureFloorSearch(browser, p.url, count) :
      measureLoad(browser, p.url, p.isPlayer, dir, p.frameOnly, count);
  for (const p of pages) await load(p);  // warm-up
  for (let i = 0; i < repetitions; i++) {
    for (const p of pages) p.runs.push(await load(p));
  }
  const [player, floor, ...rest] = pages.map((p) => medians(p.runs));
  return {player, floor, head: rest.length > 1 ? rest[0] : undefined, floorSearch: rest.pop()};
}

function report(rows, repetitions) {
  const ms = (v) => (v === undefined ? '-' : `${v.toFixed(0)} ms`);
  const mb = (v) => `${(v / 1e6).toFixed(2)} MB`;
  const ratio = (a, b) => `x${(a / b).toFixed(2)}`;
  const kb = (v) => (v === undefined ? '-' : `${(v / 1000).toFixed(1)} KB`);
  const widths = [6, 10, 12, 12, 14, 14, 11, 10, 10, 13, 13, 13, 14, 14, 12];
  const line = (cells) =>
      console.log(`  ${cells.map((c, i) => String(c).padStart(widths[i])).join(' ')}`);
  console.log(
      `large playlists against the floor, a bare <audio> and a list of the same titles (medians of ${
          repetitions} loads)`);
  console.log(
      '  first frame: its start (before style, layout and paint) and its end (all of them done)');
  if (rows.some((r) => r.head)) {
    const from = kFrameBoundFrom.toLocaleString('en-US');
    console.log(
        '  floor+head: the floor with an empty stylesheet and script in its head, as the ' +
        `player's links its own (under ${from} tracks, where the first frame is not bounded)`);
  }
  line([
    'tracks', 'page', 'frame start', 'frame end', 'click→playing', 'bytes (start)', 'DOM nodes',
    'heap', 'start-up task', 'page parse', 'filter task', 'playing (/s)', '+workers (/s)',
    'before load'
  ]);
  const verdicts = [];
  for (const {count, player, floor, head, floorSearch} of rows) {
    line([
      count, 'player', ms(player.frameStart), ms(player.firstRender), ms(player.switching),
      mb(player.bytes), player.nodes, mb(player.heap), ms(player.startupTask), ms(player.parseTask),
      ms(player.filterTask), ms(player.playingPerSecond), ms(player.playingAllPerSecond),
      kb(player.loadBytes)
    ]);
    line([
      count, 'floor', ms(floor.frameStart), ms(floor.firstRender), ms(floor.switching),
      mb(floor.bytes), floor.nodes, mb(floor.heap), ms(floor.startupTask), ms(floor.parseTask), '-',
      ms(floor.playingPerSecond), ms(floor.playingAllPerSecond), kb(floor.loadBytes)
    ]);
    line([
      count, 'ratio', ratio(player.frameStart, floor.frameStart),
      ratio(player.firstRender, floor.firstRender), ratio(player.switching, floor.switching),
      ratio(player.bytes, floor.bytes), ratio(player.nodes, floor.nodes),
      ratio(player.heap, floor.heap), '', '', '',
      ratio(player.playingPerSecond, floor.playingPerSecond),
      ratio(player.playingAllPerSecond, floor.playingAllPerSecond)
    ]);
    if (head) {
      line([
        count, 'floor+head', ms(head.frameStart), ms(head.firstRender), '', '', '', '', '', '', '',
        '', ''
      ]);
      line([
        count, 'ratio', ratio(head.frameStart, floor.frameStart),
        ratio(head.firstRender, floor.firstRender), '', '', '', '', '', '', '', '', ''
      ]);
    }
    console.log(`         fetched before the queue opened: player ${player.fetched}; floor ${
        floor.fetched}`);
    console.log(
        `         search, "${kSearchQuery}" typed a key at a time: key to its frame's end ` +
        `first ${ms(player.searchFirstKey)}, worst ${ms(player.searchWorstKey)}, longest ` +
        `task ${ms(player.searchTask)}; floor first ${ms(floorSearch.searchFirstKey)}, ` +
        `worst ${ms(floorSearch.searchWorstKey)}, longest task ${ms(floorSearch.searchTask)}`);
    const check = (name, ok) => verdicts.push(`${name} at ${count} ${ok ? 'met' : 'MISSED'}`);
    check('switching <= 1.5 x floor', player.switching <= 1.5 * floor.switching);
    if (count >= kFrameBoundFrom)
      check('first render <= 1.5 x floor', player.firstRender <= 1.5 * floor.firstRender);
    check('no start-up task over 50 ms', player.startupTask <= 50);
    check('no filter task over 50 ms', player.filterTask <= 50);
    if (count <= kSearchFrameUpTo)
      check('search frame within 150 ms', player.searchWorstKey <= 150);
    check('no search task over 50 ms', player.searchTask <= 50);
    check('playing <= 1.5 x floor', player.playingPerSecond <= 1.5 * floor.playingPerSecond);
    check('script and style before load <= 16,000 bytes', player.loadBytes <= 16000);
    if (count < kFrameBoundFrom)
      check('first frame <= 1.2 x floor', player.firstRender <= 1.2 * floor.firstRender);
    const heapAbove = player.heap - floor.heap;
    console.log(`         heap above the floor: ${mb(heapAbove)}`);
    if (count <= 20000)
      check('heap <= floor + 2 MB', heapAbove <= 2e6);
    else if (count <= 100000)
      check('heap <= floor + 8 MB', heapAbove <= 8e6);
    if (count <= 5000) {
      check(
          'main thread and workers while playing <= 1.3 x floor',
          player.playingAllPerSecond <= 1.3 * floor.playingAllPerSecond);
    }
  }
  console.log(`  targets: ${verdicts.join('; ')}`);
}

export async function runScaleBench(sizes = [1000, 5000]) {
  const repetitions = Number(process.env.LUMORA_BENCH_REPETITIONS || 5);
  const browser = await launchBrowser(['--autoplay-policy=user-gesture-required']);
  const rows = [];
  try {
    for (const count of sizes) {
      const dir = buildSite(count);
      const server = await startServer(dir);
      try {
        rows.push({count, ...(await measurePages(browser, server, dir, count, repetitions))});
      } finally {
        await server.close();
      }
    }
  } finally {
    await browser.close();
  }
  report(rows, repetitions);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const sizes = process.argv.slice(2).map(Number).filter((n) => n > 0);
  await runScaleBench(sizes.length ? sizes : undefined);
}
