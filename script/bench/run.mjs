// Start-up of a published player, its queue opened and scrolled through (the
// player reads lengths for the rows in view), until every track's length is
// known, for playlists of 100 and 1,000 tracks (see scale.mjs for larger
// ones and the comparison with a bare page). Reports, as medians over several page
// loads: the renderer main thread's busy time, its longest task after the
// start-up task, the start-up task itself, and the wall time from navigation
// until the last length shows. Run by ./run bench.
import {copyFileSync, readdirSync, writeFileSync} from 'node:fs';
import path from 'node:path';

import {launchBrowser, makeTone, startServer, tempDir} from '../test/harness.mjs';
import {publishPage} from '../test/site.mjs';

import {runScaleBench} from './scale.mjs';
import {mainThreadTasks, median} from './trace.mjs';

const kSizes = [100, 1000];
const kRepetitions = Number(process.env.LUMORA_BENCH_REPETITIONS || 5);

function buildSite(count) {
  const sourceDir = tempDir('bench-tones');
  const dir = tempDir(`bench-${count}`);
  const tone = makeTone(path.join(sourceDir, 'tone.wav'), 3, 440);
  // Distinct files, as in a real playlist, so that no answer comes from a
  // cache of another track.
  const tracks = Array.from({length: count}, (_, i) => {
    const media = path.join(sourceDir, `track-${String(i + 1).padStart(4, '0')}.wav`);
    copyFileSync(tone, media);
    return {
      media,
      cover: '',
      title: `Track ${i + 1}`,
      artist: 'Bench Ensemble',
      genre: ['Focus', 'Night', 'Chill'][i % 3]
    };
  });
  return publishPage(dir, tracks);
}

// Loads url and waits until isDone(arg), run in the page, returns a time.
async function measure(browser, url, isDone, arg) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await browser.startTracing(
      page, {categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline']});
  await page.goto(url, {waitUntil: 'commit'});
  const done = await page.waitForFunction(isDone, arg, {polling: 100, timeout: 300000});
  const wall = await done.jsonValue();
  const trace = JSON.parse((await browser.stopTracing()).toString('utf8'));
  await context.close();

  const events = trace.traceEvents || trace;
  const tasks = mainThreadTasks(events);
  if (!tasks.length) throw new Error('the trace holds no tasks of the page main thread');
  const startupTask =
      tasks.reduce((a, b) => (b.duration > a.duration ? b : a), {duration: 0, start: 0});
  // The start-up task runs the player's entry function; it is the longest
  // task before the first length arrives and is reported apart.
  const busy = tasks.reduce((s, t) => s + t.duration, 0);
  const after = tasks.filter((t) => t.start > startupTask.start);
  const longestAfter = after.reduce((m, t) => Math.max(m, t.duration), 0);
  return {busy, startup: startupTask.duration, longestAfter, wall};
}

// Lengths are read for the rows in view once the queue is open: this opens
// it and brings the first row still without a length into view, until
// every row has one.
function everyLengthShown(count) {
  const toggle = document.querySelector('#queueToggle');
  if (toggle && toggle.getAttribute('aria-expanded') !== 'true') toggle.click();
  const times = document.querySelectorAll('.queue-time');
  if (times.length !== count) return false;
  for (const t of times) {
    if (t.textContent === '--:--') {
      t.closest('.queue-row').scrollIntoView({block: 'start'});
      return false;
    }
  }
  return performance.now();
}

// For comparison: a page that does nothing but read the same files' lengths
// through a pool of six audio elements, released as the player releases the
// probes it still makes for files whose headers it cannot read.
function writeProbeOnlyPage(dir, count) {
  const urls = readdirSync(path.join(dir, 'media')).sort().slice(0, count).map((f) => `media/${f}`);
  const page =
      `<!DOCTYPE html><html><head><meta charset="utf-8"><title>probes</title></head><body><script>
const urls = ${JSON.stringify(urls)};
let next = 0;
window.probesDone = 0;
function probe() {
  if (next >= urls.length) return;
  const audio = document.createElement('audio');
  const done = () => {
    audio.onloadedmetadata = audio.onerror = null;
    audio.removeAttribute('src');
    audio.load();
    if (++window.probesDone === urls.length) window.finished = performance.now();
    probe();
  };
  audio.preload = 'metadata';
  audio.onloadedmetadata = done;
  audio.onerror = done;
  audio.src = urls[next++];
  audio.load();
}
for (let i = 0; i < 6; i++) probe();
</script></body></html>
`;
  writeFileSync(path.join(dir, 'probe-only.html'), page);
}

async function measureMedians(browser, url, isDone, arg) {
  await measure(browser, url, isDone, arg);  // warm-up
  const runs = [];
  for (let i = 0; i < kRepetitions; i++) runs.push(await measure(browser, url, isDone, arg));
  return Object.fromEntries(
      ['busy', 'startup', 'longestAfter', 'wall'].map((k) => [k, median(runs.map((r) => r[k]))]));
}

const browser = await launchBrowser();
const rows = [];
try {
  for (const count of kSizes) {
    const dir = buildSite(count);
    writeProbeOnlyPage(dir, count);
    const server = await startServer(dir);
    try {
      rows.push({count, ...await measureMedians(browser, server.url, everyLengthShown, count)});
      rows[rows.length - 1].probesOnly =
          await measureMedians(browser, server.url + 'probe-only.html', () => window.finished);
    } finally {
      await server.close();
    }
  }
} finally {
  await browser.close();
}

const ms = (v) => `${v.toFixed(0)} ms`.padStart(9);
console.log(
    `player start-up, the queue opened and scrolled a screen at a time until every length is known (medians of ${
        kRepetitions} page loads; busy and wall time include the scrolling)`);
console.log('  tracks   main-thread busy   start-up task   longest task after   wall time');
for (const r of rows) {
  console.log(`  ${String(r.count).padStart(6)}   ${ms(r.busy)}          ${ms(r.startup)}       ${
      ms(r.longestAfter)}            ${ms(r.wall)}`);
}
console.log(
    'for comparison, a page of bare media-element probes reading the same lengths (pool of six)');
for (const r of rows) {
  console.log(
      `  ${String(r.count).padStart(6)}   ${ms(r.probesOnly.busy)}                          ${
          ms(r.probesOnly.longestAfter)}            ${ms(r.probesOnly.wall)}`);
}
const big = rows.find((r) => r.count === 1000);
if (big && rows[0]) {
  console.log(`  1,000 / 100 tracks: busy x${(big.busy / rows[0].busy).toFixed(1)}, wall x${
      (big.wall / rows[0].wall).toFixed(1)}; busy at 1,000 against bare probes: ${
      (big.busy - big.probesOnly.busy).toFixed(0)} ms`);
  console.log(`  targets for 1,000 tracks: main-thread busy < 1500 ms (${
      big.busy < 1500 ? 'met' : 'missed'}), no task after start-up > 200 ms (${
      big.longestAfter <= 200 ? 'met' : 'missed'})`);
}

// Large playlists against their floor page.
// LUMORA_BENCH_SCALE=0 leaves it out.
if (process.env.LUMORA_BENCH_SCALE !== '0') await runScaleBench();
