// Browser test of the save store under the page: a save cut off by a closed tab is finished byte
// for byte on the next start, a second tab of the game is told that the game is open elsewhere
// instead of writing, and a hidden page pauses the game (which saves on pause).
//
//   ORVALE_WEB_DIR   the built folder (default ../../build/web/out)
//   ORVALE_CHROMIUM  the browser (default /usr/bin/chromium)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './harness.mjs';

let harness, base, browser;

before(async () => {
  harness = await start();
  ({ base, browser } = harness);
});

after(async () => {
  await harness?.stop();
});

async function open(context, init, arg) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (init) await page.addInitScript(init, arg);
  await page.goto(`${base}/orvale.html?scene=demo`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.orvaleTapCount === 0, null, { timeout: 60000 });
  return { page, errors };
}

test('a save cut off by a closed tab is finished exactly on the next start', async () => {
  const context = await browser.newContext();
  // What a tab closed half way through a save leaves: the journal, and the first key written.
  const island = 'a\u0000b 金币 \u{1F41D} "quoted" \\ end';
  const { page, errors } = await open(context, ([island]) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('orvale/Dt_', island);
    localStorage.setItem('orvale/Dt2p_', 'old pause');
    localStorage.setItem('orvale/\u0001journal', JSON.stringify([['Dt_', island], ['Dt2_', 'new date'], ['Dt2p_']]));
  }, [island]);
  const got = await page.evaluate(() => ({
    dt: localStorage.getItem('orvale/Dt_'),
    dt2: localStorage.getItem('orvale/Dt2_'),
    dt2p: localStorage.getItem('orvale/Dt2p_'),
    journal: localStorage.getItem('orvale/\u0001journal'),
  }));
  assert.equal(got.dt, island);
  assert.equal(got.dt2, 'new date');
  assert.equal(got.dt2p, null);
  assert.equal(got.journal, null);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second tab says the game is open elsewhere; a hidden page pauses the game', async () => {
  const context = await browser.newContext();
  const first = await open(context);
  const second = await open(context);
  assert.equal(await first.page.evaluate(() => Module.orvaleOpenElsewhere), false);
  assert.equal(await second.page.evaluate(() => Module.orvaleOpenElsewhere), true);
  const notice = await second.page.evaluate(() => document.getElementById('notice')?.textContent || '');
  assert.match(notice, /open in another tab/);
  assert.equal(await first.page.evaluate(() => document.getElementById('notice')), null);

  // Hidden (a phone sends the tab to the background), then shown again.
  const paused = (page) => page.evaluate(() => Module.orvalePaused === true);
  await first.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await paused(first.page), true);
  await first.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await paused(first.page), false);
  await first.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
  assert.equal(await paused(first.page), true);

  // The first tab closes: a tab opened after it writes again.
  await first.page.close();
  await second.page.close();
  const third = await open(context);
  assert.equal(await third.page.evaluate(() => Module.orvaleOpenElsewhere), false);
  assert.deepEqual([...first.errors, ...second.errors, ...third.errors], []);
  await context.close();
});
