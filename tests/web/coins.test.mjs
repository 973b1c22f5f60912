// A player earns coins on a touch phone: a houses tile turned onto the castle's houses closes a
// group, its coin popup appears over the group, a finger taps it, the coins fly to the counter
// and the balance rises by exactly the popup's amount (2: the group's size) once they land.
// Photographed as web_coins_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, widgetShown, shot, until, coins, placeTile, addCard} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });


test('on a phone: close a group, tap its coin popup, the coins arrive', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const start = await coins(page);

    // One houses tile with a single houses edge.
    assert.equal(await addCard(page, 0, 0), true);
    await page.waitForTimeout(1200);
    // South-east of the castle, turned three steps: its houses meet the castle's.
    await placeTile(page, finger, 'Canvas/Dock/Content/Card0', 1226, 3);
    await page.waitForTimeout(1500);
    const popup = await widgetShown(page, 'CoinPopupCanvas/CoinPopup');
    assert.ok(popup.x > 0 && popup.x < 390 && popup.y > 844 * 0.15 && popup.y < 844 * 0.75, JSON.stringify(popup));
    await shot(page, 'web_coins_1_popup.png');
    assert.equal(await coins(page), start, 'nothing is paid before the tap');

    await finger.tap(popup);
    await page.waitForTimeout(900);
    await shot(page, 'web_coins_2_flying.png');
    await until(page, (s) => coins() > s, start, 5000);
    await page.waitForTimeout(1500);
    await shot(page, 'web_coins_3_paid.png');
    assert.equal(await coins(page), start + 2);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
