// The playback rules under node alone: order, wrap-around, previous at 4 s,
// shuffle and loop, and the steps over tracks whose media fails.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {makePlayback} from './playback.js';

// A random source that returns the given numbers in turn, then the last.
function randomOf(...numbers) {
  let i = 0;
  return () => numbers[Math.min(i++, numbers.length - 1)];
}

// Carries out an effect as the media would, where the tracks in dead fail
// to load: every track that was loaded to play, in order, until one plays
// or the player stops.
function settle(playback, effect, dead = new Set()) {
  const loaded = [];
  while (effect && effect.type === 'load' && effect.play) {
    loaded.push(effect.index);
    if (!dead.has(effect.index)) {
      playback.playing();
      return loaded;
    }
    effect = playback.failed();
    assert.ok(loaded.length <= 100, 'the player never stops stepping');
  }
  if (effect) loaded.push(effect.type);
  return loaded;
}

describe('playback order', () => {
  it('starts on the first track, or a remembered one, without playing', () => {
    assert.deepEqual(makePlayback(3).start(), {type: 'load', index: 0, previous: 0, play: false});
    assert.deepEqual(makePlayback(3).start(2), {type: 'load', index: 2, previous: 0, play: false});
    for (const index of [3, -1, 1.5, undefined])
      assert.equal(makePlayback(3).start(index).index, 0, String(index));
  });

  it('wraps around with next and previous', () => {
    const playback = makePlayback(3);
    playback.start();
    assert.deepEqual(playback.previous(0), {type: 'load', index: 2, previous: 0, play: true});
    assert.deepEqual(playback.next(), {type: 'load', index: 0, previous: 2, play: true});
    assert.equal(playback.next().index, 1);
  });

  const previousCases = [
    {position: 4.0, effect: {type: 'load', index: 0, previous: 1, play: true}},
    {position: 4.1, effect: {type: 'rewind', play: false}},
  ];
  for (const c of previousCases) {
    it(`previous at ${c.position} s`, () => {
      const playback = makePlayback(3);
      playback.next();
      assert.deepEqual(playback.previous(c.position), c.effect);
    });
  }

  it('moves on at the end of a track, from the last to the first', () => {
    const playback = makePlayback(2);
    assert.equal(playback.ended().index, 1);
    assert.equal(playback.ended().index, 0);
  });

  it('repeats the track at its end in loop mode, whatever shuffle says', () => {
    const playback = makePlayback(3, randomOf(0.9));
    assert.equal(playback.toggleLoop(), true);
    playback.toggleShuffle();
    assert.deepEqual(playback.ended(), {type: 'rewind', play: true});
    assert.equal(playback.current(), 0);
    // Next still draws a track.
    assert.equal(playback.next().index, 2);
  });

  it('never repeats the current track in shuffle mode', () => {
    // 0.1 and 0.15 draw the current track, 0; 0.5 draws track 2.
    const playback = makePlayback(5, randomOf(0.1, 0.15, 0.5));
    assert.equal(playback.toggleShuffle(), true);
    assert.equal(playback.next().index, 2);
    assert.equal(playback.toggleShuffle(), false);
    assert.equal(playback.next().index, 3);
  });

  it('restarts a single track on next in shuffle mode', () => {
    const playback = makePlayback(1, randomOf(0));
    playback.toggleShuffle();
    assert.deepEqual(playback.next(), {type: 'load', index: 0, previous: 0, play: true});
  });

  it('plays the chosen track, the current one too', () => {
    const playback = makePlayback(5);
    assert.deepEqual(playback.choose(3), {type: 'load', index: 3, previous: 0, play: true});
    assert.deepEqual(playback.choose(3), {type: 'load', index: 3, previous: 3, play: true});
  });

  it('toggles play from what the media says', () => {
    const playback = makePlayback(2);
    assert.deepEqual(playback.togglePlay(true), {type: 'play'});
    assert.deepEqual(playback.togglePlay(false), {type: 'pause'});
  });

  it('does nothing without tracks', () => {
    const playback = makePlayback(0);
    assert.deepEqual(
        [playback.start(), playback.next(), playback.previous(0), playback.choose(0)],
        [null, null, null, null]);
  });
});

describe('tracks that cannot be played', () => {
  it('steps over them both ways and marks them', () => {
    const playback = makePlayback(5);
    const dead = new Set([1]);
    assert.deepEqual(settle(playback, playback.next(), dead), [1, 2]);
    assert.equal(playback.isUnplayable(1), true);
    assert.deepEqual(settle(playback, playback.previous(0), dead), [1, 0]);
  });

  it('stays on one the visitor chose', () => {
    const playback = makePlayback(5);
    assert.deepEqual(settle(playback, playback.choose(1), new Set([1])), [1]);
    assert.equal(playback.current(), 1);
  });

  it('stops after one round when none can be played', () => {
    const playback = makePlayback(5);
    const dead = new Set([0, 1, 2, 3, 4]);
    playback.failed();  // the first track, at start-up
    assert.deepEqual(settle(playback, playback.next(), dead), [1, 2, 3, 4, 0, 'stop']);
  });

  it('stops stepping when the browser refuses to play', () => {
    const playback = makePlayback(3);
    playback.next();
    playback.refused();
    assert.equal(playback.failed(), null);
  });

  it('clears the mark once the track plays', () => {
    const playback = makePlayback(3);
    playback.choose(1);
    playback.failed();
    assert.deepEqual([playback.playing(), playback.isUnplayable(1)], [true, false]);
    assert.equal(playback.playing(), false);
  });

  it('draws past them in shuffle mode', () => {
    const playback = makePlayback(4, randomOf(0.3, 0.9));
    playback.toggleShuffle();
    // Track 1 fails; the draw from tracks 2 and 3 takes 3.
    assert.deepEqual(settle(playback, playback.next(), new Set([1])), [1, 3]);
  });

  // Next from track 0, the tracks in dead failing; every draw returns 0.4.
  const shuffleCases = [
    {why: 'to the playable track', count: 3, dead: [1], loaded: [1, 2]},
    {why: 'past two that fail', count: 4, dead: [1, 2], loaded: [1, 2, 3]},
    {why: 'back to the start when nothing else plays', count: 3, dead: [1, 2], loaded: [1, 2, 0]},
  ];
  for (const c of shuffleCases) {
    it(`never draws the track it started from in shuffle mode, ${c.why}`, () => {
      const playback = makePlayback(c.count, () => 0.4);
      playback.toggleShuffle();
      assert.deepEqual(settle(playback, playback.next(), new Set(c.dead)), c.loaded);
    });
  }
});
