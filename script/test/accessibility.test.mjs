// Accessibility of the published player, checked by axe-core in the same
// browser after start-up, with the drawer shut and open (by mouse and by
// keyboard), while playing, with missing media and covers, and empty.
// The duplicate-id rules, off by default in axe, are turned on.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {describe, it} from 'node:test';

import {PlayerPage} from './player_page.mjs';
import {kPlayerId, useSampleSite} from './sample_site.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const kRules = {
  'duplicate-id': {enabled: true},
  'duplicate-id-active': {enabled: true},
  'duplicate-id-aria': {enabled: true},
};

async function audit(page) {
  await page.addScriptTag({path: axePath});
  const results = await page.evaluate(
      (rules) => window.axe.run(document, {rules, resultTypes: ['violations']}),
      kRules,
  );
  return results.violations.map((v) => ({
                                  id: v.id,
                                  impact: v.impact,
                                  help: v.help,
                                  targets: v.nodes.map((n) => n.target.join(' ')).slice(0, 5),
                                }));
}

const severe = (violations) =>
    violations.filter((v) => v.impact === 'critical' || v.impact === 'serious');

describe('accessibility', () => {
  let browser;
  let site;
  useSampleSite((b, s) => {
    browser = b;
    site = s;
  });

  const states = [
    {name: 'after start-up', page: 'main', act: async () => {}},
    {
      name: 'with the drawer open, playing, filtered and muted',
      page: 'main',
      act: async (player, page) => {
        await player.click('queueToggle');
        await player.click('playBtn');
        await player.waitForPlaying();
        await page.locator(`#${kPlayerId} .chip[data-mood="night"]`).click();
        await player.click('shuffleBtn');
        await player.click('volumeIcon');
      },
    },
    {
      name: 'with the drawer opened by keyboard and a row focused',
      page: 'main',
      act: async (player, page) => {
        await player.element('queueToggle').focus();
        await page.keyboard.press('Enter');
        await player.openQueue();
        await page.locator(`#${kPlayerId} .queue-row`).nth(2).focus();
        await page.keyboard.press('Enter');
        await player.waitForPlaying();
        await player.element('seek').focus();
        await page.keyboard.press('ArrowRight');
      },
    },
    {
      name: 'with a track that cannot be played and a cover that fails',
      page: 'main',
      missing: ['**/media/dusk.wav', '**/images/dawn.svg'],
      act: async (player) => {
        await player.openQueue();
        await player.click('nextBtn');
        await player.waitForTitle('Drift');
        await player.waitUntil((root) => root.querySelector('.queue-row.is-unplayable'));
      },
    },
    {name: 'with an empty playlist', page: 'empty', act: async () => {}},
  ];
  for (const s of states) {
    it(`has no serious or critical violations ${s.name}`, async (t) => {
      const context = await browser.newContext();
      t.after(() => context.close());
      for (const url of s.missing || [])
        await context.route(url, (route) => route.fulfill({status: 404, body: 'gone'}));
      const page = await context.newPage();
      const player = new PlayerPage(page, kPlayerId);
      await player.open(site.url(s.page));
      await player.waitUntil((root) => root.querySelector('.queue-row, .queue-empty'));
      await s.act(player, page);
      const violations = await audit(page);
      for (const v of violations)
        t.diagnostic(`${v.impact} ${v.id}: ${v.help} (${v.targets.join(', ')})`);
      assert.deepEqual(severe(violations), []);
    });
  }

  // Every player writes the same inner ids, so a page with two players has
  // duplicate ids by its markup; this records what axe makes of that.
  it('reports what two players on one page give', async (t) => {
    const context = await browser.newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    const player = new PlayerPage(page, 'lumora1');
    await player.open(site.url('two'));
    const violations = await audit(page);
    for (const v of violations)
      t.diagnostic(`${v.impact} ${v.id}: ${v.help} (${v.targets.join(', ')})`);
    const fromScript = severe(violations).filter((v) => !v.id.startsWith('duplicate-id'));
    assert.deepEqual(fromScript, []);
  });
});
