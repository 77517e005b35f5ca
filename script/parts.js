// The parts of the player that the first frame does not need, published
// as scripts of their own beside lumora.min.js (script/build.mjs makes
// them): the queue's rows, the playlist's scan, the kept choices, the keys
// and the media session ("late"); the readers of the tracks' lengths
// ("lengths"); the visualiser ("visual"). Each is fetched when first
// needed, or once the page has loaded and shown its first frame, so that
// the page's first load carries only the dock. A part that fails to
// arrive leaves the player without what it brings: it plays all the same.

// The folder the player's script came from, read while it runs.
var base = (function() {
  var script = document.currentScript;
  var src = script && script.src;
  if (!src) {
    var all = document.querySelectorAll('script[src*="lumora.min.js"]');
    src = all.length ? all[all.length - 1].src : '';
  }
  return src ? src.replace(/[^/?#]*([?#].*)?$/, '') : '';
})();

export var PART_FILES = {
  late: 'lumora-late.min.js',
  lengths: 'lumora-lengths.min.js',
  visual: 'lumora-visual.min.js'
};

var loading = {};

function arrived(name) {
  var parts = window.lumoraParts;
  return parts && Object.prototype.hasOwnProperty.call(parts, name) ? parts[name] : null;
}

// A promise of the part's exports; rejected when it cannot be had.
export function loadPart(name) {
  if (loading[name]) return loading[name];
  loading[name] = new Promise(function(resolve, reject) {
    if (arrived(name)) return resolve(arrived(name));
    var script = document.createElement('script');
    script.src = base + PART_FILES[name];
    script.async = true;
    script.onload = function() {
      var part = arrived(name);
      if (part)
        resolve(part);
      else
        reject(new Error(PART_FILES[name] + ' defined nothing'));
    };
    script.onerror = function() {
      reject(new Error(PART_FILES[name] + ' could not be loaded'));
    };
    document.head.appendChild(script);
  });
  loading[name].catch(function(err) {
    console.warn('Lumora: ' + err.message);
  });
  return loading[name];
}

// A page whose load is held back (media on a slow line hold it) gets the
// parts this long after its first frame all the same.
var LOAD_PATIENCE_MS = 3000;

// Runs fn once, when the page has loaded and shown its first frame:
// requests made before then count towards the page's first load.
export function afterLoad(afterFirstPaint, fn) {
  var done = false;
  function run() {
    if (done) return;
    done = true;
    fn();
  }
  afterFirstPaint(function() {
    if (document.readyState === 'complete') return run();
    window.addEventListener('load', run, {once: true});
    window.setTimeout(run, LOAD_PATIENCE_MS);
  });
}
