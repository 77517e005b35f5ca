// The player's keys, heard on its root alone: they act only while the
// focus is inside the player, and a key the player does not take goes on
// to the page. Esc shuts the open drawer; the letters and Space are those
// of shortcuts.js.
import {SEEK_STEP_SECONDS, shortcutFor} from './shortcuts.js';

var BUTTON_INPUTS = {button: true, submit: true, reset: true, checkbox: true, radio: true};
var NON_TEXT_INPUTS = {range: true, color: true, file: true, image: true, hidden: true};

// What kind of element has the focus: a text field keeps every key, a
// button its own Space.
function focusKind(element) {
  if (!element || !element.tagName) return 'other';
  if (element.isContentEditable) return 'text';
  var tag = element.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return 'text';
  if (tag === 'BUTTON' || tag === 'SUMMARY' || tag === 'A') return 'button';
  if (tag !== 'INPUT') return 'other';
  var type = (element.type || 'text').toLowerCase();
  if (BUTTON_INPUTS[type]) return 'button';
  return NON_TEXT_INPUTS[type] ? 'other' : 'text';
}

// root: the player's element; actions: togglePlay, toggleMute, next,
// previous, seekBy(seconds) and closeDrawer() (false when none was open).
export function wireKeys(root, on, actions) {
  var run = {
    togglePlay: actions.togglePlay,
    toggleMute: actions.toggleMute,
    next: actions.next,
    previous: actions.previous,
    seekBack: function() {
      actions.seekBy(-SEEK_STEP_SECONDS);
    },
    seekForward: function() {
      actions.seekBy(SEEK_STEP_SECONDS);
    }
  };
  on(root, 'keydown', function(event) {
    if (event.defaultPrevented) return;
    var kind = focusKind(event.target);
    if (event.key === 'Escape' || event.key === 'Esc') {
      if (kind !== 'text' && actions.closeDrawer()) event.preventDefault();
      return;
    }
    var action = shortcutFor(event.key, event.ctrlKey || event.altKey || event.metaKey, kind);
    if (!action) return;
    event.preventDefault();
    // A held key repeats only the seeking.
    if (event.repeat && action !== 'seekBack' && action !== 'seekForward') return;
    run[action]();
  });
}
