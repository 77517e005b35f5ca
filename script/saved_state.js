// What a player keeps of the visitor's choices between visits: volume,
// mute, shuffle, loop, and the track and position it was left at. It
// touches neither the page nor the storage; the player hands it what it
// read and writes what it answers.
//
// The choices belong to one playlist: they carry a hash of its URLs, and a
// playlist that changed in between finds them no longer its own.

// FNV-1a over the URLs and their count: cheap enough for the largest
// playlist, and any change of a URL or of the order changes it. The URLs
// are taken one at a time, so that a long playlist is hashed in slices.
export function makePlaylistHash() {
  var hash = 0x811c9dc5;
  var count = 0;
  function mix(code) {
    hash ^= code;
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return {
    add: function(url) {
      for (var c = 0; c < url.length; c++) mix(url.charCodeAt(c));
      mix(0);  // ends each URL, so that "ab","c" differs from "a","bc"
      count++;
    },
    text: function() {
      return count.toString(36) + '-' + hash.toString(36);
    }
  };
}

export function playlistHash(urls) {
  var hash = makePlaylistHash();
  urls.forEach(hash.add);
  return hash.text();
}

// The storage key of one player of one page.
export function storageKey(pagePath, rootId) {
  return 'lumora:' + pagePath + '#' + rootId;
}

function isNumberIn(value, low, high) {
  return typeof value === 'number' && isFinite(value) && value >= low && value <= high;
}

// What the storage held (text or null), read as the choices kept for a
// playlist of count tracks: {playlist, state}, or null when it names no
// playlist of as many tracks. state holds every value that is sound, the
// rest left out; they are this playlist's only where playlist is its hash,
// which reads every track and is worth asking for only then.
export function keptState(text, count) {
  if (typeof text !== 'string' || !count) return null;
  var saved;
  try {
    saved = JSON.parse(text);
  } catch (err) {
    return null;
  }
  if (!saved || typeof saved !== 'object' || typeof saved.playlist !== 'string') return null;
  if (saved.playlist.indexOf(count.toString(36) + '-') !== 0) return null;
  var state = {};
  if (isNumberIn(saved.volume, 0, 1)) state.volume = saved.volume;
  if (typeof saved.muted === 'boolean') state.muted = saved.muted;
  if (typeof saved.shuffle === 'boolean') state.shuffle = saved.shuffle;
  if (typeof saved.loop === 'boolean') state.loop = saved.loop;
  if (Number.isInteger(saved.track) && saved.track >= 0 && saved.track < count) {
    state.track = saved.track;
    if (isNumberIn(saved.position, 0, Infinity)) state.position = saved.position;
  }
  return {playlist: saved.playlist, state: state};
}

// The choices to restore from what the storage held for a playlist of
// count tracks whose hash playlist() gives, or null when there is nothing
// of this playlist.
export function restoredState(text, playlist, count) {
  var kept = keptState(text, count);
  return kept && kept.playlist === playlist() ? kept.state : null;
}

// The text stored for the player's state now.
export function savedText(hash, state) {
  return JSON.stringify({
    playlist: hash,
    volume: state.volume,
    muted: state.muted,
    shuffle: state.shuffle,
    loop: state.loop,
    track: state.track,
    position: Math.max(0, Math.round((state.position || 0) * 10) / 10)
  });
}
