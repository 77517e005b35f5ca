// The visualiser: the waveform's bars, which pulse by the stylesheet until
// the player's sound drives them through an analyser, and the disc, which
// the stylesheet turns until then.
import {BAR_COUNT} from './waveform/bars.js';
import {makeWaveformCanvas, REST_LEVEL} from './waveform/canvas.js';
import {makeDiscCanvas} from './waveform/disc.js';

var FFT_SIZE = 128;     // 64 frequency bins, one per bar
var EQ_FRAME_MS = 100;  // time between two frames of the visualiser
// The position moves the seek bar, which lays the player out: its frames
// show it this often, as the media's own reports of time would.
var POSITION_MS = 250;
var DISC_TURN_MS = 14000;  // one turn of the disc, as the stylesheet's spin

// An element routed into Web Audio stays routed for the page's life, so a
// player started again on the same element takes the chain already there.
var chains = new WeakMap();  // audio element -> {context, analyser}

// Routes audio through an analyser; whatever was made before a failure
// stays, and a chain without a context is tried again later.
function makeChain(audio) {
  var chain = {context: null, analyser: null};
  try {
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    chain.context = new AudioContextClass();
    var source = chain.context.createMediaElementSource(audio);
    var node = chain.context.createAnalyser();
    node.fftSize = FFT_SIZE;
    source.connect(node);
    node.connect(chain.context.destination);
    // Only a complete chain feeds the bars; a partial one stays unused.
    chain.analyser = node;
  } catch (err) {
    console.warn('Web Audio API not supported or blocked:', err);
  }
  return chain;
}

// The stylesheet's pulse animates the bars' height, and an animation wins
// over inline styles: once the signal drives the bars, the pulse would
// hide it, so it stops here. Their height transition would animate every
// bar on the page's main thread at the full frame rate between two drawn
// frames; it goes too.
function stopPulse(bars) {
  for (var i = 0; i < bars.length; i++) {
    bars[i].style.animation = 'none';
    bars[i].style.transition = 'none';
  }
}

function builtHeight(bar) {
  return Math.max(12, parseFloat(bar.style.getPropertyValue('--height')) * 0.45);
}

// Bars the signal drives stand at full height and are scaled down to their
// level: a new transform is only painted, where a new height laid the
// player out again and made the browser look anew for what lies under the
// pointer, on every frame.
function scaleBars(bars) {
  bars.forEach(function(bar) {
    bar.style.transform = 'scaleY(' + builtHeight(bar) / 100 + ')';
    bar.style.height = '100%';
  });
}

// Bars return to where they were built.
function restBars(bars) {
  bars.forEach(function(bar) {
    bar.style.removeProperty('transform');
    bar.style.height = builtHeight(bar) + '%';
  });
}

// Reads the bars' levels from the signal into levels, in whole percent;
// returns whether any changed and whether every bar is at rest.
function readLevels(levels, data) {
  var changed = false;
  var resting = true;
  for (var i = 0; i < BAR_COUNT; i++) {
    var value = data[i] || 0;
    var level = Math.max(REST_LEVEL, Math.round((value / 255) * 100));
    if (level !== REST_LEVEL) resting = false;
    if (levels[i] === level) continue;
    levels[i] = level;
    changed = true;
  }
  return {changed: changed, resting: resting};
}

// Where no canvas can be drawn, the bars themselves show the levels.
function barsView(bars) {
  scaleBars(bars);
  return {
    draw: function(levels) {
      for (var i = 0; i < bars.length; i++)
        bars[i].style.transform = 'scaleY(' + levels[i] / 100 + ')';
    },
    remove: function() {
      restBars(bars);
    }
  };
}

