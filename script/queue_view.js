// What the queue fetches for the rows in view: their covers and lengths,
// and the lengths written into the rows in batches.
import {formatTime} from './dom.js';
import {loadPart} from './parts.js';
import {QUEUE_BLOCK_ROWS, QUEUE_GROUP_BLOCKS} from './queue_rows.js';
import {showCover} from './tracks.js';

// Arriving lengths are written into the queue in batches this far apart:
// every write lays out the whole queue once more.
var TIME_TEXT_BATCH_MS = 250;
// Lengths are read for the rows in view and this many screens below them.
var LENGTH_LOOKAHEAD_SCREENS = 1;

// The first of the boxes from..to-1, in order down the page, whose bottom
// is below top (to if none): found by halving, since their tops only grow.
function firstEndingBelow(from, to, rectAt, top) {
  while (from < to) {
    var middle = (from + to) >> 1;
    if (rectAt(middle).bottom <= top)
      from = middle + 1;
    else
      to = middle;
  }
  return from;
}

// The visible positions whose rows stand in the list's view, or a screen
// below it: the group there is found by halving over the groups, then the
// block within it (a group or a block out of view keeps its size but lays
// out nothing inside it, and asking a box of it would lay it out), and then
// their rows are looked at one by one (a block holds all its rows or
// none, but the last one being built).
function positionsInView(list, rows, blocks) {
  var count = rows.count();
  if (!count || !blocks.length) return [];
  var box = list.getBoundingClientRect();
  var bottom = box.bottom + (box.height || list.clientHeight) * LENGTH_LOOKAHEAD_SCREENS;
  var groups = Math.ceil(blocks.length / QUEUE_GROUP_BLOCKS);
  var group = firstEndingBelow(0, groups, function(g) {
    return blocks[g * QUEUE_GROUP_BLOCKS].parentNode.getBoundingClientRect();
  }, box.top);
  var first = Math.min(blocks.length, group * QUEUE_GROUP_BLOCKS);
  first = firstEndingBelow(first, Math.min(blocks.length, first + QUEUE_GROUP_BLOCKS), function(b) {
    return blocks[b].getBoundingClientRect();
  }, box.top);
  var positions = [];
  for (var b = first; b < blocks.length && blocks[b].getBoundingClientRect().top < bottom; b++) {
    for (var p = b * QUEUE_BLOCK_ROWS; p < Math.min(count, (b + 1) * QUEUE_BLOCK_ROWS); p++) {
      var row = rows.builtRow(p);
      if (!row) break;  // a block the build has not reached
      var rect = row.getBoundingClientRect();
      if (rect.bottom > box.top && rect.top < bottom) positions.push(p);
    }
  }
  return positions;
}

// The lengths of tracks, stored in them and written into their rows'
// time cells (the rows' last children).
export function makeTimes(tracks, rows) {
  var pending = new Set();
  var flush = 0;
  var stopped = false;

  function writePending() {
    flush = 0;
    pending.forEach(rows.showLength);
    pending.clear();
  }

  return {
    // A length read for the track at index, in seconds.
    update: function(index, seconds) {
      var track = tracks.at(index);
      if (stopped || !track || typeof seconds !== 'number' || !isFinite(seconds) || !(seconds > 0))
        return;
      track.lengthRead = true;  // a length from the markup is still read once
      var text = formatTime(seconds);
      if (text === track.duration) return;
      track.duration = text;
      // Only this track's time text changed: its row's text is updated in
      // place, and such updates are written together a moment later so that
      // the page lays out once per batch, not once per arriving length.
      pending.add(index);
      if (!flush) flush = window.setTimeout(writePending, TIME_TEXT_BATCH_MS);
    },
    stop: function() {
      stopped = true;
      window.clearTimeout(flush);
    }
  };
}

// The rows in view get their covers and lengths, once the visitor has
// opened the queue (opened()); onLength(index, seconds) takes the lengths.
export function makeViewWatch(list, tracks, rows, onLength) {
  var opened = false;  // lengths are read only once the visitor has looked
  var lengthReader = null;
  var readerAsked = false;
  var wanted = [];
  var viewCheck = 0;

  function showRowsInView() {
    viewCheck = 0;
    if (!opened) return;
    var indices = positionsInView(list, rows, rows.blocks()).map(rows.trackAt);
    indices.forEach(function(index) {
      var track = tracks.at(index);
      if (track.coverSeen) return;
      track.coverSeen = true;
      showCover(rows.rowOf(index).querySelector('img'), track, '');
    });
    // The readers are a part of their own, fetched at the first need; the
    // lengths the rows asked for meanwhile are asked for once it arrives.
    wanted = indices;
    if (lengthReader) return lengthReader.request(indices);
    if (readerAsked) return;
    readerAsked = true;
    loadPart('lengths').then(function(part) {
      if (!opened) return;
      lengthReader = part.makeLengthReader(tracks, onLength);
      lengthReader.request(wanted);
    }, function() {});
  }

  function checkSoon() {
    if (opened && !viewCheck) viewCheck = window.requestAnimationFrame(showRowsInView);
  }

  // Rows also come into view as the list grows: the drawer opens from no
  // height, so that at its first frame a phone's list shows a sliver of
  // its first row, and a breakpoint or a turned phone changes its size.
  var resized = window.ResizeObserver ? new window.ResizeObserver(checkSoon) : null;
  if (resized) resized.observe(list);

  return {
    opened: function() {
      opened = true;
    },
    checkSoon: checkSoon,
    stop: function() {
      opened = false;
      window.cancelAnimationFrame(viewCheck);
      if (resized) resized.disconnect();
      if (lengthReader) lengthReader.stop();
    }
  };
}
