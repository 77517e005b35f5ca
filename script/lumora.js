/*
 * Lumora player: the script that runs a published player in the visitor's
 * browser. It reads the playlist from the hidden data rows of the player's
 * markup, builds the waveform bars and the queue, and drives the player's
 * own audio element. Loading the file only defines window.lumora; each call
 * of it starts one independent player inside the element that the selector
 * names, and every element is looked up inside that root, so several players
 * may share a page even though their inner ids repeat. The build bundles
 * this file with the modules it imports into the one published script.
 */
import {afterFirstPaint, formatTime, resolveUrl, setIsolatedTexts, setText} from './dom.js';
import {makeMediaSession} from './media_session.js';
import {makeQueue} from './queue.js';
import {mayAnalyse, NO_TRACKS_TEXT, PLACEHOLDER_COVER, readTracks, SEPARATOR, showCover} from './tracks.js';
import {makeVisualiser} from './visualiser.js';

var RESTART_THRESHOLD = 4;  // seconds after which "previous" restarts the track

// Keyboard steps of the seek bar: seconds per arrow, share per page key.
var SEEK_ARROW_SECONDS = 5;
var SEEK_PAGE_SHARE = 0.1;

function startPlayer(selector) {
  var root;
  try {
    root = document.querySelector(selector);
  } catch (err) {
    return;  // not a valid selector: no player to start
  }
  if (!root) return;

  function byId(id) {
    return root.querySelector('[id="' + id + '"]');
  }

  var audio = byId('audio');
  if (!audio) return;
  var cover = byId('cover');
  var songTitle = byId('songTitle');
  var songArtist = byId('songArtist');
  var playBtn = byId('playBtn');
  var prevBtn = byId('prevBtn');
  var nextBtn = byId('nextBtn');
  var seek = byId('seek');
  var currentTimeText = byId('currentTime');
  var durationText = byId('duration');
  var volume = byId('volume');
  var volumeIcon = byId('volumeIcon');
  var shuffleBtn = byId('shuffleBtn');
  var loopBtn = byId('loopBtn');
  var queueList = byId('queueList');
  var waveform = byId('waveform');

  var tracks = readTracks(root);
  var analysisAllowed = mayAnalyse(tracks);
  var coverAlt = cover ? cover.getAttribute('alt') || '' : '';

  var currentIndex = 0;
  var isSeeking = false;
  var shuffle = false;
  var loop = false;
  var initialVolume = volume ? Number(volume.value) : NaN;
  var lastVolume = initialVolume && !isNaN(initialVolume) ? initialVolume : 0.8;
  // The current track's media is requested once the page has first painted
  // (afterFirstPaint), or at once when something is to play it.
  var mediaHeld = true;

  // Tracks whose media failed to load, and the steps the player is taking
  // by itself past such tracks (null while the visitor chose the track).
  var unplayable = new Set();
  var skipping = null;
  var failedLoad = -1;
  var loadSerial = 0;

  var session = makeMediaSession({
    root: root,
    audio: audio,
    currentTrack: function() {
      return tracks[currentIndex];
    },
    play: playAudio,
    pause: pauseAudio,
    previous: prevTrack,
    next: nextTrack,
    seekTo: seekToTime
  });
  var visualiser = makeVisualiser({
    root: root,
    audio: audio,
    waveform: waveform,
    isSeeking: function() {
      return isSeeking;
    },
    showPosition: showPosition
  });
  var queueElements = {
    list: queueList,
    drawer: byId('queueDrawer'),
    toggle: byId('queueToggle'),
    chips: byId('moodChips')
  };
  var queue = makeQueue(queueElements, {
    tracks: tracks,
    currentIndex: function() {
      return currentIndex;
    },
    unplayable: unplayable,
    choose: function(index) {
      skipping = null;
      loadTrack(index, true);
    }
  });

  function clampVolume(value) {
    if (isNaN(value)) return 0;
    return Math.min(1, Math.max(0, value));
  }

  function seekText(position) {
    var length = audio.duration;
    return isFinite(length) && length > 0 ? formatTime(position) + ' of ' + formatTime(length) :
                                            formatTime(position);
  }

  // Every change of these texts lays the player out again, so each is
  // written only when it changes: the texts once a second.
  var shownPosition = null;
  function showPosition(position) {
    if (position === shownPosition) return;
    shownPosition = position;
    if (seek) {
      seek.value = String(position);
      var spoken = seekText(position);
      if (seek.getAttribute('aria-valuetext') !== spoken)
        seek.setAttribute('aria-valuetext', spoken);
    }
    var text = formatTime(position);
    if (currentTimeText && currentTimeText.textContent !== text) currentTimeText.textContent = text;
  }

  function seekToTime(seconds) {
    var length = audio.duration;
    if (typeof seconds !== 'number' || isNaN(seconds)) return;
    var target = Math.max(0, isFinite(length) ? Math.min(length, seconds) : seconds);
    audio.currentTime = target;
    isSeeking = false;
    showPosition(target);
  }

  function releaseMedia() {
    if (!mediaHeld) return;
    mediaHeld = false;
    var track = tracks[currentIndex];
    if (track && resolveUrl(track.src) !== audio.src) {
      audio.src = track.src;
      audio.load();
    }
  }

  function loadTrack(index, autoplay) {
    if (!tracks.length) return;
    var count = tracks.length;
    var previous = currentIndex;
    currentIndex = ((index % count) + count) % count;
    var track = tracks[currentIndex];
    if (resolveUrl(track.src) !== audio.src) {
      loadSerial++;
      if (!mediaHeld) {
        audio.src = track.src;
        audio.load();
      }
    } else {
      audio.currentTime = 0;
    }
    if (cover) showCover(cover, track, coverAlt);
    setText(songTitle, track.title);
    setIsolatedTexts(songArtist, [track.artist, track.moodLabel], SEPARATOR);
    showPosition(0);
    queue.markActive(previous, currentIndex);
    session.claimIfUnowned();
    session.updateMetadata();
    if (autoplay) playAudio();
  }

  // A context made before any user gesture starts suspended and its resume
  // never settles, which would leave a refused play unreported; such a
  // request plays (or is refused) without the chain, and a later one
  // builds it.
  function hasUserGesture() {
    var activation = navigator.userActivation;
    return !activation || activation.hasBeenActive;
  }

  async function playAudio() {
    releaseMedia();
    var serial = loadSerial;
    try {
      if (analysisAllowed && hasUserGesture() &&
          (window.AudioContext || window.webkitAudioContext)) {
        var context = visualiser.connect();
        if (context && context.state === 'suspended') await context.resume();
      }
      await audio.play();
      root.classList.add('is-playing');
      visualiser.start();
    } catch (err) {
      console.warn('Playback was blocked or failed:', err);
      if (serial !== loadSerial) return;  // another track has been loaded since
      updatePlaybackButton(false);
      // A refused autoplay stops; media that cannot be played is stepped
      // over when the player reached it by itself.
      if (err && err.name === 'NotAllowedError')
        skipping = null;
      else if (audio.error || (err && err.name === 'NotSupportedError'))
        trackFailed();
    }
  }

  // The current track's media cannot be loaded: its row is marked, and a
  // step the player took by itself goes on to the next track it has not
  // tried in this round; after a round of failures it stops.
  function trackFailed() {
    if (failedLoad === loadSerial) return;  // the error and the refused play
    failedLoad = loadSerial;
    unplayable.add(currentIndex);
    queue.markUnplayable(currentIndex, true);
    if (!skipping) return;
    skipping.tried.add(currentIndex);
    var candidate = chooseStep(skipping.direction, skipping.tried);
    if (candidate < 0) {
      skipping = null;
      pauseAudio();
      return;
    }
    loadTrack(candidate, true);
  }

  // The next track in the direction given (shuffle draws one), passing
  // over the tracks in skip; -1 when every track is in it.
  function chooseStep(direction, skip) {
    var count = tracks.length;
    if (shuffle && direction > 0) {
      var open = [];
      for (var i = 0; i < count; i++)
        if (!skip.has(i) && (i !== currentIndex || count === 1)) open.push(i);
      if (!open.length) return -1;
      return open[Math.floor(Math.random() * open.length)];
    }
    for (var step = 1; step <= count; step++) {
      var index = (((currentIndex + direction * step) % count) + count) % count;
      if (!skip.has(index)) return index;
    }
    return -1;
  }

  function pauseAudio() {
    audio.pause();
    root.classList.remove('is-playing');
  }

  function updatePlaybackButton(playing) {
    root.classList.toggle('is-playing', playing);
    if (playBtn) playBtn.setAttribute('aria-label', playing ? 'Pause' : 'Play');
  }

  function togglePlay() {
    skipping = null;
    if (audio.paused)
      playAudio();
    else
      pauseAudio();
  }

  function nextTrack() {
    skipping = {direction: 1, tried: new Set()};
    if (shuffle) {
      var candidate = currentIndex;
      while (tracks.length > 1 && candidate === currentIndex) {
        candidate = Math.floor(Math.random() * tracks.length);
      }
      loadTrack(candidate, true);
    } else {
      loadTrack(currentIndex + 1, true);
    }
  }

  function prevTrack() {
    if (audio.currentTime > RESTART_THRESHOLD) {
      audio.currentTime = 0;
      return;
    }
    skipping = {direction: -1, tried: new Set()};
    loadTrack(currentIndex - 1, true);
  }

  function isMuted() {
    return audio.muted || audio.volume === 0;
  }

  function updateVolumeIcon() {
    if (volume) volume.setAttribute('aria-valuetext', Math.round(audio.volume * 100) + '%');
    if (!volumeIcon) return;
    var muted = isMuted();
    volumeIcon.classList.toggle('is-muted', muted);
    volumeIcon.setAttribute('aria-label', muted ? 'Unmute' : 'Mute');
  }

  function setMode(button, on) {
    button.classList.toggle('is-on', on);
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  // Handlers, in the order the player's contract lists them.
  if (playBtn) playBtn.addEventListener('click', togglePlay);
  if (nextBtn) nextBtn.addEventListener('click', nextTrack);
  if (prevBtn) prevBtn.addEventListener('click', prevTrack);
  if (shuffleBtn) {
    shuffleBtn.addEventListener('click', function() {
      shuffle = !shuffle;
      setMode(shuffleBtn, shuffle);
    });
  }
  if (loopBtn) {
    loopBtn.addEventListener('click', function() {
      loop = !loop;
      setMode(loopBtn, loop);
    });
  }

  audio.addEventListener('play', function() {
    updatePlaybackButton(true);
    session.claimIfOther();
    session.updatePosition();
  });
  audio.addEventListener('pause', function() {
    updatePlaybackButton(false);
    session.updatePosition();
  });
  audio.addEventListener('playing', function() {
    skipping = null;
    if (unplayable.delete(currentIndex)) queue.markUnplayable(currentIndex, false);
  });
  audio.addEventListener('error', trackFailed);
  audio.addEventListener('loadedmetadata', function() {
    var length = audio.duration;
    if (seek) seek.max = String(length && !isNaN(length) ? length : 100);
    setText(durationText, formatTime(length));
    if (seek && !isSeeking) seek.setAttribute('aria-valuetext', seekText(audio.currentTime || 0));
    queue.updateDuration(currentIndex, length);
    session.updatePosition();
  });
  // While the visualiser runs, its frames show the position too, so that
  // the player is drawn once per frame of it rather than also in between.
  audio.addEventListener('timeupdate', function() {
    if (isSeeking || visualiser.running()) return;
    showPosition(audio.currentTime || 0);
  });
  audio.addEventListener('seeked', session.updatePosition);
  audio.addEventListener('ratechange', session.updatePosition);
  audio.addEventListener('ended', function() {
    if (loop) {
      audio.currentTime = 0;
      playAudio();
    } else {
      nextTrack();
    }
  });

  if (seek) {
    seek.addEventListener('input', function() {
      isSeeking = true;
      shownPosition = null;  // the texts below follow the drag
      var position = Number(seek.value);
      setText(currentTimeText, formatTime(position));
      seek.setAttribute('aria-valuetext', seekText(position));
    });
    seek.addEventListener('change', function() {
      audio.currentTime = Number(seek.value) || 0;
      isSeeking = false;
    });
    // The range's own steps (a tenth of a second) are too fine for keys.
    seek.addEventListener('keydown', function(event) {
      var length = audio.duration;
      if (!isFinite(length) || !(length > 0) || event.altKey || event.ctrlKey || event.metaKey)
        return;
      var position = audio.currentTime || 0;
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
      if (!Object.prototype.hasOwnProperty.call(targets, event.key)) return;
      event.preventDefault();
      seekToTime(targets[event.key]);
    });
  }

  if (volume) {
    volume.addEventListener('input', function() {
      audio.muted = false;
      audio.volume = clampVolume(Number(volume.value));
      if (audio.volume > 0) lastVolume = audio.volume;
      updateVolumeIcon();
    });
    if (volumeIcon) {
      volumeIcon.addEventListener('click', function() {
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
    }
    audio.addEventListener('volumechange', updateVolumeIcon);
    updateVolumeIcon();
  }

  if (cover) {
    cover.addEventListener('error', function() {
      if (!cover.getAttribute('src') || cover.src === PLACEHOLDER_COVER) return;
      if (tracks[currentIndex]) tracks[currentIndex].coverFailed = true;
      showCover(cover, tracks[currentIndex], coverAlt);
      session.updateMetadata();
    });
  }

  visualiser.build();

  audio.volume = volume ? clampVolume(Number(volume.value)) : 0.8;
  if (volume) updateVolumeIcon();  // the range's spoken value

  if (tracks.length) {
    loadTrack(0, false);
    queue.render();
    afterFirstPaint(releaseMedia);
    return;
  }

  [playBtn, prevBtn, nextBtn, seek, shuffleBtn, loopBtn, volume, volumeIcon].forEach(function(
      control) {
    if (control) control.disabled = true;
  });
  if (cover) {
    cover.removeAttribute('src');
    cover.alt = '';
  }
  setText(songTitle, queueList ? queueList.getAttribute('data-empty') || '' : NO_TRACKS_TEXT);
  setText(songArtist, '');
  queue.render();
}

window.lumora = startPlayer;
