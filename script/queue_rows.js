// The queue's rows: built in blocks and slices of time, changed in place
// when a track or a length changes, and retired a slice at a time when the
// filter changes.
import {makeDiv, mayReorder, withoutUnopenedIsolateEnds} from './dom.js';
import {hasCover, NO_TRACKS_TEXT, PLACEHOLDER_COVER, SEPARATOR, UNKNOWN_LENGTH} from './tracks.js';

// The queue is built in slices of about this many milliseconds, so that no
// task holds the page for long; the first slice fills the drawer's view.
var QUEUE_SLICE_MS = 8;
var QUEUE_FIRST_ROWS = 24;
export var QUEUE_BLOCK_ROWS = 25;
export var QUEUE_GROUP_BLOCKS = 40;
var QUEUE_ROW_PX = 72;     // a row's height, until the block has been shown
var RETIRE_AT_ONCE = 200;  // rows removed at once on a change of filter
var UNPLAYABLE_TEXT = 'Cannot be played';

function markUnplayable(row, on) {
  row.classList.toggle('is-unplayable', on);
  if (on)
    row.title = UNPLAYABLE_TEXT;
  else
    row.removeAttribute('title');
}

// The indices of the tracks the filter lets through, in a typed array,
// which costs 100,000 tracks no more than one allocation.
function filteredTracks(player, mood) {
  if (mood !== 'all') return player.tracksOfMood(mood);
  var shown = new Int32Array(player.tracks.length);
  for (var index = 0; index < shown.length; index++) shown[index] = index;
  return shown;
}

function positionOfRow(row) {
  return Number(row.getAttribute('aria-posinset')) - 1;
}

function numberText(position) {
  return String(position + 1).padStart(2, '0');
}

// What a screen reader says of a row, once: its number, title, artist,
// mood and length, each where there is one.
function rowLabel(position, track) {
  var parts = [numberText(position), track.title, track.artist, track.moodLabel];
  if (track.duration !== UNKNOWN_LENGTH) parts.push(track.duration);
  return parts.filter(Boolean).join(', ');
}

var ESCAPED = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'};

function escapeHtml(text) {
  return String(text).replace(/[&<>"]/g, function(c) {
    return ESCAPED[c];
  });
}

// The texts one after another with the separator between them, each in a
// run of its own direction where one could reorder the others (as
// setIsolatedTexts does in dom.js).
function isolatedHtml(texts, separator) {
  if (!texts.some(mayReorder)) return escapeHtml(texts.join(separator));
  return texts
      .map(function(text) {
        return '<bdi>' + escapeHtml(withoutUnopenedIsolateEnds(text)) + '</bdi>';
      })
      .join(escapeHtml(separator));
}

// The row of a visible track, as markup: a block's rows are made from one
// text, so that the script holds an object for no element of them but
// those it asks for (a row built element by element cost a long playlist
// ten such objects a row), and their texts are read from the playlist
// only now. Its last child is the time cell. The list is a list box of its
// rows, each told its place and the list's size, since the rows that are
// not rendered cannot be counted. A cover loads once its row has come into
// view (the row's image has no source until then: even the placeholder
// costs every row a while); the row's label names the track, so the cover
// says nothing. Spaces between the cells keep their words apart in the
// text the row shows to tools that compare it with the label.
function rowHtml(index, position, count, player, isStop) {
  var tracks = player.tracks;
  var seen = tracks.ifMade(index);
  var track = {
    title: tracks.field(index, 'title'),
    artist: tracks.field(index, 'artist'),
    moodLabel: tracks.field(index, 'moodLabel'),
    duration: tracks.field(index, 'duration')
  };
  var active = index === player.currentIndex();
  var unplayable = player.isUnplayable(index);
  var cover = '';
  if (seen && seen.coverSeen)
    cover = ' src="' + escapeHtml(hasCover(seen) ? seen.cover : PLACEHOLDER_COVER) + '"';
  return '<button type="button" tabindex="' + (isStop ? 0 : -1) + '" class="queue-row' +
      (active ? ' is-active' : '') + (unplayable ? ' is-unplayable' : '') +
      '" role="option" aria-selected="' + active + '" aria-posinset="' + (position + 1) +
      '" aria-setsize="' + count + '" aria-label="' + escapeHtml(rowLabel(position, track)) + '"' +
      (unplayable ? ' title="' + UNPLAYABLE_TEXT + '"' : '') + '><div class="queue-num">' +
      numberText(position) + '</div> <img alt=""' + cover + '><div><div class="queue-song">' +
      escapeHtml(track.title) + '</div> <div class="queue-artist">' +
      isolatedHtml([track.artist, track.moodLabel], SEPARATOR) +
      '</div></div> <div class="queue-time">' + escapeHtml(track.duration) + '</div></button>';
}

