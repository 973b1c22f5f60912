// The phone's page reloaded at random moments of play keeps its island: after each reload the
// tiles, the stack and the gems are those of the moment before it, and the coins no fewer (the
// page saves as it goes away, whatever it was doing, even right after another save).
//
//   ORVALE_RELOADS      reloads (default 6: each move once)
//   ORVALE_RELOAD_SEED  the seed of the moves and moments (default 17)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, ready, phone, cell, placeTile, hidePage, showPage, play, saves, buildable, addCard, setBalance, inPage} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const reloads = Number(process.env.ORVALE_RELOADS || 6);
const seed = Number(process.env.ORVALE_RELOAD_SEED || 17);

// mulberry32: a small seeded generator, the same moves for the same seed.
function random(s) {
  return () => {
    s = (s + 0x6d2b79f5) | 0;
    let t = Math.imul(s ^ (s >>> 15), 1 | s);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const island = async (page) => ({
  ...(await inPage(page, () => {
    const s = state();
    return { tiles: tiles(s), stack: stackTiles(s), gems: currency('gems', s) };
  })),
  coins: (await play(page)).coins,
});

// A tile on a buildable cell the camera shows; false when there is none.
async function placeSomewhere(page, finger, rnd) {
  const cells = await buildable(page);
  for (let tries = 0; tries < 8 && cells.length; ++tries) {
    const i = cells.splice(Math.floor(rnd() * cells.length), 1)[0];
    const p = await cell(page, i);
    if (!p || p.y < 150 || p.y > 650 || p.x < 30 || p.x > 360) continue;
    await placeTile(page, finger, 'Canvas/Dock/Content/Card0', i);
    await page.waitForTimeout(1200);
    return true;
  }
  return false;
}

test('on a phone: reloads at random moments keep the island', async (t) => {
  const rnd = random(seed);
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    await addCard(page, 0, 0);
    await page.waitForTimeout(1200);
    assert.ok(await placeSomewhere(page, finger, rnd), 'a first tile');
    const moves = ['place', 'card', 'gems', 'pause', 'collect', 'nothing'];
    // The moves in a seeded order, each once in every round of six.
    const order = [];
    while (order.length < reloads) {
      const round = [...moves];
      while (round.length) order.push(round.splice(Math.floor(rnd() * round.length), 1)[0]);
    }
    for (let i = 0; i < reloads; ++i) {
      const move = order[i];
      if (move === 'place') {
        await addCard(page, 0, 0);
        await page.waitForTimeout(1200);
        await placeSomewhere(page, finger, rnd);
      } else if (move === 'card') {
        await addCard(page, Math.floor(rnd() * 2), 0);
      } else if (move === 'gems') {
        await setBalance(page, 'gems', Math.floor(rnd() * 1000));
      } else if (move === 'pause') {
        // Put away and back (a save), and a card at once: within the game's one-second limit.
        await hidePage(page);
        await showPage(page);
        await addCard(page, 1, 0);
      } else if (move === 'collect') {
        const p = (await play(page)).coinPopups.find((c) => c.state === 'offering' && c.shown);
        if (p) await finger.tap({ x: p.cssX, y: p.cssY });  // reloaded with the pieces maybe still flying
      }
      // Half of the reloads come within 0.3 s of the move (of a save, after a pause), the others later.
      await page.waitForTimeout(Math.floor(rnd() < 0.5 ? rnd() * 300 : rnd() * 1500));
      const was = await island(page);
      const saved = (await saves(page)).saveCount;
      await page.reload();
      await ready(page);
      await page.waitForTimeout(300);
      const now = await island(page);
      t.diagnostic(`reload ${i + 1} after ${move} (${saved} saves before): ${JSON.stringify(was)} -> ${JSON.stringify(now)}`);
      assert.ok(now.tiles >= 1, `reload ${i + 1}: never a new game`);
      assert.deepEqual({ tiles: now.tiles, stack: now.stack, gems: now.gems },
        { tiles: was.tiles, stack: was.stack, gems: was.gems }, `reload ${i + 1} after ${move}`);
      assert.ok(now.coins >= was.coins - 1e-6, `reload ${i + 1}: coins ${now.coins} < ${was.coins}`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
