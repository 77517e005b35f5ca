// A click on another track until it plays, on a slow link: Chromium's
// network emulated at 1.6 Mbps and 150 ms round trip. Three pages: the
// player published with web versions, a bare <audio> with a list playing
// the same web files (the floor), and the player published with the FLAC
// sources as they are. Reports the median over several loads of each
// load's median click. bench/media_bench.py publishes the two sites and
// runs it; alone:
//   node script/bench/media.mjs WEB_SITE FLAC_SITE [--json]
import {readdirSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser, startServer} from '../test/harness.mjs';

import {clickCentre, installMarkers, writeBarePage} from './scale.mjs';
import {median} from './trace.mjs';

const kPlayerId = 'lumora1';
const kRepetitions = Number(process.env.LUMORA_BENCH_REPETITIONS || 5);
// Bytes per second each way, and the delay before a response starts.
const kLink = {
  offline: false,
  latency: 150,
  downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 1.6e6 / 8,
};

// The floor: one <audio> and a list of the same files in the same order,
// which plays the one clicked.
function writeBarePageOf(dir) {
  const files = readdirSync(path.join(dir, 'media')).filter((f) => f.endsWith('.m4a')).sort();
  writeBarePage(path.join(dir, 'bare.html'), files.map((f) => `media/${f}`), (i) => `Track ${i + 1}`);
  return files.length;
}

async function waitPlaying(page) {
  await page.waitForFunction(
      () => window.bench.playingAt > window.bench.clickAt, null, {timeout: 120000, polling: 20});
}

// One load: the first track played, then a click on each other track in
// turn; the median of those clicks.
async function measureLoad(browser, url, isPlayer, tracks) {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  const page = await context.newPage();
  await page.addInitScript(installMarkers, {playerId: kPlayerId});
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kLink);
  await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 120000});
  await page.waitForFunction(() => window.bench.firstRender > 0, null, {timeout: 120000});
  if (isPlayer) {
    await page.waitForFunction(
        (id) => !document.querySelector(`#${id} #queueList`).hasAttribute('aria-busy'), kPlayerId,
        {timeout: 120000, polling: 100});
  }
  await page.waitForTimeout(1000);

  const play = isPlayer ? page.locator(`#${kPlayerId} #playBtn`) : page.locator('#list li').first();
  await (await clickCentre(page, play))();
  await waitPlaying(page);
  if (isPlayer) {
    await page.locator(`#${kPlayerId} #queueToggle`).click();
    await page.waitForTimeout(500);
  }
  const rows = isPlayer ? page.locator(`#${kPlayerId} .queue-row`) : page.locator('#list li');
  const clicks = [];
  for (let k = 1; k < tracks; k++) {
    await rows.nth(k).scrollIntoViewIfNeeded();
    const click = await clickCentre(page, rows.nth(k));
    await click();
    await waitPlaying(page);
    clicks.push(await page.evaluate(() => window.bench.playingAt - window.bench.clickAt));
    // A moment of listening, as a visitor would, before the next click.
    await page.waitForTimeout(500);
  }
  await context.close();
  return median(clicks);
}

async function measurePage(browser, url, isPlayer, tracks) {
  await measureLoad(browser, url, isPlayer, tracks);  // warm-up
  const loads = [];
  for (let i = 0; i < kRepetitions; i++)
    loads.push(await measureLoad(browser, url, isPlayer, tracks));
  return median(loads);
}

export async function runMediaBench(webSite, flacSite) {
  const tracks = writeBarePageOf(webSite);
  const browser = await launchBrowser(['--autoplay-policy=user-gesture-required']);
  const web = await startServer(webSite);
  const flac = await startServer(flacSite);
  try {
    return {
      loads: kRepetitions,
      clicks: tracks - 1,
      web: await measurePage(browser, web.url, true, tracks),
      bare: await measurePage(browser, `${web.url}bare.html`, false, tracks),
      flac: await measurePage(browser, flac.url, true, tracks),
    };
  } finally {
    await web.close();
    await flac.close();
    await browser.close();
  }
}

async function main() {
  const [webSite, flacSite, ...flags] = process.argv.slice(2);
  if (!webSite || !flacSite) {
    console.error('usage: node script/bench/media.mjs WEB_SITE FLAC_SITE [--json]');
    process.exit(2);
  }
  const result = await runMediaBench(webSite, flacSite);
  if (flags.includes('--json')) {
    console.log(JSON.stringify(result));
    return;
  }
  const ms = (v) => `${v.toFixed(0)} ms`.padStart(8);
  console.log(`click on another track until it plays, 1.6 Mbps and 150 ms round trip (median of ${
      result.loads} loads)`);
  console.log(`  player, web versions  ${ms(result.web)}   x${
      (result.web / result.bare).toFixed(2)} bare (target at most 1.50)`);
  console.log(`  bare <audio>, same    ${ms(result.bare)}`);
  console.log(`  player, FLAC as is    ${ms(result.flac)}   x${
      (result.flac / result.bare).toFixed(2)} bare`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();
