// Painting the turning disc on a worker's canvas: the ring's gradient and
// the cover with its border, turned by an angle. No page access.

// geometry (in the canvas's pixels): size, the ring's start angle and
// colours, the cover's inset from the edge, its border's width and colour.
export function paintDisc(context, geometry, cover, angle) {
  var g = geometry;
  var radius = g.size / 2;
  context.clearRect(0, 0, g.size, g.size);
  context.save();
  context.translate(radius, radius);
  context.rotate(angle);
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
