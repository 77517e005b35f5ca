// Reading and driving one player on a page. Clicks go through Playwright's
// input (a real user gesture); range inputs are set in the page and their
// input and change events dispatched, as a drag does.
import {waitFor} from './harness.mjs';

export class PlayerPage {
  constructor(page, id) {
    this.page = page;
    this.id = id;
  }

  element(innerId) {
    return this.page.locator(`#${this.id} #${innerId}`);
  }

  // Media elements hold back the load event, so start-up is awaited by its
  // bars, and by the queue's rows, which a shut drawer builds once the page
  // has painted, rather than by the page's load.
  async open(url, {waitForRows = true} = {}) {
    await this.page.goto(url, {waitUntil: 'domcontentloaded'});
    await waitFor(this.page, ({id, rows}) => {
      const root = document.getElementById(id);
      if (!root || root.querySelectorAll('.bar').length !== 64) return false;
      return !rows || !root.querySelector('#queueList[aria-busy]');
    }, {id: this.id, rows: waitForRows});
  }

  click(innerId) {
    return this.element(innerId).click();
  }

  // Everything a test looks at, read in one go.
  state() {
    return this.page.evaluate((id) => {
      const root = document.querySelector(`#${id}`);
      const q = (inner) => root.querySelector(`#${inner}`);
      const audio = q('audio');
      return {
        playing: root.classList.contains('is-playing'),
        playLabel: q('playBtn').getAttribute('aria-label'),
        paused: audio.paused,
        currentTime: audio.currentTime,
        // WebKit keeps the element's volume as a 32-bit float (0.8 reads
        // 0.800000011920929).
        volume: Math.round(audio.volume * 1e6) / 1e6,
        muted: audio.muted,
        src: audio.getAttribute('src'),
        title: q('songTitle').textContent,
        artist: q('songArtist').textContent,
        cover: q('cover').getAttribute('src'),
        coverAlt: q('cover').getAttribute('alt'),
        elapsed: q('currentTime').textContent,
        duration: q('duration').textContent,
        seekValue: q('seek').value,
        seekMax: q('seek').max,
        volumeValue: q('volume').value,
        volumeIconMuted: q('volumeIcon').classList.contains('is-muted'),
        volumeIconLabel: q('volumeIcon').getAttribute('aria-label'),
        rows: [...q('queueList').querySelectorAll('.queue-row')].map(
            (row) => ({
              num: row.querySelector('.queue-num').textContent,
              song: row.querySelector('.queue-song').textContent,
              artist: row.querySelector('.queue-artist').textContent,
              time: row.querySelector('.queue-time').textContent,
              active: row.classList.contains('is-active'),
            })),
        empty: [...q('queueList').querySelectorAll('.queue-empty')].map((e) => e.textContent),
      };
    }, this.id);
  }

  // Sets a range input's value and dispatches input, then change unless
  // the drag is to stay open.
  setRange(innerId, value, {release = true} = {}) {
    return this.page.evaluate(
        ({id, innerId, value, release}) => {
          const input = document.querySelector(`#${id} #${innerId}`);
          input.value = String(value);
          input.dispatchEvent(new Event('input', {bubbles: true}));
          if (release) input.dispatchEvent(new Event('change', {bubbles: true}));
        },
        {id: this.id, innerId, value, release},
    );
  }

  // Moves the playing element to a position, waiting until it got there.
  seekTo(seconds) {
    return this.page.evaluate(
        ({id, seconds}) => new Promise((resolve) => {
          const audio = document.querySelector(`#${id} #audio`);
          audio.addEventListener('seeked', () => resolve(), {once: true});
          audio.currentTime = seconds;
        }),
        {id: this.id, seconds},
    );
  }

  waitUntil(fn, timeout) {
    return waitFor(
        this.page,
        ({id, source}) => {
          const root = document.querySelector(`#${id}`);
          return new Function('root', 'audio', `return (${source})(root, audio);`)(
              root, root.querySelector('#audio'));
        },
        {id: this.id, source: fn.toString()},
        timeout,
    );
  }

  waitForPlaying() {
    return this.waitUntil(
        (root, audio) =>
            root.classList.contains('is-playing') && !audio.paused && audio.currentTime > 0);
  }

  waitForTitle(title) {
    return waitFor(
        this.page,
        ({id, title}) => document.querySelector(`#${id} #songTitle`).textContent === title,
        {id: this.id, title},
    );
  }

  // Opens the queue drawer, unless it is open already, and waits until
  // its rows are built. Lengths are read for the rows in view from then on.
  // Where the dock is compact, its full view is opened first, as a visitor
  // opens it to reach the queue's toggle.
  async openQueue() {
    const full = this.element('dockToggle');
    if (await full.count() && await full.isVisible() &&
        (await full.getAttribute('aria-expanded')) !== 'true') {
      await full.click();
    }
    if ((await this.element('queueToggle').getAttribute('aria-expanded')) !== 'true')
      await this.click('queueToggle');
    await this.waitUntil((root) => !root.querySelector('#queueList').hasAttribute('aria-busy'));
  }

  // Lengths are read as rows come into view: this opens the queue and
  // brings the first row still without a length into view until every row
  // has one.
  async waitForLengths() {
    await this.openQueue();
    return this.waitUntil((root) => {
      const times = [...root.querySelectorAll('.queue-time')];
      const missing = times.find((t) => t.textContent === '--:--');
      if (times.length > 0 && !missing) return true;
      missing?.closest('.queue-row').scrollIntoView({block: 'nearest'});
      return false;
    });
  }
}

// What has the focus: the id of a control, or the class of a chip or row
// with its text.
export function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e || e === document.body) return 'body';
    if (e.id) return e.id;
    const song = e.querySelector('.queue-song');
    return `${e.className.split(' ')[0]}:${song ? song.textContent : e.textContent}`;
  });
}
