// The player's own keys, through real key presses: Esc and the drawer's
// focus, and the letters and Space while the focus is inside the player,
// which leave a text field and the rest of the page alone.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {focused, PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

describe('player keys', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  async function openPlayer(t) {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, kPlayerId);
    await player.open(site.url('main'));
    await player.waitUntil((root) => root.querySelector('#duration').textContent === '0:06');
    return {page, player};
  }

  const expanded = (player) => player.element('queueToggle').getAttribute('aria-expanded');

  it('opens the drawer onto the active row and shuts it with Esc', async (t) => {
    const {page, player} = await openPlayer(t);
    await player.element('queueToggle').focus();
    await page.keyboard.press('Enter');
    assert.equal(await expanded(player), 'true');
    assert.equal(await focused(page), 'queue-row:Dawn', 'the first row is the active one');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');  // plays Ember, the fourth row
    await player.waitForTitle('Ember');
    await page.keyboard.press('Escape');
    assert.equal(await expanded(player), 'false');
    assert.equal(await focused(page), 'queueToggle');
    await page.keyboard.press('Space');
    assert.equal(await focused(page), 'queue-row:Ember');
    // Esc from a chip too; a mouse opening leaves the focus where it was.
    await page.locator(`#${kPlayerId} .chip[data-mood="night"]`).focus();
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'queueToggle');
    await player.click('queueToggle');
    assert.equal(await expanded(player), 'true');
    assert.equal(await focused(page), 'queueToggle');
    // Esc with the drawer shut is the page's.
    await player.click('queueToggle');
    await player.element('playBtn').focus();
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'playBtn');
  });

  it('plays, mutes, seeks and steps by letters and Space inside the player', async (t) => {
    const {page, player} = await openPlayer(t);
    await player.openQueue();
    await page.locator(`#${kPlayerId} .queue-row`).nth(3).click();  // Ember, 65 s
    await player.waitForPlaying();
    await player.element('seek').focus();
    await page.keyboard.press('Space');
    await player.waitUntil((root, audio) => audio.paused);
    await player.seekTo(20);
    const at = () =>
        page.evaluate((id) => document.querySelector(`#${id} #audio`).currentTime, kPlayerId);
    await page.keyboard.press('l');
    assert.ok(Math.abs((await at()) - 30) < 0.01, `L: at ${await at()}`);
    await page.keyboard.press('j');
    await page.keyboard.press('j');
    assert.ok(Math.abs((await at()) - 10) < 0.01, `J: at ${await at()}`);
    await page.keyboard.press('ArrowRight');
    assert.ok(Math.abs((await at()) - 20) < 0.01, `the seek bar's arrow: at ${await at()}`);

    // Space on a button is the button's own press; K plays and pauses on it.
    await player.element('shuffleBtn').focus();
    await page.keyboard.press('Space');
    assert.equal(await player.element('shuffleBtn').getAttribute('aria-pressed'), 'true');
    assert.equal((await player.state()).paused, true);
    await page.keyboard.press('Space');  // shuffle off again
    await page.keyboard.press('k');
    await player.waitForPlaying();
    await page.keyboard.press('K');
    await player.waitUntil((root, audio) => audio.paused);

    await page.keyboard.press('m');
    assert.equal((await player.state()).muted, true);
    await page.keyboard.press('m');
    assert.equal((await player.state()).muted, false);

    await page.keyboard.press('n');
    await player.waitForTitle('Fog');
    await page.keyboard.press('p');
    await player.waitForTitle('Ember');
    // Ctrl with a letter is the browser's.
    await page.keyboard.press('Control+m');
    assert.equal((await player.state()).muted, false);
  });

  it('takes no key from a text field or from the page outside the player', async (t) => {
    const {page, player} = await openPlayer(t);
    await page.evaluate(() => {
      const field = document.createElement('input');
      field.id = 'pageField';
      document.body.prepend(field);
      const area = document.createElement('textarea');
      area.id = 'pageArea';
      document.body.prepend(area);
    });
    const before = await player.state();
    for (const id of ['pageField', 'pageArea']) {
      await page.locator(`#${id}`).focus();
      await page.keyboard.type('k m n p j l ');
      assert.equal(await page.locator(`#${id}`).inputValue(), 'k m n p j l ');
    }
    await page.evaluate(() => document.activeElement.blur());
    for (const key of ['k', 'Space', 'm', 'n', 'l']) await page.keyboard.press(key);
    const after = await player.state();
    assert.deepEqual(
        [after.title, after.paused, after.muted, after.currentTime],
        [before.title, before.paused, before.muted, before.currentTime]);
  });
});
