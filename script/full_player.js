// The compact dock's full view. On phones and short windows the stylesheet
// shows the dock as one row; its toggle opens the full player (the seek
// bar, the volume, the modes and the queue) and shuts it again, as do Esc
// and the browser's back, for which the open view holds one step of the
// page's history. Where the dock is not compact the toggle is not shown and
// this does nothing.

// root: the player's element; toggle: the control; on: the listener
// registry; closeDrawer(): shuts the player's drawer, false when none was open.
export function wireFullPlayer(root, toggle, on, closeDrawer) {
  if (!toggle) return {stop: function() {}};
  var step = null;  // the history entry the open view pushed
  var goingBack = false;  // a shutting's history.back() not yet arrived

  function isOpen() {
    return root.classList.contains('is-full');
  }
  function show(open) {
    root.classList.toggle('is-full', open);
    toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  function push() {
    step = {lumoraFullPlayer: root.id || true};
    try {
      history.pushState(step, '');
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
    closeDrawer();
    show(false);
    var pushed = step;
    step = null;
    if (!fromHistory && pushed && history.state === pushed) {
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
    toggle.focus();
  });
  on(window, 'popstate', function() {
    if (goingBack) {
      goingBack = false;
      if (isOpen()) push();
    } else if (isOpen() && step && history.state !== step) {
      shut(true);
    }
  });
  return {
    stop: function() {
      if (isOpen()) shut(false);
    }
  };
}
