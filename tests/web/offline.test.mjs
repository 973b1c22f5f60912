// The installed game without a network, and a new build taken on the next start. A copy of the
// built folder is served (so the tests can serve a new build in it), and "offline" is both the
// browser context's offline mode and the server answering nothing: the service worker's own
// requests, which the browser's offline mode does not stop, fail too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  start, ready, phone, cell, widgetShown, frames, inPage, hidePage, showPage, saves, tiles, buildable, addCard, until,
  webDir,
} from './harness.mjs';

const stamp = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../app/web/stamp-worker.sh');
let env;
let dir;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvale-offline-'));
  fs.cpSync(webDir, dir, { recursive: true });
  env = await start({ dir });
});
after(async () => {
  await env?.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// The build the served worker holds.
const servedBuild = () => fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const BUILD = '([0-9a-f]{16})'/)[1];

// A new build in the served folder: the game's script marked with `mark` and, unless `stamped` is
// false, a worker stamped for it (false: the worker of the previous build, as halfway through a
// server changing builds).
function serveBuild(mark, stamped = true) {
  const js = path.join(dir, 'orvale.js');
  fs.writeFileSync(js, fs.readFileSync(path.join(webDir, 'orvale.js'), 'utf8') + `\nwindow.orvaleTestBuild = '${mark}';\n`);
  if (stamped) execFileSync('bash', [stamp, dir], { stdio: 'pipe' });
}

// What the page knows of its offline copy: the page's own record, the build of the worker serving
// it, the build caches and the test build mark its script set.
const offline = (page) => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  return {
    ...Module.orvaleOffline,
    controlled: !!navigator.serviceWorker.controller,
    waiting: !!(reg && reg.waiting),
    caches: (await caches.keys()).filter((k) => k.startsWith('orvale-build-')),
    mark: window.orvaleTestBuild ?? null,
  };
});

// Until the worker of `build` is active with its files in its cache.
const installed = (page, build) => page.waitForFunction(async (b) => {
  const reg = await navigator.serviceWorker.getRegistration();
  if (!reg || !reg.active || reg.active.state !== 'activated') return false;
  const cache = await caches.open(`orvale-build-${b}`);
  return (await cache.keys()).length >= 5;
}, build, { timeout: 60000, polling: 200 });

// A tile placed by touch on a buildable cell the camera shows (the next one when a cell takes no
// tile there, or a coin popup over it takes the tap): the tiles after.
async function placeOne(page, finger) {
  await addCard(page, 0, 0);
  await page.waitForTimeout(1200);
  const before = await tiles(page);
  for (const i of await buildable(page)) {
    const p = await cell(page, i);
    if (!p || p.y < 150 || p.y > 650 || p.x < 30 || p.x > 360) continue;
    // The dock's first card (its path names the card, which may not be the first one made).
    const card = await inPage(page, () => state().stack.cards[0]);
    if (!card.chosen) {
      await finger.tap(await widgetShown(page, card.path));
      await frames(page, 10);
    }
    await finger.tap(p);
    const accept = await widgetShown(page, 'Canvas/BuildButtons/Accept', 2000).catch(() => null);
    if (!accept) continue;
    await page.waitForTimeout(700);  // the tile drops onto its cell
    await finger.tap(accept);
    await until(page, (n) => tiles() > n, before, 5000);
    return tiles(page);
  }
  assert.fail('no buildable cell on screen took the tile');
}

// The page made a save, and shows it: a pause (the page hidden and shown) saves.
async function saved(page) {
  const was = (await saves(page)).saveCount;
  await hidePage(page);
  await showPage(page);
  await until(page, (n) => state().save.saveCount > n, was, 5000);
  return saves(page);
}

test('installed, the game starts, plays and saves with the network off', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const build = servedBuild();
    await installed(page, build);
    const first = await placeOne(page, finger);
    await saved(page);

    // Other addresses than the game's files pass the worker by: a file the server changes is
    // seen changed at once, and without a network it fails instead of coming from a cache.
    const other = path.join(dir, 'elsewhere.txt');
    const get = () => page.evaluate(() => fetch('elsewhere.txt').then((r) => r.text(), () => 'failed'));
    fs.writeFileSync(other, 'one');
    await page.reload();
    await ready(page);
    assert.equal((await offline(page)).controlled, true, 'the reloaded page is served by the worker');
    assert.equal(await get(), 'one');
    fs.writeFileSync(other, 'two');
    assert.equal(await get(), 'two');

    env.network(false);
    await context.setOffline(true);
    const asked = env.served.length;
    await page.reload();
    await ready(page);
    const o = await offline(page);
    assert.equal(o.build, build, 'the page runs the installed build');
    assert.equal(await tiles(page), first, 'the island saved online is there offline');
    assert.equal(await get(), 'failed', 'not the game\'s: the network, which is off');

    const second = await placeOne(page, finger);
    assert.equal(second, first + 1);
    const s = await saved(page);
    assert.ok(s.saveCount > 0 && s.writable, `saved offline: ${JSON.stringify(s)}`);
    await page.reload();
    await ready(page);
    assert.equal(await tiles(page), second, 'the tile placed offline is there after a reload');
    assert.equal(env.served.length, asked, `nothing reached the server: ${env.served.slice(asked)}`);
    // Without a network, Chrome reports the failed look for a newer worker; nothing else may fail.
    assert.deepEqual(errors.filter((e) => !/ServiceWorker|sw\.js|Failed to fetch|ERR_INTERNET_DISCONNECTED/.test(e)), []);
  } finally {
    env.network(true);
    await context.close();
  }
});

test('a new build installs beside the running game and is taken on the next start', async () => {
  const { context, page, errors, finger } = await phone(env);
  try {
    await ready(page);
    const old = servedBuild();
    await installed(page, old);
    await page.reload();
    await ready(page);
    const placed = await placeOne(page, finger);

    // Served meanwhile: the player comes back to the game, which looks for it and installs it.
    serveBuild('new');
    const build = servedBuild();
    assert.notEqual(build, old);
    await hidePage(page);
    await showPage(page);
    await page.waitForFunction(() => Module.orvaleOffline.update === 'waiting', null, { timeout: 60000 });
    let o = await offline(page);
    assert.equal(o.mark, null, 'the running game keeps its build');
    assert.equal(o.build, old);
    assert.deepEqual(o.caches.sort(), [`orvale-build-${old}`, `orvale-build-${build}`].sort());
    assert.ok((await placeOne(page, finger)) === placed + 1, 'the old build plays on');
    await saved(page);

    await page.reload();
    await ready(page);
    o = await offline(page);
    assert.equal(o.mark, 'new', `the next start runs the new build's script: ${JSON.stringify(o)}`);
    assert.equal(o.build, build);
    assert.equal(o.update, 'took-over');
    assert.deepEqual(o.caches, [`orvale-build-${build}`], 'the old build\'s cache is gone');
    assert.equal(await tiles(page), placed + 1, 'the island is the one saved before the new build');

    // A server halfway through changing builds: a worker whose files do not all match it is not
    // installed, and the game keeps the whole build it has.
    serveBuild('other');
    serveBuild('half', false);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !reg.installing && !reg.waiting;
    }, null, { timeout: 60000, polling: 200 });
    await page.reload();
    await ready(page);
    o = await offline(page);
    assert.equal(o.mark, 'new', 'never the half-changed build\'s script');
    assert.equal(o.build, build);
    assert.deepEqual(o.caches, [`orvale-build-${build}`]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
