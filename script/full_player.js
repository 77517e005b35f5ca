// The compact dock's full view. On phones and short windows the stylesheet
// shows the dock as one row; its toggle opens the full player (the seek
// bar, the volume, the modes and the queue) and shuts it again, as do Esc
// and the browser's back, for which the open view holds one step of the
// page's history. Where the dock is not compact the toggle is not shown and
// this does nothing.

// root: the player's element; toggle: the control; on: the listener
// registry; closeDrawer(): shuts the player's drawer, false when none was open.
var marks = 0;

export function wireFullPlayer(root, toggle, on, closeDrawer) {
  if (!toggle) return {stop: function() {}};
  var step = null;  // the mark of the history entry the open view pushed
  var goingBack = false;  // a shutting's history.back() not yet arrived

  function isOpen() {
    return root.classList.contains('is-full');
  }
  function show(open) {
    root.classList.toggle('is-full', open);
    toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  // history.state is a copy of what was pushed: entries are told by a mark.
  function ours() {
    return !!step && !!history.state && history.state.lumoraFullPlayer === step;
  }
  function push() {
    step = (root.id || 'player') + ' ' + ++marks;
    try {
      history.pushState({lumoraFullPlayer: step}, '');
    } catch (err) {
      step = null;  // a sandboxed page: Esc and the toggle still shut it
    }
  }
  function open() {
    show(true);
    // Opened again before the last shutting's step back arrived: the step
    // is taken once it has.
    if (!goingBack) push();
  }
  // fromHistory: the browser went back already.
  function shut(fromHistory) {
    var within = root.contains(document.activeElement);
    closeDrawer();
    show(false);
    // The focus stays in the player, on the control that is left in view.
    if (within) toggle.focus();
    var back = !fromHistory && ours();
    step = null;
    if (back) {
      goingBack = true;
      history.back();
    }
  }

  on(toggle, 'click', function() {
    if (isOpen()) {
      shut(false);
    } else {
      open();
    }
  });
  on(root, 'keydown', function(event) {
    if (event.defaultPrevented || !isOpen()) return;
    if (event.key !== 'Escape' && event.key !== 'Esc') return;
    event.preventDefault();
    shut(false);
  });
  on(window, 'popstate', function() {
    if (goingBack) {
      goingBack = false;
      if (isOpen()) push();
    } else if (isOpen() && step && !ours()) {
      shut(true);
    }
  });
  return {
    stop: function() {
      if (isOpen()) shut(false);
    }
  };
}
