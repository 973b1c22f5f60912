// One tile placed on a touch phone, the way a player does it: hold the top-left corner for the
// developer menu, take the free tiles, tap a card, tap a buildable cell, turn the tile, accept it.
// Board cells and widgets are found through the page's exported position hooks; every step is
// a real finger (DevTools touch events) and is photographed (web_*.png in ORVALE_SHOTS).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { start, shots, frames, Finger } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

// Page position (CSS pixels) of a cell or widget through the game's hooks; null when not shown.
function where(page, hook, arg) {
  return page.evaluate(([hook, arg]) => {
    const v = JSON.parse(Module.ccall(hook, 'string', [typeof arg === 'string' ? 'string' : 'number'], [arg]));
    if (!v) return null;
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + v.cssX, y: r.top + v.cssY, screenX: v.x, screenY: v.y };
  }, [hook, arg]);
}
const widget = (page, p) => where(page, 'orvale_widget_screen_pos', p);
const cell = (page, i) => where(page, 'orvale_cell_screen_pos', i);
const recorded = (page) => page.evaluate(() => Module._orvale_recorded_tile_count());
const buildable = (page) => page.evaluate(() => JSON.parse(Module.ccall('orvale_buildable_cells', 'string', [], [])));
const shot = (page, name) => page.screenshot({ path: path.join(shots, name), scale: 'css' });

async function widgetShown(page, p) {
  await page.waitForFunction((p) => JSON.parse(Module.ccall('orvale_widget_screen_pos', 'string', ['string'], [p])) !== null,
    p, { timeout: 10000 });
  return widget(page, p);
}

test('on a phone: dev menu tiles, a card, a cell, a turn and accept record exactly one tile', async () => {
  const context = await env.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  try {
    await page.goto(`${env.base}/orvale.html?dev=1&tutorial=done`);  // the developer menu is behind ?dev=1
    // Ready, in the game scene (the start scene opens it), with the castle standing.
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.orvaleTapCount === 0 &&
      Module._orvale_recorded_tile_count() === 0 && Module.ccall('orvale_buildable_cells', 'string', [], []) !== '[]',
    null, { timeout: 60000 });
    await frames(page, 20);
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [780, 1688]);
    await shot(page, 'web_1_start.png');
    const finger = await Finger.on(page);

    // The developer menu: a one-second hold on the top-left corner.
    assert.equal(await widget(page, 'Canvas/DevMenu/FreeTiles'), null, 'the menu starts closed');
    const corner = await widget(page, 'Canvas/DevCorner');
    assert.ok(corner && corner.x < 390 / 2 && corner.y < 844 / 4, `corner at ${JSON.stringify(corner)}`);
    await finger.hold(corner, 1300);
    const freeTiles = await widgetShown(page, 'Canvas/DevMenu/FreeTiles');
    await shot(page, 'web_2_dev_menu.png');
    await finger.tap(freeTiles);
    await finger.tap(await widget(page, 'Canvas/DevMenu/Close'));
    assert.equal(await widget(page, 'Canvas/DevMenu/FreeTiles'), null, 'the menu closed');
    await page.waitForTimeout(1200);  // the dock settles
    await shot(page, 'web_3_cards.png');

    // Choose the first card, then a buildable cell that lies in the open board area (not under
    // the dock or the build buttons, which come up above it).
    await finger.tap(await widgetShown(page, 'Canvas/Dock/Content/Card0'));
    await frames(page, 10);
    await shot(page, 'web_4_card_chosen.png');
    const candidates = [];
    for (const i of await buildable(page)) {
      const p = await cell(page, i);
      if (p && p.x > 20 && p.x < 370 && p.y > 844 * 0.2 && p.y < 844 * 0.55) candidates.push({ i, p });
    }
    assert.ok(candidates.length > 0, 'no buildable cell on screen');
    const target = candidates[0];
    await finger.tap(target.p);
    await page.waitForTimeout(700);  // the tile drops onto its cell
    const right = await widgetShown(page, 'Canvas/BuildButtons/Right');
    await shot(page, 'web_5_tile_placed.png');

    await finger.tap(right);
    await page.waitForTimeout(700);  // the turn runs 0.4 s
    await shot(page, 'web_6_tile_turned.png');
    assert.equal(await recorded(page), 0, 'nothing is recorded before accept');

    await finger.tap(await widget(page, 'Canvas/BuildButtons/Accept'));
    await page.waitForFunction(() => Module._orvale_recorded_tile_count() !== 0, null, { timeout: 5000 });
    await page.waitForTimeout(800);
    await shot(page, 'web_7_accepted.png');
    assert.equal(await recorded(page), 1);
    assert.ok(!(await buildable(page)).includes(target.i), 'the cell is built on now');
    // Every press reached the game once: hold, free tiles, close, card, cell, turn, accept.
    assert.equal(await page.evaluate(() => Module._orvale_tap_count()), 7);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
