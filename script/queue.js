// The queue: the drawer's list of the tracks the mood chips let through.
// Its rows are built in blocks and slices of time, changed in place when a
// track or a length changes, and retired a slice at a time when the filter
// changes; covers and lengths are fetched for the rows in view.
import {foldCase} from './case_fold.js';
import {formatTime, makeDiv, setIsolatedTexts} from './dom.js';
import {makeLengthReader} from './lengths/pool.js';
import {NO_TRACKS_TEXT, PLACEHOLDER_COVER, SEPARATOR, showCover} from './tracks.js';

// Arriving lengths are written into the queue in batches this far apart:
// every write lays out the whole queue once more.
var TIME_TEXT_BATCH_MS = 250;

// The queue is built in slices of about this many milliseconds, so that no
// task holds the page for long; the first slice fills the drawer's view.
var QUEUE_SLICE_MS = 8;
var QUEUE_FIRST_ROWS = 24;
var QUEUE_BLOCK_ROWS = 25;
var QUEUE_ROW_PX = 72;   // a row's height, until the block has been shown
var RETIRE_AT_ONCE = 8;  // blocks removed at once on a change of filter
// Lengths are read for the rows in view and this many screens below them.
var LENGTH_LOOKAHEAD_SCREENS = 1;
var UNPLAYABLE_TEXT = 'Cannot be played';

