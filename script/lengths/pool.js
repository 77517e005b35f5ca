// The pool the player reads its tracks' lengths through: from the file's
// header where it may be fetched, else from a media element of its own.
import {headerReadableUrl, makeHeaderReader} from './reader.js';

// Chromium keeps at most 1,000 media players per page and fetches six files
// at a time from one host, so lengths are read through a small pool rather
// than all at once; every track of any playlist then gets its length.
var PROBE_POOL_SIZE = 6;
// A length read (from the header or a media element) that has not answered
// after this long gives up its pool slot to the next track but keeps
// listening, so a slow server delays no one.
var PROBE_PATIENCE_MS = 8000;

// Reads a track's length from a media element of its own, which is
// released once it answered, or by release(probe) before; probes holds
// those not released yet.
function release(probe) {
  probe.removeAttribute('src');
  probe.load();  // releases the media player
}

function startProbe(track, index, onLength, done, probes) {
  var probe = document.createElement('audio');

  function cleanUp() {
    probe.removeEventListener('loadedmetadata', onMetadata);
    probe.removeEventListener('error', cleanUp);
    probes.delete(probe);
    release(probe);
    done();
  }
  function onMetadata() {
    onLength(index, probe.duration);
    cleanUp();
  }

  probe.preload = 'metadata';
  probe.addEventListener('loadedmetadata', onMetadata);
  probe.addEventListener('error', cleanUp);
  probes.add(probe);
  probe.src = track.src;
  probe.load();
}

// Reads the lengths of tracks on request, through a pool of a few reads at
// a time; the latest requests go first, since they name what the visitor
// looks at. Each length read is handed to onLength(index, seconds), until
// stop(), which ends every read and the worker.
export function makeLengthReader(tracks, onLength) {
  var wanted = [];
  var asked = new Set();
  var busy = 0;
  var headers = null;
  var stopped = false;
  var probes = new Set();

  function fillPool() {
    if (stopped) return;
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
    function probe() {
      startProbe(tracks.at(index), index, onLength, done, probes);
    }

    var url = headerReadableUrl(tracks.at(index).src);
    if (!url) return probe();
    if (!headers) headers = makeHeaderReader();
    headers.read(url).then(function(seconds) {
      if (stopped) return;
      if (typeof seconds === 'number' && seconds > 0 && isFinite(seconds)) {
        onLength(index, seconds);
        done();
      } else {
        probe();
      }
    });
  }

  return {
    // Asks for the lengths of the tracks given, in that order.
    request: function(indices) {
      var fresh = indices.filter(function(index) {
        return !asked.has(index) && !tracks.at(index).lengthRead;
      });
      fresh.forEach(function(index) {
        asked.add(index);
      });
      wanted = fresh.concat(wanted);
      fillPool();
    },
    // (A slot's patience may still run out later: it finds the pool
    // stopped.)
    stop: function() {
      stopped = true;
      probes.forEach(release);
      probes.clear();
      if (headers) headers.stop();
    }
  };
}
