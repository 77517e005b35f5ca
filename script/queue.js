// The queue: the drawer's list of the tracks the mood chips let through.
// Its rows are built in blocks and slices of time, changed in place when a
// track or a length changes, and retired a slice at a time when the filter
// changes; covers and lengths are fetched for the rows in view.
import {foldCase} from './case_fold.js';
import {afterFirstPaint} from './dom.js';
import {PLACEHOLDER_COVER, showCover} from './tracks.js';

function setDrawerHidden(drawer, hidden) {
  // A hidden drawer is out of the tab order and the accessibility tree.
  drawer.inert = hidden;
  if (hidden)
    drawer.setAttribute('aria-hidden', 'true');
  else
    drawer.removeAttribute('aria-hidden');
}

// The content of a shut drawer is not rendered once the drawer has closed:
// while a long queue is built at start-up, every frame would lay out and
// watch its thousands of blocks, which held the page 40 ms a frame at
// 100,000 tracks, and the first frame would look up the fonts of texts it
// does not show. It is rendered again at once when the drawer opens.
var DRAWER_CLOSE_MS = 400;  // the drawer's closing transition, and a little

function makeDrawerSleep(drawer) {
  var timer = 0;
  function set(asleep) {
    window.clearTimeout(timer);
    timer = 0;
    drawer.style.contentVisibility = asleep ? 'hidden' : '';
  }
  return {
    wake: function() {
      set(false);
    },
    sleepNow: function() {
      set(true);
    },
    sleepSoon: function() {
      window.clearTimeout(timer);
      timer = window.setTimeout(set, DRAWER_CLOSE_MS, true);
    },
    stop: function() {
      window.clearTimeout(timer);
    }
  };
}

// The toggle shows and hides the drawer; opened(byKeyboard) runs when it
// is shown. Returns the drawer's controls, or null when there is no drawer
// that may hide the list.
function wireDrawer(drawer, toggle, on, opened) {
  if (!toggle || !drawer) return null;
  var sleep = makeDrawerSleep(drawer);
  var startsHidden = drawer.classList.contains('is-hidden');
  setDrawerHidden(drawer, startsHidden);
  if (startsHidden) sleep.sleepNow();
  function show(hidden) {
    if (hidden)
      sleep.sleepSoon();
    else
      sleep.wake();
    drawer.classList.toggle('is-hidden', hidden);
    setDrawerHidden(drawer, hidden);
    toggle.textContent = toggle.getAttribute(hidden ? 'data-show' : 'data-hide') || '';
    toggle.setAttribute('aria-expanded', hidden ? 'false' : 'true');
  }
  on(toggle, 'click', function(event) {
    var hidden = !drawer.classList.contains('is-hidden');
    show(hidden);
    // A press of Enter or Space clicks without a pointer (detail 0).
    if (!hidden) opened(event.detail === 0);
  });
  return {
    isOpen: function() {
      return !drawer.classList.contains('is-hidden');
    },
    // Shuts the drawer and hands the focus back to its toggle.
    close: function() {
      show(true);
      toggle.focus();
    },
    stop: sleep.stop
  };
}

// A click on a chip hands its mood to choose(mood).
function wireChips(chips, on, choose) {
  on(chips, 'click', function(event) {
    var chip = event.target.closest ? event.target.closest('button[data-mood]') : null;
    if (!chip || !chips.contains(chip)) return;
    chips.querySelectorAll('.chip').forEach(function(other) {
      other.classList.remove('is-active');
      other.setAttribute('aria-pressed', 'false');
    });
    chip.classList.add('is-active');
    chip.setAttribute('aria-pressed', 'true');
    // The plug-in writes the key already; folding it again changes nothing
    // there and lets a chip written by hand in any case match as well.
    choose(foldCase(chip.getAttribute('data-mood')));
  });
}

// The list's clicks, covers and keys, with one listener for every row
// rather than one per row; part is the late part that built the rows.
function wireList(list, on, rows, player, checkSoon, part) {
  on(list, 'click', function(event) {
    var row = event.target.closest ? event.target.closest('.queue-row') : null;
    var index = row ? rows.trackOf(row) : undefined;
    if (index !== undefined) player.choose(index);
  });
  // A cover that fails to load gives way to the placeholder, here and
  // in every later row of its track.
  on(list, 'error', function(event) {
    var image = event.target;
    if (image.tagName !== 'IMG' || image.src === PLACEHOLDER_COVER) return;
    var index = rows.trackOf(image.closest('.queue-row'));
    if (index !== undefined) player.tracks.at(index).coverFailed = true;
    showCover(image, {cover: ''}, '');
  }, true);
  on(list, 'scroll', checkSoon, {passive: true});
  part.wireListKeys(
      list, on, rows,
      function(position) {
        return player.tracks.field(rows.trackAt(position), 'title');
      },
      function() {
        return rows.positionOf(player.currentIndex());
      });
}

