import fs from 'node:fs';
import { start, launchProfile } from './harness.mjs';
const env = await start();
const dir = fs.mkdtempSync('/tmp/orvale-profile-');
let b = await launchProfile(dir);
let { page } = await b.page(`${env.base}/icon.svg`);
await page.evaluate(() => { localStorage.setItem('a', 'x'); });
const wait = Number(process.argv[2]);
await new Promise((ok) => setTimeout(ok, wait * 1000));
if (process.argv[3] === 'close') { await b.browser.close(); await new Promise((ok) => setTimeout(ok, 3000)); }
await b.kill();
b = await launchProfile(dir);
({ page } = await b.page(`${env.base}/icon.svg`));
console.log(wait, process.argv[3], 'got', await page.evaluate(() => localStorage.getItem('a')));
await b.close(); await env.stop();
