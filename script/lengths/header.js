import {ascii, fetchRange} from './bytes.js';
import {flacLength} from './flac.js';
import {id3Size, mp3Length} from './mp3.js';
import {mp4Length} from './mp4.js';
import {oggLength} from './ogg.js';
import {wavLength} from './wav.js';

// Lengths read from the files' own headers. Every hidden media element is a
// media player that the browser builds and tears down on the page's main
// thread, which costs several milliseconds a track; a few kilobytes of a
// file name the exact length for the formats below, for a fraction of that.
// Only media of the page's own origin over http(s) are read this way:
// another origin's answer is unreadable without CORS headers, and a page
// opened from disk cannot fetch its files. Whatever is not certain here
// (another format, a failed request, a server that ignores ranges, a damaged
// header) is left to a media element, so every length still agrees with
// what the browser reports.
var HEAD_BYTES = 4096;

// The length in seconds read from url's header, or null when unsure.
export async function headerLength(url) {
  var head = await fetchRange(url, '0-' + (HEAD_BYTES - 1), 0);
  if (!head) return null;
  switch (ascii(head.bytes, 0, 4)) {
    case 'RIFF':
      return wavLength(head);
    case 'OggS':
      return oggLength(url, head);
  }
  if (ascii(head.bytes, 4, 4) === 'ftyp') return mp4Length(head.bytes);
  // FLAC and MP3 may follow an ID3v2 tag, often large with a cover image:
  // the bytes after it are then read on their own.
  var bytes = head.bytes;
  var offset = id3Size(bytes, 0);
  if (offset >= head.total) return null;
  // A frame header with its Xing and LAME fields, or STREAMINFO, takes well
  // under a kilobyte.
  if (offset + 1024 > bytes.length && bytes.length < head.total) {
    var rest = await fetchRange(url, offset + '-' + (offset + HEAD_BYTES - 1), offset);
    if (!rest || rest.total !== head.total) return null;
    bytes = rest.bytes;
    offset = 0;
  }
  if (ascii(bytes, offset, 4) === 'fLaC') return flacLength(bytes, offset);
  return mp3Length(bytes, offset);
}
