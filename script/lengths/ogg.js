import {ascii, fetchRange, uint32le} from './bytes.js';

// Ogg keeps the length in the granule position of its last page; a page
// holds at most about 64 KB, the last one of a file usually a few KB.
var TAIL_BYTES = 16384;

// The Ogg page starting at offset: {serial, granule, end}, or null.
export function oggPage(bytes, offset) {
  if (ascii(bytes, offset, 4) !== 'OggS' || bytes[offset + 4] !== 0 || offset + 27 > bytes.length)
    return null;
  var segments = bytes[offset + 26];
  var end = offset + 27 + segments;
  if (end > bytes.length) return null;
  for (var i = 0; i < segments; i++) end += bytes[offset + 27 + i];
  var low = uint32le(bytes, offset + 6);
  var high = uint32le(bytes, offset + 10);
  return {
    flags: bytes[offset + 5],
    granule: high === 0xFFFFFFFF ? -1 : high * 0x100000000 + low,
    serial: uint32le(bytes, offset + 14),
    body: offset + 27 + segments,
    end: end
  };
}

// Ogg Vorbis: the last page's granule position, the number of samples
// decoded by its end, plus half a short block, over the identification
// header's sample rate. The browser counts the first audio packet, which
// only primes the decoder's overlap and yields no sample, as half a short
// block long, so its length is that much longer than the granule position
// says (128 samples for a short block of 256, 256 for one of 512; measured
// at 8 to 96 kHz, mono and stereo). That holds while the first packet is a
// short block, which libvorbis and the encoders built on it always write.
// The last page is the one that ends exactly where the file does; a stream
// of another serial number there (a chained or multiplexed file) is not
// trusted. Opus is left to the element: how its pre-skip enters the length
// the browser reports could not be checked here.
//
// Identification header (the first packet): type 1, "vorbis", version (4
// bytes), channels (1), sample rate (4), three bit rates (4 each), then one
// byte of two block sizes as powers of two, the short one in its low half,
// each from 64 to 8192 samples, and the short one no longer than the long.
export async function oggLength(url, head) {
  var first = oggPage(head.bytes, 0);
  if (!first || !(first.flags & 0x02)) return null;  // must begin a stream
  var bytes = head.bytes;
  if (ascii(bytes, first.body, 7) !== '\x01vorbis' || first.body + 30 > bytes.length) return null;
  var rate = uint32le(bytes, first.body + 12);
  var shortExponent = bytes[first.body + 28] & 0x0f;
  var longExponent = bytes[first.body + 28] >> 4;
  if (!rate || shortExponent < 6 || longExponent > 13 || shortExponent > longExponent) return null;
  var primer = (1 << shortExponent) / 2;
  var tail = head;
  if (head.bytes.length < head.total) {
    tail = await fetchRange(url, '-' + TAIL_BYTES);
    if (!tail || tail.total !== head.total || tail.start + tail.bytes.length !== tail.total)
      return null;
  }
  for (var offset = tail.bytes.length - 27; offset >= 0; offset--) {
    var page = oggPage(tail.bytes, offset);
    if (!page || page.end !== tail.bytes.length) continue;
    if (page.serial !== first.serial || page.granule <= 0) return null;
    return (page.granule + primer) / rate;
  }
  return null;
}
