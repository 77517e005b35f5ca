// Painting the turning disc on a worker's canvas: the ring's gradient and
// the cover with its border, turned by an angle. No page access.

// Paints the disc unturned: geometry (in the canvas's pixels) gives its
// size, the ring's start angle and colours, the cover's inset from the
// edge, its border's width and colour.
function paintFace(context, geometry, cover) {
  var g = geometry;
  var radius = g.size / 2;
  context.clearRect(0, 0, g.size, g.size);
  context.save();
  context.translate(radius, radius);
  context.beginPath();
  context.arc(0, 0, radius, 0, 2 * Math.PI);
  if (context.createConicGradient && g.colours.length > 1) {
    var ring = context.createConicGradient(g.start, 0, 0);
    g.colours.forEach(function(colour, i) {
      ring.addColorStop(i / (g.colours.length - 1), colour);
    });
    context.fillStyle = ring;
  } else {
    context.fillStyle = g.colours[0] || '#000';
  }
  context.fill();
  var inner = radius - g.inset;
  if (cover && inner > 0) {
    context.save();
    context.beginPath();
    context.arc(0, 0, inner, 0, 2 * Math.PI);
    context.clip();
    // As object-fit: cover, the middle square of the picture.
    var side = Math.min(cover.width, cover.height);
    context.drawImage(
        cover, (cover.width - side) / 2, (cover.height - side) / 2, side, side, -inner, -inner,
        2 * inner, 2 * inner);
    context.restore();
  }
  if (g.border > 0 && inner > g.border / 2) {
    context.beginPath();
    context.arc(0, 0, inner - g.border / 2, 0, 2 * Math.PI);
    context.lineWidth = g.border;
    context.strokeStyle = g.borderColour;
    context.stroke();
  }
  context.restore();
}

// The painter of the disc's canvas. The disc's face is painted once for
// each geometry and cover, on a canvas of its own from makeCanvas(width,
// height), and each angle then costs one turned copy of it: the gradient,
// the clipped cover and the border at ten frames a second were most of
// the worker's work while playing.
export function makeDiscPainter(context, makeCanvas) {
  var face = null;  // the unturned disc, or null until geometry and cover change
  var geometry = null;
  var cover = null;
  return {
    layout: function(g) {
      geometry = g;
      context.canvas.width = g.size;
      context.canvas.height = g.size;
      face = null;
    },
    cover: function(picture) {
      if (cover && cover.close) cover.close();
      cover = picture;
      face = null;
    },
    paint: function(angle) {
      if (!geometry || !geometry.size) return;
      if (!face) {
        face = makeCanvas(geometry.size, geometry.size);
        var faceContext = face.getContext('2d');
        if (!faceContext) return;
        paintFace(faceContext, geometry, cover);
      }
      var radius = geometry.size / 2;
      context.clearRect(0, 0, geometry.size, geometry.size);
      context.save();
      context.translate(radius, radius);
      context.rotate(angle);
      context.drawImage(face, -radius, -radius);
      context.restore();
    }
  };
}
