// A still island in the phone browser: once nothing moves (the player's "reduced motion": no birds,
// nothing spins) the page draws no frame, and the main thread is nearly idle; a finger on the sea
// draws again. The CPU of the page over 10 s (DevTools Performance.getMetrics TaskDuration) is
// printed for docs/performance.md; ORVALE_IDLE_MEASURE_ONLY=1 only measures (for a build from
// before frames were drawn on demand, whose state answer has no "render").
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, state, stillIsland } from './harness.mjs';

const measureOnly = process.env.ORVALE_IDLE_MEASURE_ONLY === '1';
let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

test('a still island draws nothing and leaves the main thread nearly idle', async () => {
  const { context, page, errors, finger } = await phone(env, 'tutorial=done&dev=1');
  try {
    await ready(page);
    await stillIsland(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const before = measureOnly ? null : (await state(page)).render;
    const t0 = await taskSeconds(cdp);
    await page.waitForTimeout(10000);
    const busy = (await taskSeconds(cdp)) - t0;
    console.log(`idle page: main thread busy ${(busy * 1000).toFixed(0)} ms in 10 s = ${(busy * 10).toFixed(1)} % of one core`);
    if (measureOnly) return;
    const after = (await state(page)).render;
    assert.ok(after.framesSkipped > before.framesSkipped, JSON.stringify(after));
    assert.ok(after.framesDrawn - before.framesDrawn <= 4, `drawn while still: ${JSON.stringify({ before, after })}`);

    // A finger on the sea is drawn.
    await finger.tap({ x: 195, y: 600 });
    await page.waitForTimeout(300);
    const touched = (await state(page)).render;
    assert.ok(touched.framesDrawn > after.framesDrawn, JSON.stringify(touched));
    assert.ok(touched.redrawReasons.input > after.redrawReasons.input, JSON.stringify(touched));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
