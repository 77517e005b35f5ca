// Keyboard use, through real key presses: the tab order with the drawer
// shut and open, focus rings for the keyboard only, the seek bar's and the
// volume's keys and spoken values, the Play button's hover contrast and
// reduced motion.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {skipIn} from './engines.mjs';
import {focused, PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

async function tabStops(page, count) {
  const stops = [];
  for (let i = 0; i < count; i++) {
    await page.keyboard.press('Tab');
    stops.push(await focused(page));
  }
  return stops;
}

// WCAG contrast of two [r, g, b] colours.
function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe('keyboard', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  async function openPlayer(t, options = {}) {
    const context = await browser.newContext(options);
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    await player.waitUntil((root) => root.querySelector('#duration').textContent === '0:06');
    return {page, player};
  }

  // Where the engines differ for a reason outside the player.
  const tabOrder = {
    skip: skipIn({
      firefox: 'makes the scrolling queue list a Tab stop of its own, until the list is one stop',
    }),
  };
  const noReducedMotion = 'its driver cannot ask for reduced motion';
  it('skips the shut drawer, and enters the open one, in the tab order', tabOrder, async (t) => {
    const {page, player} = await openPlayer(t);
    const controls = [
      'seek', 'shuffleBtn', 'prevBtn', 'playBtn', 'nextBtn', 'loopBtn', 'volumeIcon', 'volume',
      'queueToggle'
    ];
    assert.deepEqual(await tabStops(page, controls.length), controls);
    assert.equal(await player.element('queueDrawer').getAttribute('aria-hidden'), 'true');

    await page.keyboard.press('Enter');  // on the queue toggle
    assert.equal(await player.element('queueToggle').getAttribute('aria-expanded'), 'true');
    assert.equal(await player.element('queueDrawer').getAttribute('aria-hidden'), null);
    await page.locator(`#${kPlayerId} .chip[data-mood="all"]`).focus();
    // The list is one stop (queue_keys.test.mjs has its keys).
    assert.deepEqual(
        await tabStops(page, 5), ['chip:Focus', 'chip:Night', 'chip:Chill', 'queue-row:Dawn', 'seek']);
    // Enter on a row plays its track.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await player.waitForTitle('Drift');
    await player.waitForPlaying();

    // Shut again, the chips and rows leave the tab order: nothing before
    // the seek bar takes the focus.
    await player.element('queueToggle').focus();
    await page.keyboard.press('Enter');
    await player.element('seek').focus();
    await page.keyboard.press('Shift+Tab');
    assert.doesNotMatch(await focused(page), /^(chip|queue-row)/);
  });

  it('rings the keyboard focus and not a click', async (t) => {
    const {page, player} = await openPlayer(t);
    const outline = (id) => page.evaluate(
        ({root, id}) => getComputedStyle(document.querySelector(`#${root} #${id}`)).outlineStyle,
        {root: kPlayerId, id});
    await player.click('shuffleBtn');
    assert.equal(await outline('shuffleBtn'), 'none');
    await page.keyboard.press('Tab');  // from the shuffle button to previous
    assert.equal(await focused(page), 'prevBtn');
    assert.equal(await outline('prevBtn'), 'solid');
  });

  it('keeps the Play icon readable on its hovered button', async (t) => {
    const {page, player} = await openPlayer(t);
    const button = player.element('playBtn');
    await button.hover();
    await page.waitForTimeout(300);  // the hover transition
    const shot = await button.screenshot();
    const colours = await page.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const at = (x, y) => [...g.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)];
      // The play triangle covers the middle; the background shows on the
      // left, inside the round button but outside the icon.
      return {
        icon: at(image.width / 2, image.height / 2),
        ground: at(image.width * 0.2, image.height / 2)
      };
    }, shot.toString('base64'));
    const ratio = contrast(colours.icon, colours.ground);
    assert.ok(
        ratio >= 4.5, `contrast ${ratio.toFixed(2)}:1 of ${colours.icon} on ${colours.ground}`);
  });

  it('moves the seek bar by keys and says where it stands', async (t) => {
    const {page, player} = await openPlayer(t);
    // The 65-second track, paused, so that only the keys move it.
    await player.openQueue();
    await page.locator(`#${kPlayerId} .queue-row`).nth(3).click();
    await player.waitForTitle('Ember');
    await player.waitForPlaying();
    await player.click('playBtn');
    await player.waitUntil((root, audio) => audio.paused);
    await player.seekTo(20);
    await player.element('seek').focus();
    const steps = [
      {key: 'ArrowRight', at: 30, text: '0:30 of 1:05'},
      {key: 'ArrowUp', at: 40, text: '0:40 of 1:05'},
      {key: 'ArrowLeft', at: 30, text: '0:30 of 1:05'},
      {key: 'ArrowDown', at: 20, text: '0:20 of 1:05'},
      {key: 'PageUp', at: 26.5, text: '0:26 of 1:05'},
      {key: 'PageDown', at: 20, text: '0:20 of 1:05'},
      {key: 'Home', at: 0, text: '0:00 of 1:05'},
      {key: 'ArrowLeft', at: 0, text: '0:00 of 1:05'},
      {key: 'End', at: 65, text: '1:05 of 1:05'},
    ];
    for (const step of steps) {
      await page.keyboard.press(step.key);
      const s = await page.evaluate((id) => {
        const root = document.querySelector(`#${id}`);
        const seek = root.querySelector('#seek');
        return {
          at: root.querySelector('#audio').currentTime,
          value: Number(seek.value),
          text: seek.getAttribute('aria-valuetext'),
          elapsed: root.querySelector('#currentTime').textContent,
        };
      }, kPlayerId);
      assert.ok(Math.abs(s.at - step.at) < 0.01, `${step.key}: element at ${s.at}`);
      assert.ok(Math.abs(s.value - step.at) < 0.01, `${step.key}: bar at ${s.value}`);
      assert.equal(s.text, step.text, step.key);
      assert.equal(s.elapsed, step.text.split(' ')[0], step.key);
    }
  });

  it('steps the volume by 5 % a key and 10 % a page, and says it as a percentage', async (t) => {
    const {page, player} = await openPlayer(t);
    const text = () => player.element('volume').getAttribute('aria-valuetext');
    assert.equal(await text(), '80 %');
    await player.element('volume').focus();
    const steps = [
      ['ArrowLeft', '75 %'], ['ArrowDown', '70 %'], ['PageDown', '60 %'], ['ArrowRight', '65 %'],
      ['ArrowUp', '70 %'], ['PageUp', '80 %'], ['PageUp', '90 %'], ['PageUp', '100 %'],
      ['ArrowUp', '100 %'], ['Home', '0 %']
    ];
    for (const [key, want] of steps) {
      await page.keyboard.press(key);
      assert.equal(await text(), want, key);
    }
    assert.equal((await player.state()).volume, 0);
    assert.equal(await player.element('volumeIcon').getAttribute('aria-label'), 'Unmute');
    await page.keyboard.press('End');
    assert.equal(await text(), '100 %');
    assert.equal(await player.element('volumeIcon').getAttribute('aria-label'), 'Mute');
  });

  const motions = [
    {reducedMotion: 'no-preference', moving: true},
    {reducedMotion: 'reduce', moving: false},
  ];
  // What moves: the disc (its angle, where the page turns it), the
  // waveform's drawn canvas and the bars.
  const looks = (id) => {
    const root = document.querySelector(`#${id}`);
    return {
      disc: getComputedStyle(root.querySelector('.disc')).transform,
      canvas: !!root.querySelector('.waveform canvas'),
      bars: [...root.querySelectorAll('.bar')].map((b) => b.style.height + b.style.transform),
      animations: root.getAnimations({subtree: true})
                      .filter((a) => a.playState === 'running')
                      .map((a) => a.animationName),
    };
  };
  for (const m of motions) {
    const skip = m.moving ? false : skipIn({firefox: noReducedMotion, webkit: noReducedMotion});
    it(`${m.moving ? 'spins' : 'stills'} the disc and the bars with ${m.reducedMotion} motion`,
       {skip}, async (t) => {
         const {page, player} = await openPlayer(t, {reducedMotion: m.reducedMotion});
         const built = await page.evaluate(looks, kPlayerId);
         await player.click('playBtn');
         await player.waitForPlaying();
         await player.waitUntil((root, audio) => audio.currentTime > 1);
         const disc = page.locator(`#${kPlayerId} .disc`);
         const firstDisc = await disc.screenshot();
         await page.waitForTimeout(400);
         const later = await page.evaluate(looks, kPlayerId);
         const laterDisc = await disc.screenshot();
         if (m.moving) {
           // The visualiser turns the disc (drawn on a canvas of its own,
           // or by the element's angle) and draws the bars; the
           // stylesheet's own turn no longer runs.
           assert.ok(!firstDisc.equals(laterDisc), 'the disc does not turn');
           assert.equal(later.canvas, true, 'the bars are not drawn');
           assert.ok(!later.animations.includes(`${kPlayerId}-spin`), `${later.animations}`);
         } else {
           assert.deepEqual(later, built);
         }
       });
  }
});
