// The visualiser: the waveform's bars, which pulse by the stylesheet until
// the player's sound drives them through an analyser.
var BAR_COUNT = 64;
var FFT_SIZE = 128;     // 64 frequency bins, one per bar
var EQ_FRAME_MS = 100;  // time between two frames of the visualiser

// The visualiser of one player. player names what it draws from and for:
// root, audio, waveform (the bars' element, or null), isSeeking() and
// showPosition(seconds), since its frames show the position too.
export function makeVisualiser(player) {
  var root = player.root;
  var audio = player.audio;
  var waveform = player.waveform;
  var audioCtx = null;
  var analyser = null;
  var dataArray = null;
  var animationId = 0;
  var eqBars = [];
  var barHeights = [];  // the height each bar shows, in whole percent
  var reducedMotion =
      window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : {matches: false};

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

  // Routes the audio through the analyser, once; returns the context, or
  // null where none could be made.
  function connect() {
    if (audioCtx) return audioCtx;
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
      // Their height transition would animate every bar on the page's main
      // thread at the full frame rate between two drawn frames; it goes too.
      for (var i = 0; i < eqBars.length; i++) {
        eqBars[i].style.animation = 'none';
        eqBars[i].style.transition = 'none';
      }
    } catch (err) {
      console.warn('Web Audio API not supported or blocked:', err);
    }
    return audioCtx;
  }

  // One frame of the visualiser, drawn about EQ_FRAME_MS apart rather than
  // on every animation frame: each drawn frame costs the page a style,
  // layout and paint pass of the whole player, which at the full frame rate
  // took a quarter of a core for a decoration.
  // Heights are written in whole percent and only where they changed, so a
  // steady or silent signal costs nothing. Once paused and at rest, and
  // while the visitor asks for reduced motion, the loop sleeps; play and a
  // change of that wish wake it.
  function drawFrame() {
    animationId = 0;
    if (!analyser || reducedMotion.matches) return;
    if (!player.isSeeking()) player.showPosition(audio.currentTime || 0);
    analyser.getByteFrequencyData(dataArray);
    var resting = true;
    for (var i = 0; i < eqBars.length; i++) {
      var value = dataArray[i] || 0;
      var height = Math.max(12, Math.round((value / 255) * 100));
      if (height !== 12) resting = false;
      if (barHeights[i] === height) continue;
      barHeights[i] = height;
      eqBars[i].style.height = height + '%';
    }
    if (resting && audio.paused) return;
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
        reducedMotion.addEventListener('change', function() {
          if (reducedMotion.matches) {
            // Bars return to where they were built.
            eqBars.forEach(function(bar) {
              bar.style.height =
                  Math.max(12, parseFloat(bar.style.getPropertyValue('--height')) * 0.45) + '%';
            });
            barHeights = [];
          } else if (!audio.paused) {
            start();
          }
        });
      }
      makeWaveform();
      eqBars = Array.prototype.slice.call(root.querySelectorAll('.bar'));
    },
    connect: connect,
    start: start,
    // Whether frames are being drawn (they show the position meanwhile).
    running: function() {
      return !!animationId;
    }
  };
}