// The queue of one player. elements holds its list, drawer, toggle and
// chips (any may be null); player holds tracks, currentIndex(), the set
// unplayable of the tracks that failed, and choose(index), which plays the
// track whose row was clicked.
export function makeQueue(elements, player) {
  var tracks = player.tracks;
  var queueList = elements.list;
  var queueDrawer = elements.drawer;
  var queueToggle = elements.toggle;
  var moodChips = elements.chips;

  // The filter, the visible tracks in order, and the rows built so far.
  // Rows are built once per filter and then changed in place.
  var activeMood = 'all';
  var visible = [];
  var rows = [];                // by visible position
  var rowOf = new Map();        // track index -> row
  var indexOf = new WeakMap();  // row -> track index
  var timeOf = new Map();       // track index -> its row's time cell
  var buildTimer = 0;
  var lastBlock = null;  // the block that takes the next row
  var retired = [];      // children of an earlier filter, still to be removed
  var retireTimer = 0;
  var pendingTimes = new Set();
  var timesFlush = 0;
  var queueOpened = false;  // lengths are read only once the visitor has looked
  var lengthReader = null;
  var viewCheck = 0;

  function updateTrackDuration(index, seconds) {
    var track = tracks[index];
    if (!track || typeof seconds !== 'number' || !isFinite(seconds) || !(seconds > 0)) return;
    var text = formatTime(seconds);
    if (text === track.duration) return;
    track.duration = text;
    // Only this track's time text changed: its row's text is updated in
    // place, and such updates are written together a moment later so that
    // the page lays out once per batch, not once per arriving length.
    pendingTimes.add(index);
    if (!timesFlush) timesFlush = window.setTimeout(writePendingTimes, TIME_TEXT_BATCH_MS);
  }

  function writePendingTimes() {
    timesFlush = 0;
    pendingTimes.forEach(function(index) {
      var cell = timeOf.get(index);
      if (cell) cell.textContent = tracks[index].duration;
    });
    pendingTimes.clear();
  }

  // The visible positions whose rows stand in the list's view, or a screen
  // below it: the blocks there are found by halving over the blocks, whose
  // tops only grow (a block out of view keeps its size but lays out no
  // rows), and then their rows are looked at one by one.
  function positionsInView() {
    var blocks = queueList.children;
    if (!rows.length || !blocks.length) return [];
    var box = queueList.getBoundingClientRect();
    var bottom = box.bottom + (box.height || queueList.clientHeight) * LENGTH_LOOKAHEAD_SCREENS;
    var low = 0;
    var high = blocks.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (blocks[middle].getBoundingClientRect().bottom <= box.top)
        low = middle + 1;
      else
        high = middle;
    }
    var positions = [];
    for (var b = low; b < blocks.length && blocks[b].getBoundingClientRect().top < bottom; b++) {
      for (var p = b * QUEUE_BLOCK_ROWS; p < Math.min(rows.length, (b + 1) * QUEUE_BLOCK_ROWS);
           p++) {
        var rect = rows[p].getBoundingClientRect();
        if (rect.bottom > box.top && rect.top < bottom) positions.push(p);
      }
    }
    return positions;
  }

  // The rows in view get their covers and lengths.
  function showRowsInView() {
    viewCheck = 0;
    if (!queueOpened || !queueList) return;
    var indices = positionsInView().map(function(p) {
      return visible[p].index;
    });
    indices.forEach(function(index) {
      var track = tracks[index];
      if (track.coverSeen) return;
      track.coverSeen = true;
      var image = rowOf.get(index).querySelector('img');
      image.removeAttribute('alt');  // as a row built afresh writes it: source first
      showCover(image, track, track.title + ' cover');
    });
    if (!lengthReader) lengthReader = makeLengthReader(tracks, updateTrackDuration);
    lengthReader.request(indices);
  }

  function checkViewSoon() {
    if (queueOpened && !viewCheck) viewCheck = window.requestAnimationFrame(showRowsInView);
  }

  function filteredTracks() {
    var shown = [];
    tracks.forEach(function(track, index) {
      if (activeMood === 'all' || track.mood === activeMood)
        shown.push({track: track, index: index});
    });
    return shown;
  }

  function markUnplayable(row, on) {
    row.classList.toggle('is-unplayable', on);
    if (on)
      row.title = UNPLAYABLE_TEXT;
    else
      row.removeAttribute('title');
  }

  function buildRow(entry, position) {
    var track = entry.track;
    var row = document.createElement('button');
    row.type = 'button';
    row.className = entry.index === player.currentIndex() ? 'queue-row is-active' : 'queue-row';
    if (player.unplayable.has(entry.index)) markUnplayable(row, true);

    // A cover loads once its row has come into view (the row's image has
    // no source until then: even the placeholder costs every row a while).
    var image = document.createElement('img');
    if (track.coverSeen)
      showCover(image, track, track.title + ' cover');
    else
      image.alt = track.title + ' cover';
    var text = makeDiv('');
    text.appendChild(makeDiv('queue-song', track.title));
    var artist = makeDiv('queue-artist');
    setIsolatedTexts(artist, [track.artist, track.moodLabel], SEPARATOR);
    text.appendChild(artist);
    var time = makeDiv('queue-time', track.duration);

    row.appendChild(makeDiv('queue-num', String(position + 1).padStart(2, '0')));
    row.appendChild(image);
    row.appendChild(text);
    row.appendChild(time);
    indexOf.set(row, entry.index);
    rowOf.set(entry.index, row);
    timeOf.set(entry.index, time);
    return row;
  }

  // Appends the next rows, for at most a slice of time (or the first
  // screenful); the rest follow in later tasks. The list is busy meanwhile.
  // Rows go into blocks of QUEUE_BLOCK_ROWS, which the browser renders only
  // near the view and still finds text in: it then watches a few hundred
  // blocks on each frame rather than every row.
  function buildRows(firstSlice) {
    buildTimer = 0;
    var start = performance.now();
    var position = rows.length;
    var block = lastBlock;
    while (position < visible.length) {
      if (position % QUEUE_BLOCK_ROWS === 0) {
        block = lastBlock = makeDiv('queue-block');
        var count = Math.min(QUEUE_BLOCK_ROWS, visible.length - position);
        block.style.contentVisibility = 'auto';
        block.style.containIntrinsicSize = 'auto ' + count * QUEUE_ROW_PX + 'px';
        queueList.insertBefore(block, retired.length ? retired[0] : null);
      }
      block.appendChild(rows[position] = buildRow(visible[position], position));
      position++;
      if (firstSlice ? position >= QUEUE_FIRST_ROWS :
                       (position & 15) === 0 && performance.now() - start > QUEUE_SLICE_MS)
        break;
    }
    if (position < visible.length) {
      queueList.setAttribute('aria-busy', 'true');
      buildTimer = window.setTimeout(buildRows, 0);
    } else {
      queueList.removeAttribute('aria-busy');
    }
    if (firstSlice) checkViewSoon();
  }

  // Takes the rows of the last filter away. Removing thousands of rows at
  // once holds the page for long, so beyond a few blocks they are hidden
  // (unrendered, without size, out of the tab order and the accessibility
  // tree) and removed a slice at a time after the new rows.
  function retireRows() {
    var old = Array.prototype.filter.call(queueList.children, function(child) {
      return retired.indexOf(child) < 0;
    });
    if (old.length + retired.length <= RETIRE_AT_ONCE) {
      queueList.textContent = '';
      retired = [];
      return;
    }
    old.forEach(function(child) {
      child.style.contentVisibility = 'hidden';
      child.style.containIntrinsicSize = '0px 0px';
    });
    retired = old.concat(retired);
    if (!retireTimer) retireTimer = window.setTimeout(removeRetired, 0);
  }

  function removeRetired() {
    retireTimer = 0;
    var start = performance.now();
    while (retired.length && performance.now() - start < QUEUE_SLICE_MS)
      queueList.removeChild(retired.pop());
    if (retired.length) retireTimer = window.setTimeout(removeRetired, 0);
  }

  // Shows the visible tracks afresh: at start-up and when the filter
  // changes. A change of track or of a length changes the rows in place.
  function renderQueue() {
    if (!queueList) return;
    window.clearTimeout(buildTimer);
    retireRows();
    lastBlock = null;
    rows = [];
    rowOf.clear();
    timeOf.clear();
    visible = filteredTracks();
    if (!visible.length) {
      queueList.removeAttribute('aria-busy');
      queueList.insertBefore(
          makeDiv('queue-empty', queueList.getAttribute('data-empty') || NO_TRACKS_TEXT),
          retired.length ? retired[0] : null);
      return;
    }
    buildRows(true);
  }

  function markActiveRow(previous, current) {
    var old = rowOf.get(previous);
    if (old) old.classList.remove('is-active');
    var row = rowOf.get(current);
    if (row) row.classList.add('is-active');
  }

  function setDrawerHidden(hidden) {
    // A hidden drawer is out of the tab order and the accessibility tree.
    queueDrawer.inert = hidden;
    if (hidden)
      queueDrawer.setAttribute('aria-hidden', 'true');
    else
      queueDrawer.removeAttribute('aria-hidden');
  }

  if (queueToggle && queueDrawer) {
    setDrawerHidden(queueDrawer.classList.contains('is-hidden'));
    queueToggle.addEventListener('click', function() {
      var hidden = queueDrawer.classList.toggle('is-hidden');
      setDrawerHidden(hidden);
      queueToggle.textContent = queueToggle.getAttribute(hidden ? 'data-show' : 'data-hide') || '';
      queueToggle.setAttribute('aria-expanded', hidden ? 'false' : 'true');
      if (!hidden) {
        queueOpened = true;
        checkViewSoon();
      }
    });
  } else {
    queueOpened = true;  // no drawer: the list is always in view
  }

  if (moodChips) {
    moodChips.addEventListener('click', function(event) {
      var chip = event.target.closest ? event.target.closest('button[data-mood]') : null;
      if (!chip || !moodChips.contains(chip)) return;
      // The plug-in writes the key already; folding it again changes nothing
      // there and lets a chip written by hand in any case match as well.
      activeMood = foldCase(chip.getAttribute('data-mood'));
      moodChips.querySelectorAll('.chip').forEach(function(other) {
        other.classList.remove('is-active');
        other.setAttribute('aria-pressed', 'false');
      });
      chip.classList.add('is-active');
      chip.setAttribute('aria-pressed', 'true');
      renderQueue();
    });
  }

  if (queueList) {
    // One listener for every row, rather than one per row.
    queueList.addEventListener('click', function(event) {
      var row = event.target.closest ? event.target.closest('.queue-row') : null;
      if (!row || !indexOf.has(row)) return;
      player.choose(indexOf.get(row));
    });
    // A cover that fails to load gives way to the placeholder, here and
    // in every later row of its track.
    queueList.addEventListener('error', function(event) {
      var image = event.target;
      if (image.tagName !== 'IMG' || image.src === PLACEHOLDER_COVER) return;
      var row = image.closest('.queue-row');
      if (row && indexOf.has(row)) tracks[indexOf.get(row)].coverFailed = true;
      showCover(image, {cover: ''}, '');
    }, true);
    queueList.addEventListener('scroll', checkViewSoon, {passive: true});
  }

  return {
    render: renderQueue,
    // The current track changed from previous to current.
    markActive: markActiveRow,
    markUnplayable: function(index, on) {
      var row = rowOf.get(index);
      if (row) markUnplayable(row, on);
    },
    // A length read for the track at index, in seconds.
    updateDuration: updateTrackDuration
  };
}
