// The tile-pack shop on a touch phone, the way a player meets it: the default page has no
// developer menu; the shop button at the end of the dock opens the shop, a pack of houses goes
// into the stack, a locked type stays locked without crowns, the special tab and the upgrade view
// open; a tile from the pack is placed, then held until the replacement panel comes up, and
// replaced for gems: its card comes back. Screenshots web_shop_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, phone, widget, cell, shot, until, frames, play, currency, tiles, stackTiles, shopOpen, buildable} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const recorded = (page) => tiles(page);

test('on a phone: no developer menu, the shop sells a pack of houses into the dock', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await until(page, () => Module.orvaleTapCount === 0 && tiles() === 0 &&
      shopOpen() === 0, null, 60000);
    await frames(page, 20);
    assert.equal(await widget(page, 'Canvas/DevCorner'), null, 'players get no developer corner');
    assert.equal(await widget(page, 'Canvas/DevMenu'), null, 'players get no developer menu');

    await finger.tap(await widget(page, 'Canvas/Dock/Content/AddTiles'));
    await page.waitForTimeout(600);
    assert.equal(await shopOpen(page), 1);
    await shot(page, 'web_shop_basic.png');

    // Forest is locked and a new game has no crowns: neither its unlock part nor its pack does
    // anything. The type stays locked in the economy, the button still shows its lock and its
    // unlock price, no crowns go and no tiles come.
    const forest = 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic1';
    const lockedForest = async (when) => {
      assert.equal((await play(page)).types[1].unlocked, 0, `forest is locked ${when}`);
      assert.ok(await widget(page, `${forest}/Main/Lock`), `the forest button shows its lock ${when}`);
      assert.ok(await widget(page, `${forest}/Side/Unlock`), `the forest button offers its unlock ${when}`);
      assert.equal(await widget(page, `${forest}/Side/Upgrade`), null, `the forest button offers no upgrade ${when}`);
    };
    const crowns = await currency(page, 'crowns');
    assert.equal(crowns, 0);
    await lockedForest('at the start');
    for (const part of ['Side', 'Main']) {
      await finger.tap(await widget(page, `${forest}/${part}`));
      await frames(page, 5);
      await lockedForest(`after a tap on its ${part}`);
      assert.equal(await currency(page, 'crowns'), crowns);
      assert.equal(await stackTiles(page), 0);
      assert.equal(await shopOpen(page), 1, 'the shop stays open');
    }

    await finger.tap(await widget(page, 'Canvas/AddCardsPanel/Sheet/List/TabSpecial'));
    await page.waitForTimeout(300);
    await shot(page, 'web_shop_special.png');
    await finger.tap(await widget(page, 'Canvas/AddCardsPanel/Sheet/List/TabBasic'));
    await page.waitForTimeout(300);

    await finger.tap(await widget(page, 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Side'));
    await page.waitForTimeout(700);
    await shot(page, 'web_shop_upgrades.png');
    await finger.tap(await widget(page, 'Canvas/AddCardsPanel/Sheet/Upgrades/Back'));
    await page.waitForTimeout(700);

    await finger.tap(await widget(page, 'Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main'));
    await until(page, () => stackTiles() === 10, null, 5000);
    assert.equal(await shopOpen(page), 0, 'buying closes the shop');
    await page.waitForTimeout(1500);  // the shop slides away, the dock settles
    assert.ok(await widget(page, 'Canvas/Dock/Content/Card0'), 'the cards are in the dock');
    await shot(page, 'web_shop_bought.png');

    // One of the houses on a buildable cell in the open part of the screen, accepted.
    await finger.tap(await widget(page, 'Canvas/Dock/Content/Card0'));
    await frames(page, 10);
    const cells = await buildable(page);
    let target = null;
    for (const i of cells) {
      const p = await cell(page, i);
      if (p && p.x > 20 && p.x < 370 && p.y > 844 * 0.3 && p.y < 844 * 0.55) { target = { i, p }; break; }
    }
    assert.ok(target, 'no buildable cell on screen');
    await finger.tap(target.p);
    await page.waitForTimeout(700);
    await finger.tap(await widget(page, 'Canvas/BuildButtons/Accept'));
    await until(page, () => tiles() === 1, null, 5000);
    await page.waitForTimeout(1500);  // the camera's glide and the 1 s block
    assert.equal(await stackTiles(page), 9);

    // Held still on the tile: the panel comes up; the replacement costs 5 of the 10 gems.
    await finger.hold(await cell(page, target.i), 500);
    await page.waitForTimeout(600);
    await shot(page, 'web_shop_replace.png');
    await finger.tap(await widget(page, 'Canvas/ReplaceTilePanel/Sheet/Confirm'));
    await until(page, () => tiles() === 0, null, 5000);
    assert.equal(await stackTiles(page), 10, 'the tile is back in the dock');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
