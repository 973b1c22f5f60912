// The game on a wide page: a desktop browser window shows it as a column of a phone's shape the
// window's height tall, in the middle between the page's bars, with the text at a phone's size;
// clicks land on what the column shows. A turned phone's short, wide page gets a column of the
// same shape.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, widgetShown, run, until, shot, frames, Finger } from './harness.mjs';

let harness;

before(async () => {
  harness = await start();
});

after(async () => {
  await harness?.stop();
});

test('a wide window letterboxes the game as a phone-shaped column', async () => {
  const cases = [
    { what: 'a desktop window', viewport: { width: 1600, height: 900 }, scale: 1, touch: false },
    { what: 'a phone turned on its side', viewport: { width: 844, height: 390 }, scale: 2, touch: true },
  ];
  for (const c of cases) {
    const context = await harness.browser.newContext({
      viewport: c.viewport, deviceScaleFactor: c.scale, hasTouch: c.touch, isMobile: c.touch,
    });
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(`${harness.base}/orvale.html?tutorial=done`);
      await ready(page);
      const box = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { left: r.left, width: r.width, height: r.height, buffer: [Module.canvas.width, Module.canvas.height] };
      });
      const { width: W, height: H } = c.viewport;
      assert.ok(Math.abs(box.height - H) < 1, `${c.what}: fills the height (${box.height})`);
      assert.ok(Math.abs(box.width - H * 390 / 844) < 1, `${c.what}: a phone's shape (${box.width})`);
      assert.ok(Math.abs(box.left - (W - box.width) / 2) < 1, `${c.what}: in the middle (${box.left})`);
      assert.deepEqual(box.buffer, [Math.round(box.width * c.scale), Math.round(box.height * c.scale)]);
      // The coins counter takes the share of the column's width it takes on a phone (about 0.42):
      // the layout and its lettering are a phone's.
      const coins = await run(page, { cmd: 'widget', path: 'Canvas/HUD/Top/Coins' });
      assert.ok(coins.ok && coins.on_screen);
      const share = coins.screen_rect.width / box.buffer[0];
      assert.ok(share > 0.35 && share < 0.5, `${c.what}: the counter's share of the width ${share}`);

      // A click or tap on the dock's shop button opens the shop (once the dock has settled).
      await page.waitForTimeout(1500);
      const button = await widgetShown(page, 'Canvas/Dock/Content/AddTiles');
      assert.ok(button.x > box.left && button.x < box.left + box.width);
      if (c.touch) {
        await (await Finger.on(page)).tap(button);
      } else {
        await page.mouse.move(button.x, button.y);
        await page.mouse.down();
        await frames(page, 3);
        await page.mouse.up();
      }
      await until(page, () => shopOpen() === 1, null, 5000);
      await frames(page, 10);
      await shot(page, `camera_web_${W}x${H}.png`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});
