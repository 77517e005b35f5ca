import {ascii, uint16le, uint32le} from './bytes.js';

// WAV: the data chunk's size over the byte rate. Only plain PCM or float
// samples whose header fields agree; a data size of 0 or all ones (written
// while streaming) or one past the end of the file is not trusted.
export function wavLength(head) {
  var bytes = head.bytes;
  if (ascii(bytes, 0, 4) !== 'RIFF' || ascii(bytes, 8, 4) !== 'WAVE') return null;
  var format = null;
  var offset = 12;
  while (offset + 8 <= bytes.length) {
    var id = ascii(bytes, offset, 4);
    var size = uint32le(bytes, offset + 4);
    var body = offset + 8;
    if (id === 'fmt ') {
      if (body + 16 > bytes.length) return null;
      format = {
        tag: uint16le(bytes, body),
        channels: uint16le(bytes, body + 2),
        rate: uint32le(bytes, body + 4),
        byteRate: uint32le(bytes, body + 8),
        blockAlign: uint16le(bytes, body + 12),
        bits: uint16le(bytes, body + 14)
      };
    } else if (id === 'data') {
      if (!format || size === 0 || size === 0xFFFFFFFF || body + size > head.total) return null;
      var pcm = format.tag === 1 || format.tag === 3 || format.tag === 0xFFFE;
      var consistent = format.channels > 0 && format.rate > 0 && format.bits % 8 === 0 &&
          format.blockAlign === format.channels * format.bits / 8 &&
          format.byteRate === format.rate * format.blockAlign;
      if (!pcm || !consistent) return null;
      return Math.floor(size / format.blockAlign) / format.rate;
    }
    offset = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return null;
}