// The disc's turn once the visualiser's frames run. A turn of the
// stylesheet's at the full frame rate would redraw the glass behind it, and
// with it the blur of the whole bar, on every frame. Where a worker draws
// the bars, it draws the disc too, in the same frames: a new angle of the
// element, even one only composed, had the browser blur the page behind
// both panels again (50 ms a time with the drawer open, without a GPU).
// Where the page draws the frames, they turn the element (made its own
// layer), and the glass is redrawn once for disc and bars.
function makeDiscTurn(disc, on) {
  var angle = 0;
  var last = 0;
  var mode = null;  // null (the stylesheet's turn), 'turned' or 'drawn'
  var shown = null;
  var drawn = null;  // the disc's canvas, while a worker draws it

  function release() {
    if (!disc || mode === null) return;
    if (drawn) drawn.remove();
    drawn = null;
    mode = null;
    shown = null;
    last = 0;
    ['animation', 'will-change', 'transform'].forEach(function(name) {
      disc.style.removeProperty(name);
    });
  }

  // The angle at now, turned on while playing.
  function advance(now, playing) {
    if (playing && last) angle = (angle + ((now - last) * 360) / DISC_TURN_MS) % 360;
    last = now;
    return angle;
  }

  return {
    turn: function(now, playing) {
      if (!disc) return;
      if (mode !== 'turned') {
        release();
        mode = 'turned';
        disc.style.animation = 'none';
        disc.style.willChange = 'transform';
      }
      var text = 'rotate(' + advance(now, playing).toFixed(1) + 'deg)';
      if (text === shown) return;
      shown = text;
      disc.style.transform = text;
    },
    // What a frame posted to worker carries for the disc, or null where
    // the worker cannot draw it (the page then turns it).
    drawnBy: function(worker, now, playing) {
      if (!disc) return {};
      if (mode !== 'drawn') {
        release();
        drawn = makeDiscCanvas(disc, worker, on);
        if (!drawn) return null;
        mode = 'drawn';
      }
      return drawn.fields((advance(now, playing) * Math.PI) / 180);
    },
    // Time between two runs of the frames does not turn the disc.
    resume: function() {
      last = 0;
    },
    // Back to the stylesheet's turn.
    release: release
  };
}

// Whether any of elements can be seen: the page shown and one of them in
// the window (an element not laid out is in none). changed(seen) is told
// when that turns; on is the player's listener registry.
function makeSeenWatch(elements, on, changed) {
  var shown = elements.filter(Boolean);
  var inView = new Set(shown);  // taken as seen until the browser says
  var observer = null;
  function now() {
    return document.visibilityState !== 'hidden' && inView.size > 0;
  }
  on(document, 'visibilitychange', function() {
    changed(now());
  });
  if (window.IntersectionObserver && shown.length) {
    observer = new IntersectionObserver(function(entries) {
      var before = now();
      entries.forEach(function(entry) {
        if (entry.isIntersecting) {
          inView.add(entry.target);
        } else {
          inView.delete(entry.target);
        }
      });
      if (now() !== before) changed(now());
    });
    shown.forEach(function(element) {
      observer.observe(element);
    });
  }
  return {
    now: now,
    stop: function() {
      if (observer) observer.disconnect();
    }
  };
}