// Rows go into blocks of QUEUE_BLOCK_ROWS, and blocks into groups of
// QUEUE_GROUP_BLOCKS, which the browser renders only near the view and
// still finds text in. A hit test or a frame then looks at a hundred
// groups and the blocks of the one in view: 4,000 blocks side by side
// (100,000 tracks) cost every hit test 8 ms, four to a click, and the
// drawer's opening a task of 270 ms (110 in groups).
function makeRenderedNearView(className, rowCount) {
  var element = makeDiv(className);
  element.style.contentVisibility = 'auto';
  element.style.containIntrinsicSize = 'auto ' + rowCount * QUEUE_ROW_PX + 'px';
  return element;
}

// A part's last block, and the block before one, across its groups.
function lastBlockOf(part) {
  return part.lastChild && part.lastChild.lastChild;
}

function blockBefore(block) {
  if (block.previousSibling) return block.previousSibling;
  var group = block.parentNode.previousSibling;
  return group && group.lastChild;
}

// The rows of one filter stand in a part of the list of their own, which
// a change of filter takes away. Removing thousands of rows at once holds
// the page for long, and so did hiding thousands of blocks one by one (70
// ms of restyling at 100,000 tracks): a large part is hidden as a whole
// (unrendered, without size, out of the tab order and the accessibility
// tree) and emptied a slice at a time after the new rows. It is emptied
// row by row, its blocks left standing until the part goes with them: the
// removal of a block (an element that contains its own style) cost the
// next frame's style update 60 to 90 ms at 100,000 tracks, however few
// elements it restyled; a row's removal costs next to nothing.
function makeRetirer(list) {
  // Parts of earlier filters still to be removed, each with the block
  // being emptied.
  var retired = [];
  var timer = 0;

  function removeRetired() {
    timer = 0;
    var start = performance.now();
    while (retired.length && performance.now() - start < QUEUE_SLICE_MS) {
      var last = retired[retired.length - 1];
      while (last.block && !last.block.lastChild) last.block = blockBefore(last.block);
      if (last.block) {
        last.block.removeChild(last.block.lastChild);
      } else {
        list.removeChild(last.part);
        retired.pop();
      }
    }
    if (retired.length) timer = window.setTimeout(removeRetired, 0);
  }

  return {
    // Takes away a part of rowCount rows.
    retire: function(part, rowCount) {
      if (rowCount <= RETIRE_AT_ONCE) {
        list.removeChild(part);
        return;
      }
      part.style.contentVisibility = 'hidden';
      part.style.containIntrinsicSize = '0px 0px';
      retired.push({part: part, block: lastBlockOf(part)});
      if (!timer) timer = window.setTimeout(removeRetired, 0);
    },
    stop: function() {
      window.clearTimeout(timer);
    }
  };
}

