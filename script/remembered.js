// The visitor's choices kept in the browser's storage for each page and
// player (saved_state.js says what is kept and what is restored). Storage
// that is missing, refused or full changes nothing: the player then
// plays as if it had nothing kept.
import {playlistHash, restoredState, savedText, storageKey} from './saved_state.js';

function storage() {
  try {
    return window.localStorage || null;
  } catch (err) {
    return null;  // refused, as in a sandboxed frame or with cookies blocked
  }
}

// The kept choices of the player in root for its tracks: restored() gives
// what to restore (or null), and keep(on, read) saves read()'s state
// whenever the visitor's choices or the page's visibility change.
export function makeRemembered(root, tracks) {
  var key = storageKey(window.location.pathname, root.id);
  var hash = null;
  function playlist() {
    if (hash === null)
      hash = playlistHash(tracks.map(function(track) {
        return track.src;
      }));
    return hash;
  }

  return {
    restored: function() {
      var store = storage();
      if (!store || !tracks.length) return null;
      var text = null;
      try {
        text = store.getItem(key);
      } catch (err) {
        return null;
      }
      return text === null ? null : restoredState(text, playlist(), tracks.length);
    },
    // targets: the elements whose events mark a change, each with its types.
    keep: function(on, targets, read) {
      function save() {
        var store = storage();
        if (!store || !tracks.length) return;
        try {
          store.setItem(key, savedText(playlist(), read()));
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
