// The visualiser's painting, for the page's own thread and for its worker
// (the build makes this module a function, whose text the worker runs). In
// the worker it paints the canvases the page handed over (the bars, and the
// disc), so that the page's own thread only reads the levels and posts them
// with the disc's angle, and draws no frame for them.
import {paintDisc} from './disc_paint.js';
import {makePainter} from './paint.js';

export {makePainter};

// Paints, in a worker's scope, what the page posts.
export function servePainting(scope) {
  var bars = null;
  var disc = {context: null, geometry: null, cover: null, angle: 0};

  function paintTheDisc() {
    if (disc.context && disc.geometry)
      paintDisc(disc.context, disc.geometry, disc.cover, disc.angle);
  }

  scope.onmessage = function(event) {
    var message = event.data;
    if (message.canvas) {
      bars = makePainter(message.canvas, function(width, height) {
        return new OffscreenCanvas(width, height);
      });
    }
    if (message.discCanvas) disc.context = message.discCanvas.getContext('2d');
    var discChanged = false;
    if (message.discGeometry) {
      disc.geometry = message.discGeometry;
      disc.context.canvas.width = disc.geometry.size;
      disc.context.canvas.height = disc.geometry.size;
      discChanged = true;
    }
    if ('discCover' in message) {
      if (disc.cover && disc.cover.close) disc.cover.close();
      disc.cover = message.discCover;
      discChanged = true;
    }
    if (typeof message.discAngle === 'number' && message.discAngle !== disc.angle) {
      disc.angle = message.discAngle;
      discChanged = true;
    }
    if (discChanged) paintTheDisc();
    if (!bars) return;
    if (message.geometry) bars.layout(message.geometry);
    if (message.levels) bars.draw(message.levels, message.opacity);
  };
}
