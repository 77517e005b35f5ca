// The player's media element: it carries out the effects of the playback
// state (load, play, pause, rewind), reports what happens to the media
// back to that state, and shows it in the views.
import {resolveUrl} from './dom.js';
import {mayAnalyse} from './tracks.js';

// A context made before any user gesture starts suspended and its resume
// never settles, which would leave a refused play unreported; such a
// request plays (or is refused) without the chain, and a later one builds
// it.
function hasUserGesture() {
  var activation = navigator.userActivation;
  return !activation || activation.hasBeenActive;
}

function release(m) {
  if (!m.held || m.stopped) return;
  m.held = false;
  var track = m.player.tracks.at(m.player.playback.current());
  if (track && resolveUrl(track.src) !== m.player.audio.src) {
    m.player.audio.src = track.src;
    m.player.audio.load();
  }
}

function load(m, effect) {
  var player = m.player;
  var audio = player.audio;
  var track = player.tracks.at(effect.index);
  m.resumeAt = null;  // a position restored belongs to the track first shown
  if (resolveUrl(track.src) !== audio.src) {
    m.loadSerial++;
    if (!m.held) {
      audio.src = track.src;
      audio.load();
    }
  } else {
    audio.currentTime = 0;
  }
  player.dock.showTrack(track);
  player.dock.showPosition(0);
  player.queue.markActive(effect.previous, effect.index);
  player.session.claimIfUnowned();
  player.session.updateMetadata();
  // A track is announced once its media is known to load: one the player
  // only steps over, as it cannot be played, is never said.
  m.unannounced = track;
  if (audio.readyState >= 1 && !m.held) announce(m);
  if (effect.play) play(m);
}

function announce(m) {
  if (m.announce && m.unannounced) m.announce(m.unannounced);
  m.unannounced = null;
}

function apply(m, effect) {
  if (!effect) return;
  if (effect.type === 'load') {
    load(m, effect);
  } else if (effect.type === 'rewind') {
    m.player.audio.currentTime = 0;
    if (effect.play) play(m);
  } else if (effect.type === 'play') {
    play(m);
  } else {
    pause(m);
  }
}

// Whether the tracks allow the analysis chain, asked at the first play with
// a gesture.
function analysisAllowed(m) {
  if (m.analysisAllowed === undefined) m.analysisAllowed = mayAnalyse(m.player.root);
  return m.analysisAllowed;
}

async function play(m) {
  var player = m.player;
  release(m);
  var serial = m.loadSerial;
  try {
    if (hasUserGesture() && analysisAllowed(m) &&
        (window.AudioContext || window.webkitAudioContext)) {
      var context = player.visualiser.connect();
      if (context && context.state === 'suspended') await context.resume();
    }
    await player.audio.play();
    if (m.stopped) return;
    player.root.classList.add('is-playing');
    player.visualiser.start();
  } catch (err) {
    console.warn('Playback was blocked or failed:', err);
    if (serial !== m.loadSerial || m.stopped) return;  // another track has been loaded since
    showPlaying(m, false);
    // A refused autoplay stops; media that cannot be played is stepped
    // over when the player reached it by itself.
    if (err && err.name === 'NotAllowedError')
      player.playback.refused();
    else if (player.audio.error || (err && err.name === 'NotSupportedError'))
      trackFailed(m);
  }
}

// The error and the refused play report one failure of one load.
function trackFailed(m) {
  if (m.failedLoad === m.loadSerial) return;
  m.failedLoad = m.loadSerial;
  var index = m.player.playback.current();
  var effect = m.player.playback.failed();
  m.player.queue.markUnplayable(index, true);
  apply(m, effect);
}

function pause(m) {
  m.player.audio.pause();
  m.player.root.classList.remove('is-playing');
}

function showPlaying(m, playing) {
  m.player.root.classList.toggle('is-playing', playing);
  m.player.dock.showPlaying(playing);
}

// player holds root, audio, tracks, playback (the state machine), the views
// dock, queue, visualiser and session, and on, its listener registry.
export function makeMedia(player) {
  var m = {
    player: player,
    analysisAllowed: undefined,  // known at the first play
    // The current track's media is requested once the page has first
    // painted (release), or at once when something is to play it.
    held: true,
    failedLoad: -1,
    loadSerial: 0,
    stopped: false,
    resumeAt: null,  // where the current track is to start once its media is known
    announce: null,  // tells a change of track, once start-up is over
    unannounced: null  // the track to tell of once its media is known
  };
  listen(m);
  return {
    apply: function(effect) {
      apply(m, effect);
    },
    play: function() {
      play(m);
    },
    pause: function() {
      pause(m);
    },
    release: function() {
      release(m);
    },
    // The current track is to start at seconds once its length is known
    // (at once where it is); the dock shows it there meanwhile.
    resumeAt: function(seconds) {
      m.resumeAt = seconds;
      player.dock.showPosition(seconds);
      if (player.audio.readyState >= 1) resumeNow(m);
    },
    // Where the current track stands, or is to start.
    position: function() {
      return m.resumeAt !== null ? m.resumeAt : player.audio.currentTime || 0;
    },
    // From now on each change of track is told through announce(track).
    announceChanges: function(announce) {
      m.announce = announce;
      m.unannounced = null;
    },
    // The player is taken down: the media stops and stays stopped.
    stop: function() {
      m.stopped = true;
      pause(m);
    }
  };
}

// Moves the media, whose length is known, to the position restored.
function resumeNow(m) {
  if (m.resumeAt === null) return;
  var audio = m.player.audio;
  if (!(m.resumeAt < audio.duration)) m.resumeAt = 0;  // the file is shorter now
  audio.currentTime = m.resumeAt;
  m.resumeAt = null;
}

// The media element's reports, handed to the state and the views.
function listen(m) {
  var player = m.player;
  var audio = player.audio;
  var on = player.on;
  // The media session arrives with a later part: it is asked for anew.
  function updatePosition() {
    player.session.updatePosition();
  }
  on(audio, 'play', function() {
    showPlaying(m, true);
    player.session.claimIfOther();
    updatePosition();
  });
  on(audio, 'pause', function() {
    showPlaying(m, false);
    updatePosition();
  });
  // A seek to the end while paused (the seek bar's End key) ends the track
  // in Firefox and WebKit, which fire ended for it as the standard asks,
  // and not in Chromium: in every engine the player then stays at the end,
  // paused, and moves on only when playback reaches the end.
  var seekedWhilePaused = false;
  on(audio, 'seeking', function() {
    seekedWhilePaused = audio.paused;
  });
  on(audio, 'playing', function() {
    seekedWhilePaused = false;
    if (player.playback.playing()) player.queue.markUnplayable(player.playback.current(), false);
  });
  on(audio, 'error', function() {
    trackFailed(m);
  });
  on(audio, 'loadedmetadata', function() {
    announce(m);
    resumeNow(m);
    player.dock.showLength(audio.duration);
    player.queue.updateDuration(player.playback.current(), audio.duration);
    updatePosition();
  });
  // While the visualiser runs, its frames show the position too, so that
  // the player is drawn once per frame of it rather than also in between.
  on(audio, 'timeupdate', function() {
    if (player.dock.isSeeking() || player.visualiser.running()) return;
    player.dock.showPosition(audio.currentTime || 0);
  });
  on(audio, 'seeked', updatePosition);
  on(audio, 'ratechange', updatePosition);
  on(audio, 'ended', function() {
    if (!seekedWhilePaused) apply(m, player.playback.ended());
  });
}
