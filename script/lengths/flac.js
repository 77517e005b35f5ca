import {ascii} from './bytes.js';

// FLAC: STREAMINFO's total samples over its sample rate; a total of 0 means
// the encoder did not know it.
export function flacLength(bytes, offset) {
  if (ascii(bytes, offset, 4) !== 'fLaC' || offset + 8 + 34 > bytes.length) return null;
  var block = offset + 4;
  if ((bytes[block] & 0x7f) !== 0) return null;  // STREAMINFO always comes first
  var info = block + 4 + 10;
  var rate = (bytes[info] << 12) | (bytes[info + 1] << 4) | (bytes[info + 2] >> 4);
  var samples = (bytes[info + 3] & 0x0f) * 0x100000000 + bytes[info + 4] * 0x1000000 +
      ((bytes[info + 5] << 16) | (bytes[info + 6] << 8) | bytes[info + 7]);
  if (!rate || !samples) return null;
  return samples / rate;
}