// The rows of one queue list. player holds tracks, tracksOfMood(mood),
// currentIndex() and isUnplayable(index); firstSliceShown() runs once the
// first rows stand. Rows are built a block at a time, in order in the
// background, and any block the keys go to at once: the blocks before it
// then stand empty (at their rows' height) until the build reaches them.
// Nothing is kept per row but the page's own elements: a row is found in
// its block when asked for.
export function makeQueueRows(list, player, firstSliceShown) {
  var visible = [];
  var positions = null;  // track index -> its position + 1, or 0 where not shown
  var buildTimer = 0;
  var part = null;       // what the list shows of this filter
  var blocks = [];       // its blocks, in order
  var lastGroup = null;  // the group that takes the next block
  var next = 0;          // the build's place: every row before it stands
  var made = 0;          // rows built of this filter
  var stop = 0;          // the position of the list's one tab stop
  var retirer = makeRetirer(list);
  var groupRows = QUEUE_GROUP_BLOCKS * QUEUE_BLOCK_ROWS;

  // A new part in place of the last one, at the list's start.
  function newPart(element) {
    if (part)
      retirer.retire(part, made);
    else
      list.textContent = '';  // whatever the markup held
    part = element;
    blocks = [];
    next = made = 0;
    list.insertBefore(part, list.firstChild);
  }

  // The block of a position, made with every block before it.
  function blockOf(position) {
    var wanted = Math.floor(position / QUEUE_BLOCK_ROWS);
    while (blocks.length <= wanted) {
      var first = blocks.length * QUEUE_BLOCK_ROWS;
      var left = visible.length - first;
      if (first % groupRows === 0) {
        lastGroup = makeRenderedNearView('queue-group', Math.min(groupRows, left));
        part.appendChild(lastGroup);
      }
      blocks.push(makeRenderedNearView('queue-block', Math.min(QUEUE_BLOCK_ROWS, left)));
      lastGroup.appendChild(blocks[blocks.length - 1]);
    }
    return blocks[wanted];
  }

  // A block's rows are built all at once, so that a block the build has
  // not reached holds none or all of them, in order, and the build passes
  // over it.
  function buildBlock(position) {
    var block = blockOf(position);
    if (block.firstChild) return block;
    var first = position - position % QUEUE_BLOCK_ROWS;
    var end = Math.min(visible.length, first + QUEUE_BLOCK_ROWS);
    var html = '';
    for (var p = first; p < end; p++)
      html += rowHtml(visible[p], p, visible.length, player, p === stop);
    block.innerHTML = html;
    made += end - first;
    return block;
  }

  // The row at a position where it stands, else undefined.
  function builtRow(position) {
    var block = blocks[Math.floor(position / QUEUE_BLOCK_ROWS)];
    return block && block.firstChild ? block.children[position % QUEUE_BLOCK_ROWS] : undefined;
  }

  // The row at a position, built now where it was not.
  function rowAt(position) {
    if (position < 0 || position >= visible.length) return undefined;
    return buildBlock(position).children[position % QUEUE_BLOCK_ROWS];
  }

  function positionOf(index) {
    return positions && index >= 0 && index < positions.length ? positions[index] - 1 : -1;
  }

  function rowOf(index) {
    var position = positionOf(index);
    return position < 0 ? undefined : builtRow(position);
  }

  // Appends the next blocks, for at most a slice of time (or the first
  // screenful); the rest follow in later tasks. The list is busy meanwhile.
  function buildRows(firstSlice) {
    buildTimer = 0;
    var start = performance.now();
    while (next < visible.length) {
      buildBlock(next);
      next = Math.min(visible.length, next - next % QUEUE_BLOCK_ROWS + QUEUE_BLOCK_ROWS);
      if (firstSlice ? next >= QUEUE_FIRST_ROWS : performance.now() - start > QUEUE_SLICE_MS)
        break;
    }
    if (next < visible.length) {
      list.setAttribute('aria-busy', 'true');
      buildTimer = window.setTimeout(buildRows, 0);
    } else {
      list.removeAttribute('aria-busy');
    }
    if (firstSlice) firstSliceShown();
  }

  return {
    // Shows the tracks of mood afresh: at start-up and when the filter
    // changes. A change of track or of a length changes the rows in place.
    // narrow(candidates), where given, keeps those of the search, and
    // emptyText then says that none matched.
    render: function(mood, narrow, emptyText) {
      window.clearTimeout(buildTimer);
      lastGroup = null;
      visible = filteredTracks(player, mood);
      if (narrow) visible = narrow(visible);
      positions = new Int32Array(player.tracks.length);
      for (var p = 0; p < visible.length; p++) positions[visible[p]] = p + 1;
      if (visible.length) {
        newPart(makeDiv('queue-part'));
        list.setAttribute('role', 'listbox');
        // The tab stop is the current track's row, where it is shown.
        stop = Math.max(0, positionOf(player.currentIndex()));
        rowAt(stop);
        return buildRows(true);
      }
      newPart(
          makeDiv('queue-empty', emptyText || list.getAttribute('data-empty') || NO_TRACKS_TEXT));
      list.removeAttribute('role');
      list.removeAttribute('aria-busy');
    },
    count: function() {
      return visible.length;
    },
    rowAt: rowAt,
    builtRow: builtRow,
    positionOfRow: positionOfRow,
    // The position of a track among those shown, or -1.
    positionOf: positionOf,
    // Makes the row at a position the list's one tab stop; returns it.
    setStop: function(position) {
      var row = rowAt(position);
      if (!row) return undefined;
      var previous = builtRow(stop);
      if (previous) previous.tabIndex = -1;
      stop = position;
      row.tabIndex = 0;
      return row;
    },
    stopRow: function() {
      return builtRow(stop);
    },
    // The blocks of the rows shown, in order.
    blocks: function() {
      return blocks;
    },
    trackAt: function(position) {
      return visible[position];
    },
    rowOf: rowOf,
    // The track of a row of this list, or undefined.
    trackOf: function(row) {
      var position = row ? positionOfRow(row) : -1;
      return position >= 0 && builtRow(position) === row ? visible[position] : undefined;
    },
    markUnplayable: function(index, on) {
      var row = rowOf(index);
      if (row) markUnplayable(row, on);
    },
    markActive: function(index, on) {
      var row = rowOf(index);
      if (!row) return;
      row.classList.toggle('is-active', on);
      row.setAttribute('aria-selected', on ? 'true' : 'false');
    },
    // The track's length text changed: its row's time cell and label.
    showLength: function(index) {
      var row = rowOf(index);
      if (!row) return;
      var track = player.tracks.at(index);
      row.lastChild.textContent = track.duration;
      row.setAttribute('aria-label', rowLabel(positionOfRow(row), track));
    },
    stop: function() {
      window.clearTimeout(buildTimer);
      retirer.stop();
    }
  };
}
