// The visitor's choices kept in the browser's storage for each page and
// player (saved_state.js says what is kept and what is restored). Storage
// that is missing, refused or full changes nothing: the player then
// plays as if it had nothing kept.
import {restoredState, savedText, storageKey} from './saved_state.js';

function storage() {
  try {
    return window.localStorage || null;
  } catch (err) {
    return null;  // refused, as in a sandboxed frame or with cookies blocked
  }
}

// The kept choices of the player in root for its count tracks, whose
// hash playlist() gives: restored() gives what to restore (or null), and
// keep(on, targets, read) saves read()'s state whenever the visitor's
// choices or the page's visibility change it.
export function makeRemembered(root, count, playlist) {
  var key = storageKey(window.location.pathname, root.id);

  return {
    restored: function() {
      var store = storage();
      if (!store || !count) return null;
      var text = null;
      try {
        text = store.getItem(key);
      } catch (err) {
        return null;
      }
      return text === null ? null : restoredState(text, playlist, count);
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
          store.setItem(key, savedText(playlist(), state));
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
