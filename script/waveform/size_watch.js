// Whether an element needs measuring anew: its size or the display's
// pixels per CSS pixel changed since it was last measured. Where no resize
// observer says when, it is measured on every ask.
export function watchSize(element) {
  var stale = true;
  var scale = 0;
  var Observer = window.ResizeObserver;
  var observer = Observer ? new Observer(function() {
    stale = true;
  }) :
                            null;
  if (observer) observer.observe(element);
  return {
    // The pixels per CSS pixel to measure in, or 0 while nothing changed.
    changedScale: function() {
      var now = window.devicePixelRatio || 1;
      if (!stale && scale === now) return 0;
      scale = now;
      stale = !observer;
      return scale;
    },
    // What was measured no longer holds.
    invalidate: function() {
      stale = true;
    },
    stop: function() {
      if (observer) observer.disconnect();
    }
  };
}
