/*
 * Lumora player: the script that runs a published player in the visitor's
 * browser. It reads the playlist from the hidden data rows of the player's
 * markup, builds the waveform bars and the queue, and drives the player's
 * own audio element. Loading the file only defines window.lumora; each call
 * of it starts one independent player inside the element that the selector
 * names, and every element is looked up inside that root, so several players
 * may share a page even though their inner ids repeat. The build bundles
 * this file with the modules it imports into the one published script.
 *
 * The playback state (playback.js) decides what plays; the dock, the queue
 * and the visualiser show it and hand it the visitor's actions, and the
 * media (media.js) carries out its answers on the audio element.
 */
import {makeAnnouncer} from './announcer.js';
import {makeDock} from './dock.js';
import {afterFirstPaint} from './dom.js';
import {wireLinkButton} from './link_button.js';
import {makeListeners} from './listeners.js';
import {makeMedia} from './media.js';
import {keepRoom} from './page_room.js';
import {afterLoad, loadPart} from './parts.js';
import {makePlayback} from './playback.js';
import {makePagePlayers} from './players_on_page.js';
import {makeQueue} from './queue.js';
import {storageKey} from './saved_state.js';
import {readTrackLink, trackLinkAddress} from './track_link.js';
import {NO_TRACKS_TEXT, readTracks} from './tracks.js';
import {makeWaveform} from './waveform/bars.js';

// The player running in each root: a second start there takes the first
// down, so that no handler runs twice.
var players = new WeakMap();
// The players of the page, of which one plays at a time.
var pagePlayers = makePagePlayers();

// The player is a landmark a screen reader lists: a region, named, where
// the page gave its element no role or name of its own. Returns what takes
// them away again.
function nameRegion(root) {
  var given = [];
  [['role', 'region'], ['aria-label', 'Audio player']].forEach(function(attribute) {
    if (root.hasAttribute(attribute[0])) return;
    root.setAttribute(attribute[0], attribute[1]);
    given.push(attribute[0]);
  });
  return function() {
    given.forEach(function(name) {
      root.removeAttribute(name);
    });
  };
}

function findRoot(selector) {
  try {
    return document.querySelector(selector);
  } catch (err) {
    return null;  // not a valid selector: no player to start
  }
}

// The actions the visitor (or the media session) takes, passed to the
// playback state and carried out by the media.
function makeActions(player) {
  var playback = player.playback;
  var audio = player.audio;
  return {
    togglePlay: function() {
      player.media.apply(playback.togglePlay(audio.paused));
    },
    next: function() {
      player.media.apply(playback.next());
    },
    previous: function() {
      player.media.apply(playback.previous(audio.currentTime));
    },
    choose: function(index) {
      player.media.apply(playback.choose(index));
    },
    toggleShuffle: playback.toggleShuffle,
    toggleLoop: playback.toggleLoop,
    coverFailed: function() {
      var track = player.tracks.at(playback.current());
      if (track) track.coverFailed = true;
      player.dock.showCover(track);
      player.session.updateMetadata();
    }
  };
}

// What stands in for the media session and the visualiser until their
// parts arrive (or for good, when one cannot be loaded).
var NO_SESSION = {
  updateMetadata: function() {},
  claimIfUnowned: function() {},
  claimIfOther: function() {},
  updatePosition: function() {},
  release: function() {}
};
var NO_VISUALISER = {
  connect: function() {
    return null;
  },
  start: function() {},
  running: function() {
    return false;
  },
  stop: function() {}
};

