// One tile placed on a touch phone, the way a player does it: hold the top-left corner for the
// developer menu, take the free tiles, tap a card, tap a buildable cell, turn the tile, accept it.
// Board cells and widgets are found through the page's exported position hooks; every step is
// a real finger (DevTools touch events) and is photographed (web_*.png in ORVALE_SHOTS).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, phone, widget, cell, widgetShown, shot, until, frames, tiles, buildable} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const recorded = (page) => tiles(page);

test('on a phone: dev menu tiles, a card, a cell, a turn and accept record exactly one tile', async () => {
  const { context, page, errors, finger } = await phone(env, 'dev=1&tutorial=done');  // the developer menu is behind ?dev=1
  try {
    // Ready, in the game scene (the start scene opens it), with the castle standing.
    await until(page, () => Module.orvaleTapCount === 0 && tiles() === 0 &&
      buildable().length > 0, null, 60000);
    await frames(page, 20);
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [780, 1688]);
    await shot(page, 'web_1_start.png');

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
    await until(page, () => tiles() !== 0, null, 5000);
    await page.waitForTimeout(800);
    await shot(page, 'web_7_accepted.png');
    assert.equal(await recorded(page), 1);
    assert.ok(!(await buildable(page)).includes(target.i), 'the cell is built on now');
    // Every press reached the game once: hold, free tiles, close, card, cell, turn, accept.
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), 7);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
