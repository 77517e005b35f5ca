// The playlist as the player's markup carries it, and the covers shown
// for its tracks.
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
// second at 20,000 tracks. Even the row's element is taken from the list
// only then, since the browser makes an object for every element handed
// to the script, which at 100,000 tracks cost start-up some 40 ms. Fields
// written later (a length read from the file) replace what the row says.
var FIELDS = {
  title: function(row) {
    return row.getAttribute('data-title') || '';
  },
  artist: function(row) {
    return row.getAttribute('data-artist') || '';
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

function Track(rows, index) {  // the row is rows[index]
  this.rows = rows;
  this.index = index;
}

Object.defineProperty(Track.prototype, 'row', {
  get: function() {
    return this.rows[this.index];
  }
});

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

// The playlist's tracks, each made when first asked for (at(index)): even
// a small object for each of 100,000 tracks held start-up for a while, and
// one for each, with the texts it keeps, cost a long playlist some 200
// bytes of the script's memory a track. What passes over every track (the
// scan, the rows' texts) reads its fields with field(index, name), which
// keeps nothing of a track not made.
function TrackList(rows) {
  this.rows = rows;
  this.length = rows.length;
  this.made = new Map();
}

TrackList.prototype.at = function(index) {
  var track = this.made.get(index);
  if (track === undefined && index >= 0 && index < this.length)
    this.made.set(index, track = new Track(this.rows, index));
  return track;
};

// The track at index if it has been made (it may hold what its row does
// not: a length read, a cover that failed, a cover seen).
TrackList.prototype.ifMade = function(index) {
  return this.made.get(index);
};

TrackList.prototype.field = function(index, name) {
  var track = this.made.get(index);
  return track ? track[name] : FIELDS[name](this.rows[index]);
};

export function readTracks(root) {
  // A static list: a live one is walked again whenever the page changes.
  return new TrackList(root.querySelectorAll('.track-row-data'));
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
// whose every track has the page's own origin. Returns null for a page not
// served so, else whether the document's base is of the page's origin and
// the test of one address.
export function makeOriginCheck() {
  var protocol = window.location.protocol;
  if (protocol !== 'http:' && protocol !== 'https:') return null;
  var origin = window.location.origin;
  var base = document.baseURI;
  var sameBase = new URL(base).origin === origin;
  return {
    sameBase: sameBase,
    isOwn: function(src) {
      // The browser drops spaces and controls before an address.
      var address = src.replace(/^[\u0000-\u0020]+/, '');
      // A path without a scheme or host stays on the base's origin; only
      // the others need parsing.
      if (sameBase && !/^([a-z][a-z0-9+.-]*:|[\\/]{2})/i.test(address)) return true;
      try {
        return new URL(address, base).origin === origin;
      } catch (err) {
        return false;
      }
    }
  };
}

// Only an address with a colon (a scheme), two slashes or a backslash (a
// host) may lead elsewhere than the base's origin: the browser finds those
// rows without handing every row to the script, so that a playlist of the
// page's own paths is a query at any length rather than a read of each.
var MAY_LEAVE_ORIGIN =
    '.track-row-data[data-url*=":"], .track-row-data[data-url*="//"], .track-row-data[data-url*="\\\\"]';

export function mayAnalyse(root) {
  var check = makeOriginCheck();
  if (!check) return false;
  var rows = root.querySelectorAll(check.sameBase ? MAY_LEAVE_ORIGIN : '.track-row-data');
  for (var i = 0; i < rows.length; i++)
    if (!check.isOwn(rows[i].getAttribute('data-url') || '')) return false;
  return true;
}
