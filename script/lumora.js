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
import {foldCase} from './case_fold.js';
import {headerReadableUrl, makeHeaderReader} from './lengths/reader.js';

(function() {
'use strict';

var BAR_COUNT = 64;
var FFT_SIZE = 128;  // 64 frequency bins, one per bar
var SEPARATOR = ' \u00B7 ';
var UNKNOWN_LENGTH = '--:--';
var NO_TRACKS_TEXT = 'No tracks configured';
var RESTART_THRESHOLD = 4;  // seconds after which "previous" restarts the track

// Chromium keeps at most 1,000 media players per page and fetches six files
// at a time from one host, so lengths are read through a small pool rather
// than all at once; every track of any playlist then gets its length.
var PROBE_POOL_SIZE = 6;
// A length read (from the header or a media element) that has not answered
// after this long gives up its pool slot to the next track but keeps
// listening, so a slow server delays no one.
var PROBE_PATIENCE_MS = 8000;
// Arriving lengths are written into the queue in batches this far apart:
// every write lays out the whole queue once more.
var TIME_TEXT_BATCH_MS = 250;

function formatTime(seconds) {
  if (typeof seconds !== 'number' || !isFinite(seconds)) return '0:00';
  var minutes = Math.floor(seconds / 60);
  var rest = Math.floor(seconds % 60);
  return minutes + ':' + String(rest).padStart(2, '0');
}

// Runs fn once the page has shown its first content. Requests made before
// that share a slow line with the page's own files and hold back its first
// paint. The browser reports that paint once it is on screen (an animation
// frame alone comes before it); without such reports, the task after the
// next frame stands in, and a page that is not shown, which paints nothing,
// waits no longer than a few seconds.
function afterFirstPaint(fn) {
  var done = false;
  function run() {
    if (done) return;
    done = true;
    fn();
  }
  window.setTimeout(run, 3000);
  var Observer = window.PerformanceObserver;
  if (Observer && (Observer.supportedEntryTypes || []).indexOf('paint') >= 0) {
    var observer = new Observer(function(list) {
      if (!list.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      run();
    });
    observer.observe({type: 'paint', buffered: true});
  } else {
    window.requestAnimationFrame(function() {
      window.setTimeout(run, 0);
    });
  }
}

function resolveUrl(src) {
  try {
    return new URL(src, document.baseURI).href;
  } catch (err) {
    return src;
  }
}

// Once an audio element is routed into Web Audio, media from another
// origin without CORS headers plays silent and the routing cannot be
// undone; a page opened from disk silences even its own files. The
// analysis chain is therefore built only for pages served over http(s)
// whose every track has the page's own origin.
function mayAnalyse(tracks) {
  var protocol = window.location.protocol;
  if (protocol !== 'http:' && protocol !== 'https:') return false;
  var origin = window.location.origin;
  return tracks.every(function(track) {
    try {
      return new URL(track.src, document.baseURI).origin === origin;
    } catch (err) {
      return false;
    }
  });
}

function readTracks(root) {
  var rows = root.querySelectorAll('.track-row-data');
  return Array.prototype.map.call(rows, function(row) {
    var genre = row.getAttribute('data-genre') || '';
    return {
      title: row.getAttribute('data-title') || '',
      artist: row.getAttribute('data-artist') || '',
      mood: foldCase(genre),
      moodLabel: genre,
      duration: row.getAttribute('data-duration') || UNKNOWN_LENGTH,
      cover: row.getAttribute('data-cover') || '',
      src: row.getAttribute('data-url') || ''
    };
  });
}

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
  var queueDrawer = byId('queueDrawer');
  var queueToggle = byId('queueToggle');
  var shuffleBtn = byId('shuffleBtn');
  var loopBtn = byId('loopBtn');
  var queueList = byId('queueList');
  var moodChips = byId('moodChips');
  var waveform = byId('waveform');

  var tracks = readTracks(root);
  var analysisAllowed = mayAnalyse(tracks);

  var currentIndex = 0;
  var activeMood = 'all';
  var isSeeking = false;
  var shuffle = false;
  var loop = false;
  var initialVolume = volume ? Number(volume.value) : NaN;
  var lastVolume = initialVolume && !isNaN(initialVolume) ? initialVolume : 0.8;
  // The current track's media is requested once the page has first painted
  // (afterFirstPaint), or at once when something is to play it.
  var mediaHeld = true;
  var audioCtx = null;
  var analyser = null;
  var dataArray = null;
  var animationId = 0;
  var eqBars = [];
  // The queue row of each visible track by track index, so that an
  // arriving length updates one row instead of rebuilding the queue.
  var rowTimes = new Map();
  var pendingTimes = new Set();
  var timesFlush = 0;

  function setText(element, text) {
    if (element) element.textContent = text;
  }

  function clampVolume(value) {
    if (isNaN(value)) return 0;
    return Math.min(1, Math.max(0, value));
  }

  function makeWaveform() {
    if (!waveform) return;
    waveform.textContent = '';
    for (var i = 0; i < BAR_COUNT; i++) {
      var height = 18 + Math.round(Math.abs(Math.sin(0.55 * i)) * 66 + Math.random() * 16);
      var bar = document.createElement('span');
      bar.className = 'bar';
      bar.style.setProperty('--height', height + '%');
      bar.style.setProperty('--delay', (i % 12) * 0.045 + 's');
      bar.style.height = Math.max(12, height * 0.45) + '%';
      waveform.appendChild(bar);
    }
  }

  function initAudioContext() {
    if (audioCtx) return;
    try {
      var AudioContextClass = window.AudioContext || window.webkitAudioContext;
      audioCtx = new AudioContextClass();
      var source = audioCtx.createMediaElementSource(audio);
      var node = audioCtx.createAnalyser();
      node.fftSize = FFT_SIZE;
      source.connect(node);
      node.connect(audioCtx.destination);
      // Only a complete chain feeds the bars; a partial one stays unused.
      dataArray = new Uint8Array(node.frequencyBinCount);
      analyser = node;
      // The stylesheet's pulse animates the bars' height, and an animation
      // wins over inline heights: once the signal drives the bars, the pulse
      // would hide it, so it stops here.
      for (var i = 0; i < eqBars.length; i++) eqBars[i].style.animation = 'none';
    } catch (err) {
      console.warn('Web Audio API not supported or blocked:', err);
    }
  }

  function updateEQ() {
    if (!analyser) return;
    animationId = window.requestAnimationFrame(updateEQ);
    analyser.getByteFrequencyData(dataArray);
    for (var i = 0; i < eqBars.length; i++) {
      var value = dataArray[i] || 0;
      eqBars[i].style.height = Math.max(12, (value / 255) * 100) + '%';
    }
  }

  function updateTrackDuration(index, seconds) {
    var track = tracks[index];
    if (!track || typeof seconds !== 'number' || !isFinite(seconds) || !(seconds > 0)) return;
    var text = formatTime(seconds);
    if (text === track.duration) return;
    track.duration = text;
    // Only this track's time text changed: rather than rebuild the queue
    // (O(n^2) over a playlist whose lengths arrive one by one), its row's
    // text is updated in place, and such updates are written together a
    // moment later so that the page lays out once per batch, not once
    // per arriving length.
    pendingTimes.add(index);
    if (!timesFlush) timesFlush = window.setTimeout(writePendingTimes, TIME_TEXT_BATCH_MS);
  }

  function writePendingTimes() {
    timesFlush = 0;
    pendingTimes.forEach(function(index) {
      var cell = rowTimes.get(index);
      if (cell) cell.textContent = tracks[index].duration;
    });
    pendingTimes.clear();
  }

  function loadPlaylistDurations() {
    var nextIndex = 0;
    var busy = 0;
    var headers = null;

    function fillPool() {
      while (busy < PROBE_POOL_SIZE && nextIndex < tracks.length) readLength(nextIndex++);
      if (headers && nextIndex >= tracks.length && !busy) headers.close();
    }

    // One pool slot per track, held until its length is known or given up,
    // whether it comes from the header or from a media element.
    function readLength(index) {
      var slotFree = false;
      var patience = window.setTimeout(freeSlot, PROBE_PATIENCE_MS);
      busy++;

      function freeSlot() {
        if (slotFree) return;
        slotFree = true;
        busy--;
        fillPool();
      }
      function done() {
        window.clearTimeout(patience);
        freeSlot();
      }

      var url = headerReadableUrl(tracks[index].src);
      if (!url) {
        startProbe(index, done);
        return;
      }
      if (!headers) headers = makeHeaderReader();
      headers.read(url).then(function(seconds) {
        if (typeof seconds === 'number' && seconds > 0 && isFinite(seconds)) {
          updateTrackDuration(index, seconds);
          done();
        } else {
          startProbe(index, done);
        }
      });
    }

    function startProbe(index, done) {
      var probe = document.createElement('audio');

      function cleanUp() {
        probe.removeEventListener('loadedmetadata', onMetadata);
        probe.removeEventListener('error', cleanUp);
        probe.removeAttribute('src');
        probe.load();  // releases the media player
        done();
      }
      function onMetadata() {
        updateTrackDuration(index, probe.duration);
        cleanUp();
      }

      probe.preload = 'metadata';
      probe.addEventListener('loadedmetadata', onMetadata);
      probe.addEventListener('error', cleanUp);
      probe.src = tracks[index].src;
      probe.load();
    }

    fillPool();
  }

  function filteredTracks() {
    var visible = [];
    tracks.forEach(function(track, index) {
      if (activeMood === 'all' || track.mood === activeMood)
        visible.push({track: track, index: index});
    });
    return visible;
  }

  function makeDiv(className, text) {
    var div = document.createElement('div');
    if (className) div.className = className;
    if (text !== undefined) div.textContent = text;
    return div;
  }

  function renderQueue() {
    if (!queueList) return;
    queueList.textContent = '';
    rowTimes.clear();
    pendingTimes.clear();  // a rebuild writes every current length
    var visible = filteredTracks();
    if (!visible.length) {
      queueList.appendChild(
          makeDiv('queue-empty', queueList.getAttribute('data-empty') || NO_TRACKS_TEXT));
      return;
    }
    var fragment = document.createDocumentFragment();
    visible.forEach(function(entry, position) {
      var track = entry.track;
      var row = document.createElement('button');
      row.type = 'button';
      row.className = entry.index === currentIndex ? 'queue-row is-active' : 'queue-row';

      var image = document.createElement('img');
      image.src = track.cover;
      image.alt = track.title + ' cover';
      var text = makeDiv('');
      text.appendChild(makeDiv('queue-song', track.title));
      text.appendChild(makeDiv('queue-artist', track.artist + SEPARATOR + track.moodLabel));
      var time = makeDiv('queue-time', track.duration);

      row.appendChild(makeDiv('queue-num', String(position + 1).padStart(2, '0')));
      row.appendChild(image);
      row.appendChild(text);
      row.appendChild(time);
      row.addEventListener('click', function() {
        loadTrack(entry.index, true);
      });
      rowTimes.set(entry.index, time);
      fragment.appendChild(row);
    });
    queueList.appendChild(fragment);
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
    currentIndex = ((index % count) + count) % count;
    var track = tracks[currentIndex];
    if (resolveUrl(track.src) !== audio.src) {
      if (!mediaHeld) {
        audio.src = track.src;
        audio.load();
      }
    } else {
      audio.currentTime = 0;
    }
    if (cover) cover.src = track.cover;
    setText(songTitle, track.title);
    setText(songArtist, track.artist + SEPARATOR + track.moodLabel);
    if (seek) seek.value = '0';
    setText(currentTimeText, '0:00');
    renderQueue();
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
    try {
      if (analysisAllowed && hasUserGesture() &&
          (window.AudioContext || window.webkitAudioContext)) {
        initAudioContext();
        if (audioCtx && audioCtx.state === 'suspended') await audioCtx.resume();
      }
      await audio.play();
      root.classList.add('is-playing');
      if (analyser && !animationId) updateEQ();
    } catch (err) {
      console.warn('Playback was blocked or failed:', err);
      updatePlaybackButton(false);
    }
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
    if (audio.paused)
      playAudio();
    else
      pauseAudio();
  }

  function nextTrack() {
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
    loadTrack(currentIndex - 1, true);
  }

  function isMuted() {
    return audio.muted || audio.volume === 0;
  }

  function updateVolumeIcon() {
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
  });
  audio.addEventListener('pause', function() {
    updatePlaybackButton(false);
  });
  audio.addEventListener('loadedmetadata', function() {
    var length = audio.duration;
    if (seek) seek.max = String(length && !isNaN(length) ? length : 100);
    setText(durationText, formatTime(length));
    updateTrackDuration(currentIndex, length);
  });
  audio.addEventListener('timeupdate', function() {
    if (isSeeking) return;
    var position = audio.currentTime || 0;
    if (seek) seek.value = String(position);
    setText(currentTimeText, formatTime(position));
  });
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
      setText(currentTimeText, formatTime(Number(seek.value)));
    });
    seek.addEventListener('change', function() {
      audio.currentTime = Number(seek.value) || 0;
      isSeeking = false;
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

  if (queueToggle && queueDrawer) {
    queueToggle.addEventListener('click', function() {
      var hidden = queueDrawer.classList.toggle('is-hidden');
      queueToggle.textContent = queueToggle.getAttribute(hidden ? 'data-show' : 'data-hide') || '';
      queueToggle.setAttribute('aria-expanded', hidden ? 'false' : 'true');
    });
  }

  if (moodChips) {
    moodChips.addEventListener('click', function(event) {
      var chip = event.target.closest ? event.target.closest('button[data-mood]') : null;
      if (!chip || !moodChips.contains(chip)) return;
      // The plug-in writes the key already; folding it again changes nothing
      // there and lets a chip written by hand in any case match as well.
      activeMood = foldCase(chip.getAttribute('data-mood'));
      moodChips.querySelectorAll('.chip').forEach(function(other) {
        other.classList.remove('is-active');
        other.setAttribute('aria-pressed', 'false');
      });
      chip.classList.add('is-active');
      chip.setAttribute('aria-pressed', 'true');
      renderQueue();
    });
  }

  makeWaveform();
  eqBars = Array.prototype.slice.call(root.querySelectorAll('.bar'));

  audio.volume = volume ? clampVolume(Number(volume.value)) : 0.8;

  if (tracks.length) {
    loadTrack(0, false);
    afterFirstPaint(function() {
      releaseMedia();
      loadPlaylistDurations();
    });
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
  renderQueue();
}

window.lumora = startPlayer;
})();
