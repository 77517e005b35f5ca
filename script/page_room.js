// The room the docked player keeps at the end of the page, so that the
// page's last content can be scrolled above it: a spacer at the end of the
// body as tall as the part of the window the player covers from below. It
// follows the player's size (breakpoints, the drawer, a late font) through
// a resize observer, and the window's size; it is read once per change,
// from a layout the browser has already made.

// root is the player's fixed container; on its listener registry.
export function keepRoom(root, on) {
  var Observer = window.ResizeObserver;
  if (!Observer || !document.body) return function() {};
  var spacer = document.createElement('div');
  spacer.setAttribute('aria-hidden', 'true');
  spacer.className = 'lumora-room';
  spacer.style.cssText = 'height:0;margin:0;padding:0;border:0;pointer-events:none';
  document.body.appendChild(spacer);
  var shown = -1;
  var frame = 0;

  function update() {
    frame = 0;
    var viewport = document.documentElement.clientHeight || window.innerHeight;
    var box = root.getBoundingClientRect();
    // A player docked nearer the window's top than its foot covers no end.
    var covered = viewport - box.bottom < box.top ? Math.ceil(viewport - box.top) : 0;
    var room = Math.max(0, Math.min(covered, viewport));
    if (room === shown) return;
    shown = room;
    spacer.style.height = room + 'px';
  }
  function updateSoon() {
    if (!frame) frame = window.requestAnimationFrame(update);
  }

  var observer = new Observer(update);
  observer.observe(root);
  on(window, 'resize', updateSoon);
  return function() {
    observer.disconnect();
    window.cancelAnimationFrame(frame);
    if (spacer.parentNode) spacer.parentNode.removeChild(spacer);
  };
}
