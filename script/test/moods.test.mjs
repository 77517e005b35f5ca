// Mood chips of every alphabet: the plug-in groups genres and writes each
// chip's data-mood by one case folding, and the script folds each track's
// genre by the same, so a chip shows exactly its tracks.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {foldCase} from '../case_fold.js';
import {CASE_FOLD_RUNS} from '../case_fold_table.js';

import {launchBrowser, makeTone, startServer, tempDir, waitFor} from './harness.mjs';
import {PlayerPage} from './player_page.mjs';
import {kPlayerId} from './sample_site.mjs';
import {publishPage} from './site.mjs';

// Title, genre; genres that differ only in case share a chip, spelled as
// first written. The browser's own lower-casing would key "İzmir" as
// "i̇zmir" (two code points) and "ΣΟΦΟΣ" as "σοφος", neither of which the
// plug-in writes.
const kTracks = [
  ['Harbour', 'İzmir'],
  ['Wisdom', 'ΣΟΦΟΣ'],
  ['Street', 'Straße'],
  ['Bazaar', 'IZMIR'],
  ['Sage', 'σοφος'],
  ['Avenue', 'STRAẞE'],
  ['Late', 'Night'],
];

const kChips = [
  {text: 'All', mood: 'all', songs: kTracks.map(([title]) => title)},
  {text: 'İzmir', mood: 'izmir', songs: ['Harbour', 'Bazaar']},
  {text: 'ΣΟΦΟΣ', mood: 'σοφοσ', songs: ['Wisdom', 'Sage']},
  {text: 'Straße', mood: 'straße', songs: ['Street', 'Avenue']},
  {text: 'Night', mood: 'night', songs: ['Late']},
];

// The chips a published page holds: [data-mood, text] as the browser reads
// them.
function publishedChips(dir) {
  const html = readFileSync(path.join(dir, 'index.html'), 'utf8');
  const decode = (text) => text.replace(/&(amp|lt|gt|quot|#39);/g, (m, e) => ({
                                                                     amp: '&',
                                                                     lt: '<',
                                                                     gt: '>',
                                                                     quot: '"',
                                                                     '#39': '\'',
                                                                   })[e]);
  return [
    ...html.matchAll(/<button class="chip[^"]*" type="button" data-mood="([^"]*)"[^>]*>([^<]*)</g)
  ].map((m) => [decode(m[1]), decode(m[2])]);
}

describe('mood chips', () => {
  let browser;
  let tone;

  before(async () => {
    browser = await launchBrowser();
    tone = makeTone(path.join(tempDir('mood-media'), 'tone.wav'), 2, 440);
  });
  after(async () => {
    await browser?.close();
  });

  it('shows each alphabet\'s tracks under its chip', async (t) => {
    const dir = publishPage(tempDir('mood-site'), kTracks.map(([title, genre]) => ({
                                                                media: tone,
                                                                title,
                                                                artist: 'Folded',
                                                                genre,
                                                              })));
    assert.deepEqual(publishedChips(dir), kChips.map((c) => [c.mood, c.text]));
    const server = await startServer(dir);
    t.after(() => server.close());
    const page = await browser.newPage();
    t.after(() => page.close());
    const player = new PlayerPage(page, kPlayerId);
    await player.open(server.url);
    await player.click('queueToggle');
    // Every chip in turn, by a real click, then back to the first.
    for (const chip of [...kChips.slice(1), kChips[0]]) {
      await page.locator(`#${kPlayerId} .chip`).getByText(chip.text, {exact: true}).click();
      // Rows may be built a moment after the click.
      const songs = await waitFor(page, ({id, count}) => {
        const rows = [...document.querySelectorAll(`#${id} .queue-row .queue-song`)];
        const empty = document.querySelector(`#${id} .queue-empty`);
        return (rows.length === count || empty) && rows.map((r) => r.textContent);
      }, {id: kPlayerId, count: chip.songs.length});
      assert.deepEqual(songs, chip.songs, chip.text);
    }
  });

  // Every code point that folds, in genres of 64: the key the plug-in
  // writes for each chip is the one the script computes from its genre.
  it('folds every cased letter as the script does', () => {
    const letters = [];
    for (let i = 0, first = 0; i < CASE_FOLD_RUNS.length; i += 4) {
      first += CASE_FOLD_RUNS[i];
      const [count, stride] = CASE_FOLD_RUNS.slice(i + 1, i + 3);
      for (let k = 0; k < count; k++) letters.push(String.fromCodePoint(first + k * stride));
    }
    const genres = [];
    for (let i = 0; i < letters.length; i += 64) genres.push(letters.slice(i, i + 64).join(''));
    const dir = publishPage(
        tempDir('fold-site'),
        genres.map((genre, i) => ({media: tone, title: `Letters ${i}`, artist: 'All', genre})));
    const chips = publishedChips(dir).slice(1);
    assert.deepEqual(chips.map(([, text]) => text), genres);
    for (const [mood, text] of chips) assert.equal(mood, foldCase(text), text);
  });
});
