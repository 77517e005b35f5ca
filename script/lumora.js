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
import {afterFirstPaint, formatTime, makeDiv, resolveUrl, setText} from './dom.js';
import {headerReadableUrl, makeHeaderReader} from './lengths/reader.js';
import {makeMediaSession} from './media_session.js';
import {hasCover, mayAnalyse, PLACEHOLDER_COVER, readTracks, showCover, UNKNOWN_LENGTH} from './tracks.js';
import {makeVisualiser} from './visualiser.js';

(function() {
'use strict';

var SEPARATOR = ' \u00B7 ';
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

// The queue is built in slices of about this many milliseconds, so that no
// task holds the page for long; the first slice fills the drawer's view.
var QUEUE_SLICE_MS = 8;
var QUEUE_FIRST_ROWS = 24;
var QUEUE_BLOCK_ROWS = 25;
var QUEUE_ROW_PX = 72;   // a row's height, until the block has been shown
var RETIRE_AT_ONCE = 8;  // blocks removed at once on a change of filter
// Lengths are read for the rows in view and this many screens below them.
var LENGTH_LOOKAHEAD_SCREENS = 1;
// Keyboard steps of the seek bar: seconds per arrow, share per page key.
var SEEK_ARROW_SECONDS = 5;
var SEEK_PAGE_SHARE = 0.1;
var UNPLAYABLE_TEXT = 'Cannot be played';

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
  var coverAlt = cover ? cover.getAttribute('alt') || '' : '';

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

  // The queue: the visible tracks in order, and the rows built so far.
  // Rows are built once per filter and then changed in place.
  var visible = [];
  var rows = [];                // by visible position
  var rowOf = new Map();        // track index -> row
  var indexOf = new WeakMap();  // row -> track index
  var timeOf = new Map();       // track index -> its row's time cell
  var buildTimer = 0;
  var lastBlock = null;  // the block that takes the next row
  var retired = [];      // children of an earlier filter, still to be removed
  var retireTimer = 0;
  var pendingTimes = new Set();
  var timesFlush = 0;
  var queueOpened = false;  // lengths are read only once the visitor has looked
  var lengthReader = null;
  var viewCheck = 0;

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

  function clampVolume(value) {
    if (isNaN(value)) return 0;
    return Math.min(1, Math.max(0, value));
  }



  function updateTrackDuration(index, seconds) {
    var track = tracks[index];
    if (!track || typeof seconds !== 'number' || !isFinite(seconds) || !(seconds > 0)) return;
    var text = formatTime(seconds);
    if (text === track.duration) return;
    track.duration = text;
    // Only this track's time text changed: its row's text is updated in
    // place, and such updates are written together a moment later so that
    // the page lays out once per batch, not once per arriving length.
    pendingTimes.add(index);
    if (!timesFlush) timesFlush = window.setTimeout(writePendingTimes, TIME_TEXT_BATCH_MS);
  }

  function writePendingTimes() {
    timesFlush = 0;
    pendingTimes.forEach(function(index) {
      var cell = timeOf.get(index);
      if (cell) cell.textContent = tracks[index].duration;
    });
    pendingTimes.clear();
  }

  // Reads lengths on request, through a pool of a few reads at a time; the
  // latest requests go first, since they name what the visitor looks at.
  function makeLengthReader() {
    var wanted = [];
    var asked = new Set();
    var busy = 0;
    var headers = null;

    function fillPool() {
      while (busy < PROBE_POOL_SIZE && wanted.length) readLength(wanted.shift());
      if (headers && asked.size >= tracks.length && !wanted.length && !busy) headers.close();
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

    return {
      // Asks for the lengths of the tracks given, in that order.
      request: function(indices) {
        var fresh = indices.filter(function(index) {
          return !asked.has(index) && tracks[index].duration === UNKNOWN_LENGTH;
        });
        fresh.forEach(function(index) {
          asked.add(index);
        });
        wanted = fresh.concat(wanted);
        fillPool();
      }
    };
  }

  // The visible positions whose rows stand in the list's view, or a screen
  // below it: the blocks there are found by halving over the blocks, whose
  // tops only grow (a block out of view keeps its size but lays out no
  // rows), and then their rows are looked at one by one.
  function positionsInView() {
    var blocks = queueList.children;
    if (!rows.length || !blocks.length) return [];
    var box = queueList.getBoundingClientRect();
    var bottom = box.bottom + (box.height || queueList.clientHeight) * LENGTH_LOOKAHEAD_SCREENS;
    var low = 0;
    var high = blocks.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (blocks[middle].getBoundingClientRect().bottom <= box.top)
        low = middle + 1;
      else
        high = middle;
    }
    var positions = [];
    for (var b = low; b < blocks.length && blocks[b].getBoundingClientRect().top < bottom; b++) {
      for (var p = b * QUEUE_BLOCK_ROWS; p < Math.min(rows.length, (b + 1) * QUEUE_BLOCK_ROWS);
           p++) {
        var rect = rows[p].getBoundingClientRect();
        if (rect.bottom > box.top && rect.top < bottom) positions.push(p);
      }
    }
    return positions;
  }

  // The rows in view get their covers and lengths.
  function showRowsInView() {
    viewCheck = 0;
    if (!queueOpened || !queueList) return;
    var indices = positionsInView().map(function(p) {
      return visible[p].index;
    });
    indices.forEach(function(index) {
      var track = tracks[index];
      if (track.coverSeen) return;
      track.coverSeen = true;
      var image = rowOf.get(index).querySelector('img');
      image.removeAttribute('alt');  // as a row built afresh writes it: source first
      showCover(image, track, track.title + ' cover');
    });
    if (!lengthReader) lengthReader = makeLengthReader();
    lengthReader.request(indices);
  }

  function checkViewSoon() {
    if (queueOpened && !viewCheck) viewCheck = window.requestAnimationFrame(showRowsInView);
  }

  function filteredTracks() {
    var shown = [];
    tracks.forEach(function(track, index) {
      if (activeMood === 'all' || track.mood === activeMood)
        shown.push({track: track, index: index});
    });
    return shown;
  }

  function markUnplayable(row, on) {
    row.classList.toggle('is-unplayable', on);
    if (on)
      row.title = UNPLAYABLE_TEXT;
    else
      row.removeAttribute('title');
  }

  function buildRow(entry, position) {
    var track = entry.track;
    var row = document.createElement('button');
    row.type = 'button';
    row.className = entry.index === currentIndex ? 'queue-row is-active' : 'queue-row';
    if (unplayable.has(entry.index)) markUnplayable(row, true);

    // A cover loads once its row has come into view (the row's image has
    // no source until then: even the placeholder costs every row a while).
    var image = document.createElement('img');
    if (track.coverSeen)
      showCover(image, track, track.title + ' cover');
    else
      image.alt = track.title + ' cover';
    var text = makeDiv('');
    text.appendChild(makeDiv('queue-song', track.title));
    text.appendChild(makeDiv('queue-artist', track.artist + SEPARATOR + track.moodLabel));
    var time = makeDiv('queue-time', track.duration);

    row.appendChild(makeDiv('queue-num', String(position + 1).padStart(2, '0')));
    row.appendChild(image);
    row.appendChild(text);
    row.appendChild(time);
    indexOf.set(row, entry.index);
    rowOf.set(entry.index, row);
    timeOf.set(entry.index, time);
    return row;
  }

  // Appends the next rows, for at most a slice of time (or the first
  // screenful); the rest follow in later tasks. The list is busy meanwhile.
  // Rows go into blocks of QUEUE_BLOCK_ROWS, which the browser renders only
  // near the view and still finds text in: it then watches a few hundred
  // blocks on each frame rather than every row.
  function buildRows(firstSlice) {
    buildTimer = 0;
    var start = performance.now();
    var position = rows.length;
    var block = lastBlock;
    while (position < visible.length) {
      if (position % QUEUE_BLOCK_ROWS === 0) {
        block = lastBlock = makeDiv('queue-block');
        var count = Math.min(QUEUE_BLOCK_ROWS, visible.length - position);
        block.style.contentVisibility = 'auto';
        block.style.containIntrinsicSize = 'auto ' + count * QUEUE_ROW_PX + 'px';
        queueList.insertBefore(block, retired.length ? retired[0] : null);
      }
      block.appendChild(rows[position] = buildRow(visible[position], position));
      position++;
      if (firstSlice ? position >= QUEUE_FIRST_ROWS :
                       (position & 15) === 0 && performance.now() - start > QUEUE_SLICE_MS)
        break;
    }
    if (position < visible.length) {
      queueList.setAttribute('aria-busy', 'true');
      buildTimer = window.setTimeout(buildRows, 0);
    } else {
      queueList.removeAttribute('aria-busy');
    }
    if (firstSlice) checkViewSoon();
  }

  // Shows the visible tracks afresh: at start-up and when the filter
  // changes. A change of track or of a length changes the rows in place.
  // Takes the rows of the last filter away. Removing thousands of rows at
  // once holds the page for long, so beyond a few blocks they are hidden
  // (unrendered, without size, out of the tab order and the accessibility
  // tree) and removed a slice at a time after the new rows.
  function retireRows() {
    var old = Array.prototype.filter.call(queueList.children, function(child) {
      return retired.indexOf(child) < 0;
    });
    if (old.length + retired.length <= RETIRE_AT_ONCE) {
      queueList.textContent = '';
      retired = [];
      return;
    }
    old.forEach(function(child) {
      child.style.contentVisibility = 'hidden';
      child.style.containIntrinsicSize = '0px 0px';
    });
    retired = old.concat(retired);
    if (!retireTimer) retireTimer = window.setTimeout(removeRetired, 0);
  }

  function removeRetired() {
    retireTimer = 0;
    var start = performance.now();
    while (retired.length && performance.now() - start < QUEUE_SLICE_MS)
      queueList.removeChild(retired.pop());
    if (retired.length) retireTimer = window.setTimeout(removeRetired, 0);
  }

  function renderQueue() {
    if (!queueList) return;
    window.clearTimeout(buildTimer);
    retireRows();
    lastBlock = null;
    rows = [];
    rowOf.clear();
    timeOf.clear();
    visible = filteredTracks();
    if (!visible.length) {
      queueList.removeAttribute('aria-busy');
      queueList.insertBefore(
          makeDiv('queue-empty', queueList.getAttribute('data-empty') || NO_TRACKS_TEXT),
          retired.length ? retired[0] : null);
      return;
    }
    buildRows(true);
  }

  function markActiveRow(previous) {
    var old = rowOf.get(previous);
    if (old) old.classList.remove('is-active');
    var row = rowOf.get(currentIndex);
    if (row) row.classList.add('is-active');
  }

  function setDrawerHidden(hidden) {
    // A hidden drawer is out of the tab order and the accessibility tree.
    queueDrawer.inert = hidden;
    if (hidden)
      queueDrawer.setAttribute('aria-hidden', 'true');
    else
      queueDrawer.removeAttribute('aria-hidden');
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
    setText(songArtist, track.artist + SEPARATOR + track.moodLabel);
    showPosition(0);
    markActiveRow(previous);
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
    var row = rowOf.get(currentIndex);
    if (row) markUnplayable(row, true);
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
    if (unplayable.delete(currentIndex)) {
      var row = rowOf.get(currentIndex);
      if (row) markUnplayable(row, false);
    }
  });
  audio.addEventListener('error', trackFailed);
  audio.addEventListener('loadedmetadata', function() {
    var length = audio.duration;
    if (seek) seek.max = String(length && !isNaN(length) ? length : 100);
    setText(durationText, formatTime(length));
    if (seek && !isSeeking) seek.setAttribute('aria-valuetext', seekText(audio.currentTime || 0));
    updateTrackDuration(currentIndex, length);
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

  if (queueToggle && queueDrawer) {
    setDrawerHidden(queueDrawer.classList.contains('is-hidden'));
    queueToggle.addEventListener('click', function() {
      var hidden = queueDrawer.classList.toggle('is-hidden');
      setDrawerHidden(hidden);
      queueToggle.textContent = queueToggle.getAttribute(hidden ? 'data-show' : 'data-hide') || '';
      queueToggle.setAttribute('aria-expanded', hidden ? 'false' : 'true');
      if (!hidden) {
        queueOpened = true;
        checkViewSoon();
      }
    });
  } else {
    queueOpened = true;  // no drawer: the list is always in view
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

  if (queueList) {
    // One listener for every row, rather than one per row.
    queueList.addEventListener('click', function(event) {
      var row = event.target.closest ? event.target.closest('.queue-row') : null;
      if (!row || !indexOf.has(row)) return;
      skipping = null;
      loadTrack(indexOf.get(row), true);
    });
    // A cover that fails to load gives way to the placeholder, here and
    // in every later row of its track.
    queueList.addEventListener('error', function(event) {
      var image = event.target;
      if (image.tagName !== 'IMG' || image.src === PLACEHOLDER_COVER) return;
      var row = image.closest('.queue-row');
      if (row && indexOf.has(row)) tracks[indexOf.get(row)].coverFailed = true;
      showCover(image, {cover: ''}, '');
    }, true);
    queueList.addEventListener('scroll', checkViewSoon, {passive: true});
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
    renderQueue();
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
  renderQueue();
}

window.lumora = startPlayer;
})();
