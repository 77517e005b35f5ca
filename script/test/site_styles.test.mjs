// The player under the stylesheets real sites use: widely used CSS
// frameworks and resets from npm, and a page of plain element rules. The
// dock, its icons, sliders, chips and rows measure as on a bare page, and
// its buttons take the player's own font, not the page's.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, startServer, tempDir} from './harness.mjs';
import {makeManyTracks, openEverything} from './layout_checks.mjs';
import {PlayerPage} from './player_page.mjs';
import {publishPage} from './site.mjs';

const kId = 'lumora1';
const resolve = createRequire(import.meta.url).resolve;

// The page's stylesheet for each site: none on the bare page.
const kSheets = {
  bare: '',
  pico: readFileSync(resolve('@picocss/pico/css/pico.min.css'), 'utf8'),
  bootstrap: readFileSync(resolve('bootstrap/dist/css/bootstrap.min.css'), 'utf8'),
  bulma: readFileSync(resolve('bulma/css/bulma.min.css'), 'utf8'),
  tailwind: readFileSync(resolve('tailwindcss/preflight.css'), 'utf8'),
  normalize: readFileSync(resolve('normalize.css/normalize.css'), 'utf8'),
  water: readFileSync(resolve('water.css/out/water.min.css'), 'utf8'),
  simple: readFileSync(resolve('simpledotcss/simple.min.css'), 'utf8'),
  plain: `
* { line-height: 2; }
body { font: 20px/1.8 Georgia, serif; }
button { padding: 12px 16px; margin: 0 0 20px; font: bold 18px Georgia; border: 3px solid red; }
input[type=range] { width: 300px; height: 40px; margin: 10px; padding: 6px; }
img { max-width: 50%; height: auto; border: 4px solid green; margin: 8px; display: inline; }
svg { width: 64px; height: 64px; vertical-align: middle; margin: 4px; }
ul, li { margin: 12px; padding: 10px; }
p { margin: 2em 0; }
div { margin-bottom: 6px; }
span { padding: 2px; }
`,
};

function template(css) {
  const text = Array.from({length: 20}, (_, i) => `<p>Paragraph ${i + 1} of the site's own text.</p>`);
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>A site</title>
<style>${css}</style>
</head><body><main><h1>A site</h1>
<ul><li>one</li><li>two</li></ul>
${text.join('\n')}
<button>A button of the page</button>
</main></body></html>
`;
}

// Everything the comparison looks at, rounded to tenths of a pixel.
function measure(page) {
  return page.evaluate((id) => {
    const root = document.getElementById(id);
    const r = (v) => Math.round(v * 10) / 10;
    const box = (e) => e.getBoundingClientRect();
    const bar = box(root.querySelector('.glass-player'));
    const icons = {};
    for (const button of root.querySelectorAll('.icon-btn')) {
      if (button.getClientRects().length === 0) continue;
      const svg = [...button.querySelectorAll('svg')].find((s) => s.getClientRects().length > 0);
      const b = box(button);
      const s = box(svg);
      icons[button.id] = {
        dx: r(s.left + s.width / 2 - (b.left + b.width / 2)),
        dy: r(s.top + s.height / 2 - (b.top + b.height / 2)),
        width: r(b.width),
        height: r(b.height),
        svg: r(s.width),
      };
    }
    const sizes = (selector) => [...root.querySelectorAll(selector)]
                                    .filter((e) => e.getClientRects().length > 0)
                                    .map((e) => `${r(box(e).width)}x${r(box(e).height)}`);
    const fonts = [...root.querySelectorAll('button, input, .queue-song, .artist-line')].map((e) => {
      const s = getComputedStyle(e);
      return `${s.fontFamily} ${s.fontSize}`;
    });
    return {
      bar: r(bar.height),
      icons,
      sliders: sizes('input[type="range"]'),
      chips: sizes('.chip'),
      rows: sizes('.queue-row').slice(0, 4),
      fonts: [...new Set(fonts)],
    };
  }, kId);
}

describe('the player under a site\'s stylesheet', () => {
  let browser;
  let server;
  before(async () => {
    const dir = tempDir('styles');
    const source = tempDir('styles-source');
    const tracks = makeManyTracks(source, 8);
    for (const [name, css] of Object.entries(kSheets)) {
      const file = path.join(source, `${name}.html`);
      writeFileSync(file, template(css));
      publishPage(path.join(dir, name), tracks, {}, ['--media-quality', 'original', '--page-template', file]);
    }
    browser = await launchBrowser();
    server = await startServer(dir);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  for (const viewport of [{width: 1440, height: 900}, {width: 390, height: 844}]) {
    it(`measures as on a bare page at ${viewport.width}×${viewport.height}`, async (t) => {
      const measured = {};
      for (const name of Object.keys(kSheets)) {
        const context = await browser.newContext({viewport});
        t.after(() => context.close());
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        const player = new PlayerPage(page, kId);
        await player.open(`${server.url}${name}/`).catch((e) => {
          throw new Error(`${name}: ${e.message} ${errors.join(', ')}`);
        });
        await page.evaluate(() => document.fonts.ready);
        const shut = await measure(page);
        await openEverything(page, kId);
        const open = await measure(page);
        measured[name] = {shut, open};
      }
      const bare = measured.bare;
      const faults = [];
      for (const [name, {shut, open}] of Object.entries(measured)) {
        if (Math.abs(shut.bar - bare.shut.bar) > 4) {
          faults.push(`${name}: the dock is ${shut.bar} px high, ${bare.shut.bar} on the bare page`);
        }
        for (const [state, m, b] of [['shut', shut, bare.shut], ['open', open, bare.open]]) {
          for (const [button, icon] of Object.entries(m.icons)) {
            if (Math.abs(icon.dx) > 1.5 || Math.abs(icon.dy) > 1.5) {
              faults.push(`${name} ${state}: ${button}'s icon is ${icon.dx},${icon.dy} off its middle`);
            }
            const was = b.icons[button];
            if (!was || Math.abs(was.width - icon.width) > 1 || Math.abs(was.height - icon.height) > 1 ||
                Math.abs(was.svg - icon.svg) > 1) {
              faults.push(`${name} ${state}: ${button} ${JSON.stringify(icon)}, bare ${JSON.stringify(was)}`);
            }
          }
          // A shut drawer's chips and rows are not drawn (and soon not built).
          for (const part of state === 'open' ? ['sliders', 'chips', 'rows'] : ['sliders']) {
            const heights = (list) => list.map((s) => Number(s.split('x')[1]));
            const off = heights(m[part]).some((h, i) => Math.abs(h - heights(b[part])[i]) > 1);
            if (m[part].length !== b[part].length || off) {
              faults.push(`${name} ${state}: ${part} ${m[part]}, bare ${b[part]}`);
            }
          }
          if (JSON.stringify(m.fonts) !== JSON.stringify(b.fonts)) {
            faults.push(`${name} ${state}: fonts ${m.fonts.join(' | ')}, bare ${b.fonts.join(' | ')}`);
          }
        }
      }
      // On the bare page too, the controls speak in the player's font.
      for (const font of [...bare.shut.fonts, ...bare.open.fonts]) {
        if (!font.startsWith('Inter')) faults.push(`bare: a part of the player in ${font}`);
      }
      assert.deepEqual(faults, []);
    });
  }
});
