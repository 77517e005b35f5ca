// The page's media session: metadata, actions and position of the player
// that owns it.
import {resolveUrl} from './dom.js';
import {hasCover} from './tracks.js';

var SESSION_SEEK_SECONDS = 10;  // when the system names no step

// The page has one media session; it belongs to the player that last began
// to play, or until one plays, to the first that loaded a track. This is
// the one state the players of a page share.
var sessionOwner = null;

// The session's actions, each passed on to the player.
function actionsOf(player) {
  var audio = player.audio;
  return {
    play: function() {
      player.play();
    },
    pause: function() {
      player.pause();
    },
    previoustrack: function() {
      player.previous();
    },
    nexttrack: function() {
      player.next();
    },
    seekto: function(details) {
      player.seekTo(details.seekTime);
    },
    seekbackward: function(details) {
      player.seekTo(audio.currentTime - (details.seekOffset || SESSION_SEEK_SECONDS));
    },
    seekforward: function(details) {
      player.seekTo(audio.currentTime + (details.seekOffset || SESSION_SEEK_SECONDS));
    }
  };
}

// Sets every action's handler to handlers[action], or to none.
function setHandlers(session, actions, handlers) {
  Object.keys(actions).forEach(function(action) {
    try {
      session.setActionHandler(action, handlers ? handlers[action] : null);
    } catch (err) {
      // an action this browser does not know
    }
  });
}

// The session operations of one player. player names what they act on and
// with: root, audio, currentTrack() (undefined without tracks), and play,
// pause, previous, next and seekTo(seconds).
export function makeMediaSession(player) {
  var root = player.root;
  var audio = player.audio;
  var session = navigator.mediaSession || null;
  var sessionActions = actionsOf(player);

  function claim() {
    if (!session) return;
    sessionOwner = root;
    setHandlers(session, sessionActions, sessionActions);
    updateMetadata();
    updatePosition();
  }

  function owns() {
    return session && sessionOwner === root;
  }

  function updateMetadata() {
    var track = player.currentTrack();
    if (!owns() || !track || typeof MediaMetadata !== 'function') return;
    // The session takes artwork only from the web, data or blob URLs.
    var artwork = hasCover(track) ? resolveUrl(track.cover) : '';
    session.metadata = new MediaMetadata({
      title: track.title,
      artist: track.artist,
      album: track.moodLabel,
      artwork: /^(https?|data|blob):/i.test(artwork) ? [{src: artwork}] : []
    });
  }

  function updatePosition() {
    if (!owns()) return;
    session.playbackState = audio.paused ? 'paused' : 'playing';
    if (!session.setPositionState) return;
    var length = audio.duration;
    try {
      if (isFinite(length) && length > 0) {
        session.setPositionState({
          duration: length,
          playbackRate: audio.playbackRate || 1,
          position: Math.min(length, Math.max(0, audio.currentTime || 0))
        });
      } else {
        session.setPositionState();
      }
    } catch (err) {
      // a state the browser refuses changes nothing
    }
  }

  return {
    // Takes the session when no player of the page has it yet.
    claimIfUnowned: function() {
      if (!sessionOwner) claim();
    },
    // Takes the session unless this player has it.
    claimIfOther: function() {
      if (!owns()) claim();
    },
    updateMetadata: updateMetadata,
    updatePosition: updatePosition,
    // The player is taken down: the session's actions no longer reach it.
    release: function() {
      if (!owns()) return;
      sessionOwner = null;
      setHandlers(session, sessionActions, null);
      session.metadata = null;
      session.playbackState = 'none';
    }
  };
}
