// What a visitor can reach of a player, read in the page: whether its
// visible parts lie inside the window, and whether the middle of each
// control in view (the part of it its scrolling boxes show) is that
// control's own, so that a tap there lands on it. Shared by the tests of
// the window sizes, the compact dock and several players on one page.
import path from 'node:path';

import {makeCover, makeTone} from './harness.mjs';

// Twelve tracks in seven moods: more chips than a phone's width holds and
// more rows than any drawer shows.
const kMoods = ['Focus', 'Night', 'Chill', 'Ambient Drone', 'Late Evening', 'Workout', 'Jazz'];

export function makeManyTracks(dir, count = 12) {
  return Array.from(
      {length: count}, (_, i) => ({
                         media: makeTone(path.join(dir, `m${i}.wav`), 3 + (i % 5), 220 + 30 * i),
                         cover: makeCover(path.join(dir, `m${i}.svg`)),
                         title: `Track number ${i + 1} with a longer title`,
                         artist: `Artist ${i + 1}`,
                         genre: kMoods[i % kMoods.length],
                       }));
}

// The faults of one player as the page shows it now: parts outside the
// window and controls whose middle another element covers.
export function reachFaults(page, id) {
  return page.evaluate((id) => {
    const root = document.getElementById(id);
    const faults = [];
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    const drawer = root.querySelector('.queue-drawer');
    const drawerOpen = !drawer.classList.contains('is-hidden');
    const parts = [root.querySelector('.glass-player')];
    if (drawerOpen) parts.push(drawer);
    for (const part of parts) {
      const b = part.getBoundingClientRect();
      if (b.top < -0.5 || b.left < -0.5 || b.bottom > height + 0.5 || b.right > width + 0.5) {
        faults.push(`${part.className} at ${Math.round(b.left)},${Math.round(b.top)}-${
            Math.round(b.right)},${Math.round(b.bottom)} is outside the window`);
      }
    }
    for (const control of root.querySelectorAll('button, input')) {
      if (!shown(control) || control.closest('[inert]')) continue;
      if (!drawerOpen && drawer.contains(control)) continue;
      // The part of the control that its scrolling boxes let show.
      const box = control.getBoundingClientRect();
      let clip = {left: box.left, top: box.top, right: box.right, bottom: box.bottom};
      for (let e = control.parentElement; e && e !== root.parentElement; e = e.parentElement) {
        const style = getComputedStyle(e);
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        const c = e.getBoundingClientRect();
        clip = {
          left: Math.max(clip.left, c.left),
          top: Math.max(clip.top, c.top),
          right: Math.min(clip.right, c.right),
          bottom: Math.min(clip.bottom, c.bottom),
        };
      }
      // A row or a chip scrolled out of its box is not in view.
      if (clip.right - clip.left < 4 || clip.bottom - clip.top < 4) continue;
      const x = (clip.left + clip.right) / 2;
      const y = (clip.top + clip.bottom) / 2;
      const name = control.id || control.dataset.mood || control.className;
      if (x < 0 || y < 0 || x > width || y > height) {
        faults.push(`${name}: its middle ${Math.round(x)},${Math.round(y)} is outside the window`);
        continue;
      }
      const hit = document.elementFromPoint(x, y);
      if (!hit || !control.contains(hit)) {
        const other = hit ? `${hit.tagName.toLowerCase()}#${hit.id}.${hit.className}` : 'nothing';
        faults.push(`${name}: its middle ${Math.round(x)},${Math.round(y)} hits ${other}`);
      }
    }
    return faults;
  }, id);
}

// Opens what a visitor opens to reach every control: the full player where
// the dock is compact, then the queue drawer. Waits for the transitions.
export async function openEverything(page, id) {
  const toggle = page.locator(`#${id} #dockToggle`);
  if (await toggle.count() && await toggle.isVisible() &&
      (await toggle.getAttribute('aria-expanded')) !== 'true') {
    await toggle.click();
  }
  const queue = page.locator(`#${id} #queueToggle`);
  if ((await queue.getAttribute('aria-expanded')) !== 'true') await queue.click();
  await page.waitForTimeout(450);
}

// Shuts the drawer and the full player again.
export async function shutEverything(page, id) {
  const queue = page.locator(`#${id} #queueToggle`);
  if ((await queue.getAttribute('aria-expanded')) === 'true') await queue.click();
  const toggle = page.locator(`#${id} #dockToggle`);
  if (await toggle.count() && await toggle.isVisible() &&
      (await toggle.getAttribute('aria-expanded')) === 'true') {
    await toggle.click();
  }
  await page.waitForTimeout(450);
}
