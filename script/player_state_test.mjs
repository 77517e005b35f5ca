// The player's DOM-free rules beside playback under node alone: what a
// reload restores of the visitor's choices, which players pause when one
// starts, and which keys the player takes.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {makePagePlayers} from './players_on_page.js';
import {makePlaylistScan} from './playlist_scan.js';
import {playlistHash, restoredState, savedText} from './saved_state.js';
import {shortcutFor} from './shortcuts.js';
import {makeOriginCheck} from './tracks.js';

describe('remembered choices', () => {
  const urls = ['media/a.mp3', 'media/b.mp3', 'media/c.mp3'];
  const hash = playlistHash(urls);
  const playlist = () => hash;
  const saved = {volume: 0.35, muted: true, shuffle: true, loop: false, track: 2, position: 12.34};

  it('restores what was saved for the same playlist', () => {
    assert.deepEqual(
        restoredState(savedText(hash, saved), playlist, 3), {...saved, position: 12.3});
  });

  it('tells playlists apart by their URLs and their order', () => {
    const others = [
      ['media/a.mp3', 'media/b.mp3'],
      ['media/a.mp3', 'media/c.mp3', 'media/b.mp3'],
      ['media/a.mp3', 'media/b.mp3', 'media/c.mp3', 'media/d.mp3'],
      ['media/a.mp3', 'media/b.mp', '3media/c.mp3'],
    ];
    for (const other of others) assert.notEqual(playlistHash(other), hash, other.join());
    assert.equal(playlistHash([...urls]), hash);
  });

  const cases = [
    {name: 'nothing stored', text: null, want: null},
    {name: 'text that is not JSON', text: '{volume', want: null},
    {name: 'JSON that is not an object', text: '3', want: null},
    {name: 'another playlist', text: savedText('3-other', saved), want: null},
    {
      name: 'a playlist of another length, without hashing this one',
      text: savedText(playlistHash(urls.slice(1)), saved),
      playlist: () => assert.fail('hashed'),
      want: null
    },
    {name: 'an empty playlist', text: savedText(hash, saved), count: 0, want: null},
    {
      name: 'a track past the end, with its position',
      text: savedText(hash, {...saved, track: 3}),
      want: {volume: 0.35, muted: true, shuffle: true, loop: false}
    },
    {
      name: 'values out of range or of the wrong kind',
      text: JSON.stringify(
          {playlist: hash, volume: 1.5, muted: 'yes', shuffle: 1, loop: null, track: 1.5}),
      want: {}
    },
    {
      name: 'a position that is not a number',
      text: JSON.stringify({playlist: hash, track: 1, position: 'x'}),
      want: {track: 1}
    },
  ];
  for (const c of cases) {
    it(`starts afresh from ${c.name}`, () => {
      assert.deepEqual(restoredState(c.text, c.playlist ?? playlist, c.count ?? 3), c.want);
    });
  }
});

// A fake page for the modules that ask the window: its address and base,
// timers run by hand, and a clock that moves ten milliseconds a look.
function withPage(t, page, base = page) {
  const timers = [];
  globalThis.window = {
    location: new URL(page),
    setTimeout: (fn, ms, arg) => timers.push(() => fn(arg)),
    clearTimeout: () => timers.splice(0),
  };
  globalThis.document = {baseURI: base};
  let clock = 0;
  t.mock.method(performance, 'now', () => (clock += 10));
  t.after(() => {
    delete globalThis.window;
    delete globalThis.document;
  });
  return timers;
}

