// Browser test of the save store under the page: a save cut off by a closed tab is finished byte
// for byte on the next start, a second tab of the game is told that the game is open elsewhere
// instead of writing and takes over once the first has gone, a hidden page pauses the game (which
// saves on pause), and a write the full storage refuses changes nothing.
//
//   ORVALE_WEB_DIR   the built folder (default ../../build/web/out)
//   ORVALE_CHROMIUM  the browser (default /usr/bin/chromium)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, noLocks, noDatabase, pageNotice, run } from './harness.mjs';

let harness, base, browser;

before(async () => {
  harness = await start();
  ({ base, browser } = harness);
});

after(async () => {
  await harness?.stop();
});

const started = (page, timeout = 60000) =>
  page.waitForFunction(() => typeof Module !== 'undefined' && Module.orvaleTapCount === 0, null, { timeout });

async function open(context, init, arg, query = 'scene=demo') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (init) await page.addInitScript(init, arg);
  await page.goto(`${base}/orvale.html?${query}`);
  await started(page);
  return { page, errors };
}

// The store's developer commands on a developer page: a write (1 when taken, 0 when refused) or a
// read (the value or null).
const storeSet = async (page, key, value) => ((await run(page, { cmd: 'store_set', key, value })).written ? 1 : 0);
const storeGet = async (page, key) => (await run(page, { cmd: 'store_get', key })).value;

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

  // The first tab closes: a tab opened after it writes again, once the browser has let the
  // closed tabs' lock go (that happens a moment after the close, later on a busy machine).
  await first.page.close();
  await second.page.close();
  const third = await open(context);
  // If it still found the lock held, it takes the game over (and starts again) as soon as the
  // lock goes: ask until it answers as the tab that writes.
  let elsewhere = true;
  for (let i = 0; i < 100 && elsewhere; ++i) {
    elsewhere = await third.page.evaluate(() => Module.calledRun ? Module.orvaleOpenElsewhere : true).catch(() => true);
    if (elsewhere) await third.page.waitForTimeout(100);
  }
  assert.equal(elsewhere, false);
  assert.deepEqual([...first.errors, ...second.errors, ...third.errors], []);
  await context.close();
});

// The first tab goes away: the waiting one starts again on what the first saved, as the tab that
// saves, and says so. With the lock interface and, where a browser has none, with the heartbeat.
test('a second tab takes the game over once the first has gone', async () => {
  for (const c of [{ name: 'lock', init: null }, { name: 'heartbeat', init: noLocks }]) {
    const context = await browser.newContext();
    if (c.init) await context.addInitScript(c.init);
    const dev = 'scene=demo&dev=1';
    const first = await open(context, null, null, dev);
    const second = await open(context, null, null, dev);
    assert.equal(await second.page.evaluate(() => Module.orvaleOpenElsewhere), true, c.name);
    assert.match(await pageNotice(second.page), /open in another tab/, c.name);
    assert.equal(await storeSet(second.page, 'who', 'second'), 0, `${c.name}: the second tab does not write`);
    assert.equal(await storeSet(first.page, 'who', 'first'), 1, c.name);

    await first.page.close();
    await second.page.waitForFunction(() => typeof Module !== 'undefined' && Module.orvaleTookOver === true &&
      Module.orvaleTapCount === 0, null, { timeout: 20000 });
    assert.equal(await second.page.evaluate(() => Module.orvaleOpenElsewhere), false, c.name);
    assert.match(await pageNotice(second.page), /saved again/, c.name);
    assert.equal(await storeGet(second.page, 'who'), 'first', `${c.name}: what the first tab saved`);
    assert.equal(await storeSet(second.page, 'who', 'second'), 1, `${c.name}: the second tab writes now`);
    assert.deepEqual([...first.errors, ...second.errors], [], c.name);
    await context.close();
  }
});

// localStorage with room for a little more only, and no database to take what it cannot: a write
// too big is refused and changes nothing; deleting a key frees its room for the next write.
test('a write the full storage refuses changes nothing; a deleted key frees its room', async () => {
  const context = await browser.newContext();
  const { page, errors } = await open(context, noDatabase, null, 'scene=demo&dev=1');
  const room = 'r'.repeat(400000);
  assert.equal(await storeSet(page, 'room', room), 1);
  assert.equal(await storeSet(page, 'small', 'kept'), 1);
  await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 22; size >= 1;) {
      try { localStorage.setItem('filler' + n, 'x'.repeat(size)); ++n; } catch (e) { size >>= 1; }
    }
  });
  const before = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).filter(([k]) => !k.startsWith('filler'))));
  const big = 'b'.repeat(300000);
  assert.equal(await storeSet(page, 'big', big), 0, 'refused');
  assert.equal(await storeGet(page, 'big'), null);
  assert.equal(await storeGet(page, 'small'), 'kept');
  assert.equal(await page.evaluate(() => JSON.stringify(Object.entries(localStorage).filter(([k]) => !k.startsWith('filler')))),
    before, 'localStorage as it was, no journal left');

  assert.equal(await storeSet(page, 'room', null), 1, 'deleted');
  assert.equal(await storeSet(page, 'big', big), 1, 'taken once there is room');
  assert.equal(await storeGet(page, 'big'), big);
  assert.equal(await storeGet(page, 'room'), null);
  assert.equal(await page.evaluate(() => localStorage.getItem('orvale/big')), big);
  assert.deepEqual(errors, []);
  await context.close();
});
