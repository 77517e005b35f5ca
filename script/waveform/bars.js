// The waveform's bars, which the stylesheet pulses until the visualiser
// (loaded later) drives them: built at start-up, since the first frame
// shows them.
export var BAR_COUNT = 64;

export function makeWaveform(waveform) {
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
