// Names and texts that a browser could read otherwise than they were
// written: files whose names start or end with a space (a browser drops
// those spaces from an address) and tags holding bidirectional controls
// (which could reorder the text beside them).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, renameSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {launchBrowser, makeCover, makeTone, startServer, tempDir} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId} from './sample_site.mjs';
import {lumoraBinary, makeProject, publishPage} from './site.mjs';

// sox names its output by the extension, so a tone is made under a plain
// name and then given the name asked for.
function toneNamed(dir, name, seconds, frequency) {
  const file = path.join(dir, name);
  renameSync(makeTone(path.join(dir, 'tone.wav'), seconds, frequency), file);
  return file;
}

// The characters of an element's text from left to right as drawn (one
// line), so that a reordering shows whatever the text nodes hold.
function drawnOrder(page, selector) {
  return page.evaluate((selector) => {
    const element = document.querySelector(selector);
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const drawn = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let i = 0; i < node.data.length; i++) {
        const range = document.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const box = range.getBoundingClientRect();
        if (box.width > 0) drawn.push({c: node.data[i], x: box.left});
      }
    }
    return drawn.sort((a, b) => a.x - b.x).map((d) => d.c).join('');
  }, selector);
}

describe('names and texts a browser could misread', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  async function open(t, dir) {
    const server = await startServer(dir);
    t.after(() => server.close());
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const failed = [];
    page.on('response', (r) => r.status() >= 400 && failed.push(`${r.status()} ${r.url()}`));
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    return {page, player, failed};
  }

  it('plays and shows files whose names start or end with a space', async (t) => {
    const source = tempDir('spaced');
    const tracks = [
      {
        media: toneNamed(source, ' lead.wav', 3, 330),
        cover: makeCover(path.join(source, ' lead.svg'), '#14b8a6'),
        title: 'Lead',
      },
      {
        media: toneNamed(source, 'end.wav ', 3, 440),
        cover: makeCover(path.join(source, 'end.svg '), '#f97316'),
        title: 'End',
      },
    ];
    // The media in the publish folder itself, so that a name starts the
    // address; the covers in images/.
    const project = makeProject(tracks);
    execFileSync(lumoraBinary(), ['page', project, '--rule', 'wav=']);
    const dir = tempDir('spaced-site');
    execFileSync(
        lumoraBinary(), ['publish', project, dir, '--quiet', '--media-quality', 'original']);
    const markup = readFileSync(path.join(dir, 'index.html'), 'utf8');
    const data = [...markup.matchAll(/data-url="([^"]*)"[^>]*data-cover="([^"]*)"/g)].map(
        (m) => [m[1], m[2]]);
    assert.deepEqual(data, [['%20lead.wav', 'images/ lead.svg'], ['end.wav%20', 'end.svg%20']]);

    const {page, player, failed} = await open(t, dir);
    // The dock's cover shows the track's own picture, not the placeholder.
    const coverShown = () => page.waitForFunction((id) => {
      const img = document.querySelector(`#${id} #cover`);
      return img.complete && img.naturalWidth > 0 && !img.src.startsWith('data:');
    }, kPlayerId);
    await player.click('playBtn');
    await player.waitForPlaying();
    await coverShown();
    await player.click('nextBtn');
    await player.waitForTitle('End');
    await player.waitForPlaying();
    await coverShown();
    assert.deepEqual(failed, []);
  });

  it('keeps a title, an artist and a genre from reordering their neighbours', async (t) => {
    const media = makeTone(path.join(tempDir('bidi'), 'a.wav'), 3, 330);
    // An override (U+202E) reverses what follows it, and the isolate's end
    // (U+2069) before it would close an isolation that only the markup or
    // the stylesheet made. Two right-to-left names in a row would swap
    // places around the separator.
    const dir = publishPage(tempDir('bidi-site'), [
      {media, title: 'invoice\u202Egpj.exe', artist: 'Ann\u2069\u202Eevil', genre: 'Ro\u202Eck'},
      {media, title: 'Plain', artist: '\u05D0\u05D1', genre: '\u05D2\u05D3'},
    ]);
    const {page, player} = await open(t, dir);
    await player.openQueue();
    const lines = {
      title: '#songTitle',
      artist: '#songArtist',
      firstSong: '.queue-row:nth-child(1) .queue-song',
      firstArtist: '.queue-row:nth-child(1) .queue-artist',
      secondArtist: '.queue-row:nth-child(2) .queue-artist',
    };
    const drawn = {};
    for (const [name, selector] of Object.entries(lines))
      drawn[name] = await drawnOrder(page, `#${kPlayerId} ${selector}`);
    // Each text may turn itself around; the separator and the other text
    // stay where they are.
    assert.deepEqual(drawn, {
      title: 'invoiceexe.jpg',
      artist: 'Annlive \u00B7 Rokc',
      firstSong: 'invoiceexe.jpg',
      firstArtist: 'Annlive \u00B7 Rokc',
      secondArtist: '\u05D1\u05D0 \u00B7 \u05D3\u05D2',
    });
  });
});
