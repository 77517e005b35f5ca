// The queue's search at scale, beside the floor: a bare page of the same
// list with a search field that hides the items without every word typed.
// A query is typed a key at a time; for each key, the time from the key to
// the end of the first frame that shows its result (the count of matches
// the list stands at), and over the whole typing the longest main-thread
// task. The first key builds the player's index.
import {traceTasks} from './trace.mjs';

export const kSearchQuery = '1234';

// How many of count tracks titled "Track N" hold the text.
function matchCount(count, text) {
  let n = 0;
  for (let i = 1; i <= count; i++)
    if (String(i).includes(text)) n++;
  return n;
}

// The floor's search: each key compares every item's folded text and
// hides those without every word; the list tells its count.
export const kFloorSearch = `<input id="search" type="search" aria-label="Search">`;
export const kFloorSearchScript = `
const fold = (t) => t.normalize('NFD').replace(/[\\u0300-\\u036f]/g, '').toLowerCase();
const list = document.getElementById('list');
document.getElementById('search').addEventListener('input', (event) => {
  const words = fold(event.target.value).split(/\\s+/).filter(Boolean);
  let count = 0;
  for (const item of list.children) {
    const text = fold(item.textContent);
    const shown = words.every((w) => text.includes(w));
    item.hidden = !shown;
    if (shown) count++;
  }
  list.dataset.count = String(count);
});
`;

// Installed in the page: the time from each key to the end of the first
// frame in which shows() holds, in window.benchSearch.
function watchKeys() {
  window.benchSearch = [];
  document.addEventListener('keydown', (event) => {
    const at = event.timeStamp;
    const expected = window.benchExpect;
    const frame = () => {
      if (!window.benchShows(expected)) return requestAnimationFrame(frame);
      // The frame's end: the first task after it, once painted.
      setTimeout(() => window.benchSearch.push(performance.now() - at), 0);
    };
    requestAnimationFrame(frame);
  }, true);
}

// Types the query into the page's field; returns {firstKey, worstKey,
// longestTask} in ms. isPlayer: the player's page (its drawer is opened
// first), else the floor's.
export async function measureSearch(page, browser, count, isPlayer, playerId) {
  await page.evaluate(watchKeys);
  await page.evaluate(({isPlayer, id}) => {
    window.benchShows = isPlayer ? (expected) => {
      const root = document.getElementById(id);
      const row = root.querySelector('.queue-row');
      // No match shows no row (the list says so instead).
      if (!expected) return !row && !!root.querySelector('.queue-empty');
      return !!row && Number(row.getAttribute('aria-setsize')) === expected;
    } : (expected) => Number(document.getElementById('list').dataset.count) === expected;
  }, {isPlayer, id: playerId});
  const field = isPlayer ? page.locator(`#${playerId} #queueSearch`) : page.locator('#search');
  if (isPlayer &&
      (await page.locator(`#${playerId} #queueToggle`).getAttribute('aria-expanded')) !== 'true')
    await page.locator(`#${playerId} #queueToggle`).click();
  await field.focus();
  await page.waitForTimeout(500);
  const tasks = await traceTasks(browser, page, async () => {
    for (let k = 1; k <= kSearchQuery.length; k++) {
      await page.evaluate((n) => {
        window.benchExpect = n;
      }, matchCount(count, kSearchQuery.slice(0, k)));
      await page.keyboard.press(kSearchQuery[k - 1]);
      await page.waitForFunction((k) => window.benchSearch.length >= k, k, {timeout: 60000});
      await page.waitForTimeout(300);
    }
  });
  const times = await page.evaluate(() => window.benchSearch);
  return {
    searchFirstKey: times[0],
    searchWorstKey: Math.max(...times),
    searchTask: tasks.reduce((m, t) => Math.max(m, t.duration), 0),
  };
}
