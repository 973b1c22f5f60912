// Browser test of the web build: serves the built folder on 127.0.0.1, opens it in headless
// Chromium (playwright-core with the system browser), checks WebGL2, that one tap reaches the
// game's input exactly once and that the sound button plays, and takes screenshots. It also
// measures the 50 x 50 board (frame time and draw calls) at 1080x1920 and prints the figures.
//
//   ORVALE_WEB_DIR   the built folder (default ../../build/web/out)
//   ORVALE_CHROMIUM  the browser (default /usr/bin/chromium)
//   ORVALE_SHOTS     where screenshots go (default <web dir>/../web-screenshots)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { start, shots, frames } from './harness.mjs';

let harness, base, browser;

before(async () => {
  harness = await start();
  ({ base, browser } = harness);
});

after(async () => {
  await harness?.stop();
});

// A phone-shaped page: 540x960 CSS pixels at 2x = a 1080x1920 canvas, with touch.
async function openGame(scene) {
  const context = await browser.newContext({
    viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${base}/orvale.html?tutorial=done${scene ? `&scene=${scene}` : ''}`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.orvaleTapCount === 0, null, { timeout: 60000 });
  return { context, page, errors };
}

test('the game starts on WebGL2 and a tap reaches its input exactly once', async () => {
  const { context, page, errors } = await openGame('demo');
  try {
    const gl = await page.evaluate(() => ({
      version: GL.currentContext && GL.currentContext.version,
      webgl2: GL.currentContext && GL.currentContext.GLctx instanceof WebGL2RenderingContext,
      canvas: [Module.canvas.width, Module.canvas.height],
      loadingHidden: document.getElementById('loading').classList.contains('done'),
    }));
    assert.equal(gl.version, 2);
    assert.ok(gl.webgl2);
    assert.deepEqual(gl.canvas, [1080, 1920]);
    assert.ok(gl.loadingHidden);

    await page.touchscreen.tap(270, 500);  // on the board
    await frames(page, 10);
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), 1);
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), 1);

    // The sound button: 150 reference units in from the bottom-right corner (width 1080 -> 540 CSS px).
    const before = await page.evaluate(() => Module.orvaleSoundCount || 0);
    await page.touchscreen.tap(540 - 75, 960 - 75);
    await frames(page, 10);
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), 2);
    assert.equal(await page.evaluate(() => Module.orvaleSoundCount), before + 1);

    // The page itself must not move: no scroll, no zoom.
    const view = await page.evaluate(() => [window.scrollY, window.visualViewport.scale]);
    assert.deepEqual(view, [0, 1]);

    await page.screenshot({ path: path.join(shots, 'web-demo.png') });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a mouse click counts once too', async () => {
  const { context, page } = await openGame('demo');
  try {
    await page.mouse.click(270, 500);
    await frames(page, 10);
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), 1);
  } finally {
    await context.close();
  }
});

test('the default scene draws (screenshot)', async () => {
  const { context, page, errors } = await openGame('');
  try {
    await frames(page, 30);
    await page.screenshot({ path: path.join(shots, 'web-default.png') });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the 50 x 50 board: draw calls and frame time at 1080x1920', async () => {
  const { context, page } = await openGame('bench');
  try {
    await page.waitForFunction(() => Module.orvaleStats && Module.orvaleStats.frames >= 20, null, { timeout: 300000 });
    const s = await page.evaluate(() => Module.orvaleStats);
    console.log(`web board 50x50: ${s.width}x${s.height}, ${s.frameMs.toFixed(2)} ms per frame (game step + draw ` +
      `submission), ${s.drawCalls} draw calls, ${s.meshInstances} mesh instances drawn (${s.culledInstances} outside the view), ${s.uiQuads} ui quads`);
    const fps = await page.evaluate(() => new Promise((ok) => {
      let n = 0; const t0 = performance.now();
      const step = () => (++n < 10 ? requestAnimationFrame(step) : ok(10000 / (performance.now() - t0)));
      requestAnimationFrame(step);
    }));
    console.log(`web board 50x50: ${fps.toFixed(1)} frames per second in headless Chromium (SwiftShader)`);
    await page.screenshot({ path: path.join(shots, 'web-bench.png') });
    assert.equal(s.width, 1080);
    // Instances outside the view are culled; together they must be the whole board.
    assert.ok(s.meshInstances + s.culledInstances >= 2500 * 7, `only ${s.meshInstances} + ${s.culledInstances} instances`);
    assert.ok(s.meshInstances > 0);
    assert.ok(s.drawCalls <= 40, `${s.drawCalls} draw calls`);
  } finally {
    await context.close();
  }
});
