// The bars as the signal drives them, drawn on one canvas over the
// waveform. Sixty-four elements restyled ten times a second cost the page a
// style, paint-property and layer pass of each of them per frame; one
// canvas costs a few small copies, and where the browser lets a worker
// paint it, the page's own thread only reads the levels and posts them.
// The bar elements stay in place, laid out but hidden, and give the canvas
// their places; the stylesheet keeps its say through them (colours,
// opacity, sizes at each breakpoint).
import {startModuleWorker} from '../module_worker.js';

import {barHeight, REST_LEVEL} from './paint.js';
import {watchSize} from './size_watch.js';
import paintingModule from './worker.js?worker';

export {REST_LEVEL};

function pageCanvas(width, height) {
  var canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

// Where each bar stands and what colours it has, in the canvas's pixels,
// read from a layout the browser has made; null where the waveform is not
// laid out.
function measure(root, waveform, bars, scale) {
  var box = waveform.getBoundingClientRect();
  if (!box.width || !box.height || !bars.length) return null;
  var style = window.getComputedStyle(waveform);
  var top = parseFloat(style.paddingTop) || 0;
  var bottom = parseFloat(style.paddingBottom) || 0;
  var barWidth = 1;
  var places = bars.map(function(bar) {
    var r = bar.getBoundingClientRect();
    var width = Math.max(1, Math.round(r.width * scale));
    barWidth = Math.max(barWidth, width);
    return {x: Math.round((r.left - box.left) * scale), width: width};
  });
  var rootStyle = window.getComputedStyle(root);
  var from = rootStyle.getPropertyValue('--accent').trim() || '#7c5cff';
  return {
    width: Math.round(box.width * scale),
    height: Math.round(box.height * scale),
    top: Math.round(top * scale),
    inner: Math.max(1, Math.round((box.height - top - bottom) * scale)),
    barWidth: barWidth,
    places: places,
    colours: [from, rootStyle.getPropertyValue('--accent-2').trim() || from]
  };
}

function makeCanvasElement(waveform) {
  var canvas = document.createElement('canvas');
  canvas.className = 'waveform-canvas';
  canvas.setAttribute('aria-hidden', 'true');
  canvas.style.cssText =
      'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none';
  waveform.appendChild(canvas);
  return canvas;
}

// A worker painting canvas, or null where none may run (no offscreen
// canvases, no workers, or a policy that forbids them).
function startWorker(canvas) {
  if (!canvas.transferControlToOffscreen || !window.Worker || !window.OffscreenCanvas) return null;
  try {
    var worker = startModuleWorker(paintingModule, 'servePainting');
    var offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({canvas: offscreen}, [offscreen]);
    return worker;
  } catch (err) {
    return null;
  }
}

// The bars painted on the page's own thread.
function paintHere(canvas) {
  return paintingModule().makePainter(canvas, pageCanvas);
}

// The canvas of one waveform, or null where the browser draws none.
// draw(levels, extra) takes one level per bar in whole percent; worker()
// says which worker paints, if one does; remove() gives the bars back.
export function makeWaveformCanvas(root, waveform, bars) {
  if (!document.createElement('canvas').getContext) return null;
  var positioned = window.getComputedStyle(waveform).position !== 'static';
  if (!positioned) waveform.style.position = 'relative';
  bars.forEach(function(bar) {
    bar.style.visibility = 'hidden';
  });

  var canvas = makeCanvasElement(waveform);
  var worker = startWorker(canvas);
  var painter = worker ? null : paintHere(canvas);
  var opacity = 1;
  var opacityFor = null;  // the play state opacity was read in
  var size = watchSize(waveform);
  var inner = 0;       // the bars' inner height in the canvas's pixels, once laid out
  var heights = null;  // each bar's height as last painted

  // A worker that fails leaves a canvas nobody can paint: a new one takes
  // its place, painted here (and the visualiser's next frame, seeing no
  // worker, turns the disc element again).
  if (worker) {
    worker.onerror = function() {
      worker.terminate();
      worker = null;
      waveform.removeChild(canvas);
      canvas = makeCanvasElement(waveform);
      painter = paintHere(canvas);
      size.invalidate();
    };
  }

  function layout(scale) {
    var geometry = measure(root, waveform, bars, scale);
    if (!geometry) return false;
    inner = geometry.inner;
    heights = null;
    if (worker) {
      worker.postMessage({geometry: geometry});
    } else {
      painter.layout(geometry);
    }
    return true;
  }

  // Whether levels change a bar by a pixel or more: a smaller change
  // cannot be seen, and costs a painting all the same.
  function visible(levels) {
    if (!heights) heights = new Uint16Array(levels.length);
    var changed = false;
    for (var i = 0; i < levels.length; i++) {
      var height = barHeight(levels[i], inner);
      if (height !== heights[i]) changed = true;
      heights[i] = height;
    }
    return changed;
  }

  return {
    // levels: one per bar, or null where none changed; extra: more for a
    // worker to draw in the same frame (the disc's).
    draw: function(levels, extra) {
      var scale = size.changedScale();
      if (scale && !layout(scale)) return;
      // The bars' own opacity, which the stylesheet sets by the play state
      // (the visualiser took their transition away). It is read only when
      // that state changes: reading a style brings the page's running
      // animations up to date as well, and asks the page for a frame.
      var playing = root.classList.contains('is-playing');
      if (playing !== opacityFor) {
        opacityFor = playing;
        opacity = Number(window.getComputedStyle(bars[0]).opacity) || 1;
        heights = null;  // every bar is painted anew in its new opacity
      }
      if (levels && !visible(levels)) levels = null;
      if (worker) {
        var message = extra || {};
        if (levels) {
          message.levels = levels;  // (copied as it is posted)
          message.opacity = opacity;
        }
        worker.postMessage(message);
      } else if (levels) {
        painter.draw(levels, opacity);
      }
    },
    // The worker painting the bars, to paint more in the same frames, or
    // null where the page paints them.
    worker: function() {
      return worker;
    },
    remove: function() {
      if (worker) worker.terminate();
      size.stop();
      if (canvas.parentNode) canvas.parentNode.removeChild(canvas);
      if (!positioned) waveform.style.removeProperty('position');
      bars.forEach(function(bar) {
        bar.style.removeProperty('visibility');
      });
    }
  };
}
