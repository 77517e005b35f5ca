// Header reads for the player: in a worker where one may run, else on the
// page's own thread.
import {startModuleWorker} from '../module_worker.js';

import headerModule from './worker.js?worker';

// The URL to read from, or null when the file must be left to the element.
export function headerReadableUrl(src) {
  var protocol = window.location.protocol;
  if (!src || (protocol !== 'http:' && protocol !== 'https:') || !window.fetch) return null;
  try {
    var url = new URL(src, document.baseURI);
    return url.origin === window.location.origin ? url.href : null;
  } catch (err) {
    return null;
  }
}

// Each request costs the page's main thread about a millisecond of loading
// work, which a worker takes over: the header reads then run on its thread,
// and the page only hands it a URL and receives a number (or null). The
// page's own reads, when no worker can run, use the same module.
// Reads header lengths through a worker while one can run, and on the
// page's own thread otherwise (no Worker, or a policy that forbids it).
// read(url) returns a promise of the length or null; after close() no more
// reads come, and the worker ends once it has answered the last one;
// stop() ends it at once, and the reads it had not answered never settle.
export function makeHeaderReader() {
  var worker = null;
  var waiting = new Map();
  var nextId = 0;
  var closing = false;
  var here = null;  // the module on the page's thread, made on first use

  function endIfDone() {
    if (worker && closing && !waiting.size) {
      worker.terminate();
      worker = null;
    }
  }

  function readHere(url) {
    if (!here) here = headerModule();
    return here.headerLength(url).catch(function() {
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
    worker = startModuleWorker(headerModule, 'serveHeaderReads');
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
    },
    stop: function() {
      closing = true;
      waiting.clear();
      endIfDone();
    }
  };
}
