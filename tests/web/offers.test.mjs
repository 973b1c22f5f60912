// A player takes the arch-points offer on a touch phone: the HUD's offer button opens it, the
// collect button takes a finger one second later ("Free"), the reward panel shows +25 and a tap
// on its claim button sends the points to the counter: the arch points rise by exactly 25.
// Photographed as web_offers_*.png in ORVALE_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { start, shots, frames, Finger } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

function widget(page, p) {
  return page.evaluate((p) => {
    const v = JSON.parse(Module.ccall('orvale_widget_screen_pos', 'string', ['string'], [p]));
    if (!v) return null;
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + v.cssX, y: r.top + v.cssY };
  }, p);
}
const currency = (page, n) => page.evaluate((n) => Module.ccall('orvale_currency', 'number', ['string'], [n]), n);
const shot = (page, name) => page.screenshot({ path: path.join(shots, name), scale: 'css' });

test('on a phone: take the arch-points offer, claim it, the points arrive', async () => {
  const context = await env.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  try {
    await page.goto(`${env.base}/orvale.html?tutorial=done`);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module._orvale_coins &&
      Module._orvale_coins() >= 0, null, { timeout: 60000 });
    await frames(page, 20);
    const finger = await Finger.on(page);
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
    await page.waitForFunction((b) => Module.ccall('orvale_currency', 'number', ['string'], ['archPoints']) >= b + 25,
      before, { timeout: 8000 });
    await page.waitForTimeout(1500);
    await shot(page, 'web_offers_3_paid.png');
    assert.equal(await currency(page, 'archPoints'), before + 25);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
