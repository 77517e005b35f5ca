// The docks of the page's players and the room they keep at its end.
//
// The players stack up from the window's foot, the page's last lowest, each
// lifted (its --stack) by the shut docks below it; one whose drawer or full
// view is open comes forward (is-front) over the others, and down to the
// foot when its place leaves its drawer too little room, until it shuts.
// Each player's drawer may take the room its dock leaves above it
// (--drawer-room). So that the page's last content can be scrolled
// above them, one spacer at the end of the body is as tall as the part of
// the window they cover together, and stays the body's last child when the
// page adds content later. All of it follows the players' sizes
// (breakpoints, the drawer, a late font) through a resize observer, and
// the window's size; it is read once per change, from a layout the
// browser has already made.

var STACK_GAP = 8;  // between two docks, in pixels
var MIN_DRAWER_ROOM = 240;  // for the head and a few rows

var dock = null;  // the page's: its spacer, its members and its observers

function isOpen(root) {
  var drawer = root.querySelector('.queue-drawer');
  return root.classList.contains('is-full') || !!(drawer && !drawer.classList.contains('is-hidden'));
}

function px(value) {
  return parseFloat(value) || 0;
}

// The room a dock lifted by stack leaves above it: as much is kept at the
// window's top as the dock keeps at its foot.
function roomAbove(viewport, reading, stack) {
  var margin = Math.max(8, Math.min(24, reading.base));
  return Math.max(
      0, Math.floor(viewport - reading.base - stack - reading.bar - reading.gap - margin));
}

function update() {
  dock.frame = 0;
  var members = dock.members;
  var viewport = document.documentElement.clientHeight || window.innerHeight;
  // Read everything first, then write.
  var readings = members.map(function(m) {
    var style = getComputedStyle(m.root);
    var open = isOpen(m.root);
    var bar = m.bar ? m.bar.offsetHeight : 0;
    if (!open || !m.shutHeight) m.shutHeight = bar;
    return {
      open: open,
      bar: bar,
      base: px(style.bottom) - m.stack,
      gap: px(style.rowGap),
      // An open player keeps its shut place in the stack for the others.
      height: m.shutHeight
    };
  });
  // The last player of the page docks lowest, so that the stack reads in
  // the page's order from the top down.
  var lift = 0;
  for (var i = members.length - 1; i >= 0; --i) {
    var m = members[i];
    var r = readings[i];
    var stack = lift;
    lift += r.height + STACK_GAP;
    // An open player with too little room above its place comes down to
    // the foot, over the others.
    if (r.open && stack && roomAbove(viewport, r, stack) < MIN_DRAWER_ROOM) stack = 0;
    if (stack !== m.stack) {
      m.stack = stack;
      m.root.style.setProperty('--stack', stack + 'px');
    }
    var drawerRoom = roomAbove(viewport, r, stack);
    if (drawerRoom !== m.room) {
      m.room = drawerRoom;
      m.root.style.setProperty('--drawer-room', drawerRoom + 'px');
    }
    m.root.classList.toggle('is-front', r.open && members.length > 1);
  }
  var top = viewport;
  members.forEach(function(m) {
    var box = m.root.getBoundingClientRect();
    // A player docked nearer the window's top than its foot covers no end
    // (told by its place before the stack lifted it).
    if (viewport - box.bottom - m.stack < box.top + m.stack) top = Math.min(top, box.top);
  });
  var room = Math.max(0, Math.min(Math.ceil(viewport - top), viewport));
  if (room !== dock.shown) {
    dock.shown = room;
    dock.spacer.style.height = room + 'px';
  }
}

function updateSoon() {
  if (dock && !dock.frame) dock.frame = window.requestAnimationFrame(update);
}

function openDock() {
  var spacer = document.createElement('div');
  spacer.setAttribute('aria-hidden', 'true');
  spacer.className = 'lumora-room';
  spacer.style.cssText = 'height:0;margin:0;padding:0;border:0;pointer-events:none';
  document.body.appendChild(spacer);
  var body = document.body;
  dock = {
    spacer: spacer,
    members: [],
    shown: -1,
    frame: 0,
    resizes: new window.ResizeObserver(update),
    // Only the body's own children: content added deeper lies before the
    // spacer already.
    appends: window.MutationObserver ? new window.MutationObserver(function() {
      if (body.lastElementChild !== spacer) body.appendChild(spacer);
    }) : null
  };
  if (dock.appends) dock.appends.observe(body, {childList: true});
  window.addEventListener('resize', updateSoon);
}

function closeDock() {
  dock.resizes.disconnect();
  if (dock.appends) dock.appends.disconnect();
  window.removeEventListener('resize', updateSoon);
  window.cancelAnimationFrame(dock.frame);
  if (dock.spacer.parentNode) dock.spacer.parentNode.removeChild(dock.spacer);
  dock = null;
}

// root is a player's fixed container. Returns the function that takes it
// off the page's dock again.
export function keepRoom(root) {
  if (!window.ResizeObserver || !document.body) return function() {};
  if (!dock) openDock();
  var member = {root: root, bar: root.querySelector('.glass-player'), stack: 0, room: -1};
  dock.members.push(member);
  dock.members.sort(function(a, b) {
    return a.root.compareDocumentPosition(b.root) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1;
  });
  dock.resizes.observe(root);
  if (member.bar) dock.resizes.observe(member.bar);
  updateSoon();
  return function() {
    if (!dock) return;
    var at = dock.members.indexOf(member);
    if (at < 0) return;
    dock.members.splice(at, 1);
    dock.resizes.unobserve(root);
    if (member.bar) dock.resizes.unobserve(member.bar);
    root.style.removeProperty('--stack');
    root.style.removeProperty('--drawer-room');
    root.classList.remove('is-front');
    if (dock.members.length) {
      updateSoon();
    } else {
      closeDock();
    }
  };
}