// The parts of one player that the first frame needs, each given what it
// shows and whom it tells; the rest arrive later (addLate, addVisual).
function makeParts(player, byId) {
  var actions = makeActions(player);
  player.actions = actions;
  player.session = NO_SESSION;
  player.visualiser = NO_VISUALISER;
  player.dock = makeDock(byId, player.audio, player.on, actions);
  player.queue = makeQueue(
      {
        list: byId('queueList'),
        drawer: byId('queueDrawer'),
        toggle: byId('queueToggle'),
        chips: byId('moodChips'),
        search: byId('queueSearch')
      },
      {
        tracks: player.tracks,
        tracksOfMood: function(mood) {
          return player.scan.tracksOfMood(mood);
        },
        currentIndex: player.playback.current,
        isUnplayable: player.playback.isUnplayable,
        choose: actions.choose,
        announce: function(text) {
          if (player.announcer) player.announcer.tell(text);
        },
        on: player.on,
        needRows: player.needLate
      });
  player.stopLinkButton = wireLinkButton(
      byId('copyLinkBtn'), player.on,
      function() {
        return trackLinkAddress(
            window.location.href, player.root.id, player.playback.current(),
            player.media.position());
      },
      function(text) {
        if (player.announcer) player.announcer.tell(text);
      });
  player.media = makeMedia(player);
}

// The media session, the keys and the compact dock's full view, from the
// late part.
function addSessionAndKeys(player, late, byId) {
  var actions = player.actions;
  player.session = late.makeMediaSession({
    root: player.root,
    audio: player.audio,
    currentTrack: function() {
      return player.tracks.at(player.playback.current());
    },
    play: function() {
      player.media.play();
    },
    pause: function() {
      player.media.pause();
    },
    previous: actions.previous,
    next: actions.next,
    seekTo: function(seconds) {
      player.dock.seekTo(seconds);
    }
  });
  if (player.tracks.length) {
    player.session.claimIfUnowned();
    player.session.updateMetadata();
  }
  late.wireKeys(player.root, player.on, {
    togglePlay: actions.togglePlay,
    toggleMute: player.dock.toggleMute,
    next: actions.next,
    previous: actions.previous,
    seekBy: function(seconds) {
      player.dock.seekTo((player.audio.currentTime || 0) + seconds);
    },
    closeDrawer: player.queue.closeDrawer
  });
  // Its Esc is heard after the drawer's, which shuts the drawer first.
  player.full =
      late.wireFullPlayer(player.root, byId('dockToggle'), player.on, player.queue.closeDrawer);
}

// The visualiser, from its part. Arriving while a track plays, it waits
// for the next play to route the sound (routed now, outside a click, the
// sound could fall silent); the stylesheet pulses the bars meanwhile.
function addVisual(player, visual) {
  player.visualiser = visual.makeVisualiser({
    root: player.root,
    audio: player.audio,
    waveform: player.waveform,
    disc: player.root.querySelector('.disc'),
    on: player.on,
    isSeeking: player.dock.isSeeking,
    showPosition: player.dock.showPosition
  });
  player.visualiser.build();
}

// Puts back the choices kept from the last visit: volume and mute,
// shuffle and loop, and the track and position, shown paused.
function restore(player, saved, volume) {
  if (saved.volume !== undefined && volume) {
    volume.value = String(saved.volume);
    player.audio.volume = saved.volume;
  }
  if (saved.muted) player.audio.muted = true;
  if (saved.shuffle) player.playback.toggleShuffle();
  if (saved.loop) player.playback.toggleLoop();
  player.dock.showModes(!!saved.shuffle, !!saved.loop);
  player.media.apply(player.playback.start(saved.track));
  if (saved.position > 0) player.media.resumeAt(saved.position);
}

// Keeps the visitor's choices whenever one of them changes.
function keepChoices(player, remembered, byId) {
  var audio = player.audio;
  remembered.keep(
      player.on,
      [
        {element: audio, types: ['volumechange', 'play', 'pause', 'seeked']},
        {element: byId('shuffleBtn'), types: ['click']},
        {element: byId('loopBtn'), types: ['click']}
      ],
      function() {
        var modes = player.playback.modes();
        return {
          volume: audio.volume,
          muted: audio.muted,
          shuffle: modes.shuffle,
          loop: modes.loop,
          track: player.playback.current(),
          position: player.media.position()
        };
      });
}

// Whether choices were kept for this player: then the late part, which
// restores them, is wanted at once.
function hasKept(root) {
  try {
    return !!window.localStorage.getItem(storageKey(window.location.pathname, root.id));
  } catch (err) {
    return false;
  }
}

