// A player takes the arch-points offer on a touch phone: the HUD's offer button opens it, the
// collect button takes a finger one second later ("Free"), the reward panel shows +25 and a tap
// on its claim button sends the points to the counter: the arch points rise by exactly 25.
// Photographed as web_offers_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, widget, shot, until, currency } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });


test('on a phone: take the arch-points offer, claim it, the points arrive', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const before = await currency(page, 'archPoints');
    assert.ok(before >= 0);

    await finger.tap(await widget(page, 'Canvas/HUD/Right/AD'));
    await page.waitForTimeout(1500);
    await shot(page, 'web_offers_1_arch_points.png');
    await finger.tap(await widget(page, 'Canvas/Windows/AD/Card/Collect'));
    await page.waitForTimeout(900);
    await shot(page, 'web_offers_2_reward.png');
    assert.equal(await currency(page, 'archPoints'), before, 'nothing is paid before the claim');

    await finger.tap(await widget(page, 'Canvas/Windows/Reward/Card/Claim'));
    await until(page, (b) => currency('archPoints') >= b + 25, before, 8000);
    await page.waitForTimeout(1500);
    await shot(page, 'web_offers_3_paid.png');
    assert.equal(await currency(page, 'archPoints'), before + 25);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
