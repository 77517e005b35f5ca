/*
 * Lumora player: the script that runs a published player in the visitor's
 * browser. It reads the playlist from the hidden data rows of the player's
 * markup, builds the waveform bars and the queue, and drives the player's
 * own audio element. Loading the file only defines window.lumora; each call
 * of it starts one independent player inside the element that the selector
 * names, and every element is looked up inside that root, so several players
 * may share a page even though their inner ids repeat.
 */
(function() {
'use strict';

var BAR_COUNT = 64;
var FFT_SIZE = 128;     // 64 frequency bins, one per bar
var EQ_FRAME_MS = 100;  // time between two frames of the visualiser
var SEPARATOR = ' \u00B7 ';
var UNKNOWN_LENGTH = '--:--';
var NO_TRACKS_TEXT = 'No tracks configured';
var RESTART_THRESHOLD = 4;  // seconds after which "previous" restarts the track

// Chromium keeps at most 1,000 media players per page and fetches six files
// at a time from one host, so lengths are read through a small pool rather
// than all at once; every track of any playlist then gets its length.
var PROBE_POOL_SIZE = 6;
// A length read (from the header or a media element) that has not answered
// after this long gives up its pool slot to the next track but keeps
// listening, so a slow server delays no one.
var PROBE_PATIENCE_MS = 8000;
// Arriving lengths are written into the queue in batches this far apart:
// every write lays out the whole queue once more.
var TIME_TEXT_BATCH_MS = 250;

// The queue is built in slices of about this many milliseconds, so that no
// task holds the page for long; the first slice fills the drawer's view.
var QUEUE_SLICE_MS = 8;
var QUEUE_FIRST_ROWS = 24;
var QUEUE_BLOCK_ROWS = 25;
var QUEUE_ROW_PX = 72;   // a row's height, until the block has been shown
var RETIRE_AT_ONCE = 8;  // blocks removed at once on a change of filter
// Lengths are read for the rows in view and this many screens below them.
var LENGTH_LOOKAHEAD_SCREENS = 1;
// Keyboard steps of the seek bar: seconds per arrow, share per page key.
var SEEK_ARROW_SECONDS = 5;
var SEEK_PAGE_SHARE = 0.1;
var SESSION_SEEK_SECONDS = 10;  // when the system names no step
var UNPLAYABLE_TEXT = 'Cannot be played';
// Shown for a track without a cover or whose cover fails to load, instead
// of a broken-image icon with its alternative text.
var PLACEHOLDER_COVER =
    'data:image/svg+xml,' +
    encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">' +
        '<rect width="64" height="64" fill="#2b2f3f"/>' +
        '<path fill="#70768a" d="M27 18l17-4v24.5a5.5 5.5 0 1 1-3-4.9V21.3l-11 2.6v17.6a5.5 5.5 0 1 1-3-4.9z"/>' +
        '</svg>');

// The page has one media session; it belongs to the player that last began
// to play, or until one plays, to the first that loaded a track.
var sessionOwner = null;

function formatTime(seconds) {
  if (typeof seconds !== 'number' || !isFinite(seconds)) return '0:00';
  var minutes = Math.floor(seconds / 60);
  var rest = Math.floor(seconds % 60);
  return minutes + ':' + String(rest).padStart(2, '0');
}

function resolveUrl(src) {
  try {
    return new URL(src, document.baseURI).href;
  } catch (err) {
    return src;
  }
}

// Once an audio element is routed into Web Audio, media from another
// origin without CORS headers plays silent and the routing cannot be
// undone; a page opened from disk silences even its own files. The
// analysis chain is therefore built only for pages served over http(s)
// whose every track has the page's own origin.
function mayAnalyse(tracks) {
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
// Ogg keeps the length in the granule position of its last page; a page
// holds at most about 64 KB, the last one of a file usually a few KB.
var TAIL_BYTES = 16384;

// The URL to read from, or null when the file must be left to the element.
function headerReadableUrl(src) {
  var protocol = window.location.protocol;
  if (!src || (protocol !== 'http:' && protocol !== 'https:') || !window.fetch) return null;
  try {
    var url = new URL(src, document.baseURI);
    return url.origin === window.location.origin ? url.href : null;
  } catch (err) {
    return null;
  }
}

// The bytes of one range of url ({bytes, start, total}, total the file size),
// or null. Only a partial answer for exactly the range asked is used: a
// server that ignores ranges answers with the whole file, whose body is
// cancelled rather than downloaded, and an encoded body says nothing about
// the file's own bytes.
async function fetchRange(url, range, expectedStart) {
  var response = await fetch(url, {headers: {Range: 'bytes=' + range}});
  var match = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(response.headers.get('Content-Range') || '');
  var encoding = response.headers.get('Content-Encoding');
  var usable = response.status === 206 && match && (!encoding || encoding === 'identity') &&
      (expectedStart === undefined || Number(match[1]) === expectedStart);
  if (!usable) {
    if (response.body) response.body.cancel().catch(function() {});
    return null;
  }
  var bytes = new Uint8Array(await response.arrayBuffer());
  var total = Number(match[3]);
  if (bytes.length !== Number(match[2]) - Number(match[1]) + 1) return null;
  return {bytes: bytes, start: Number(match[1]), total: total};
}

function ascii(bytes, offset, length) {
  if (offset + length > bytes.length) return '';
  return String.fromCharCode.apply(null, bytes.subarray(offset, offset + length));
}

function uint32le(bytes, offset) {
  return (bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16)) +
      bytes[offset + 3] * 0x1000000;
}

function uint16le(bytes, offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
}

// WAV: the data chunk's size over the byte rate. Only plain PCM or float
// samples whose header fields agree; a data size of 0 or all ones (written
// while streaming) or one past the end of the file is not trusted.
function wavLength(head) {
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

// FLAC: STREAMINFO's total samples over its sample rate; a total of 0 means
// the encoder did not know it.
function flacLength(bytes, offset) {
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

// The size of an ID3v2 tag at offset, header and footer included, or 0:
// four 7-bit bytes after a 10-byte header, and a 10-byte footer when flag
// 0x10 says so.
function id3Size(bytes, offset) {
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
function mp3Length(bytes, offset) {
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

// The Ogg page starting at offset: {serial, granule, end}, or null.
function oggPage(bytes, offset) {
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
// decoded by its end, over the identification header's sample rate. The
// last page is the one that ends exactly where the file does; a stream of
// another serial number there (a chained or multiplexed file) is not
// trusted. Opus is left to the element: how its pre-skip enters the length
// the browser reports could not be checked here.
async function oggLength(url, head) {
  var first = oggPage(head.bytes, 0);
  if (!first || !(first.flags & 0x02)) return null;  // must begin a stream
  var bytes = head.bytes;
  if (ascii(bytes, first.body, 7) !== '\x01vorbis' || first.body + 16 > bytes.length) return null;
  var rate = uint32le(bytes, first.body + 12);
  if (!rate) return null;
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
    return page.granule / rate;
  }
  return null;
}

// The length in seconds read from url's header, or null when unsure.
async function headerLength(url) {
  var head = await fetchRange(url, '0-' + (HEAD_BYTES - 1), 0);
  if (!head) return null;
  switch (ascii(head.bytes, 0, 4)) {
    case 'RIFF':
      return wavLength(head);
    case 'OggS':
      return oggLength(url, head);
  }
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

// The worker's message handler: one read per message, answered by its id.
function answerHeaderRead(event) {
  var id = event.data.id;
  headerLength(event.data.url)
      .catch(function() {
        return null;
      })
      .then(function(seconds) {
        postMessage({id: id, seconds: seconds});
      });
}

// Each request costs the page's main thread about a millisecond of loading
// work, which a worker takes over: the header reads then run on its thread,
// and the page only hands it a URL and receives a number (or null). The
// worker is made from the functions above, so both read headers the same
// way.
var HEADER_WORKER_SOURCE = [
  'var HEAD_BYTES = ' + HEAD_BYTES + ', TAIL_BYTES = ' + TAIL_BYTES + ';',
  fetchRange,
  ascii,
  uint32le,
  uint16le,
  wavLength,
  id3Size,
  flacLength,
  mp3Length,
  oggPage,
  oggLength,
  headerLength,
  answerHeaderRead,
  'onmessage = answerHeaderRead;',
].join('\n');

// Reads header lengths through a worker while one can run, and on the
// page's own thread otherwise (no Worker, or a policy that forbids it).
// read(url) returns a promise of the length or null; after close() no more
// reads come, and the worker ends once it has answered the last one.
function makeHeaderReader() {
  var worker = null;
  var waiting = new Map();
  var nextId = 0;
  var closing = false;

  function endIfDone() {
    if (worker && closing && !waiting.size) {
      worker.terminate();
      worker = null;
    }
  }

  function readHere(url) {
    return headerLength(url).catch(function() {
      return null;
    });
  }
  // A worker that fails to start hands its outstanding reads back.
  function giveUpWorker() {
    if (!worker) return;
    worker.terminate();
    worker = null;
    var orphans = waiting;
    waiting = new Map();
    orphans.forEach(function(entry) {
      readHere(entry.url).then(entry.resolve);
    });
  }

  try {
    var blobUrl = URL.createObjectURL(new Blob([HEADER_WORKER_SOURCE], {type: 'text/javascript'}));
    worker = new Worker(blobUrl);
    URL.revokeObjectURL(blobUrl);
    worker.onmessage = function(event) {
      var entry = waiting.get(event.data.id);
      if (!entry) return;
      waiting.delete(event.data.id);
      entry.resolve(event.data.seconds);
      endIfDone();
    };
    worker.onerror = giveUpWorker;
  } catch (err) {
    worker = null;
  }

  return {
    read: function(url) {
      if (!worker) return readHere(url);
      return new Promise(function(resolve) {
        var id = nextId++;
        waiting.set(id, {url: url, resolve: resolve});
        worker.postMessage({id: id, url: url});
      });
    },
    close: function() {
      closing = true;
      endIfDone();
    }
  };
}

function readTracks(root) {
  var rows = root.querySelectorAll('.track-row-data');
  return Array.prototype.map.call(rows, function(row) {
    var genre = row.getAttribute('data-genre') || '';
    return {
      title: row.getAttribute('data-title') || '',
      artist: row.getAttribute('data-artist') || '',
      mood: genre.toLowerCase(),
      moodLabel: genre,
      duration: row.getAttribute('data-duration') || UNKNOWN_LENGTH,
      cover: row.getAttribute('data-cover') || '',
      src: row.getAttribute('data-url') || ''
    };
  });
}

function hasCover(track) {
  // An empty cover field is published as the shared folder alone.
  return !!track.cover && !/\/$/.test(track.cover) && !track.coverFailed;
}

function startPlayer(selector) {
  var root;
  try {
    root = document.querySelector(selector);
  } catch (err) {
    return;  // not a valid selector: no player to start
  }
  if (!root) return;

  function byId(id) {
    return root.querySelector('[id="' + id + '"]');
  }

  var audio = byId('audio');
  if (!audio) return;
  var cover = byId('cover');
  var songTitle = byId('songTitle');
  var songArtist = byId('songArtist');
  var playBtn = byId('playBtn');
  var prevBtn = byId('prevBtn');
  var nextBtn = byId('nextBtn');
  var seek = byId('seek');
  var currentTimeText = byId('currentTime');
  var durationText = byId('duration');
  var volume = byId('volume');
  var volumeIcon = byId('volumeIcon');
  var queueDrawer = byId('queueDrawer');
  var queueToggle = byId('queueToggle');
  var shuffleBtn = byId('shuffleBtn');
  var loopBtn = byId('loopBtn');
  var queueList = byId('queueList');
  var moodChips = byId('moodChips');
  var waveform = byId('waveform');

  var tracks = readTracks(root);
  var analysisAllowed = mayAnalyse(tracks);
  var coverAlt = cover ? cover.getAttribute('alt') || '' : '';

  var currentIndex = 0;
  var activeMood = 'all';
  var isSeeking = false;
  var shuffle = false;
  var loop = false;
  var initialVolume = volume ? Number(volume.value) : NaN;
  var lastVolume = initialVolume && !isNaN(initialVolume) ? initialVolume : 0.8;
  var audioCtx = null;
  var analyser = null;
  var dataArray = null;
  var animationId = 0;
  var eqBars = [];
  var barHeights = [];  // the height each bar shows, in whole percent
  var reducedMotion =
      window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : {matches: false};

  // The queue: the visible tracks in order, and the rows built so far.
  // Rows are built once per filter and then changed in place.
  var visible = [];
  var rows = [];                // by visible position
  var rowOf = new Map();        // track index -> row
  var indexOf = new WeakMap();  // row -> track index
  var timeOf = new Map();       // track index -> its row's time cell
  var buildTimer = 0;
  var lastBlock = null;  // the block that takes the next row
  var retired = [];      // children of an earlier filter, still to be removed
  var retireTimer = 0;
  var pendingTimes = new Set();
  var timesFlush = 0;
  var queueOpened = false;  // lengths are read only once the visitor has looked
  var lengthReader = null;
  var viewCheck = 0;

  // Tracks whose media failed to load, and the steps the player is taking
  // by itself past such tracks (null while the visitor chose the track).
  var unplayable = new Set();
  var skipping = null;
  var failedLoad = -1;
  var loadSerial = 0;

  function setText(element, text) {
    if (element) element.textContent = text;
  }

  function clampVolume(value) {
    if (isNaN(value)) return 0;
    return Math.min(1, Math.max(0, value));
  }

  function makeWaveform() {
    if (!waveform) return;
    waveform.textContent = '';
    for (var i = 0; i < BAR_COUNT; i++) {
      var height = 18 + Math.round(Math.abs(Math.sin(0.55 * i)) * 66 + Math.random() * 16);
      var bar = document.createElement('span');
      bar.className = 'bar';
      bar.style.setProperty('--height', height + '%');
      bar.style.setProperty('--delay', (i % 12) * 0.045 + 's');
      bar.style.height = Math.max(12, height * 0.45) + '%';
      waveform.appendChild(bar);
    }
  }

  function initAudioContext() {
    if (audioCtx) return;
    try {
      var AudioContextClass = window.AudioContext || window.webkitAudioContext;
      audioCtx = new AudioContextClass();
      var source = audioCtx.createMediaElementSource(audio);
      var node = audioCtx.createAnalyser();
      node.fftSize = FFT_SIZE;
      source.connect(node);
      node.connect(audioCtx.destination);
      // Only a complete chain feeds the bars; a partial one stays unused.
      dataArray = new Uint8Array(node.frequencyBinCount);
      analyser = node;
      // The stylesheet's pulse animates the bars' height, and an animation
      // wins over inline heights: once the signal drives the bars, the pulse
      // would hide it, so it stops here.
      // Their height transition would animate every bar on the page's main
      // thread at the full frame rate between two drawn frames; it goes too.
      for (var i = 0; i < eqBars.length; i++) {
        eqBars[i].style.animation = 'none';
        eqBars[i].style.transition = 'none';
      }
    } catch (err) {
      console.warn('Web Audio API not supported or blocked:', err);
    }
  }

  // One frame of the visualiser, drawn about EQ_FRAME_MS apart rather than
  // on every animation frame: each drawn frame costs the page a style,
  // layout and paint pass of the whole player, which at the full frame rate
  // took a quarter of a core for a decoration.
  // Heights are written in whole percent and only where they changed, so a
  // steady or silent signal costs nothing. Once paused and at rest, and
  // while the visitor asks for reduced motion, the loop sleeps; play and a
  // change of that wish wake it.
  function updateEQ() {
    animationId = 0;
    if (!analyser || reducedMotion.matches) return;
    if (!isSeeking) showPosition(audio.currentTime || 0);
    analyser.getByteFrequencyData(dataArray);
    var resting = true;
    for (var i = 0; i < eqBars.length; i++) {
      var value = dataArray[i] || 0;
      var height = Math.max(12, Math.round((value / 255) * 100));
      if (height !== 12) resting = false;
      if (barHeights[i] === height) continue;
      barHeights[i] = height;
      eqBars[i].style.height = height + '%';
    }
    if (resting && audio.paused) return;
    animationId = window.setTimeout(function() {
      animationId = window.requestAnimationFrame(updateEQ);
    }, EQ_FRAME_MS);
  }

  function startEQ() {
    if (analyser && !animationId) updateEQ();
  }

  function updateTrackDuration(index, seconds) {
    var track = tracks[index];
    if (!track || typeof seconds !== 'number' || !isFinite(seconds) || !(seconds > 0)) return;
    var text = formatTime(seconds);
    if (text === track.duration) return;
    track.duration = text;
    // Only this track's time text changed: its row's text is updated in
    // place, and such updates are written together a moment later so that
    // the page lays out once per batch, not once per arriving length.
    pendingTimes.add(index);
    if (!timesFlush) timesFlush = window.setTimeout(writePendingTimes, TIME_TEXT_BATCH_MS);
  }

  function writePendingTimes() {
    timesFlush = 0;
    pendingTimes.forEach(function(index) {
      var cell = timeOf.get(index);
      if (cell) cell.textContent = tracks[index].duration;
    });
    pendingTimes.clear();
  }

  // Reads lengths on request, through a pool of a few reads at a time; the
  // latest requests go first, since they name what the visitor looks at.
  function makeLengthReader() {
    var wanted = [];
    var asked = new Set();
    var busy = 0;
    var headers = null;

    function fillPool() {
      while (busy < PROBE_POOL_SIZE && wanted.length) readLength(wanted.shift());
      if (headers && asked.size >= tracks.length && !wanted.length && !busy) headers.close();
    }

    // One pool slot per track, held until its length is known or given up,
    // whether it comes from the header or from a media element.
    function readLength(index) {
      var slotFree = false;
      var patience = window.setTimeout(freeSlot, PROBE_PATIENCE_MS);
      busy++;

      function freeSlot() {
        if (slotFree) return;
        slotFree = true;
        busy--;
        fillPool();
      }
      function done() {
        window.clearTimeout(patience);
        freeSlot();
      }

      var url = headerReadableUrl(tracks[index].src);
      if (!url) {
        startProbe(index, done);
        return;
      }
      if (!headers) headers = makeHeaderReader();
      headers.read(url).then(function(seconds) {
        if (typeof seconds === 'number' && seconds > 0 && isFinite(seconds)) {
          updateTrackDuration(index, seconds);
          done();
        } else {
          startProbe(index, done);
        }
      });
    }

    function startProbe(index, done) {
      var probe = document.createElement('audio');

      function cleanUp() {
        probe.removeEventListener('loadedmetadata', onMetadata);
        probe.removeEventListener('error', cleanUp);
        probe.removeAttribute('src');
        probe.load();  // releases the media player
        done();
      }
      function onMetadata() {
        updateTrackDuration(index, probe.duration);
        cleanUp();
      }

      probe.preload = 'metadata';
      probe.addEventListener('loadedmetadata', onMetadata);
      probe.addEventListener('error', cleanUp);
      probe.src = tracks[index].src;
      probe.load();
    }

    return {
      // Asks for the lengths of the tracks given, in that order.
      request: function(indices) {
        var fresh = indices.filter(function(index) {
          return !asked.has(index) && tracks[index].duration === UNKNOWN_LENGTH;
        });
        fresh.forEach(function(index) {
          asked.add(index);
        });
        wanted = fresh.concat(wanted);
        fillPool();
      }
    };
  }

  // The visible positions whose rows stand in the list's view, or a screen
  // below it: the blocks there are found by halving over the blocks, whose
  // tops only grow (a block out of view keeps its size but lays out no
  // rows), and then their rows are looked at one by one.
  function positionsInView() {
    var blocks = queueList.children;
    if (!rows.length || !blocks.length) return [];
    var box = queueList.getBoundingClientRect();
    var bottom = box.bottom + (box.height || queueList.clientHeight) * LENGTH_LOOKAHEAD_SCREENS;
    var low = 0;
    var high = blocks.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (blocks[middle].getBoundingClientRect().bottom <= box.top)
        low = middle + 1;
      else
        high = middle;
    }
    var positions = [];
    for (var b = low; b < blocks.length && blocks[b].getBoundingClientRect().top < bottom; b++) {
      for (var p = b * QUEUE_BLOCK_ROWS; p < Math.min(rows.length, (b + 1) * QUEUE_BLOCK_ROWS);
           p++) {
        var rect = rows[p].getBoundingClientRect();
        if (rect.bottom > box.top && rect.top < bottom) positions.push(p);
      }
    }
    return positions;
  }

  // The rows in view get their covers and lengths.
  function showRowsInView() {
    viewCheck = 0;
    if (!queueOpened || !queueList) return;
    var indices = positionsInView().map(function(p) {
      return visible[p].index;
    });
    indices.forEach(function(index) {
      var track = tracks[index];
      if (track.coverSeen) return;
      track.coverSeen = true;
      var image = rowOf.get(index).querySelector('img');
      image.removeAttribute('alt');  // as a row built afresh writes it: source first
      showCover(image, track, track.title + ' cover');
    });
    if (!lengthReader) lengthReader = makeLengthReader();
    lengthReader.request(indices);
  }

  function checkViewSoon() {
    if (queueOpened && !viewCheck) viewCheck = window.requestAnimationFrame(showRowsInView);
  }

  function filteredTracks() {
    var shown = [];
    tracks.forEach(function(track, index) {
      if (activeMood === 'all' || track.mood === activeMood)
        shown.push({track: track, index: index});
    });
    return shown;
  }

  function makeDiv(className, text) {
    var div = document.createElement('div');
    if (className) div.className = className;
    if (text !== undefined) div.textContent = text;
    return div;
  }

  function showCover(image, track, alt) {
    if (hasCover(track)) {
      image.src = track.cover;
      image.alt = alt;
    } else {
      image.src = PLACEHOLDER_COVER;
      image.alt = '';
    }
  }


  function markUnplayable(row, on) {
    row.classList.toggle('is-unplayable', on);
    if (on)
      row.title = UNPLAYABLE_TEXT;
    else
      row.removeAttribute('title');
  }

  function buildRow(entry, position) {
    var track = entry.track;
    var row = document.createElement('button');
    row.type = 'button';
    row.className = entry.index === currentIndex ? 'queue-row is-active' : 'queue-row';
    if (unplayable.has(entry.index)) markUnplayable(row, true);

    // A cover loads once its row has come into view (the row's image has
    // no source until then: even the placeholder costs every row a while).
    var image = document.createElement('img');
    if (track.coverSeen)
      showCover(image, track, track.title + ' cover');
    else
      image.alt = track.title + ' cover';
    var text = makeDiv('');
    text.appendChild(makeDiv('queue-song', track.title));
    text.appendChild(makeDiv('queue-artist', track.artist + SEPARATOR + track.moodLabel));
    var time = makeDiv('queue-time', track.duration);

    row.appendChild(makeDiv('queue-num', String(position + 1).padStart(2, '0')));
    row.appendChild(image);
    row.appendChild(text);
    row.appendChild(time);
    indexOf.set(row, entry.index);
    rowOf.set(entry.index, row);
    timeOf.set(entry.index, time);
    return row;
  }

  // Appends the next rows, for at most a slice of time (or the first
  // screenful); the rest follow in later tasks. The list is busy meanwhile.
  // Rows go into blocks of QUEUE_BLOCK_ROWS, which the browser renders only
  // near the view and still finds text in: it then watches a few hundred
  // blocks on each frame rather than every row.
  function buildRows(firstSlice) {
    buildTimer = 0;
    var start = performance.now();
    var position = rows.length;
    var block = lastBlock;
    while (position < visible.length) {
      if (position % QUEUE_BLOCK_ROWS === 0) {
        block = lastBlock = makeDiv('queue-block');
        var count = Math.min(QUEUE_BLOCK_ROWS, visible.length - position);
        block.style.contentVisibility = 'auto';
        block.style.containIntrinsicSize = 'auto ' + count * QUEUE_ROW_PX + 'px';
        queueList.insertBefore(block, retired.length ? retired[0] : null);
      }
      block.appendChild(rows[position] = buildRow(visible[position], position));
      position++;
      if (firstSlice ? position >= QUEUE_FIRST_ROWS :
                       (position & 15) === 0 && performance.now() - start > QUEUE_SLICE_MS)
        break;
    }
    if (position < visible.length) {
      queueList.setAttribute('aria-busy', 'true');
      buildTimer = window.setTimeout(buildRows, 0);
    } else {
      queueList.removeAttribute('aria-busy');
    }
    if (firstSlice) checkViewSoon();
  }

  // Shows the visible tracks afresh: at start-up and when the filter
  // changes. A change of track or of a length changes the rows in place.
  // Takes the rows of the last filter away. Removing thousands of rows at
  // once holds the page for long, so beyond a few blocks they are hidden
  // (unrendered, without size, out of the tab order and the accessibility
  // tree) and removed a slice at a time after the new rows.
  function retireRows() {
    var old = Array.prototype.filter.call(queueList.children, function(child) {
      return retired.indexOf(child) < 0;
    });
    if (old.length + retired.length <= RETIRE_AT_ONCE) {
      queueList.textContent = '';
      retired = [];
      return;
    }
    old.forEach(function(child) {
      child.style.contentVisibility = 'hidden';
      child.style.containIntrinsicSize = '0px 0px';
    });
    retired = old.concat(retired);
    if (!retireTimer) retireTimer = window.setTimeout(removeRetired, 0);
  }

  function removeRetired() {
    retireTimer = 0;
    var start = performance.now();
    while (retired.length && performance.now() - start < QUEUE_SLICE_MS)
      queueList.removeChild(retired.pop());
    if (retired.length) retireTimer = window.setTimeout(removeRetired, 0);
  }

  function renderQueue() {
    if (!queueList) return;
    window.clearTimeout(buildTimer);
    retireRows();
    lastBlock = null;
    rows = [];
    rowOf.clear();
    timeOf.clear();
    visible = filteredTracks();
    if (!visible.length) {
      queueList.removeAttribute('aria-busy');
      queueList.insertBefore(
          makeDiv('queue-empty', queueList.getAttribute('data-empty') || NO_TRACKS_TEXT),
          retired.length ? retired[0] : null);
      return;
    }
    buildRows(true);
  }

  function markActiveRow(previous) {
    var old = rowOf.get(previous);
    if (old) old.classList.remove('is-active');
    var row = rowOf.get(currentIndex);
    if (row) row.classList.add('is-active');
  }

  function setDrawerHidden(hidden) {
    // A hidden drawer is out of the tab order and the accessibility tree.
    queueDrawer.inert = hidden;
    if (hidden)
      queueDrawer.setAttribute('aria-hidden', 'true');
    else
      queueDrawer.removeAttribute('aria-hidden');
  }

  // Media session: metadata, actions and position of the owning player.
  var session = navigator.mediaSession || null;
  var sessionActions = {
    play: function() {
      playAudio();
    },
    pause: function() {
      pauseAudio();
    },
    previoustrack: function() {
      prevTrack();
    },
    nexttrack: function() {
      nextTrack();
    },
    seekto: function(details) {
      seekToTime(details.seekTime);
    },
    seekbackward: function(details) {
      seekToTime(audio.currentTime - (details.seekOffset || SESSION_SEEK_SECONDS));
    },
    seekforward: function(details) {
      seekToTime(audio.currentTime + (details.seekOffset || SESSION_SEEK_SECONDS));
    }
  };

  function claimSession() {
    if (!session) return;
    sessionOwner = root;
    Object.keys(sessionActions).forEach(function(action) {
      try {
        session.setActionHandler(action, sessionActions[action]);
      } catch (err) {
        // an action this browser does not know
      }
    });
    updateSessionMetadata();
    updateSessionPosition();
  }

  function ownsSession() {
    return session && sessionOwner === root;
  }

  function updateSessionMetadata() {
    if (!ownsSession() || !tracks.length || typeof MediaMetadata !== 'function') return;
    var track = tracks[currentIndex];
    // The session takes artwork only from the web, data or blob URLs.
    var artwork = hasCover(track) ? resolveUrl(track.cover) : '';
    session.metadata = new MediaMetadata({
      title: track.title,
      artist: track.artist,
      album: track.moodLabel,
      artwork: /^(https?|data|blob):/i.test(artwork) ? [{src: artwork}] : []
    });
  }

  function updateSessionPosition() {
    if (!ownsSession()) return;
    session.playbackState = audio.paused ? 'paused' : 'playing';
    if (!session.setPositionState) return;
    var length = audio.duration;
    try {
      if (isFinite(length) && length > 0) {
        session.setPositionState({
          duration: length,
          playbackRate: audio.playbackRate || 1,
          position: Math.min(length, Math.max(0, audio.currentTime || 0))
        });
      } else {
        session.setPositionState();
      }
    } catch (err) {
      // a state the browser refuses changes nothing
    }
  }

  function seekText(position) {
    var length = audio.duration;
    return isFinite(length) && length > 0 ? formatTime(position) + ' of ' + formatTime(length) :
                                            formatTime(position);
  }

  // Every change of these texts lays the player out again, so each is
  // written only when it changes: the texts once a second.
  var shownPosition = null;
  function showPosition(position) {
    if (position === shownPosition) return;
    shownPosition = position;
    if (seek) {
      seek.value = String(position);
      var spoken = seekText(position);
      if (seek.getAttribute('aria-valuetext') !== spoken)
        seek.setAttribute('aria-valuetext', spoken);
    }
    var text = formatTime(position);
    if (currentTimeText && currentTimeText.textContent !== text) currentTimeText.textContent = text;
  }

  function seekToTime(seconds) {
    var length = audio.duration;
    if (typeof seconds !== 'number' || isNaN(seconds)) return;
    var target = Math.max(0, isFinite(length) ? Math.min(length, seconds) : seconds);
    audio.currentTime = target;
    isSeeking = false;
    showPosition(target);
  }

  function loadTrack(index, autoplay) {
    if (!tracks.length) return;
    var count = tracks.length;
    var previous = currentIndex;
    currentIndex = ((index % count) + count) % count;
    var track = tracks[currentIndex];
    if (resolveUrl(track.src) !== audio.src) {
      loadSerial++;
      audio.src = track.src;
      audio.load();
    } else {
      audio.currentTime = 0;
    }
    if (cover) showCover(cover, track, coverAlt);
    setText(songTitle, track.title);
    setText(songArtist, track.artist + SEPARATOR + track.moodLabel);
    showPosition(0);
    markActiveRow(previous);
    if (!sessionOwner) claimSession();
    updateSessionMetadata();
    if (autoplay) playAudio();
  }

  // A context made before any user gesture starts suspended and its resume
  // never settles, which would leave a refused play unreported; such a
  // request plays (or is refused) without the chain, and a later one
  // builds it.
  function hasUserGesture() {
    var activation = navigator.userActivation;
    return !activation || activation.hasBeenActive;
  }

  async function playAudio() {
    var serial = loadSerial;
    try {
      if (analysisAllowed && hasUserGesture() &&
          (window.AudioContext || window.webkitAudioContext)) {
        initAudioContext();
        if (audioCtx && audioCtx.state === 'suspended') await audioCtx.resume();
      }
      await audio.play();
      root.classList.add('is-playing');
      startEQ();
    } catch (err) {
      console.warn('Playback was blocked or failed:', err);
      if (serial !== loadSerial) return;  // another track has been loaded since
      updatePlaybackButton(false);
      // A refused autoplay stops; media that cannot be played is stepped
      // over when the player reached it by itself.
      if (err && err.name === 'NotAllowedError')
        skipping = null;
      else if (audio.error || (err && err.name === 'NotSupportedError'))
        trackFailed();
    }
  }

  // The current track's media cannot be loaded: its row is marked, and a
  // step the player took by itself goes on to the next track it has not
  // tried in this round; after a round of failures it stops.
  function trackFailed() {
    if (failedLoad === loadSerial) return;  // the error and the refused play
    failedLoad = loadSerial;
    unplayable.add(currentIndex);
    var row = rowOf.get(currentIndex);
    if (row) markUnplayable(row, true);
    if (!skipping) return;
    skipping.tried.add(currentIndex);
    var candidate = chooseStep(skipping.direction, skipping.tried);
    if (candidate < 0) {
      skipping = null;
      pauseAudio();
      return;
    }
    loadTrack(candidate, true);
  }

  // The next track in the direction given (shuffle draws one), passing
  // over the tracks in skip; -1 when every track is in it.
  function chooseStep(direction, skip) {
    var count = tracks.length;
    if (shuffle && direction > 0) {
      var open = [];
      for (var i = 0; i < count; i++)
        if (!skip.has(i) && (i !== currentIndex || count === 1)) open.push(i);
      if (!open.length) return -1;
      return open[Math.floor(Math.random() * open.length)];
    }
    for (var step = 1; step <= count; step++) {
      var index = (((currentIndex + direction * step) % count) + count) % count;
      if (!skip.has(index)) return index;
    }
    return -1;
  }

  function pauseAudio() {
    audio.pause();
    root.classList.remove('is-playing');
  }

  function updatePlaybackButton(playing) {
    root.classList.toggle('is-playing', playing);
    if (playBtn) playBtn.setAttribute('aria-label', playing ? 'Pause' : 'Play');
  }

  function togglePlay() {
    skipping = null;
    if (audio.paused)
      playAudio();
    else
      pauseAudio();
  }

  function nextTrack() {
    skipping = {direction: 1, tried: new Set()};
    if (shuffle) {
      var candidate = currentIndex;
      while (tracks.length > 1 && candidate === currentIndex) {
        candidate = Math.floor(Math.random() * tracks.length);
      }
      loadTrack(candidate, true);
    } else {
      loadTrack(currentIndex + 1, true);
    }
  }

  function prevTrack() {
    if (audio.currentTime > RESTART_THRESHOLD) {
      audio.currentTime = 0;
      return;
    }
    skipping = {direction: -1, tried: new Set()};
    loadTrack(currentIndex - 1, true);
  }

  function isMuted() {
    return audio.muted || audio.volume === 0;
  }

  function updateVolumeIcon() {
    if (volume) volume.setAttribute('aria-valuetext', Math.round(audio.volume * 100) + '%');
    if (!volumeIcon) return;
    var muted = isMuted();
    volumeIcon.classList.toggle('is-muted', muted);
    volumeIcon.setAttribute('aria-label', muted ? 'Unmute' : 'Mute');
  }

  function setMode(button, on) {
    button.classList.toggle('is-on', on);
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  // Handlers, in the order the player's contract lists them.
  if (playBtn) playBtn.addEventListener('click', togglePlay);
  if (nextBtn) nextBtn.addEventListener('click', nextTrack);
  if (prevBtn) prevBtn.addEventListener('click', prevTrack);
  if (shuffleBtn) {
    shuffleBtn.addEventListener('click', function() {
      shuffle = !shuffle;
      setMode(shuffleBtn, shuffle);
    });
  }
  if (loopBtn) {
    loopBtn.addEventListener('click', function() {
      loop = !loop;
      setMode(loopBtn, loop);
    });
  }

  audio.addEventListener('play', function() {
    updatePlaybackButton(true);
    if (!ownsSession()) claimSession();
    updateSessionPosition();
  });
  audio.addEventListener('pause', function() {
    updatePlaybackButton(false);
    updateSessionPosition();
  });
  audio.addEventListener('playing', function() {
    skipping = null;
    if (unplayable.delete(currentIndex)) {
      var row = rowOf.get(currentIndex);
      if (row) markUnplayable(row, false);
    }
  });
  audio.addEventListener('error', trackFailed);
  audio.addEventListener('loadedmetadata', function() {
    var length = audio.duration;
    if (seek) seek.max = String(length && !isNaN(length) ? length : 100);
    setText(durationText, formatTime(length));
    if (seek && !isSeeking) seek.setAttribute('aria-valuetext', seekText(audio.currentTime || 0));
    updateTrackDuration(currentIndex, length);
    updateSessionPosition();
  });
  // While the visualiser runs, its frames show the position too, so that
  // the player is drawn once per frame of it rather than also in between.
  audio.addEventListener('timeupdate', function() {
    if (isSeeking || animationId) return;
    showPosition(audio.currentTime || 0);
  });
  audio.addEventListener('seeked', updateSessionPosition);
  audio.addEventListener('ratechange', updateSessionPosition);
  audio.addEventListener('ended', function() {
    if (loop) {
      audio.currentTime = 0;
      playAudio();
    } else {
      nextTrack();
    }
  });

  if (seek) {
    seek.addEventListener('input', function() {
      isSeeking = true;
      shownPosition = null;  // the texts below follow the drag
      var position = Number(seek.value);
      setText(currentTimeText, formatTime(position));
      seek.setAttribute('aria-valuetext', seekText(position));
    });
    seek.addEventListener('change', function() {
      audio.currentTime = Number(seek.value) || 0;
      isSeeking = false;
    });
    // The range's own steps (a tenth of a second) are too fine for keys.
    seek.addEventListener('keydown', function(event) {
      var length = audio.duration;
      if (!isFinite(length) || !(length > 0) || event.altKey || event.ctrlKey || event.metaKey)
        return;
      var position = audio.currentTime || 0;
      var targets = {
        ArrowLeft: position - SEEK_ARROW_SECONDS,
        ArrowDown: position - SEEK_ARROW_SECONDS,
        ArrowRight: position + SEEK_ARROW_SECONDS,
        ArrowUp: position + SEEK_ARROW_SECONDS,
        PageDown: position - length * SEEK_PAGE_SHARE,
        PageUp: position + length * SEEK_PAGE_SHARE,
        Home: 0,
        End: length
      };
      if (!Object.prototype.hasOwnProperty.call(targets, event.key)) return;
      event.preventDefault();
      seekToTime(targets[event.key]);
    });
  }

  if (volume) {
    volume.addEventListener('input', function() {
      audio.muted = false;
      audio.volume = clampVolume(Number(volume.value));
      if (audio.volume > 0) lastVolume = audio.volume;
      updateVolumeIcon();
    });
    if (volumeIcon) {
      volumeIcon.addEventListener('click', function() {
        if (isMuted()) {
          audio.muted = false;
          if (audio.volume === 0) {
            audio.volume = lastVolume;
            volume.value = String(lastVolume);
          }
        } else {
          lastVolume = audio.volume;
          audio.muted = true;
        }
        updateVolumeIcon();
      });
    }
    audio.addEventListener('volumechange', updateVolumeIcon);
    updateVolumeIcon();
  }

  if (queueToggle && queueDrawer) {
    setDrawerHidden(queueDrawer.classList.contains('is-hidden'));
    queueToggle.addEventListener('click', function() {
      var hidden = queueDrawer.classList.toggle('is-hidden');
      setDrawerHidden(hidden);
      queueToggle.textContent = queueToggle.getAttribute(hidden ? 'data-show' : 'data-hide') || '';
      queueToggle.setAttribute('aria-expanded', hidden ? 'false' : 'true');
      if (!hidden) {
        queueOpened = true;
        checkViewSoon();
      }
    });
  } else {
    queueOpened = true;  // no drawer: the list is always in view
  }

  if (moodChips) {
    moodChips.addEventListener('click', function(event) {
      var chip = event.target.closest ? event.target.closest('button[data-mood]') : null;
      if (!chip || !moodChips.contains(chip)) return;
      activeMood = chip.getAttribute('data-mood');
      moodChips.querySelectorAll('.chip').forEach(function(other) {
        other.classList.remove('is-active');
        other.setAttribute('aria-pressed', 'false');
      });
      chip.classList.add('is-active');
      chip.setAttribute('aria-pressed', 'true');
      renderQueue();
    });
  }

  if (queueList) {
    // One listener for every row, rather than one per row.
    queueList.addEventListener('click', function(event) {
      var row = event.target.closest ? event.target.closest('.queue-row') : null;
      if (!row || !indexOf.has(row)) return;
      skipping = null;
      loadTrack(indexOf.get(row), true);
    });
    // A cover that fails to load gives way to the placeholder, here and
    // in every later row of its track.
    queueList.addEventListener('error', function(event) {
      var image = event.target;
      if (image.tagName !== 'IMG' || image.src === PLACEHOLDER_COVER) return;
      var row = image.closest('.queue-row');
      if (row && indexOf.has(row)) tracks[indexOf.get(row)].coverFailed = true;
      showCover(image, {cover: ''}, '');
    }, true);
    queueList.addEventListener('scroll', checkViewSoon, {passive: true});
  }

  if (cover) {
    cover.addEventListener('error', function() {
      if (!cover.getAttribute('src') || cover.src === PLACEHOLDER_COVER) return;
      if (tracks[currentIndex]) tracks[currentIndex].coverFailed = true;
      showCover(cover, tracks[currentIndex], coverAlt);
      updateSessionMetadata();
    });
  }

  if (reducedMotion.addEventListener) {
    reducedMotion.addEventListener('change', function() {
      if (reducedMotion.matches) {
        // Bars return to where they were built.
        eqBars.forEach(function(bar) {
          bar.style.height =
              Math.max(12, parseFloat(bar.style.getPropertyValue('--height')) * 0.45) + '%';
        });
        barHeights = [];
      } else if (!audio.paused) {
        startEQ();
      }
    });
  }

  makeWaveform();
  eqBars = Array.prototype.slice.call(root.querySelectorAll('.bar'));

  audio.volume = volume ? clampVolume(Number(volume.value)) : 0.8;
  if (volume) updateVolumeIcon();  // the range's spoken value

  if (tracks.length) {
    loadTrack(0, false);
    renderQueue();
    return;
  }

  [playBtn, prevBtn, nextBtn, seek, shuffleBtn, loopBtn, volume, volumeIcon].forEach(function(
      control) {
    if (control) control.disabled = true;
  });
  if (cover) {
    cover.removeAttribute('src');
    cover.alt = '';
  }
  setText(songTitle, queueList ? queueList.getAttribute('data-empty') || '' : NO_TRACKS_TEXT);
  setText(songArtist, '');
  renderQueue();
}

window.lumora = startPlayer;
})();