function startPlayer(selector) {
  var root = findRoot(selector);
  if (!root) return;
  if (players.has(root)) players.get(root).destroy();
  function byId(id) {
    return root.querySelector('[id="' + id + '"]');
  }
  var audio = byId('audio');
  if (!audio) return;

  var listeners = makeListeners();
  var tracks = readTracks(root);
  var stopped = false;
  var lateAsked = false;
  var player = {
    root: root,
    audio: audio,
    tracks: tracks,
    waveform: byId('waveform'),
    scan: null,
    playback: makePlayback(tracks.length),
    on: listeners.on,
    needLate: function() {
      if (lateAsked) return;
      lateAsked = true;
      loadPart('late').then(
          function(late) {
            if (!stopped) addLate(late);
          },
          function() {
            // No rows will come: the list is not left busy for good.
            var list = byId('queueList');
            if (list) list.removeAttribute('aria-busy');
          });
    }
  };
  makeParts(player, byId);
  makeWaveform(player.waveform);
  var announcer = player.announcer = makeAnnouncer(root);
  var unname = nameRegion(root);
  var giveRoom = keepRoom(root);
  var member = {
    pause: function() {
      player.media.pause();
    }
  };
  var leavePage = pagePlayers.join(member);
  listeners.on(audio, 'play', function() {
    pagePlayers.othersThan(member).forEach(function(other) {
      other.pause();
    });
  });

  var handle = {
    // Takes the player down: its listeners go and its media stops.
    destroy: function() {
      if (players.get(root) !== handle) return;
      stopped = true;
      players.delete(root);
      if (player.full) player.full.stop();
      listeners.removeAll();
      leavePage();
      giveRoom();
      announcer.remove();
      unname();
      player.media.stop();
      player.visualiser.stop();
      player.queue.stop();
      player.session.release();
      player.stopLinkButton();
      if (player.scan) player.scan.stop();
    }
  };
  players.set(root, handle);

  // Choices put back late (they come with the late part, and a long
  // playlist is hashed in later tasks) are no change of track to announce,
  // and give way to whatever the visitor has begun to do with the player
  // by then.
  var used = false;
  // A link to a track at a time ("#ID=N@T") opens there, paused; the
  // choices kept from the last visit give way to it.
  var link = readTrackLink(window.location.hash, root.id, tracks.length);
  function addLate(late) {
    var scan = player.scan = late.makePlaylistScan(tracks);
    addSessionAndKeys(player, late, byId);
    player.queue.attach(late);
    if (!tracks.length) return;
    var remembered = late.makeRemembered(root, tracks.length, scan);
    remembered.restore(function(saved) {
      if (used) return;
      if (link) saved = Object.assign({}, saved, {track: link.index, position: link.seconds});
      player.media.announceChanges(null);
      restore(player, saved, byId('volume'));
      player.media.announceChanges(announcer.say);
    });
    keepChoices(player, remembered, byId);
    afterFirstPaint(scan.start);
  }

  if (tracks.length) {
    player.media.apply(player.playback.start(link ? link.index : undefined));
    if (link && link.seconds > 0) player.media.resumeAt(link.seconds);
    ['pointerdown', 'keydown'].forEach(function(type) {
      listeners.on(root, type, function() {
        used = true;
      }, true);
    });
    listeners.on(audio, 'play', function() {
      used = true;
    });
    player.media.announceChanges(announcer.say);
    player.queue.renderFirst();
    if (hasKept(root)) player.needLate();
    afterFirstPaint(function() {
      player.media.release();
    });
  } else {
    var list = byId('queueList');
    player.dock.showEmpty(list ? list.getAttribute('data-empty') || '' : NO_TRACKS_TEXT);
    player.queue.render();
  }
  // What the first frame does not need comes once the page has loaded.
  afterLoad(afterFirstPaint, function() {
    if (stopped) return;
    player.needLate();
    loadPart('visual').then(
        function(visual) {
          if (!stopped) addVisual(player, visual);
        },
        function() {});
  });
  return handle;
}

window.lumora = startPlayer;
