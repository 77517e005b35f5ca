// Painting the bars on a canvas, the page's or a worker's: no page access.

// The share of the waveform's height a bar shows at rest, in percent.
export var REST_LEVEL = 12;

// One bar at full height in the bars' own gradient, scaled to each level
// as the bars' transform scaled them: caps and gradient shrink with it.
function paintSprite(sprite, colours) {
  var context = sprite.getContext('2d');
  if (!context) return null;
  var gradient = context.createLinearGradient(0, sprite.height, 0, 0);
  gradient.addColorStop(0, colours[0]);
  gradient.addColorStop(1, colours[1]);
  context.fillStyle = gradient;
  context.beginPath();
  if (context.roundRect) {
    context.roundRect(0, 0, sprite.width, sprite.height, sprite.width / 2);
  } else {
    context.rect(0, 0, sprite.width, sprite.height);
  }
  context.fill();
  return sprite;
}

// A bar's height in the canvas's pixels, for a level in whole percent and
// the bars' inner height.
export function barHeight(level, inner) {
  var shown = Math.max(REST_LEVEL, Math.min(100, level || 0));
  return Math.max(1, Math.round((inner * shown) / 100));
}

// The painter of one canvas. makeCanvas(width, height) gives a canvas to
// paint the sprite on. layout(geometry) takes the places of the bars, the
// canvas's size and the colours (all in the canvas's pixels); draw(levels,
// opacity) paints one level per bar, in whole percent.
export function makePainter(canvas, makeCanvas) {
  var context = canvas.getContext('2d');
  var geometry = null;
  var sprite = null;
  return {
    layout: function(g) {
      geometry = g;
      canvas.width = g.width;
      canvas.height = g.height;
      sprite = paintSprite(makeCanvas(g.barWidth, g.inner), g.colours);
    },
    draw: function(levels, opacity) {
      var g = geometry;
      if (!context || !g || !sprite) return;
      context.clearRect(0, 0, g.width, g.height);
      context.globalAlpha = opacity;
      for (var i = 0; i < g.places.length; i++) {
        var height = barHeight(levels[i], g.inner);
        var place = g.places[i];
        context.drawImage(
            sprite, place.x, g.top + Math.round((g.inner - height) / 2), place.width, height);
      }
    }
  };
}
