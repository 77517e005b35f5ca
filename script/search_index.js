// Finding tracks by the words a visitor types: every word must stand in
// the track's title, artist or genre, in any order, with case and accents
// folded ("bjork" finds "Björk"). The tracks' texts are folded once, into
// one text with a line a track, and each word is then found there by the
// engine's own search: a long playlist costs a few passes over a few
// megabytes, not a look at every track for every key. No page access:
// texts(index) gives a track's title, artist and genre.
import {foldCase} from './case_fold.js';

var SEPARATOR = '\n';  // no folded text holds it
var COMBINING = /[\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u20d0-\u20ff\ufe20-\ufe2f]/g;

// A text as the search compares it: decomposed, its marks dropped, its
// case folded (and "ß" as "ss", as a visitor types it) and its line ends
// made spaces.
export function foldForSearch(text) {
  return foldCase(String(text).normalize('NFD').replace(COMBINING, ''))
      .replace(/\u00df/g, 'ss')
      .replace(/[\r\n]/g, ' ');
}

// The words of a query, folded, each once; the longest first, since it
// narrows the most.
export function searchWords(query) {
  var seen = new Set();
  foldForSearch(query).split(/\s+/).forEach(function(word) {
    if (word) seen.add(word);
  });
  return Array.from(seen).sort(function(a, b) {
    return b.length - a.length;
  });
}

// The index of count tracks, built a slice at a time through build(budget),
// which returns whether it is done. matches(words, candidates) then gives
// the candidates (track indices, in order) that hold every word.
export function makeSearchIndex(count, texts) {
  var parts = [];
  var starts = new Int32Array(count + 1);  // where each track's line starts
  var length = 0;
  var built = 0;
  var text = null;

  function trackAt(offset) {
    var low = 0;
    var high = count;
    while (high - low > 1) {
      var middle = (low + high) >> 1;
      if (starts[middle] <= offset)
        low = middle;
      else
        high = middle;
    }
    return low;
  }

  // The tracks whose line holds word, as a set of flags.
  function holding(word) {
    var found = new Uint8Array(count);
    for (var at = text.indexOf(word); at !== -1;) {
      var track = trackAt(at);
      found[track] = 1;
      // The rest of this track's line need not be searched.
      at = text.indexOf(word, starts[track + 1]);
    }
    return found;
  }

  return {
    build: function(budget) {
      var started = Date.now();
      while (built < count) {
        var fields = texts(built);
        var line = foldForSearch(fields.join(' ')) + SEPARATOR;
        starts[built] = length;
        parts.push(line);
        length += line.length;
        built++;
        if ((built & 127) === 0 && Date.now() - started > budget) return false;
      }
      if (!text) {
        starts[count] = length;
        text = parts.join('');
        parts = null;
      }
      return true;
    },
    ready: function() {
      return text !== null;
    },
    matches: function(words, candidates) {
      if (!words.length) return candidates;
      var found = holding(words[0]);
      var kept = new Int32Array(candidates.length);
      var n = 0;
      for (var i = 0; i < candidates.length; i++) {
        if (found[candidates[i]] === 1) kept[n++] = candidates[i];
      }
      // The first (longest) word has narrowed the list: the others are
      // looked for in the lines of what is left, or again in the whole
      // text where that is still much.
      for (var w = 1; w < words.length && n; w++) {
        var word = words[w];
        var left = 0;
        if (n > count / 8) {
          found = holding(word);
          for (i = 0; i < n; i++) {
            if (found[kept[i]] === 1) kept[left++] = kept[i];
          }
        } else {
          for (i = 0; i < n; i++) {
            var track = kept[i];
            if (text.substring(starts[track], starts[track + 1]).indexOf(word) !== -1) {
              kept[left++] = track;
            }
          }
        }
        n = left;
      }
      return kept.subarray(0, n);
    }
  };
}
