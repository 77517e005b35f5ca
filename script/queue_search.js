// The queue's search field: the rows the mood chip lets through narrowed
// to the tracks that hold every word typed. The index of the tracks' texts
// is built on the first key, not at start-up (the heap at start-up is kept
// small), in slices of time, and the rows follow once it stands; a key
// typed meanwhile is searched then.
import {makeSearchIndex, searchWords} from './search_index.js';

var BUILD_SLICE_MS = 8;
var NO_MATCH_TEXT = 'No track matches the search';

// What a screen reader hears of a search's rows.
export function matchCountText(count) {
  if (!count) return NO_MATCH_TEXT;
  return count === 1 ? '1 track matches' : count + ' tracks match';
}

// field: the search input (or null); tracks the playlist; on the
// player's listener registry; handlers: changed() when the words change
// (the queue renders again), firstRow() the first row shown (or null),
// closeDrawer().
export function makeQueueSearch(field, tracks, on, handlers) {
  var words = [];
  var index = null;
  var timer = 0;

  // Read without making a track of each: the index keeps the texts itself.
  function texts(at) {
    return [tracks.field(at, 'title'), tracks.field(at, 'artist'), tracks.field(at, 'moodLabel')];
  }

  // Builds the index a slice at a time, then shows the words last typed.
  function buildSlice() {
    timer = 0;
    if (!index.build(BUILD_SLICE_MS)) {
      timer = window.setTimeout(buildSlice, 0);
      return;
    }
    handlers.changed();
  }

  function update() {
    var next = searchWords(field.value);
    if (next.join(' ') === words.join(' ')) return;
    words = next;
    if (!index && words.length) {
      index = makeSearchIndex(tracks.length, texts);
      buildSlice();
      return;
    }
    if (!timer) handlers.changed();
  }

  if (field) {
    on(field, 'input', update);
    on(field, 'keydown', function(event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.key === 'Escape' || event.key === 'Esc') {
        // The first Esc clears the field, the next one shuts the drawer.
        event.preventDefault();
        if (field.value) {
          field.value = '';
          update();
        } else {
          handlers.closeDrawer();
        }
      } else if (event.key === 'ArrowDown') {
        var row = handlers.firstRow();
        if (!row) return;
        event.preventDefault();
        row.focus();
      }
    });
  }

  return {
    // Whether words are being searched for (once the index stands).
    active: function() {
      return words.length > 0 && index !== null && index.ready();
    },
    // The candidates (track indices, in order) that hold every word.
    narrow: function(candidates) {
      if (!words.length || !index || !index.ready()) return candidates;
      return index.matches(words, candidates);
    },
    emptyText: NO_MATCH_TEXT,
    stop: function() {
      window.clearTimeout(timer);
      timer = 0;
    }
  };
}
