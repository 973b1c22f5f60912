// The island survives the page going away: a player places a tile, the phone puts the tab away
// (the page is hidden, then reloaded), and the tile, the coins and the stack come back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, cell, widgetShown, until, frames } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const state = (page) => page.evaluate(() => ({
  tiles: Module._orvale_recorded_tile_count(),
  coins: Module._orvale_coins(),
  stack: Module._orvale_stack_tile_count(),
}));

test('on a phone: a placed tile is still there after the page was hidden and reloaded', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    assert.equal(await page.evaluate(() => Module._orvale_add_card(0, 0)), 1);
    assert.equal(await page.evaluate(() => Module._orvale_add_card(1, 0)), 1);
    await page.waitForTimeout(1200);
    await finger.tap(await widgetShown(page, 'Canvas/Dock/Content/Card0'));
    await frames(page, 10);
    await finger.tap(await cell(page, 1226));
    await page.waitForTimeout(700);
    await finger.tap(await widgetShown(page, 'Canvas/BuildButtons/Accept'));
    await page.waitForTimeout(1500);
    const before = await state(page);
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
    await until(page, () => Module._orvale_recorded_tile_count() === 1, null, 20000);
    await page.waitForTimeout(1000);
    const after = await state(page);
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
      await finger.tap(await widgetShown(page, 'Canvas/Dock/Content/Card0'));
      await frames(page, 10);
      await finger.tap(await cell(page, cellIndex));
      await page.waitForTimeout(700);
      await finger.tap(await widgetShown(page, 'Canvas/BuildButtons/Accept'));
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
    assert.equal(await page.evaluate(() => Module._orvale_add_card(0, 0)), 1);
    assert.equal(await page.evaluate(() => Module._orvale_add_card(0, 0)), 1);
    await page.waitForTimeout(1200);
    await place(1226);
    await hide();  // saved: one tile
    await page.waitForTimeout(1100);

    // The quota is used up: every write to the storage fails from now on.
    await page.evaluate(() => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await place(1227);
    assert.equal(await page.evaluate(() => Module._orvale_recorded_tile_count()), 2);
    await hide();  // this save fails
    await page.reload();
    await ready(page);
    await until(page, () => Module._orvale_recorded_tile_count() === 1, null, 20000);
  } finally {
    await context.close();
  }
});
