// One pass over the playlist, a slice at a time once the player stands:
// the hash of its addresses that ties the visitor's kept choices to it,
// and each track's mood, which the chips filter by. Reading every track
// took 100,000 tracks a tenth of a second and more, too long for one task
// at start-up or on a change of filter. Whoever needs an answer before
// the pass is done has the rest read at once. It keeps none of the texts
// it reads: kept, they cost a long playlist more memory than all the rest.
import {foldCase} from './case_fold.js';
import {makePlaylistHash} from './saved_state.js';

var SCAN_SLICE_MS = 8;

export function makePlaylistScan(tracks) {
  var hash = makePlaylistHash();
  // Each track's mood as a number, and the number of each mood key.
  var moodIds = new Uint32Array(tracks.length);
  var moodIdOf = new Map();
  var keyOfLabel = new Map();  // a mood as written -> its key, folded once
  var next = 0;
  var timer = 0;
  var waiting = [];  // what runs once every track is read

  function moodId(label) {
    var key = keyOfLabel.get(label);
    if (key === undefined) keyOfLabel.set(label, key = foldCase(label));
    var id = moodIdOf.get(key);
    if (id === undefined) moodIdOf.set(key, id = moodIdOf.size);
    return id;
  }

  function scan(budget) {
    timer = 0;
    var start = performance.now();
    while (next < tracks.length) {
      hash.add(tracks.field(next, 'src'));
      moodIds[next] = moodId(tracks.field(next, 'moodLabel'));
      next++;
      if ((next & 255) === 0 && performance.now() - start > budget) break;
    }
    if (next < tracks.length) {
      timer = window.setTimeout(scan, 0, SCAN_SLICE_MS);
      return;
    }
    var done = waiting;
    waiting = [];
    done.forEach(function(fn) {
      fn();
    });
  }

  function finish() {
    if (next >= tracks.length) return;
    window.clearTimeout(timer);
    scan(Infinity);
  }

  return {
    // Reads a slice now and the rest in later tasks.
    start: function() {
      if (!timer && next < tracks.length) scan(SCAN_SLICE_MS);
    },
    done: function() {
      return next >= tracks.length;
    },
    // Runs fn once every track is read: at once if they are.
    whenDone: function(fn) {
      if (next >= tracks.length) {
        fn();
      } else {
        waiting.push(fn);
      }
    },
    hash: function() {
      finish();
      return hash.text();
    },
    // The indices of the tracks of the mood key given, in order.
    tracksOfMood: function(mood) {
      finish();
      var id = moodIdOf.get(mood);
      var shown = new Int32Array(tracks.length);
      var count = 0;
      if (id !== undefined) {
        for (var index = 0; index < tracks.length; index++)
          if (moodIds[index] === id) shown[count++] = index;
      }
      return shown.subarray(0, count);
    },
    stop: function() {
      window.clearTimeout(timer);
      timer = 0;
      waiting = [];
    }
  };
}
