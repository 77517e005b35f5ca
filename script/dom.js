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

// Text made only of left-to-right and neutral characters (everything before
// the Hebrew block) cannot reorder what stands beside it.
var MAY_REORDER = /[^\u0000-\u058F]/;

export function mayReorder(text) {
  return MAY_REORDER.test(text);
}

// Sets the texts one after another with the separator between them. When
// one of them could reorder its neighbours (a right-to-left name, or a
// bidirectional control: U+202E would turn the separator and the next text
// around), each goes into a run of its own direction, a <bdi>. An isolate's
// end (U+2069) that the text did not open would close that run early, and
// does nothing else: it is left out.
export function setIsolatedTexts(element, texts, separator) {
  if (!element) return;
  if (!texts.some(function(text) {
        return MAY_REORDER.test(text);
      })) {
    element.textContent = texts.join(separator);
    return;
  }
  element.textContent = '';
  texts.forEach(function(text, i) {
    if (i) element.appendChild(document.createTextNode(separator));
    var run = document.createElement('bdi');
    run.textContent = withoutUnopenedIsolateEnds(text);
    element.appendChild(run);
  });
}

export function withoutUnopenedIsolateEnds(text) {
  if (text.indexOf('\u2069') < 0) return text;
  var open = 0;
  var kept = '';
  for (var i = 0; i < text.length; i++) {
    var c = text.charCodeAt(i);
    if (c === 0x2069) {
      if (!open) continue;
      open--;
    } else if (c >= 0x2066 && c <= 0x2068) {
      open++;
    }
    kept += text[i];
  }
  return kept;
}
