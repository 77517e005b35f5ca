// The playlist as the player's markup carries it, and the covers shown
// for its tracks.
import {foldCase} from './case_fold.js';

export var UNKNOWN_LENGTH = '--:--';
export var SEPARATOR = ' \u00B7 ';
export var NO_TRACKS_TEXT = 'No tracks configured';

// Shown for a track without a cover or whose cover fails to load, instead
// of a broken-image icon with its alternative text.
export var PLACEHOLDER_COVER =
    'data:image/svg+xml,' +
    encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">' +
        '<rect width="64" height="64" fill="#2b2f3f"/>' +
        '<path fill="#70768a" d="M27 18l17-4v24.5a5.5 5.5 0 1 1-3-4.9V21.3l-11 2.6v17.6a5.5 5.5 0 1 1-3-4.9z"/>' +
        '</svg>');

// A track reads its fields from its data row when first asked: reading
// every row of a long playlist at start-up held the page for a tenth of a
// second at 20,000 tracks. Fields written later (a length read from the
// file) replace what the row says.
var FIELDS = {
  title: function(row) {
    return row.getAttribute('data-title') || '';
  },
  artist: function(row) {
    return row.getAttribute('data-artist') || '';
  },
  mood: function(row) {
    return foldCase(row.getAttribute('data-genre') || '');
  },
  moodLabel: function(row) {
    return row.getAttribute('data-genre') || '';
  },
  duration: function(row) {
    return row.getAttribute('data-duration') || UNKNOWN_LENGTH;
  },
  cover: function(row) {
    return row.getAttribute('data-cover') || '';
  },
  src: function(row) {
    return row.getAttribute('data-url') || '';
  }
};

function Track(row) {
  this.row = row;
}

Object.keys(FIELDS).forEach(function(field) {
  var key = '_' + field;
  Object.defineProperty(Track.prototype, field, {
    get: function() {
      if (this[key] === undefined) this[key] = FIELDS[field](this.row);
      return this[key];
    },
    set: function(value) {
      this[key] = value;
    }
  });
});

export function readTracks(root) {
  var rows = root.getElementsByClassName('track-row-data');
  var tracks = new Array(rows.length);
  for (var i = 0; i < rows.length; i++) tracks[i] = new Track(rows[i]);
  return tracks;
}

export function hasCover(track) {
  // An empty cover field is published as the shared folder alone.
  return !!track.cover && !/\/$/.test(track.cover) && !track.coverFailed;
}

export function showCover(image, track, alt) {
  if (hasCover(track)) {
    image.src = track.cover;
    image.alt = alt;
  } else {
    image.src = PLACEHOLDER_COVER;
    image.alt = '';
  }
}

// Once an audio element is routed into Web Audio, media from another
// origin without CORS headers plays silent and the routing cannot be
// undone; a page opened from disk silences even its own files. The
// analysis chain is therefore built only for pages served over http(s)
// whose every track has the page's own origin.
export function mayAnalyse(tracks) {
  var protocol = window.location.protocol;
  if (protocol !== 'http:' && protocol !== 'https:') return false;
  var origin = window.location.origin;
  var base = document.baseURI;
  var sameDocumentBase = new URL(base).origin === origin;
  return tracks.every(function(track) {
    // A path without a scheme or host stays on the base's origin; only the
    // others need parsing, which costs a long playlist a while.
    if (sameDocumentBase && !/^([a-z][a-z0-9+.-]*:|[\\/]{2})/i.test(track.src)) return true;
    try {
      return new URL(track.src, base).origin === origin;
    } catch (err) {
      return false;
    }
  });
}
