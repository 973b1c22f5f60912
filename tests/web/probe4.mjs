import fs from 'node:fs';
import { start, ready, launchProfile, placeTile, hidePage } from './harness.mjs';
const env = await start();
const dir = fs.mkdtempSync('/tmp/orvale-profile-');
let b = await launchProfile(dir);
const { page, finger } = await b.page(`${env.base}/orvale.html?tutorial=done`);
await ready(page);
await page.evaluate(() => Module._orvale_add_card(0, 0));
await page.waitForTimeout(1200);
await placeTile(page, finger, 'Canvas/Dock/Content/Card0', 1226);
await page.waitForTimeout(1500);
for (let i = 0; i < 3; ++i) {
  const t = await page.evaluate(() => new Promise((ok) => {
    const d = Module.orvaleDurable; const gen = Module.ccall('orvale_save_state', 'string', [], []);
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    const t0 = performance.now(); const before = d.done;
    document.dispatchEvent(new Event('visibilitychange'));
    const t1 = performance.now();
    const poll = () => (d.done > before ? ok({ handler: t1 - t0, done: performance.now() - t0, gen: d.done, pending: d.pending }) : setTimeout(poll, 1));
    poll();
  }));
  console.log(t);
  await page.evaluate(() => { Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true }); document.dispatchEvent(new Event('visibilitychange')); });
  await page.waitForTimeout(1500);
}
await b.close(); await env.stop();
