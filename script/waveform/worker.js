// The visualiser's painting, for the page's own thread and for its worker
// (the build makes this module a function, whose text the worker runs). In
// the worker it paints the canvases the page handed over (the bars, and the
// disc), so that the page's own thread only reads the levels and posts them
// with the disc's angle, and draws no frame for them.
import {makeDiscPainter} from './disc_paint.js';
import {makePainter} from './paint.js';

export {makePainter};

// Paints, in a worker's scope, what the page posts.
export function servePainting(scope) {
  var bars = null;
  var disc = null;
  var angle = 0;
  function offscreen(width, height) {
    return new OffscreenCanvas(width, height);
  }

  scope.onmessage = function(event) {
    var message = event.data;
    if (message.canvas) bars = makePainter(message.canvas, offscreen);
    if (message.discCanvas) disc = makeDiscPainter(message.discCanvas.getContext('2d'), offscreen);
    var discChanged = false;
    if (disc && message.discGeometry) {
      disc.layout(message.discGeometry);
      discChanged = true;
    }
    if (disc && 'discCover' in message) {
      disc.cover(message.discCover);
      discChanged = true;
    }
    if (typeof message.discAngle === 'number' && message.discAngle !== angle) {
      angle = message.discAngle;
      discChanged = true;
    }
    if (disc && discChanged) disc.paint(angle);
    if (!bars) return;
    if (message.geometry) bars.layout(message.geometry);
    if (message.levels) bars.draw(message.levels, message.opacity);
  };
}
