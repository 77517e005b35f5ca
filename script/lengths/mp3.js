import {ascii} from './bytes.js';

// The size of an ID3v2 tag at offset, header and footer included, or 0:
// four 7-bit bytes after a 10-byte header, and a 10-byte footer when flag
// 0x10 says so.
export function id3Size(bytes, offset) {
  if (ascii(bytes, offset, 3) !== 'ID3' || offset + 10 > bytes.length) return 0;
  return 10 +
      ((bytes[offset + 6] & 0x7f) << 21 | (bytes[offset + 7] & 0x7f) << 14 |
       (bytes[offset + 8] & 0x7f) << 7 | (bytes[offset + 9] & 0x7f)) +
      (bytes[offset + 5] & 0x10 ? 10 : 0);
}

// MP3: only a first frame that carries a Xing or Info header with a frame
// count gives a certain length (frames times samples per frame over the
// rate), less the encoder delay and padding of a LAME-style tag, as the
// browser counts them. Without a count the browser estimates the length
// from the bit rate, and other headers (VBRI) are left to it as well.
export function mp3Length(bytes, offset) {
  if (offset + 4 > bytes.length || bytes[offset] !== 0xff || (bytes[offset + 1] & 0xe0) !== 0xe0)
    return null;
  var version = (bytes[offset + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  var layer = (bytes[offset + 1] >> 1) & 3;    // 1: Layer III
  var bitrateIndex = bytes[offset + 2] >> 4;
  var rateIndex = (bytes[offset + 2] >> 2) & 3;
  if (version === 1 || layer !== 1 || bitrateIndex === 0 || bitrateIndex === 15 || rateIndex === 3)
    return null;
  var rate = [44100, 48000, 32000][rateIndex] / (version === 3 ? 1 : version === 2 ? 2 : 4);
  var samplesPerFrame = version === 3 ? 1152 : 576;
  var mono = (bytes[offset + 3] >> 6) === 3;
  var sideInfo = version === 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  var xing = offset + 4 + sideInfo;
  var tag = ascii(bytes, xing, 4);
  if ((tag !== 'Xing' && tag !== 'Info') || xing + 12 > bytes.length) return null;
  var flags = bytes[xing + 7];
  if (!(flags & 1)) return null;  // no frame count
  var frames = (bytes[xing + 8] * 0x1000000) +
      (bytes[xing + 9] << 16 | bytes[xing + 10] << 8 | bytes[xing + 11]);
  if (!frames) return null;
  var samples = frames * samplesPerFrame;
  var lame = xing + 8 + 4 + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
  var encoder = ascii(bytes, lame, 4);
  if (encoder === 'LAME' || encoder === 'Lavf' || encoder === 'Lavc') {
    if (lame + 24 > bytes.length) return null;
    var delay = (bytes[lame + 21] << 4) | (bytes[lame + 22] >> 4);
    var padding = ((bytes[lame + 22] & 0x0f) << 8) | bytes[lame + 23];
    if (delay + padding >= samples) return null;
    samples -= delay + padding;
  }
  return samples / rate;
}