// The visualiser of one player. player names what it draws from and for:
// root, audio, waveform (the bars' element, or null), disc (or null), on
// (the player's listener registry), isSeeking() and showPosition(seconds),
// since its frames show the position too.
export function makeVisualiser(player) {
  var audio = player.audio;
  var audioCtx = null;
  var analyser = null;
  var dataArray = null;
  var animationId = 0;
  var interval = 0;  // the timer of a worker's frames, one for all of them
  var stopped = false;
  var eqBars = [];
  var levels = new Uint8Array(BAR_COUNT);  // the level each bar shows, in whole percent
  var view = null;                         // what shows the levels: a canvas, or the bars
  var disc = makeDiscTurn(player.disc, player.on);
  var positionShownAt = -Infinity;
  var seen = makeSeenWatch([player.waveform, player.disc], player.on, function(nowSeen) {
    if (nowSeen && !audio.paused) start();
  });
  var reducedMotion =
      window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : {matches: false};

  // Routes the audio through the analyser, once; returns the context, or
  // null where none could be made.
  function connect() {
    if (audioCtx) return audioCtx;
    var chain = chains.get(audio);
    if (!chain || !chain.context) chains.set(audio, chain = makeChain(audio));
    audioCtx = chain.context;
    if (chain.analyser) {
      dataArray = new Uint8Array(chain.analyser.frequencyBinCount);
      analyser = chain.analyser;
      stopPulse(eqBars);
    }
    return audioCtx;
  }

  function showPosition(force) {
    var now = performance.now();
    if (player.isSeeking() || (!force && now - positionShownAt < POSITION_MS)) return;
    positionShownAt = now;
    player.showPosition(audio.currentTime || 0);
  }

  // Gives the bars and the disc back to the stylesheet.
  function release() {
    if (view) view.remove();
    view = null;
    levels = new Uint8Array(BAR_COUNT);
    disc.release();
  }

  function stopInterval() {
    if (interval) window.clearInterval(interval);
    interval = 0;
  }

  // One frame of the visualiser, drawn about EQ_FRAME_MS apart rather than
  // on every animation frame: a decoration at the full frame rate took a
  // quarter of a core. Where a worker paints the bars, a frame is a timer
  // that reads the levels and posts them, and asks the page for no frame
  // of its own but, four times a second, the position's; otherwise bars,
  // disc and position change in the same animation frame, so the glass
  // behind them is redrawn once for all.
  // Levels are drawn only where one changed, so a steady or silent signal
  // costs nothing. Once paused and at rest, and while the visitor asks for
  // reduced motion, the loop sleeps (showing the position it stopped at);
  // play and a change of that wish wake it.
  function drawFrame(now) {
    animationId = 0;
    // Unseen (a hidden page, bars and disc out of view), nothing is drawn:
    // the media's reports of time then move the position.
    if (!analyser || reducedMotion.matches || stopped || !seen.now()) return stopInterval();
    if (!view && eqBars.length) {
      view = makeWaveformCanvas(player.root, player.waveform, eqBars) || barsView(eqBars);
    }
    analyser.getByteFrequencyData(dataArray);
    var read = readLevels(levels, dataArray);
    var resting = read.resting && audio.paused;
    var time = now || performance.now();
    var worker = view && view.worker ? view.worker() : null;
    var discFields = worker ? disc.drawnBy(worker, time, !audio.paused) : null;
    if (discFields) {
      view.draw(read.changed ? levels : null, discFields);
      showPosition(resting);
      if (resting) {
        stopInterval();
      } else if (!interval) {
        interval = window.setInterval(drawFrame, EQ_FRAME_MS);
      }
      return;
    }
    stopInterval();  // the page draws the frames: the disc needs them
    if (view && read.changed) view.draw(levels);
    disc.turn(time, !audio.paused);
    showPosition(resting);
    if (resting) return;
    animationId = window.setTimeout(function() {
      animationId = window.requestAnimationFrame(drawFrame);
    }, EQ_FRAME_MS);
  }

  function start() {
    if (!analyser || animationId || interval) return;
    disc.resume();
    drawFrame();
  }

  return {
    // Takes the bars (waveform/bars.js builds them) and follows the
    // visitor's wish for reduced motion.
    build: function() {
      if (reducedMotion.addEventListener) {
        player.on(reducedMotion, 'change', function() {
          if (reducedMotion.matches) {
            release();
          } else if (!audio.paused) {
            start();
          }
        });
      }
      eqBars = Array.prototype.slice.call(player.root.querySelectorAll('.bar'));
    },
    connect: connect,
    start: start,
    // Whether the frames run (they show the position meanwhile, in place
    // of the media's reports of time).
    running: function() {
      return !!animationId || !!interval;
    },
    // Frames already asked for draw nothing; the bars and the disc go back
    // to the stylesheet.
    stop: function() {
      stopped = true;
      seen.stop();
      release();
    }
  };
}
