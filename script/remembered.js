// The visitor's choices kept in the browser's storage for each page and
// player (saved_state.js says what is kept and what is restored). Storage
// that is missing, refused or full changes nothing: the player then
// plays as if it had nothing kept.
import {keptState, restoredState, savedText, storageKey} from './saved_state.js';

function storage() {
  try {
    return window.localStorage || null;
  } catch (err) {
    return null;  // refused, as in a sandboxed frame or with cookies blocked
  }
}

// The kept choices of the player in root for its count tracks, which scan
// reads (and hashes): restore(put) hands put what to restore, and
// keep(on, targets, read) saves read()'s state whenever the visitor's
// choices or the page's visibility change it.
export function makeRemembered(root, count, scan) {
  var key = storageKey(window.location.pathname, root.id);

  function keptText() {
    var store = storage();
    if (!store || !count) return null;
    try {
      return store.getItem(key);
    } catch (err) {
      return null;
    }
  }

  return {
    // Calls put(state, late) with the choices kept for this playlist, if
    // any. Only choices kept for a playlist of as many tracks are worth its
    // hash, which reads every track: a first slice of the scan, now, hashes
    // a short playlist, and put is called at once; the rest of a long one is
    // read in later tasks (read at once, it held start-up for a quarter of a
    // second at 100,000 tracks), and put is called late, once it is.
    restore: function(put) {
      var text = keptText();
      if (!keptState(text, count)) return;
      scan.start();
      var late = false;
      scan.whenDone(function() {
        var state = restoredState(text, scan.hash, count);
        if (state) put(state, late);
      });
      late = true;
    },
    // targets: the elements whose events mark a change, each with its types.
    // A state that did not change since it was last kept (or since the
    // start: the player's own setting of the volume, say) is not written.
    keep: function(on, targets, read) {
      var kept = savedText('', read());
      function save() {
        var store = storage();
        if (!store || !count) return;
        var state = read();
        var text = savedText('', state);
        if (text === kept) return;
        try {
          store.setItem(key, savedText(scan.hash(), state));
          kept = text;
        } catch (err) {
          // full or refused: the choices are not kept this time
        }
      }
      targets.forEach(function(target) {
        target.types.forEach(function(type) {
          on(target.element, type, save);
        });
      });
      on(window, 'pagehide', save);
      on(document, 'visibilitychange', function() {
        if (document.visibilityState === 'hidden') save();
      });
    }
  };
}
