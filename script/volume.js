// The volume range and the mute button. Without the range the player has
// no volume or mute handling at all.

function clampVolume(value) {
  if (isNaN(value)) return 0;
  return Math.min(1, Math.max(0, value));
}

// volume and button are the range and the mute button (either may be
// null); audio is the player's media element, on its listener registry.
export function wireVolume(volume, button, audio, on) {
  var initialVolume = volume ? Number(volume.value) : NaN;
  var lastVolume = initialVolume && !isNaN(initialVolume) ? initialVolume : 0.8;

  function isMuted() {
    return audio.muted || audio.volume === 0;
  }

  function updateVolumeIcon() {
    if (volume) volume.setAttribute('aria-valuetext', Math.round(audio.volume * 100) + '%');
    if (!button) return;
    var muted = isMuted();
    button.classList.toggle('is-muted', muted);
    button.setAttribute('aria-label', muted ? 'Unmute' : 'Mute');
  }

  if (volume) {
    on(volume, 'input', function() {
      audio.muted = false;
      audio.volume = clampVolume(Number(volume.value));
      if (audio.volume > 0) lastVolume = audio.volume;
      updateVolumeIcon();
    });
    on(button, 'click', function() {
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
    });
    on(audio, 'volumechange', updateVolumeIcon);
    updateVolumeIcon();
  }

  audio.volume = volume ? clampVolume(Number(volume.value)) : 0.8;
  if (volume) updateVolumeIcon();  // the range's spoken value
}
