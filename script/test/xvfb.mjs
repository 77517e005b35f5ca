// A virtual X server for the engines that need a real window (WebKit's
// MiniBrowser, and Firefox, whose own screenshots leave backdrop filters
// out): its display, and the process to end when done.
import {spawn} from 'node:child_process';

// Xvfb picks a free display and writes its number to descriptor 3. The
// screen is twice the size of the windows (2600 x 1600, which hold every
// viewport of the tests): the pointer starts in its middle, and would
// hover whatever a page had there if a window covered it.
export function startXvfb(log) {
  return new Promise((resolve, reject) => {
    const xvfb = spawn(
        'Xvfb', ['-displayfd', '3', '-screen', '0', '5200x3200x24', '-nolisten', 'tcp'],
        {stdio: ['ignore', 'ignore', log, 'pipe']});
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({xvfb, display: `:${text.trim()}`});
    });
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
}

// A PNG of a rectangle of the display's screen, as drawn for a visitor,
// taken by ffmpeg's X11 grabber.
export function grabScreen(display, {x, y, width, height}) {
  return new Promise((resolve, reject) => {
    const ffmpeg = spawn(
        'ffmpeg',
        [
          '-loglevel', 'error', '-f', 'x11grab', '-video_size', `${width}x${height}`, '-i',
          `${display}+${x},${y}`, '-frames:v', '1', '-f', 'image2pipe', '-vcodec', 'png', '-'
        ],
        {stdio: ['ignore', 'pipe', 'pipe']});
    const out = [];
    const err = [];
    ffmpeg.stdout.on('data', (c) => out.push(c));
    ffmpeg.stderr.on('data', (c) => err.push(c));
    ffmpeg.on('error', reject);
    ffmpeg.on('exit', (code) => {
      if (code === 0)
        resolve(Buffer.concat(out));
      else
        reject(new Error(`ffmpeg could not grab the screen: ${Buffer.concat(err)}`));
    });
  });
}

// Gives the keyboard to the first visible window of a class, as a window
// manager would.
export function focusWindow(display, windowClass) {
  return new Promise((resolve, reject) => {
    const xdotool = spawn(
        'xdotool', ['search', '--sync', '--onlyvisible', '--class', windowClass, 'windowfocus'],
        {env: {...process.env, DISPLAY: display}, stdio: ['ignore', 'ignore', 'pipe']});
    const err = [];
    xdotool.stderr.on('data', (c) => err.push(c));
    xdotool.on('error', reject);
    xdotool.on('exit', (code) => {
      if (code === 0)
        resolve();
      else
        reject(new Error(`xdotool could not focus ${windowClass}: ${Buffer.concat(err)}`));
    });
  });
}
