// The player's keys while the focus is inside it. It touches nothing: the
// keyboard view tells it the key and what kind of element has the focus,
// and it answers with the action to take, or null to leave the key alone.
//
// Space activates a focused button by itself, so only outside buttons does
// it play and pause; a text field keeps every key.

export var SEEK_STEP_SECONDS = 10;

var LETTERS =
    {k: 'togglePlay', m: 'toggleMute', j: 'seekBack', l: 'seekForward', n: 'next', p: 'previous'};

// key: the event's key; modified: Ctrl, Alt or Meta is held (such keys
// belong to the browser and the system); focus: 'text', 'button' or 'other'.
export function shortcutFor(key, modified, focus) {
  if (modified || focus === 'text') return null;
  if (key === ' ' || key === 'Spacebar') return focus === 'button' ? null : 'togglePlay';
  if (typeof key !== 'string' || key.length !== 1) return null;
  return Object.prototype.hasOwnProperty.call(LETTERS, key.toLowerCase()) ?
      LETTERS[key.toLowerCase()] :
      null;
}
