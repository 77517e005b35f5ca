// Lighthouse on a published page: performance, accessibility, best
// practices and SEO (mobile, simulated slow network, as Lighthouse scores by
// default), medians over a few runs, with the published script's size raw
// and gzipped. ./run bench scores the page `./run demo` publishes and the
// same player published into a light page with a long text
// (light_page.mjs), each served on 127.0.0.1; Lighthouse drives Debian's
// chromium (CHROME_PATH, else chromium on PATH) and fetches nothing from
// the network:
//
//   node script/bench/lighthouse.mjs SITE_FOLDER
//
// Exits 0 with a note when Lighthouse cannot run here (no chromium), so the
// other benchmarks still report.
import {existsSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

import {findChromium, startServer} from '../test/harness.mjs';

const kRuns = Number(process.env.LUMORA_LIGHTHOUSE_RUNS || 5);
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
// What the page must reach; a lower median is reported as a shortfall.
const kTargets = {
  'performance': 100,
  'accessibility': 100,
  'best-practices': 100,
  'seo': 100
};

const site = process.argv[2];
if (!site || !existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node script/bench/lighthouse.mjs SITE_FOLDER (with its index.html)');
  process.exit(2);
}
const chromePath = process.env.CHROME_PATH || findChromium();
if (!chromePath || !existsSync(chromePath)) {
  console.log('lighthouse: SKIPPED, no chromium found (set CHROME_PATH or install chromium)');
  process.exit(0);
}

let lighthouse;
let chromeLauncher;
try {
  lighthouse = (await import('lighthouse')).default;
  chromeLauncher = await import('chrome-launcher');
} catch {
  console.error('lighthouse: the npm package lighthouse is missing; run ./run setup (or npm ci)');
  process.exit(1);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const script = readFileSync(path.join(site, 'js', 'lumora.min.js'));
console.log(`lighthouse: ${path.join(site, 'index.html')}`);
console.log(`lighthouse: lumora.min.js ${script.length} bytes, ${
    gzipSync(script, {level: 9}).length} gzipped`);

const server = await startServer(site);
const flags = [
  '--headless=new',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-sync',
];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const scores = Object.fromEntries(kCategories.map((c) => [c, []]));
const metrics = {
  fcp: [],
  lcp: [],
  tbt: [],
  cls: []
};
const failing = new Map();
try {
  for (let run = 0; run < kRuns; run++) {
    const chrome =
        await chromeLauncher.launch({chromePath, chromeFlags: flags, logLevel: 'silent'});
    try {
      const result = await lighthouse(
          server.url, {port: chrome.port, logLevel: 'error', onlyCategories: kCategories});
      const {categories, audits} = result.lhr;
      for (const c of kCategories) scores[c].push(Math.round(categories[c].score * 100));
      metrics.fcp.push(audits['first-contentful-paint'].numericValue);
      metrics.lcp.push(audits['largest-contentful-paint'].numericValue);
      metrics.tbt.push(audits['total-blocking-time'].numericValue);
      metrics.cls.push(audits['cumulative-layout-shift'].numericValue);
      // Audits that cost points, for the note below the scores.
      for (const c of kCategories) {
        for (const ref of categories[c].auditRefs) {
          const audit = audits[ref.id];
          if (ref.weight > 0 && audit.score !== null && audit.score < 0.9) {
            failing.set(ref.id, `${audit.title} (${audit.displayValue || audit.score})`);
          }
        }
      }
    } finally {
      await chrome.kill();
    }
  }
} finally {
  await server.close();
}

const shortfalls = [];
for (const c of kCategories) {
  const value = median(scores[c]);
  if (value < kTargets[c]) shortfalls.push(`${c} ${value} < ${kTargets[c]}`);
  console.log(`lighthouse: ${c.padEnd(15)} ${value} (runs: ${scores[c].join(', ')})`);
}
console.log(`lighthouse: first contentful paint ${Math.round(median(metrics.fcp))} ms, largest ${
    Math.round(median(metrics.lcp))} ms, total blocking ${
    Math.round(median(metrics.tbt))} ms, layout shift ${median(metrics.cls).toFixed(3)}`);
for (const text of failing.values()) console.log(`lighthouse: below 90: ${text}`);
if (shortfalls.length) console.log(`lighthouse: under target: ${shortfalls.join('; ')}`);