// The scan reads the tracks in slices after start-up (with the clock
// above, a slice ends after 256 tracks); an answer asked for on the way
// reads the rest at once. Either way it hashes as the playlist's hash does
// and finds the tracks of a mood however its name is written.
describe('playlist scan', () => {
  // Every third track is a night one, written in several ways.
  const labels = ['Night', 'NIGHT', 'Chill', 'night', 'Focus', ''];
  const labelOf = (i) => labels[i % labels.length];
  const tracksOf = (srcs) => ({
    length: srcs.length,
    field: (i, name) => ({src: srcs[i], moodLabel: labelOf(i)})[name],
  });
  const ofMood = (count, key) =>
      Array.from({length: count}, (_, i) => i).filter((i) => labelOf(i).toLowerCase() === key);

  for (const count of [5000, 256, 1, 0]) {
    it(`hashes and sorts ${count} tracks by mood, in slices or at once`, (t) => {
      const timers = withPage(t, 'https://music.test/shop/');
      const srcs = Array.from({length: count}, (_, i) => `media/${i}.mp3`);
      // What waits for the scan runs once, when the last slice is read.
      const sliced = makePlaylistScan(tracksOf(srcs));
      const doneAt = [];
      sliced.whenDone(() => doneAt.push('sliced'));
      sliced.start();
      let slices = 1;
      for (; timers.length; slices++) {
        assert.deepEqual(doneAt, [], 'done before its last slice');
        timers.shift()();
      }
      assert.equal(slices, Math.max(1, Math.ceil(count / 256)));
      assert.deepEqual(doneAt, ['sliced']);
      const asked = makePlaylistScan(tracksOf(srcs));
      asked.start();
      asked.whenDone(() => doneAt.push('asked'));
      assert.deepEqual([asked.hash(), sliced.hash()], [playlistHash(srcs), playlistHash(srcs)]);
      assert.equal(asked.done(), true);
      sliced.whenDone(() => doneAt.push('after'));
      assert.deepEqual(doneAt, ['sliced', 'asked', 'after']);
      for (const scan of [sliced, asked]) {
        for (const key of ['night', 'chill', '', 'dawn'])
          assert.deepEqual([...scan.tracksOfMood(key)], ofMood(count, key), key);
      }
    });
  }
});

// Which addresses keep the analysis chain to the page's own origin.
describe('origin check', () => {
  const page = 'https://music.test/shop/';
  const cases = [
    ['media/a.mp3', true],
    ['media/a:b.mp3', true],
    ['/media/a.mp3', true],
    ['https://music.test/a.mp3', true],
    ['https://cdn.test/a.mp3', false],
    ['//cdn.test/a.mp3', false],
    ['\\\\cdn.test/a.mp3', false],
    ['  //cdn.test/a.mp3', false],  // the browser drops the spaces
    ['\t//cdn.test/a.mp3', false],
    ['data:audio/wav;base64,AAAA', false],
  ];
  for (const [src, own] of cases) {
    it(`takes ${JSON.stringify(src)} as ${own ? 'its own' : 'another origin'}`, (t) => {
      withPage(t, page);
      const check = makeOriginCheck();
      assert.equal(check.sameBase, true);
      assert.equal(check.isOwn(src), own);
    });
  }

  it('takes paths to a base of another origin there, and refuses a page from disk', (t) => {
    withPage(t, page, 'https://cdn.test/music/');
    const check = makeOriginCheck();
    assert.deepEqual([check.sameBase, check.isOwn('media/a.mp3')], [false, false]);
    withPage(t, 'file:///home/me/site/index.html');
    assert.equal(makeOriginCheck(), null);
  });
});

describe('players of a page', () => {
  it('pauses every other player when one starts, and forgets those taken down', () => {
    const players = makePagePlayers();
    const leaveA = players.join('a');
    players.join('b');
    players.join('c');
    assert.deepEqual(players.othersThan('b'), ['a', 'c']);
    leaveA();
    leaveA();  // twice changes nothing
    assert.deepEqual(players.othersThan('c'), ['b']);
    assert.deepEqual(players.othersThan('b'), ['c']);
  });
});

describe('player keys', () => {
  const cases = [
    [' ', false, 'other', 'togglePlay'],
    [' ', false, 'button', null],  // the button's own press
    ['k', false, 'button', 'togglePlay'],
    ['K', false, 'other', 'togglePlay'],
    ['m', false, 'other', 'toggleMute'],
    ['j', false, 'other', 'seekBack'],
    ['l', false, 'button', 'seekForward'],
    ['n', false, 'other', 'next'],
    ['P', false, 'other', 'previous'],
    ['k', true, 'other', null],  // Ctrl+K and the like belong to the browser
    [' ', false, 'text', null],
    ['m', false, 'text', null],
    ['x', false, 'other', null],
    ['Enter', false, 'other', null],
    ['ArrowLeft', false, 'other', null],
    ['constructor', false, 'other', null],
  ];
  for (const [key, modified, focus, want] of cases) {
    it(`answers ${JSON.stringify(key)}${modified ? ' with Ctrl' : ''} on ${focus}`, () => {
      assert.equal(shortcutFor(key, modified, focus), want);
    });
  }
});
