// The dock: the current track's cover and texts, the transport and mode
// buttons, the seek bar and the volume. It shows what the player hands it
// and passes the visitor's presses on to actions.
import {setIsolatedTexts, setText} from './dom.js';
import {makeSeekBar} from './seek_bar.js';
import {PLACEHOLDER_COVER, SEPARATOR, showCover} from './tracks.js';
import {wireVolume} from './volume.js';

var CONTROL_IDS =
    ['playBtn', 'prevBtn', 'nextBtn', 'seek', 'shuffleBtn', 'loopBtn', 'volume', 'volumeIcon'];

function setMode(button, on) {
  button.classList.toggle('is-on', on);
  button.setAttribute('aria-pressed', on ? 'true' : 'false');
}

// byId(id) finds the dock's elements inside the player; audio is its media
// element and on its listener registry. actions: togglePlay, next,
// previous, toggleShuffle and toggleLoop (which return the mode's new
// state), and coverFailed, when the current track's cover cannot be shown.
export function makeDock(byId, audio, on, actions) {
  var cover = byId('cover');
  var songTitle = byId('songTitle');
  var songArtist = byId('songArtist');
  var playBtn = byId('playBtn');
  var shuffleBtn = byId('shuffleBtn');
  var loopBtn = byId('loopBtn');
  var coverAlt = cover ? cover.getAttribute('alt') || '' : '';

  // Handlers, in the order the player's contract lists them.
  on(playBtn, 'click', actions.togglePlay);
  on(byId('nextBtn'), 'click', actions.next);
  on(byId('prevBtn'), 'click', actions.previous);
  on(shuffleBtn, 'click', function() {
    setMode(shuffleBtn, actions.toggleShuffle());
  });
  on(loopBtn, 'click', function() {
    setMode(loopBtn, actions.toggleLoop());
  });
  var seekBar = makeSeekBar(
      {seek: byId('seek'), elapsed: byId('currentTime'), total: byId('duration')}, audio, on);
  var toggleMute = wireVolume(byId('volume'), byId('volumeIcon'), audio, on);
  on(cover, 'error', function() {
    if (!cover.getAttribute('src') || cover.src === PLACEHOLDER_COVER) return;
    actions.coverFailed();
  });

  return {
    isSeeking: seekBar.isSeeking,
    showPosition: seekBar.showPosition,
    showLength: seekBar.showLength,
    seekTo: seekBar.seekTo,
    toggleMute: toggleMute,
    showModes: function(shuffle, loop) {
      if (shuffleBtn) setMode(shuffleBtn, shuffle);
      if (loopBtn) setMode(loopBtn, loop);
    },
    showTrack: function(track) {
      if (cover) showCover(cover, track, coverAlt);
      setText(songTitle, track.title);
      setIsolatedTexts(songArtist, [track.artist, track.moodLabel], SEPARATOR);
    },
    showCover: function(track) {
      if (cover) showCover(cover, track, coverAlt);
    },
    showPlaying: function(playing) {
      if (playBtn) playBtn.setAttribute('aria-label', playing ? 'Pause' : 'Play');
    },
    // No tracks: every control is disabled and the texts say so.
    showEmpty: function(emptyText) {
      CONTROL_IDS.forEach(function(id) {
        var control = byId(id);
        if (control) control.disabled = true;
      });
      if (cover) {
        cover.removeAttribute('src');
        cover.alt = '';
      }
      setText(songTitle, emptyText);
      setText(songArtist, '');
    }
  };
}
