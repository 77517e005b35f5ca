// The disc drawn by the bars' worker while the visualiser runs: ring and
// cover on a canvas over the disc element, turned by the angle posted with
// each frame's levels. Each new angle of the element itself, turned by the
// stylesheet or by the page, has the browser blur the glass behind it
// again, and the page's next frame after a click waits behind that
// redraw; the canvas's new pictures do not. The element stays: its
// shadow and the hole in the middle are drawn by the stylesheet, and it
// gives the canvas its size and colours.

import {watchSize} from './size_watch.js';

// The ring's gradient, from the element's computed background:
// "conic-gradient(from 160deg, rgb(...), ...)".
function ringOf(style) {
  var match = /conic-gradient\((.*)\)\s*$/.exec(style.backgroundImage || '');
  if (!match) return null;
  var body = match[1];
  var from = /^\s*from\s+(-?[\d.]+)deg\s*,/.exec(body);
  if (from) body = body.slice(from[0].length);
  var colours = body.match(/rgba?\([^)]*\)|#[0-9a-fA-F]{3,8}|\b[a-z]+\b/g) || [];
  if (!colours.length) return null;
  // The gradient starts at the top and a canvas's at the right.
  return {start: (((from ? parseFloat(from[1]) : 0) - 90) * Math.PI) / 180, colours: colours};
}

function measure(disc, img, ring, scale) {
  var box = disc.getBoundingClientRect();
  if (!box.width) return null;
  var inset = 0;
  var border = 0;
  var borderColour = 'transparent';
  if (img) {
    var picture = img.getBoundingClientRect();
    var style = window.getComputedStyle(img);
    inset = (picture.left - box.left) * scale;
    border = (parseFloat(style.borderTopWidth) || 0) * scale;
    borderColour = style.borderTopColor;
  }
  return {
    size: Math.round(box.width * scale),
    start: ring.start,
    colours: ring.colours,
    inset: inset,
    border: border,
    borderColour: borderColour
  };
}

// The canvas of the disc, painted by worker, or null where the disc cannot
// be drawn there (no ring to draw, no way to hand the cover over).
// fields(angle) gives what a frame's message to the worker carries for the
// disc; remove() gives the element back.
export function makeDiscCanvas(disc, worker, on) {
  if (!disc || !worker || !window.createImageBitmap) return null;
  var discStyle = window.getComputedStyle(disc);
  var ring = ringOf(discStyle);
  var canvas = document.createElement('canvas');
  if (!ring || !canvas.transferControlToOffscreen) return null;
  var img = disc.querySelector('img');
  canvas.className = 'disc-canvas';
  canvas.setAttribute('aria-hidden', 'true');
  canvas.style.cssText =
      'position:absolute;left:0;top:0;width:100%;height:100%;border-radius:50%;pointer-events:none';
  var positioned = discStyle.position !== 'static';
  if (!positioned) disc.style.position = 'relative';
  disc.insertBefore(canvas, disc.firstChild);
  var offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({discCanvas: offscreen}, [offscreen]);
  disc.style.animation = 'none';
  disc.style.backgroundImage = 'none';
  if (img) img.style.visibility = 'hidden';

  var removed = false;
  var size = watchSize(disc);

  // The cover as it stands, handed over whole; a cover that cannot be read
  // leaves the ring alone, as a broken picture would.
  function sendCover() {
    if (removed) return;
    if (!img || !img.complete || !img.naturalWidth) {
      worker.postMessage({discCover: null});
      return;
    }
    // Drawn at the size it shows, the shorter side filling the disc,
    // through a canvas of the page's: the browser hands an SVG picture
    // over empty otherwise.
    var side = img.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    var fit = Math.max(1, side) / Math.min(img.naturalWidth, img.naturalHeight);
    var copy = document.createElement('canvas');
    copy.width = Math.max(1, Math.round(img.naturalWidth * fit));
    copy.height = Math.max(1, Math.round(img.naturalHeight * fit));
    var context = copy.getContext('2d');
    if (!context) return worker.postMessage({discCover: null});
    context.drawImage(img, 0, 0, copy.width, copy.height);
    window.createImageBitmap(copy).then(
        function(bitmap) {
          if (removed) return bitmap.close();
          worker.postMessage({discCover: bitmap}, [bitmap]);
        },
        function() {
          if (!removed) worker.postMessage({discCover: null});
        });
  }
  if (img) {
    on(img, 'load', sendCover);
    on(img, 'error', sendCover);
  }
  sendCover();

  return {
    fields: function(angle) {
      var fields = {discAngle: angle};
      var scale = size.changedScale();
      if (scale) fields.discGeometry = measure(disc, img, ring, scale);
      return fields;
    },
    remove: function() {
      removed = true;
      size.stop();
      if (canvas.parentNode) canvas.parentNode.removeChild(canvas);
      if (!positioned) disc.style.removeProperty('position');
      ['animation', 'background-image'].forEach(function(name) {
        disc.style.removeProperty(name);
      });
      if (img) img.style.removeProperty('visibility');
    }
  };
}
