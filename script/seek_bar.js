// The seek bar and the elapsed and total time texts of the dock.
import {formatTime, setText} from './dom.js';
import {SEEK_STEP_SECONDS} from './shortcuts.js';

// Keyboard steps of the seek bar: seconds per arrow (as J and L), share
// per page key.
var SEEK_ARROW_SECONDS = SEEK_STEP_SECONDS;
var SEEK_PAGE_SHARE = 0.1;

function seekText(position, length) {
  return isFinite(length) && length > 0 ? formatTime(position) + ' of ' + formatTime(length) :
                                          formatTime(position);
}

// Where a key sends the position, or undefined for a key that does not seek.
function keyTarget(key, position, length) {
  var targets = {
    ArrowLeft: position - SEEK_ARROW_SECONDS,
    ArrowDown: position - SEEK_ARROW_SECONDS,
    ArrowRight: position + SEEK_ARROW_SECONDS,
    ArrowUp: position + SEEK_ARROW_SECONDS,
    PageDown: position - length * SEEK_PAGE_SHARE,
    PageUp: position + length * SEEK_PAGE_SHARE,
    Home: 0,
    End: length
  };
  return Object.prototype.hasOwnProperty.call(targets, key) ? targets[key] : undefined;
}

// elements holds the range (seek) and the texts (elapsed, total), any of
// them null; audio is the player's media element, on its listener registry.
export function makeSeekBar(elements, audio, on) {
  var seek = elements.seek;
  var elapsed = elements.elapsed;
  var isSeeking = false;

  // Every change of these texts lays the player out again, so each is
  // written only when it changes: the texts once a second.
  var shownPosition = null;
  function showPosition(position) {
    if (position === shownPosition) return;
    shownPosition = position;
    if (seek) {
      seek.value = String(position);
      var spoken = seekText(position, audio.duration);
      if (seek.getAttribute('aria-valuetext') !== spoken)
        seek.setAttribute('aria-valuetext', spoken);
    }
    var text = formatTime(position);
    if (elapsed && elapsed.textContent !== text) elapsed.textContent = text;
  }

  function seekTo(seconds) {
    var length = audio.duration;
    if (typeof seconds !== 'number' || isNaN(seconds)) return;
    var target = Math.max(0, isFinite(length) ? Math.min(length, seconds) : seconds);
    audio.currentTime = target;
    isSeeking = false;
    showPosition(target);
  }

  on(seek, 'input', function() {
    isSeeking = true;
    shownPosition = null;  // the texts below follow the drag
    var position = Number(seek.value);
    setText(elapsed, formatTime(position));
    seek.setAttribute('aria-valuetext', seekText(position, audio.duration));
  });
  on(seek, 'change', function() {
    audio.currentTime = Number(seek.value) || 0;
    isSeeking = false;
  });
  // The range's own steps (a tenth of a second) are too fine for keys.
  on(seek, 'keydown', function(event) {
    var length = audio.duration;
    if (!isFinite(length) || !(length > 0) || event.altKey || event.ctrlKey || event.metaKey)
      return;
    var target = keyTarget(event.key, audio.currentTime || 0, length);
    if (target === undefined) return;
    event.preventDefault();
    seekTo(target);
  });

  return {
    isSeeking: function() {
      return isSeeking;
    },
    showPosition: showPosition,
    seekTo: seekTo,
    // The media reported the current track's length.
    showLength: function(length) {
      if (seek) seek.max = String(length && !isNaN(length) ? length : 100);
      setText(elements.total, formatTime(length));
      if (seek && !isSeeking)
        seek.setAttribute('aria-valuetext', seekText(audio.currentTime || 0, length));
    }
  };
}
