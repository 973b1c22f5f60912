// A save made as the page goes to the background is on disk, not only in the browser's memory: a
// player places a tile, the phone hides the page and then ends the browser (SIGKILL of every
// process) a few seconds later; the browser started again on the same profile shows the tile.
//
//   ORVALE_KILL_DELAYS  seconds between hiding and the kill, comma separated (default 1,3; a kill within
//                       about 0.1 s of hiding can still come before the database's commit)
//   ORVALE_KILL_TRIES   tries of each delay (default 1)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { start, ready, launchProfile, placeTile, hidePage, tiles, addCard} from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

const delays = (process.env.ORVALE_KILL_DELAYS || '1,3').split(',').map(Number);
const tries = Number(process.env.ORVALE_KILL_TRIES || 1);

// One try: a fresh profile, one tile placed, the page hidden, the browser killed `delay` s later.
// Answers the tiles the browser shows when started again.
async function hideAndKill(delay) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvale-profile-'));
  let b = await launchProfile(dir);
  try {
    const { page, finger } = await b.page(`${env.base}/orvale.html?tutorial=done`);
    await ready(page);
    assert.equal(await addCard(page, 0, 0), true);
    await page.waitForTimeout(1200);
    await placeTile(page, finger, 'Canvas/Dock/Content/Card0', 1226);
    await page.waitForTimeout(1500);
    assert.equal(await tiles(page), 1, 'the tile was placed');
    await hidePage(page);
    if (delay > 0) await new Promise((ok) => setTimeout(ok, delay * 1000));
    await b.kill();

    b = await launchProfile(dir);
    const again = await b.page(`${env.base}/orvale.html?tutorial=done`);
    await ready(again.page);
    await again.page.waitForTimeout(500);
    return await tiles(again.page);
  } finally {
    await b.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('on a phone: a tile saved as the page was hidden survives the browser being killed', async (t) => {
  const table = [];
  for (const delay of delays) {
    let kept = 0;
    for (let i = 0; i < tries; ++i) if ((await hideAndKill(delay)) === 1) ++kept;
    table.push({ delay, kept, tries });
    t.diagnostic(`killed ${delay} s after hiding: the tile kept in ${kept} of ${tries}`);
  }
  assert.deepEqual(table.filter((r) => r.kept !== r.tries), [], 'every try keeps the tile');
});
