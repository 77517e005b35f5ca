// One pass over the playlist's addresses, a slice at a time once the player
// stands: the hash that ties the visitor's kept choices to this playlist,
// and whether every track may be analysed (tracks.js). Reading every
// address took 100,000 tracks a tenth of a second and more, too long for one
// task at start-up or at the first click. Whoever needs an answer before
// the pass is done has the rest read at once.
import {makePlaylistHash} from './saved_state.js';
import {makeOriginCheck} from './tracks.js';

var SCAN_SLICE_MS = 8;

export function makePlaylistScan(tracks) {
  var hash = makePlaylistHash();
  var isOwnOrigin = null;
  var analysable = true;
  var next = 0;
  var timer = 0;

  function scan(budget) {
    timer = 0;
    if (!isOwnOrigin) isOwnOrigin = makeOriginCheck();
    var start = performance.now();
    while (next < tracks.length) {
      var src = tracks.peek(next++, 'src');
      hash.add(src);
      if (analysable && !isOwnOrigin(src)) analysable = false;
      if ((next & 255) === 0 && performance.now() - start > budget) break;
    }
    if (next < tracks.length) timer = window.setTimeout(scan, 0, SCAN_SLICE_MS);
  }

  function finish() {
    if (next >= tracks.length && isOwnOrigin) return;
    window.clearTimeout(timer);
    scan(Infinity);
  }

  return {
    start: function() {
      if (!timer && next < tracks.length) scan(SCAN_SLICE_MS);
    },
    hash: function() {
      finish();
      return hash.text();
    },
    analysable: function() {
      finish();
      return analysable;
    },
    stop: function() {
      window.clearTimeout(timer);
      timer = 0;
    }
  };
}
