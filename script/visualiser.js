// The visualiser: the waveform's bars, which pulse by the stylesheet until
// the player's sound drives them through an analyser.
var BAR_COUNT = 64;
var FFT_SIZE = 128;     // 64 frequency bins, one per bar
var EQ_FRAME_MS = 100;  // time between two frames of the visualiser
// The position moves the seek bar, which lays the player out: its frames
// show it this often, as the media's own reports of time would.
var POSITION_MS = 250;

// An element routed into Web Audio stays routed for the page's life, so a
// player started again on the same element takes the chain already there.
var chains = new WeakMap();  // audio element -> {context, analyser}

function makeWaveform(waveform) {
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

// Writes the bars' levels from the signal, where they changed; returns
// whether every bar is at rest.
function drawBars(bars, heights, data) {
  var resting = true;
  for (var i = 0; i < bars.length; i++) {
    var value = data[i] || 0;
    var height = Math.max(12, Math.round((value / 255) * 100));
    if (height !== 12) resting = false;
    if (heights[i] === height) continue;
    heights[i] = height;
    bars[i].style.transform = 'scaleY(' + height / 100 + ')';
  }
  return resting;
}

// The visualiser of one player. player names what it draws from and for:
// root, audio, waveform (the bars' element, or null), on (the player's
// listener registry), isSeeking() and showPosition(seconds), since its
// frames show the position too.
export function makeVisualiser(player) {
  var audio = player.audio;
  var audioCtx = null;
  var analyser = null;
  var dataArray = null;
  var animationId = 0;
  var stopped = false;
  var eqBars = [];
  var barHeights = [];  // the height each bar shows, in whole percent
  var scaled = false;   // whether the bars stand scaled to their level
  var positionShownAt = -Infinity;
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

  // One frame of the visualiser, drawn about EQ_FRAME_MS apart rather than
  // on every animation frame: each drawn frame costs the page a style and
  // paint pass of the player, which at the full frame rate took a quarter
  // of a core for a decoration.
  // Levels are written in whole percent and only where they changed, so a
  // steady or silent signal costs nothing. Once paused and at rest, and
  // while the visitor asks for reduced motion, the loop sleeps (showing
  // the position it stopped at); play and a change of that wish wake it.
  function drawFrame() {
    animationId = 0;
    if (!analyser || reducedMotion.matches || stopped) return;
    if (!scaled) {
      scaleBars(eqBars);
      scaled = true;
    }
    analyser.getByteFrequencyData(dataArray);
    var resting = drawBars(eqBars, barHeights, dataArray) && audio.paused;
    showPosition(resting);
    if (resting) return;
    animationId = window.setTimeout(function() {
      animationId = window.requestAnimationFrame(drawFrame);
    }, EQ_FRAME_MS);
  }

  function start() {
    if (analyser && !animationId) drawFrame();
  }

  return {
    // Builds the bars and follows the visitor's wish for reduced motion.
    build: function() {
      if (reducedMotion.addEventListener) {
        player.on(reducedMotion, 'change', function() {
          if (reducedMotion.matches) {
            restBars(eqBars);
            scaled = false;
            barHeights = [];
          } else if (!audio.paused) {
            start();
          }
        });
      }
      makeWaveform(player.waveform);
      eqBars = Array.prototype.slice.call(player.root.querySelectorAll('.bar'));
    },
    connect: connect,
    start: start,
    // Whether frames are being drawn (they show the position meanwhile).
    running: function() {
      return !!animationId;
    },
    // Frames already asked for draw nothing.
    stop: function() {
      stopped = true;
    }
  };
}
