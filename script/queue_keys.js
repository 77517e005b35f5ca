// The queue's keys, as in any list box: the list is one stop in the tab
// order (the current track's row, or the row last gone to while the focus
// stays in the list), the arrows go a row, Home and End to the first and
// last, Page Up and Page Down as many rows as the list shows, and letters
// typed go to the next title that starts with them. Rows the build has not
// reached yet are built as the keys go to them, so a key never waits for it.
import {foldCase} from './case_fold.js';

// Letters typed within this long of each other make one search.
var TYPED_PAUSE_MS = 1000;

function positionOfRow(row) {
  return Number(row.getAttribute('aria-posinset')) - 1;
}

// The first position, from start on round the list, whose title starts
// with typed (case folded), or -1.
function findTitle(rows, titleAt, typed, start) {
  var count = rows.count();
  for (var step = 0; step < count; step++) {
    var position = (start + step) % count;
    var title = titleAt(position);
    if (foldCase(title.slice(0, typed.length)) === typed) return position;
  }
  return -1;
}

// Every letter typed so far is the same one: each press goes on to the
// next title with it.
function oneLetterRepeated(typed) {
  for (var i = 1; i < typed.length; i++)
    if (typed[i] !== typed[0]) return false;
  return true;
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

  // Goes to a title typed, a letter at a time; true when the key was one.
  function typeAhead(event, at) {
    var key = event.key;
    if (typeof key !== 'string' || key.length !== 1) return false;
    var now = event.timeStamp || Date.now();
    if (now - typedAt > TYPED_PAUSE_MS) typed = '';
    // Space is a letter only within a title; alone it presses the row.
    if (key === ' ' && !typed) return false;
    typedAt = now;
    typed += foldCase(key);
    var found = oneLetterRepeated(typed) ?
        findTitle(rows, titleAt, typed[0], at + 1) :
        findTitle(rows, titleAt, typed, at);
    if (found >= 0) go(found);
    return true;
  }

  on(list, 'keydown', function(event) {
    var row = event.target.closest ? event.target.closest('.queue-row') : null;
    if (!row || event.altKey || event.ctrlKey || event.metaKey) return;
    var at = positionOfRow(row);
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
    } else if (!typeAhead(event, at)) {
      return;
    }
    // Neither the list scrolls nor the player's own keys act on it.
    event.preventDefault();
  });

  // A row that takes the focus (a click, or a key) is the stop while the
  // focus stays in the list; once it leaves, the current track's row is.
  on(list, 'focusin', function(event) {
    var row = event.target.closest ? event.target.closest('.queue-row') : null;
    if (row) rows.setStop(positionOfRow(row));
  });
  on(list, 'focusout', function(event) {
    if (event.relatedTarget && list.contains(event.relatedTarget)) return;
    var current = currentPosition();
    if (current >= 0) rows.setStop(current);
  });
}
