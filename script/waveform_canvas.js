// The bars as the signal drives them, drawn on one canvas over the
// waveform. Sixty-four elements restyled ten times a second cost the page a
// style, paint-property and layer pass of each of them per frame; one
// canvas costs a few small copies. The bar elements stay in place, laid out
// but hidden, and give the canvas their places; the stylesheet keeps its
// say through them (colours, opacity, sizes at each breakpoint).

// The share of the waveform's height a bar shows at rest, in percent.
export var REST_LEVEL = 12;

// One bar at full height in the bars' own gradient, scaled to each level
// as the bars' transform scaled them: caps and gradient shrink with it.
function makeSprite(width, height, from, to) {
  var sprite = document.createElement('canvas');
  sprite.width = width;
  sprite.height = height;
  var context = sprite.getContext('2d');
  if (!context) return null;
  var gradient = context.createLinearGradient(0, height, 0, 0);
  gradient.addColorStop(0, from);
  gradient.addColorStop(1, to);
  context.fillStyle = gradient;
  var radius = width / 2;
  context.beginPath();
  if (context.roundRect) {
    context.roundRect(0, 0, width, height, radius);
  } else {
    context.rect(0, 0, width, height);
  }
  context.fill();
  return sprite;
}

// Where each bar stands, in the canvas's pixels, read from a layout the
// browser has made; null where the waveform is not laid out.
function measure(waveform, bars, scale) {
  var box = waveform.getBoundingClientRect();
  if (!box.width || !box.height || !bars.length) return null;
  var style = window.getComputedStyle(waveform);
  var top = parseFloat(style.paddingTop) || 0;
  var bottom = parseFloat(style.paddingBottom) || 0;
  var places = bars.map(function(bar) {
    var r = bar.getBoundingClientRect();
    return {
      x: Math.round((r.left - box.left) * scale),
      width: Math.max(1, Math.round(r.width * scale))
    };
  });
  return {
    width: Math.round(box.width * scale),
    height: Math.round(box.height * scale),
    top: Math.round(top * scale),
    inner: Math.max(1, Math.round((box.height - top - bottom) * scale)),
    barWidth: places.reduce(
        function(m, p) {
          return Math.max(m, p.width);
        },
        1),
    places: places
  };
}

function accentColours(root) {
  var style = window.getComputedStyle(root);
  var from = style.getPropertyValue('--accent').trim() || '#7c5cff';
  var to = style.getPropertyValue('--accent-2').trim() || from;
  return [from, to];
}

// The canvas of one waveform, or null where the browser draws none. Its
// draw(levels) takes one level per bar in whole percent; remove() gives
// the bars back.
export function makeWaveformCanvas(root, waveform, bars) {
  var canvas = document.createElement('canvas');
  var context = canvas.getContext && canvas.getContext('2d');
  if (!context) return null;
  canvas.className = 'waveform-canvas';
  canvas.setAttribute('aria-hidden', 'true');
  canvas.style.cssText =
      'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none';
  var positioned = window.getComputedStyle(waveform).position !== 'static';
  if (!positioned) waveform.style.position = 'relative';
  waveform.appendChild(canvas);
  bars.forEach(function(bar) {
    bar.style.visibility = 'hidden';
  });

  var geometry = null;
  var sprite = null;
  var scale = 0;
  var stale = true;
  var opacityFor = null;  // the play state the bars' opacity was read in
  var Observer = window.ResizeObserver;
  var observer = Observer ? new Observer(function() {
    stale = true;
  }) :
                            null;
  if (observer) observer.observe(waveform);

  function refresh() {
    scale = window.devicePixelRatio || 1;
    geometry = measure(waveform, bars, scale);
    stale = !observer;  // measured anew each frame where no observer says when
    if (!geometry) return;
    canvas.width = geometry.width;  // (which resets the context's opacity too)
    opacityFor = null;
    canvas.height = geometry.height;
    var colours = accentColours(root);
    sprite = makeSprite(geometry.barWidth, geometry.inner, colours[0], colours[1]);
  }

  return {
    draw: function(levels) {
      if (stale || scale !== (window.devicePixelRatio || 1)) refresh();
      if (!geometry || !sprite) return;
      var g = geometry;
      context.clearRect(0, 0, g.width, g.height);
      // The bars' own opacity, which the stylesheet sets by the play state
      // (the visualiser took their transition away). It is read only when
      // that state changes: reading a style brings every running animation
      // of the page up to date as well, and asks for a frame of its own.
      var playing = root.classList.contains('is-playing');
      if (playing !== opacityFor) {
        opacityFor = playing;
        context.globalAlpha = Number(window.getComputedStyle(bars[0]).opacity) || 1;
      }
      for (var i = 0; i < g.places.length; i++) {
        var level = Math.max(REST_LEVEL, Math.min(100, levels[i] || 0));
        var height = Math.max(1, Math.round((g.inner * level) / 100));
        var place = g.places[i];
        context.drawImage(
            sprite, place.x, g.top + Math.round((g.inner - height) / 2), place.width, height);
      }
    },
    remove: function() {
      if (observer) observer.disconnect();
      if (canvas.parentNode) canvas.parentNode.removeChild(canvas);
      if (!positioned) waveform.style.removeProperty('position');
      bars.forEach(function(bar) {
        bar.style.removeProperty('visibility');
      });
    }
  };
}
