// The island survives the page going away: a player places a tile, the phone puts the tab away
// (the page is hidden, then reloaded), and the tile, the coins and the stack come back; a storage
// that is full keeps the island it holds, and a reload right after a save still keeps the newest play.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  start, ready, phone, cell, widgetShown, until, frames, placeTile, hidePage, showPage, fillStorage, noDatabase, saves,
  pageNotice, shot, tiles, stackTiles, currency, addCard, inPage
} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const island = (page) => inPage(page, () => {
  const s = state();
  return { tiles: tiles(s), coins: coins(s), stack: stackTiles(s) };
});

test('on a phone: a placed tile is still there after the page was hidden and reloaded', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    assert.equal(await addCard(page, 0, 0), true);
    assert.equal(await addCard(page, 1, 0), true);
    await page.waitForTimeout(1200);
    await finger.tap(await widgetShown(page, 'Canvas/Dock/Content/Card0'));
    await frames(page, 10);
    await finger.tap(await cell(page, 1226));
    await page.waitForTimeout(700);
    await finger.tap(await widgetShown(page, 'Canvas/BuildButtons/Accept'));
    await page.waitForTimeout(1500);
    const before = await island(page);
    assert.equal(before.tiles, 1);
    assert.equal(before.stack, 1);

    // The tab is put away: hidden (the game saves), then the page is loaded again.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await frames(page, 2);
    await page.reload();
    await ready(page);
    await until(page, () => tiles() === 1, null, 20000);
    await page.waitForTimeout(1000);
    const after = await island(page);
    assert.deepEqual(after, before);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone: with the storage full, the last good save stays and loads', async () => {
  const { context, page, finger } = await phone(env);
  try {
    await ready(page);
    const place = async (cellIndex) => {
      await placeTile(page, finger, 'Canvas/Dock/Content/Card0', cellIndex);
      await page.waitForTimeout(1500);
    };
    const hide = async () => {
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await frames(page, 2);
    };
    assert.equal(await addCard(page, 0, 0), true);
    assert.equal(await addCard(page, 0, 0), true);
    await page.waitForTimeout(1200);
    await place(1226);
    await hide();  // saved: one tile
    await page.waitForTimeout(1100);

    // The quota is used up: every write to the storage, and to the browser's database, fails from now on.
    await page.evaluate(() => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
      IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await place(1227);
    assert.equal(await tiles(page), 2);
    await hide();  // this save fails
    await page.reload();
    await ready(page);
    await until(page, () => tiles() === 1, null, 20000);
  } finally {
    await context.close();
  }
});

// A first session saves a one-tile island; then localStorage is full before the game starts again.
// The island is read all the same. Without the browser's database nothing more can be saved, the
// player is told so and the stored island is left as it was; with it, play goes on being saved.
test('on a phone: a full localStorage at start still shows the stored island', async () => {
  const cases = [
    { name: 'without the database', init: noDatabase, saves: false },
    { name: 'with the database', init: null, saves: true },
  ];
  for (const c of cases) {
    const { context, page, finger } = await phone(env);
    try {
      await ready(page);
      assert.equal(await addCard(page, 0, 0), true);
      assert.equal(await addCard(page, 0, 0), true);
      await page.waitForTimeout(1200);
      await placeTile(page, finger, 'Canvas/Dock/Content/Card0', 1226);
      await page.waitForTimeout(1500);
      await hidePage(page);
      await showPage(page);
      assert.ok((await saves(page)).saveCount > 0, `${c.name}: the first session saved`);
      const stored = await page.evaluate(() => localStorage.getItem('orvale/Dt_'));

      await context.addInitScript(fillStorage);
      if (c.init) await context.addInitScript(c.init);
      await page.reload();
      await ready(page);
      assert.equal(await page.evaluate(() => localStorage.getItem('orvale/Dt_')), stored, `${c.name}: untouched`);
      assert.equal(await tiles(page), 1, `${c.name}: the island shows`);
      const notice = await pageNotice(page);
      if (c.saves) assert.equal(notice, '', `${c.name}: no false alarm`);
      else {
        assert.match(notice, /full.*cannot be saved/i, c.name);
        await shot(page, 'storage-full-notice.png');
      }

      // One more tile, and the page is put away and loaded again.
      await page.waitForTimeout(1200);
      await placeTile(page, finger, 'Canvas/Dock/Content/Card0', 1227);
      await page.waitForTimeout(1500);
      await hidePage(page);
      await page.reload();
      await ready(page);
      await page.waitForTimeout(500);
      assert.equal(await tiles(page), c.saves ? 2 : 1, c.name);
      if (!c.saves) assert.equal(await page.evaluate(() => localStorage.getItem('orvale/Dt_')), stored, c.name);
    } finally {
      await context.close();
    }
  }
});

// A save a moment ago arms the game's one-second limit of repeated saves; what the player does in
// that second is kept all the same when the page is reloaded or closed.
test('on a phone: a change made just after a save survives a reload at once', async () => {
  const { context, page, errors } = await phone(env);
  try {
    await ready(page);
    await hidePage(page);
    await showPage(page);  // saved just now
    const saved = (await saves(page)).saveCount;
    assert.ok(saved > 0);
    await inPage(page, () => {
      run({ cmd: 'set_economy', gems: 777 });
      run({ cmd: 'add_card', groupNr: 1, tileNr: 0 });
    });
    const before = await stackTiles(page);
    await page.reload();
    await ready(page);
    await page.waitForTimeout(500);
    assert.equal(await currency(page, 'gems'), 777);
    assert.equal(await stackTiles(page), before);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
