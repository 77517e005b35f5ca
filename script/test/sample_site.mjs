// The site most browser tests run against: sox tones of known lengths,
// published as a few pages, served on 127.0.0.1.
import path from 'node:path';
import {after, before} from 'node:test';
import {pathToFileURL} from 'node:url';

import {launchBrowser, makeCover, makeTone, startServer, tempDir} from './harness.mjs';
import {publishPage, publishTwoPlayers} from './site.mjs';

// Lengths differ so that each track is recognisable by its time text; the
// 65-second one shows the minutes. Night tracks sit at playlist positions 2
// and 4 (1 and 3 from 0), with other tracks between them.
export const kPlaylist = [
  {
    file: 'dawn',
    seconds: 6,
    frequency: 330,
    title: 'Dawn',
    artist: 'Sox Ensemble',
    genre: 'Focus',
    time: '0:06'
  },
  {
    file: 'dusk',
    seconds: 7,
    frequency: 262,
    title: 'Dusk',
    artist: 'Low Tones',
    genre: 'Night',
    time: '0:07'
  },
  {
    file: 'drift',
    seconds: 8,
    frequency: 392,
    title: 'Drift',
    artist: 'Sox Ensemble',
    genre: 'Chill',
    time: '0:08'
  },
  {
    file: 'ember',
    seconds: 65,
    frequency: 220,
    title: 'Ember',
    artist: 'Low Tones',
    genre: 'Night',
    time: '1:05'
  },
  {
    file: 'fog',
    seconds: 5,
    frequency: 294,
    title: 'Fog',
    artist: 'Sine Quartet',
    genre: 'focus',
    time: '0:05'
  },
];

export const kPlayerId = 'lumora1';

export function makeTracks(sourceDir, playlist = kPlaylist) {
  return playlist.map(
      (t, i) => ({
        media: makeTone(path.join(sourceDir, `${t.file}.wav`), t.seconds, t.frequency),
        cover: makeCover(
            path.join(sourceDir, `${t.file}.svg`),
            ['#3b82f6', '#a855f7', '#14b8a6', '#f97316', '#64748b'][i % 5]),
        title: t.title,
        artist: t.artist,
        genre: t.genre,
      }));
}

// Pages, each published into its own folder: main (the playlist), empty (no
// tracks), single (one track), two (two players), cross (media from another
// origin).
export async function makeSampleSite() {
  const sourceDir = tempDir('tones');
  const dir = tempDir('site');
  const tracks = makeTracks(sourceDir);
  // The second server is another origin (another port) for the same files.
  const server = await startServer(dir);
  const other = await startServer(dir);
  publishPage(path.join(dir, 'main'), tracks);
  publishPage(path.join(dir, 'empty'), []);
  publishPage(path.join(dir, 'single'), tracks.slice(2, 3));
  publishTwoPlayers(path.join(dir, 'two'), tracks, tracks.slice(3));
  const remote =
      tracks.map((t) => ({...t, media: `${other.url}main/media/${path.basename(t.media)}`}));
  publishPage(path.join(dir, 'cross'), remote);
  return {
    dir,
    url: (page) => `${server.url}${page}/`,
    fileUrl: (page) => pathToFileURL(path.join(dir, page, 'index.html')).href,
    close: async () => {
      await server.close();
      await other.close();
    },
  };
}

// For the enclosing suite: one browser and the sample site, handed to ready
// once both are up, closed when the suite ends.
export function useSampleSite(ready) {
  let browser;
  let site;
  before(async () => {
    browser = await launchBrowser();
    site = await makeSampleSite();
    ready(browser, site);
  });
  after(async () => {
    await browser?.close();
    await site?.close();
  });
}
