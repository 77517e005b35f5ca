// The volume range and the mute button. Without the range the player has
// no volume or mute handling at all.

// Keyboard steps of the range: a share per arrow and per page key (its
// own step, a hundredth, takes a hundred presses to mute).
var VOLUME_KEY_STEPS = {
  ArrowRight: 0.05,
  ArrowUp: 0.05,
  ArrowLeft: -0.05,
  ArrowDown: -0.05,
  PageUp: 0.1,
  PageDown: -0.1
};

function clampVolume(value) {
  if (isNaN(value)) return 0;
  return Math.min(1, Math.max(0, value));
}

// volume and button are the range and the mute button (either may be
// null); audio is the player's media element, on its listener registry.
// Returns toggleMute(), which does what the button does.
export function wireVolume(volume, button, audio, on) {
  var initialVolume = volume ? Number(volume.value) : NaN;
  var lastVolume = initialVolume && !isNaN(initialVolume) ? initialVolume : 0.8;

  function isMuted() {
    return audio.muted || audio.volume === 0;
  }

  function updateVolumeIcon() {
    if (volume) volume.setAttribute('aria-valuetext', Math.round(audio.volume * 100) + ' %');
    if (!button) return;
    var muted = isMuted();
    button.classList.toggle('is-muted', muted);
    button.setAttribute('aria-label', muted ? 'Unmute' : 'Mute');
  }

  function setVolume(value) {
    audio.muted = false;
    audio.volume = clampVolume(value);
    if (audio.volume > 0) lastVolume = audio.volume;
    updateVolumeIcon();
  }

  function toggleMute() {
    if (isMuted()) {
      audio.muted = false;
      if (audio.volume === 0) {
        audio.volume = lastVolume;
        volume.value = String(lastVolume);
      }
    } else {
      lastVolume = audio.volume;
      audio.muted = true;
    }
    updateVolumeIcon();
  }

  if (volume) {
    on(volume, 'input', function() {
      setVolume(Number(volume.value));
    });
    on(volume, 'keydown', function(event) {
      var step = Object.prototype.hasOwnProperty.call(VOLUME_KEY_STEPS, event.key) ?
          VOLUME_KEY_STEPS[event.key] :
          0;
      if (!step || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      // Whole hundredths, so that steps from 0.8 land on 0.75 and 0.7.
      var value = clampVolume(Math.round((Number(volume.value) + step) * 100) / 100);
      volume.value = String(value);
      setVolume(value);
    });
    on(button, 'click', toggleMute);
    on(audio, 'volumechange', updateVolumeIcon);
    updateVolumeIcon();
  }

  audio.volume = volume ? clampVolume(Number(volume.value)) : 0.8;
  if (volume) updateVolumeIcon();  // the range's spoken value
  return volume ? toggleMute : function() {};
}
