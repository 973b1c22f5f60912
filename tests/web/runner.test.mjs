// Browser test of the page's one entry, orvale_run: runner lines answered against the game in the
// page, a runner tap going through the game's input as a player's does, and what the page refuses.
//
//   ORVALE_WEB_DIR   the built folder (default ../../build/web/out)
//   ORVALE_CHROMIUM  the browser (default /usr/bin/chromium)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, run, state, until } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const line = (page, text) => page.evaluate((t) => Module.ccall('orvale_run', 'string', ['string'], [t]), text);

test('on a phone: runner lines drive the game in the page, a runner tap is a player tap', async () => {
  const { context, page, errors } = await phone(env);
  try {
    await ready(page);
    const taps = await page.evaluate(() => Module.orvaleTapCount);
    assert.equal((await state(page)).shop.open, false);
    const tapped = await run(page, { cmd: 'tap_widget', path: 'Canvas/Dock/Content/AddTiles', id: 4 });
    assert.equal(tapped.ok, true, JSON.stringify(tapped));
    assert.equal(tapped.id, 4);
    await until(page, () => state().shop.open === true, null, 3000);
    assert.equal(await page.evaluate(() => Module.orvaleTapCount), taps + 1, 'the page saw one press');

    // Frames of a command are real frames of 1/60 s, counted once.
    const advanced = await run(page, { cmd: 'advance', seconds: 0.5 });
    assert.equal(advanced.frames_run, 30);

    const refused = [
      [{ cmd: 'screen', width: 100, height: 100 }, /canvas/],
      [{ cmd: 'app_quit' }, /browser closes it/],
      [{ cmd: 'advance', seconds: 11 }, /at most 10 seconds/],
      [{ cmd: 'step', frames: 601 }, /at most 600/],
    ];
    for (const [cmd, why] of refused) {
      const a = await run(page, cmd);
      assert.equal(a.ok, false, JSON.stringify(cmd));
      assert.match(a.error, why);
    }
    assert.equal(JSON.parse(await line(page, 'not json')).ok, false);
    assert.equal(await line(page, '   '), '');
    assert.equal(JSON.parse(await line(page, JSON.stringify({ cmd: 'store_get', key: 'Dt_' }))).ok, false,
      'a player page has no store commands');
    assert.equal((await state(page)).economy.coins >= 0, true, 'the game goes on');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
