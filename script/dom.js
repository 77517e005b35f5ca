// Small helpers of the player's page: time texts, URLs, elements.

export function formatTime(seconds) {
  if (typeof seconds !== 'number' || !isFinite(seconds)) return '0:00';
  var minutes = Math.floor(seconds / 60);
  var rest = Math.floor(seconds % 60);
  return minutes + ':' + String(rest).padStart(2, '0');
}

// Runs fn once the page has shown its first content. Requests made before
// that share a slow line with the page's own files and hold back its first
// paint. The browser reports that paint once it is on screen (an animation
// frame alone comes before it); without such reports, the task after the
// next frame stands in, and a page that is not shown, which paints nothing,
// waits no longer than a few seconds.
export function afterFirstPaint(fn) {
  var done = false;
  function run() {
    if (done) return;
    done = true;
    fn();
  }
  window.setTimeout(run, 3000);
  var Observer = window.PerformanceObserver;
  if (Observer && (Observer.supportedEntryTypes || []).indexOf('paint') >= 0) {
    var observer = new Observer(function(list) {
      if (!list.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      run();
    });
    observer.observe({type: 'paint', buffered: true});
  } else {
    window.requestAnimationFrame(function() {
      window.setTimeout(run, 0);
    });
  }
}

export function resolveUrl(src) {
  try {
    return new URL(src, document.baseURI).href;
  } catch (err) {
    return src;
  }
}

export function setText(element, text) {
  if (element) element.textContent = text;
}

export function makeDiv(className, text) {
  var div = document.createElement('div');
  if (className) div.className = className;
  if (text !== undefined) div.textContent = text;
  return div;
}
