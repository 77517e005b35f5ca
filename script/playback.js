// The playback of one player as a state machine: the current track of a
// playlist of count tracks, the shuffle and loop modes, the tracks whose
// media failed, and the rules by which the player moves between tracks. It
// touches neither the page nor the media. The player hands it the visitor's
// actions and the media's reports; each answers with what the media is to
// do, as an effect the player carries out and shows:
//
//   {type: 'load', index, previous, play}  make track index current (it was
//                                          previous) and play it or not
//   {type: 'rewind', play}                 back to the start of the track
//   {type: 'play'}, {type: 'pause'}        start or stop the media
//   {type: 'stop'}                         nothing more to try: pause
//   null                                   nothing to do
//
// random() draws a number in [0, 1) for shuffle; Math.random unless given.

export var RESTART_THRESHOLD = 4;  // seconds after which "previous" restarts the track

function wrap(state, index) {
  return ((index % state.count) + state.count) % state.count;
}

function load(state, index, play) {
  if (!state.count) return null;
  var previous = state.current;
  state.current = wrap(state, index);
  return {type: 'load', index: state.current, previous: previous, play: play};
}

// The next track in the direction given from the current one, passing over
// the tracks in skip; -1 when every track is in it. Shuffle draws one, and
// only when no other is left the track the step began from (from).
function chooseStep(state, direction, skip, from) {
  var count = state.count;
  if (state.shuffle && direction > 0) {
    var open = [];
    for (var i = 0; i < count; i++)
      if (!skip.has(i) && i !== from) open.push(i);
    if (!open.length) return skip.has(from) ? -1 : from;
    return open[Math.floor(state.draw() * open.length)];
  }
  for (var step = 1; step <= count; step++) {
    var index = wrap(state, state.current + direction * step);
    if (!skip.has(index)) return index;
  }
  return -1;
}

// A step the player takes by itself past tracks that fail: its direction,
// where it began and the tracks it has tried.
function startSkipping(state, direction) {
  state.skipping = {direction: direction, from: state.current, tried: new Set()};
}

function next(state) {
  if (!state.count) return null;
  startSkipping(state, 1);
  if (!state.shuffle) return load(state, state.current + 1, true);
  var candidate = state.current;
  while (state.count > 1 && candidate === state.current)
    candidate = Math.floor(state.draw() * state.count);
  return load(state, candidate, true);
}

function previous(state, position) {
  if (!state.count) return null;
  if (position > RESTART_THRESHOLD) return {type: 'rewind', play: false};
  startSkipping(state, -1);
  return load(state, state.current - 1, true);
}

// The current track's media cannot be loaded: it is marked, and a step the
// player took by itself goes on to the next track it has not tried in this
// round; after a round of failures it stops.
function failed(state) {
  state.unplayable.add(state.current);
  var skipping = state.skipping;
  if (!skipping) return null;
  skipping.tried.add(state.current);
  var candidate = chooseStep(state, skipping.direction, skipping.tried, skipping.from);
  if (candidate < 0) {
    state.skipping = null;
    return {type: 'stop'};
  }
  return load(state, candidate, true);
}

export function makePlayback(count, random) {
  var state = {
    count: count,
    draw: random || Math.random,
    current: 0,
    shuffle: false,
    loop: false,
    unplayable: new Set(),  // tracks whose media failed to load
    skipping: null          // null while the visitor chose the track
  };
  return {
    current: function() {
      return state.current;
    },
    isUnplayable: function(index) {
      return state.unplayable.has(index);
    },
    // The first track (or the one at index), shown without playing.
    start: function(index) {
      return load(state, Number.isInteger(index) && index > 0 && index < count ? index : 0, false);
    },
    modes: function() {
      return {shuffle: state.shuffle, loop: state.loop};
    },
    togglePlay: function(paused) {
      state.skipping = null;
      return {type: paused ? 'play' : 'pause'};
    },
    next: function() {
      return next(state);
    },
    // position: where the current track is, in seconds.
    previous: function(position) {
      return previous(state, position);
    },
    // The visitor picked a track (a row of the queue).
    choose: function(index) {
      state.skipping = null;
      return load(state, index, true);
    },
    ended: function() {
      return state.loop ? {type: 'rewind', play: true} : next(state);
    },
    toggleShuffle: function() {
      return (state.shuffle = !state.shuffle);
    },
    toggleLoop: function() {
      return (state.loop = !state.loop);
    },
    // The current track plays; true when it had been marked unplayable.
    playing: function() {
      state.skipping = null;
      return state.unplayable.delete(state.current);
    },
    // The browser refused to play without a gesture: a step stops there.
    refused: function() {
      state.skipping = null;
    },
    failed: function() {
      return failed(state);
    }
  };
}
