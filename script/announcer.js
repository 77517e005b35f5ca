// A polite live region inside the player that tells a screen reader which
// track now plays. It is read by assistive technology only, so it is kept
// out of sight by its own inline style.
var HIDDEN_STYLE =
    'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;overflow:hidden;' +
    'clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap';

export function nowPlayingText(track) {
  return track.artist ? 'Now playing: ' + track.title + ' by ' + track.artist :
                        'Now playing: ' + track.title;
}

// Returns say(track), tell(text) and remove().
export function makeAnnouncer(root) {
  var region = document.createElement('div');
  region.setAttribute('aria-live', 'polite');
  region.setAttribute('aria-atomic', 'true');
  region.style.cssText = HIDDEN_STYLE;
  root.appendChild(region);
  return {
    say: function(track) {
      var text = nowPlayingText(track);
      if (region.textContent !== text) region.textContent = text;
    },
    // Any other news: the count of a search's matches, say.
    tell: function(text) {
      if (region.textContent !== text) region.textContent = text;
    },
    remove: function() {
      if (region.parentNode) region.parentNode.removeChild(region);
    }
  };
}