// The queue of one player. elements holds its list, drawer, toggle, chips
// and search field (any may be null); player holds tracks,
// tracksOfMood(mood) (the indices of the tracks of a mood key),
// currentIndex(), isUnplayable(index), choose(index), which plays the
// track whose row was clicked, announce(text), which a screen reader
// hears, on, the player's listener registry, and needRows(), which asks
// for the part of the player that builds the rows (handed over by
// attach(part) when it arrives: until then the drawer and the chips work,
// and what they asked for is shown on its arrival).
export function makeQueue(elements, player) {
  var list = elements.list;
  var activeMood = 'all';
  var rows = null;
  var times = null;
  var watch = null;
  var seen = false;     // the list has been in view
  var wanted = false;   // rows were asked for before their part came
  var waiting = false;  // the first rows wait for the first paint
  var painted = false;
  var focusWanted = false;
  if (list) {
    // The list box is named by the drawer's title.
    var title = elements.drawer && elements.drawer.querySelector('.queue-title');
    list.setAttribute('aria-label', (title && title.textContent.trim()) || 'Playlist');
  }
  function opened() {
    seen = true;
    if (watch) watch.opened();
  }
  function focusRow() {
    var row = rows && rows.stopRow();
    if (row) row.focus();
  }
  var drawer = wireDrawer(elements.drawer, elements.toggle, player.on, function(byKeyboard) {
    if (waiting) render();
    opened();
    if (watch) watch.checkSoon();
    // Opened by the keyboard before its rows could be built, the list
    // takes the focus once they are.
    focusWanted = byKeyboard && !rows;
    if (byKeyboard) focusRow();
  });
  // No drawer, or one left open (by a player started before in the same
  // element): the list is in view.
  if (!drawer || drawer.isOpen()) opened();

  // The search comes with the rows' part: a search narrows rows, and the
  // field is in the drawer, whose opening asks for that part.
  var search = null;
  var matchCountText = null;
  function wireSearch(part) {
    matchCountText = part.matchCountText;
    search = part.makeQueueSearch(elements.search, player.tracks, player.on, {
      changed: function() {
        render();
      },
      // The first match becomes the list's tab stop.
      firstRow: function() {
        return rows && rows.count() ? rows.setStop(0) : null;
      },
      closeDrawer: function() {
        if (drawer && drawer.isOpen()) drawer.close();
      }
    });
  }

  function render() {
    waiting = false;
    if (rows) {
      if (!search || !search.active()) return rows.render(activeMood);
      rows.render(activeMood, search.narrow, search.emptyText);
      if (player.announce) player.announce(matchCountText(rows.count()));
      return;
    }
    if (list) {
      wanted = true;
      player.needRows();
    }
  }
  wireChips(elements.chips, player.on, function(mood) {
    activeMood = mood;
    render();
  });

  return {
    render: render,
    // The part that builds the rows has arrived.
    attach: function(part) {
      if (!list || rows) return;
      wireSearch(part);
      rows = part.makeQueueRows(list, player, function() {
        watch.checkSoon();
      });
      times = part.makeTimes(player.tracks, rows);
      watch = part.makeViewWatch(list, player.tracks, rows, times.update);
      wireList(list, player.on, rows, player, watch.checkSoon, part);
      if (seen) watch.opened();
      if (wanted || (waiting && painted)) {
        wanted = false;
        render();
      }
      if (focusWanted && drawer && drawer.isOpen()) focusRow();
      focusWanted = false;
    },
    // The first rows: at once where the list is in view; a shut drawer's
    // are built once the page has first painted (or the drawer opens),
    // since the first frame does not show them.
    renderFirst: function() {
      if (!list || !drawer || drawer.isOpen()) return render();
      waiting = true;
      list.setAttribute('aria-busy', 'true');
      afterFirstPaint(function() {
        painted = true;
        if (waiting && rows) render();
      });
    },
    // The current track changed from previous to current.
    markActive: function(previous, current) {
      if (!rows) return;
      rows.markActive(previous, false);
      rows.markActive(current, true);
      // The list is entered at the current track, but a row the keys are on
      // stays the stop until the focus leaves the list.
      var position = rows.positionOf(current);
      if (position >= 0 && !list.contains(document.activeElement)) rows.setStop(position);
    },
    // Shuts an open drawer, handing the focus to its toggle; false when
    // there was none open.
    closeDrawer: function() {
      if (!drawer || !drawer.isOpen()) return false;
      drawer.close();
      return true;
    },
    markUnplayable: function(index, on) {
      if (rows) rows.markUnplayable(index, on);
    },
    // A length read for the track at index, in seconds.
    updateDuration: function(index, seconds) {
      if (times) times.update(index, seconds);
    },
    stop: function() {
      waiting = false;
      if (search) search.stop();
      if (drawer) drawer.stop();
      if (!rows) return;
      rows.stop();
      times.stop();
      watch.stop();
    }
  };
}
