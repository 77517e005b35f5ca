import {ascii} from './bytes.js';

function uint32be(bytes, offset) {
  return bytes[offset] * 0x1000000 +
      ((bytes[offset + 1] << 16) | (bytes[offset + 2] << 8) | bytes[offset + 3]);
}

// The first child box of each type in the box body from start to end:
// {type: {body, end}}; end may lie past the bytes read, so every field read
// checks the bytes' length too.
function children(bytes, start, end) {
  var found = {};
  var limit = Math.min(end, bytes.length);
  for (var offset = start, count = 0; offset + 8 <= limit && count < 32; ++count) {
    var size = uint32be(bytes, offset);
    if (size < 8 || offset + size > end) break;
    var type = ascii(bytes, offset + 4, 4);
    if (!(type in found)) found[type] = {body: offset + 8, end: offset + size};
    offset += size;
  }
  return found;
}

// MP4 (.m4a): the length the browser takes is its audio track's, in the
// track's own time scale (the sample rate): the media header's duration
// less the samples an edit list skips (an AAC encoder's priming). The
// movie header's duration is rounded to milliseconds, a second off where a
// length ends just under one. Only a movie box that starts within the bytes
// read (its index first, as a web version is written), whose header names
// one track, with at most one edit, is read; anything else is left to the
// element.
export function mp4Length(bytes) {
  var offset = 0;
  // A few top-level boxes (ftyp, free, wide) may come before the movie.
  for (var boxes = 0; boxes < 8 && offset + 8 <= bytes.length; ++boxes) {
    var size = uint32be(bytes, offset);
    var type = ascii(bytes, offset + 4, 4);
    if (type === 'moov') return size >= 8 ? movieLength(bytes, offset + 8, offset + size) : null;
    if (size < 8 || type === 'mdat') return null;  // 64-bit sizes, or the index is at the end
    offset += size;
  }
  return null;
}

function movieLength(bytes, start, end) {
  var movie = children(bytes, start, end);
  if (!movie.trak || !movie.mvhd) return null;
  // One track: the next track id, the header's last field, is 2.
  if (movie.mvhd.end > bytes.length || movie.mvhd.end - movie.mvhd.body < 100 ||
      uint32be(bytes, movie.mvhd.end - 4) !== 2) {
    return null;
  }
  var track = children(bytes, movie.trak.body, movie.trak.end);
  if (!track.mdia) return null;
  var media = children(bytes, track.mdia.body, track.mdia.end);
  if (!media.mdhd) return null;
  var header = media.mdhd.body;
  if (media.mdhd.end > bytes.length) return null;
  var version = bytes[header];
  var scale;
  var duration;
  if (version === 0 && header + 20 <= media.mdhd.end) {
    scale = uint32be(bytes, header + 12);
    duration = uint32be(bytes, header + 16);
    if (duration === 0xFFFFFFFF) return null;  // unknown
  } else if (version === 1 && header + 32 <= media.mdhd.end) {
    scale = uint32be(bytes, header + 20);
    duration = uint32be(bytes, header + 24) * 0x100000000 + uint32be(bytes, header + 28);
  } else {
    return null;
  }
  var skipped = 0;
  if (track.edts) {
    var edits = children(bytes, track.edts.body, track.edts.end);
    if (!edits.elst || edits.elst.end > bytes.length) return null;
    var list = edits.elst.body;
    // Version 0 only, one entry: segment duration then media time.
    if (bytes[list] !== 0 || list + 20 > edits.elst.end || uint32be(bytes, list + 4) !== 1) {
      return null;
    }
    skipped = uint32be(bytes, list + 12);
    if (skipped === 0xFFFFFFFF) return null;  // an empty edit
  }
  if (!scale || duration <= skipped) return null;
  return (duration - skipped) / scale;
}
