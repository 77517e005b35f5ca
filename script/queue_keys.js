// The queue's keys, as in any list box: the list is one stop in the tab
// order (the current track's row, or the row last gone to while the focus
// stays in the list), the arrows go a row, Home and End to the first and
// last, Page Up and Page Down as many rows as the list shows, and letters
// typed go to the next title that starts with them. Rows the build has not
// reached yet are built as the keys go to them, so a key never waits for it.
import {foldCase} from './case_fold.js';

// Letters typed within this long of each other make one search.
var TYPED_PAUSE_MS = 1000;

function rowOfEvent(event) {
  return event.target.closest ? event.target.closest('.queue-row') : null;
}

// list: the list box; rows: its rows (queue_rows.js); titleAt(position):
// the title shown there; currentPosition(): the current track's position,
// -1 where it is not shown.
export function wireListKeys(list, on, rows, titleAt, currentPosition) {
  var typed = '';
  var typedAt = 0;

  function go(position) {
    var row = rows.setStop(Math.max(0, Math.min(rows.count() - 1, position)));
    if (row) row.focus();  // which brings it into view
  }

  // The next title, from the row at on round the list, that starts with
  // the letters typed so far; each press of one letter again goes on to
  // the next title with it. Space is a letter only within a title.
  function typeAhead(key, at, now) {
    if (now - typedAt > TYPED_PAUSE_MS) typed = '';
    if (key.length !== 1 || (key === ' ' && !typed)) return false;
    typedAt = now;
    typed += foldCase(key);
    var search = /^(.)\1*$/.test(typed) ? typed[0] : typed;
    if (search.length === 1) at++;
    for (var count = rows.count(), step = 0; step < count; step++) {
      var position = (at + step) % count;
      if (foldCase(titleAt(position).slice(0, search.length)) === search) {
        go(position);
        break;
      }
    }
    return true;
  }

  on(list, 'keydown', function(event) {
    var row = rowOfEvent(event);
    if (!row || event.altKey || event.ctrlKey || event.metaKey) return;
    var at = rows.positionOfRow(row);
    var page = Math.max(1, Math.floor(list.clientHeight / (row.offsetHeight || 1)));
    var to = {
      ArrowDown: at + 1,
      ArrowUp: at - 1,
      Home: 0,
      End: rows.count() - 1,
      PageDown: at + page,
      PageUp: at - page
    }[event.key];
    if (to !== undefined) {
      go(to);
    } else if (!typeAhead(event.key, at, event.timeStamp)) {
      return;
    }
    // Neither the list scrolls nor the player's own keys act on it.
    event.preventDefault();
  });

  // A row that takes the focus (a click, or a key) is the stop while the
  // focus stays in the list; once it leaves, the current track's row is.
  on(list, 'focusin', function(event) {
    var row = rowOfEvent(event);
    if (row) rows.setStop(rows.positionOfRow(row));
  });
  on(list, 'focusout', function(event) {
    if (list.contains(event.relatedTarget)) return;
    var current = currentPosition();
    if (current >= 0) rows.setStop(current);
  });
}
