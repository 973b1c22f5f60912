// What the browser tests share: the built folder served on 127.0.0.1, headless Chromium
// (playwright-core with the system browser), and real finger input through the DevTools protocol.
//
//   ORVALE_WEB_DIR   the built folder (default ../../build/web/out)
//   ORVALE_CHROMIUM  the browser (default /usr/bin/chromium)
//   ORVALE_SHOTS     where screenshots go (default <web dir>/../web-screenshots)
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(process.env.ORVALE_WEB_DIR || path.join(here, '../../build/web/out'));
export const shots = path.resolve(process.env.ORVALE_SHOTS || path.join(webDir, '../web-screenshots'));
const browserPath = process.env.ORVALE_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// Serves the build (or the folder `dir`) and starts the browser; stop() undoes both.
// `env.network(false)` takes the server off the network as a phone without one sees it: every
// request then fails, the service worker's own included; `env.served` lists the paths answered.
// The page and the service worker are sent with "Cache-Control: no-cache", as scripts/serve-web.sh does.
export async function start({ dir = webDir } = {}) {
  assert.ok(fs.existsSync(path.join(dir, 'orvale.html')), `no web build in ${dir} (scripts/build-web.sh)`);
  fs.mkdirSync(shots, { recursive: true });
  let online = true;
  const served = [];
  const server = http.createServer((req, res) => {
    if (!online) {
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, 'http://x');
    const file = path.join(dir, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    served.push(url.pathname);
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (/(\.html|\/sw\.js)$/.test(url.pathname)) headers['Cache-Control'] = 'no-cache';
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const browser = await chromium.launch({ executablePath: browserPath, headless: true });
  return {
    base: `http://127.0.0.1:${server.address().port}`,
    browser,
    served,
    network(on) { online = on; },
    async stop() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
    },
  };
}

// Resolves after n animation frames of the page.
export const frames = (page, n) => page.evaluate((n) => new Promise((ok) => {
  const step = (k) => (k ? requestAnimationFrame(() => step(k - 1)) : ok());
  step(n);
}), n);

// A finger on the page (CSS pixels from the page's top-left corner): down, held for `ms`, up.
// Unlike a synthetic tap, press and release reach the game in different frames, as with a person.
export class Finger {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async on(page) {
    return new Finger(page, await page.context().newCDPSession(page));
  }

  async press(x, y, ms) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await frames(this.page, 2);
    if (ms) await this.page.waitForTimeout(ms);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await frames(this.page, 2);
  }

  tap(p) { return this.press(p.x, p.y, 0); }
  hold(p, ms) { return this.press(p.x, p.y, ms); }
}

// The page side of the game's one entry, orvale_run: a game runner command (docs/game-runner.md)
// in, its answer out. Source text, put in front of whatever runs in the page (`inPage`, `until`):
//   run(cmd)          the answer of one command object
//   state()           the state answer
//   pagePoint(x, y)   a screen point of the game (canvas pixels, y up) as page CSS pixels {x, y},
//                     with the canvas pixels as screenX, screenY
//   cellAt(i), widgetAt(path)  where a board cell's centre or a widget's centre shows; null when not
//   tiles(), stackTiles(), coins(), currency(name), shopOpen(), buildable(), play(), label(path):
//                     what the state answer says of them (-1 or null without a game scene)
export const PAGE = `
const run = (c) => JSON.parse(Module.ccall('orvale_run', 'string', ['string'], [JSON.stringify(c)]));
const state = () => run({ cmd: 'state' });
const pagePoint = (x, y) => {
  const c = Module.canvas, r = c.getBoundingClientRect(), k = c.width / r.width;
  return { x: r.left + x / k, y: r.top + (c.height - y) / k, screenX: x, screenY: y, cssX: x / k, cssY: (c.height - y) / k };
};
const cellAt = (i) => { const a = run({ cmd: 'cell_point', index: i }); return a.ok ? pagePoint(a.x, a.y) : null; };
const widgetAt = (path) => {
  const a = run({ cmd: 'widget', path });
  if (!a.ok || !a.on_screen) return null;
  const r = a.screen_rect;
  return pagePoint(r.x + r.width * 0.5, r.y + r.height * 0.5);
};
const tiles = (s = state()) => (s.economy ? s.economy.hexTiles.length : -1);
const stackTiles = (s = state()) => (s.stack ? s.stack.cards.reduce((n, c) => n + c.nrOfCards, 0) : -1);
const coins = (s = state()) => (s.economy ? s.economy.coins : -1);
const currency = (n, s = state()) =>
  (s.economy && ['coins', 'crowns', 'gems', 'archPoints'].includes(n) ? s.economy[n] : -1);
const shopOpen = (s = state()) => (s.shop && 'open' in s.shop ? (s.shop.open ? 1 : 0) : -1);
const buildable = (s = state()) => (s.cells || []).filter((c) => c.state === 'canBuild').map((c) => c.index);
// What a player earns and spends: the balances, the catalogue, the dock's cards, the coin popups
// (with their page point cssX, cssY from the canvas's corner) and the pieces in the air.
const play = (s = state()) => {
  if (!s.economy) return null;
  const e = s.economy;
  return {
    coins: e.coins, coins_max: e.coins_max, crowns: e.crowns, gems: e.gems, builded_banks: e.builded_banks,
    builded_tax_collectors: e.builded_tax_collectors, types: e.types, cards: s.stack ? s.stack.cards : [],
    coinPopups: (s.coinPopups || []).map((p) => { const q = pagePoint(p.x, p.y); return { ...p, cssX: q.cssX, cssY: q.cssY }; }),
    piecesFlying: s.rewardPieces ? s.rewardPieces.flying.length : 0, notification: s.notification ?? null,
  };
};
// The first-run and bank tutorials (running, tutNr, tutNr8_nr, initTutorialDone, bankTutNr,
// bankTutorialDone, layerShown, text, ...), the doubled-income bonus (level, secondsLeft, multiplier,
// hudTimer, ...) and what the economy earns beyond the currencies; null without a game scene.
const tutorialState = (s = state()) => s.tutorial ?? null;
const bonusState = (s = state()) => (s.offers && s.offers.bonus) ?? null;
const economyState = (s = state()) => (!s.economy ? null : {
  coins_max: s.economy.coins_max, coinsPerMin: s.economy.coinsPerMin, builded_banks: s.economy.builded_banks,
  builded_tax_collectors: s.economy.builded_tax_collectors, secondsAway: s.save ? s.save.secondsDifference : 0,
  welcomeShown: !!(s.welcome && s.welcome.open),
});
// The label shown at path (its own or the first under it) as { text: with markup, plain }; null when hidden.
const label = (path) => {
  const w = run({ cmd: 'widget', path });
  if (!w.ok || !w.active) return null;
  const t = run({ cmd: 'text', path });
  return t.ok ? { text: t.text, plain: t.plain } : null;
};
`;

// Runs `fn(arg)` in the page with the entry's helpers above in reach.
export const inPage = (page, fn, arg = null) =>
  page.evaluate(`(() => { ${PAGE} return (${fn})(${JSON.stringify(arg)}); })()`);
// One runner command against the game in the page: its answer.
export const run = (page, cmd) => inPage(page, (c) => run(c), cmd);
export const state = (page) => inPage(page, () => state());

// Waits until `predicate(arg)` holds in the page (the helpers above in reach), once the game's
// runtime has started. A call into the game before then throws, which counts as "not yet".
export function until(page, predicate, arg = null, timeout = 10000) {
  const expr = `(() => { try { ${PAGE} return typeof Module !== 'undefined' && !!Module.calledRun &&
    !!(${predicate})(${JSON.stringify(arg)}); } catch (e) { return false; } })()`;
  return page.waitForFunction(expr, null, { timeout, polling: 50 });
}

// The game is up in its game scene with the castle standing, and has drawn a few frames.
export async function ready(page) {
  // Generous: a busy machine compiles the wasm and starts several browsers at once.
  await until(page, () => { const s = state(); return coins(s) >= 0 && buildable(s).length > 0; }, null, 120000);
  await frames(page, 20);
}

// Page position (CSS pixels) of a board cell or a widget; null when it is not shown. screenX,
// screenY are the canvas pixels.
export const widget = (page, p) => inPage(page, (p) => widgetAt(p), p);
export const cell = (page, i) => inPage(page, (i) => cellAt(i), i);

// The widget's position once it shows.
export async function widgetShown(page, p, timeout = 10000) {
  await until(page, (p) => widgetAt(p) !== null, p, timeout);
  return widget(page, p);
}

export const shot = (page, name) => page.screenshot({ path: path.join(shots, name), scale: 'css' });

// A phone: 390x844 CSS pixels at 2x with touch, page errors and console errors collected.
export async function phone(env, query = 'tutorial=done', viewport = { width: 390, height: 844 }) {
  const context = await env.browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${env.base}/orvale.html?${query}`);
  return { context, page, errors, finger: await Finger.on(page) };
}

// ---- what the game shows, read from the runner's state answer

export const coins = (page) => inPage(page, () => coins());
export const currency = (page, n) => inPage(page, (n) => currency(n), n);
export const tiles = (page) => inPage(page, () => tiles());
export const stackTiles = (page) => inPage(page, () => stackTiles());
export const shopOpen = (page) => inPage(page, () => shopOpen());
export const buildable = (page) => inPage(page, () => buildable());
// Coins, cap, crowns, gems, the catalogue, the dock's cards, the coin popups, pieces in flight.
export const play = (page) => inPage(page, () => play());
// The label at `path` (or the first one under it) as { text: with markup, plain }; null when hidden.
export const label = (page, p) => inPage(page, (p) => label(p), p);
export const labelText = async (page, p) => (await label(page, p))?.plain ?? null;

// ---- set-ups that stand for play a test does not repeat (runner commands; true when done)

// A balance a player could have earned ("coins", "crowns", "gems", "archPoints").
export const setBalance = async (page, name, value) => (await run(page, { cmd: 'set_economy', [name]: value })).ok;
// One tile of catalogue entry `groupNr`, shape `tileNr`, into the stack.
export const addCard = async (page, groupNr, tileNr = 0) =>
  (await run(page, { cmd: 'add_card', groupNr, tileNr })).ok;
// Coins added (a negative amount spends) as a reward or a purchase would: the coins held after.
export const addCoins = async (page, amount) => (await run(page, { cmd: 'add_coins', amount })).coins;
// Resource `index` raised to `amount` (never lowered) as closing groups would: the amount after.
export async function setResource(page, index, amount) {
  const have = (await state(page)).economy.resources[index];
  await run(page, { cmd: 'dev_resource', index, amount: Math.max(0, amount - have) });
  return (await state(page)).economy.resources[index];
}

// ---- what a player does

// Taps the card at `cardPath`, then cell `cellIndex`, turns the tile right `turns` times and
// accepts it.
export async function placeTile(page, finger, cardPath, cellIndex, turns = 0) {
  // A card still chosen (after an accept) places again; a tap on it would put it down.
  const chosen = await inPage(page, (p) => state().stack.cards.some((c) => c.path === p && c.chosen), cardPath);
  if (!chosen) {
    await finger.tap(await widgetShown(page, cardPath));
    await frames(page, 10);
  }
  await finger.tap(await cell(page, cellIndex));
  await page.waitForTimeout(700);  // the tile drops onto its cell
  for (let i = 0; i < turns; ++i) {
    await finger.tap(await widgetShown(page, 'Canvas/BuildButtons/Right'));
    await page.waitForTimeout(600);  // the turn runs 0.4 s
  }
  await finger.tap(await widgetShown(page, 'Canvas/BuildButtons/Accept'));
}

// Taps a coin popup at `p` and waits until its pieces have all landed: { paid, coins } then.
export async function collect(page, finger, p) {
  const before = await coins(page);
  await finger.tap(p);
  await until(page, (b) => { const s = state(); return coins(s) > b && play(s).piecesFlying === 0; }, before, 6000);
  const after = await coins(page);
  return { paid: after - before, coins: after };
}

// ---- a browser of its own on a profile folder, to be killed like a phone kills it

// Chromium on the profile folder `dir` (kept on disk, unlike a test context), in a process group of
// its own. `kill()` ends the whole group with SIGKILL, as a phone ending the browser does: nothing
// gets to flush. `page(url)` opens a phone-sized page (390x844 at 2x, touch) and waits for nothing.
export async function launchProfile(dir) {
  const { spawn } = await import('node:child_process');
  const child = spawn(browserPath, ['--headless=new', '--no-sandbox', '--remote-debugging-port=0',
    `--user-data-dir=${dir}`, '--no-first-run', '--no-default-browser-check', 'about:blank'],
  { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const ws = await new Promise((ok, no) => {
    let text = '';
    const timer = setTimeout(() => no(new Error(`chromium did not start: ${text}`)), 30000);
    child.stderr.on('data', (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\S+)/);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); no(new Error(`chromium ended (${code}): ${text}`)); });
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(ws);
  const context = browser.contexts()[0];
  let gone = false;
  const exited = new Promise((ok) => child.on('exit', ok));
  return {
    browser,
    context,
    pid: child.pid,
    async page(url) {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
      await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(url);
      return { page, errors, finger: new Finger(page, cdp) };
    },
    async kill() {
      if (gone) return;
      gone = true;
      try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* ended already */ }
      await exited;
    },
    async close() {
      if (gone) return;
      await browser.close().catch(() => {});
      await this.kill();
    },
  };
}

// The page goes to the background as on a phone: the document says it is hidden and tells the page.
export const hidePage = (page) => page.evaluate(() => {
  Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
  Object.defineProperty(document, 'hidden', { value: true, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
});
export const showPage = (page) => page.evaluate(() => {
  Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
  Object.defineProperty(document, 'hidden', { value: false, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
});

// Init scripts for pages of a context (page.addInitScript / context.addInitScript).
// Fills localStorage to its last byte before the page runs, unless sessionStorage says "orvale-free".
export function fillStorage() {
  if (sessionStorage.getItem('orvale-free')) return;
  let n = 0;
  for (let size = 1 << 22; size >= 1;) {
    try { localStorage.setItem('filler' + n, 'x'.repeat(size)); ++n; } catch (e) { size >>= 1; }
  }
}
// A browser without the database (IndexedDB).
export function noDatabase() {
  Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true });
}
// A browser without the lock interface (navigator.locks).
export function noLocks() {
  Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
}
// The saves, from the state answer's "save": saveCount, lastSaveResult, playerNotice, writable
// (the store takes writes), generation and fromDatabase (the browser store's durable copy).
export const saves = (page) => inPage(page, () => {
  const s = state().save || {};
  const store = s.store || {};
  return { saveCount: s.saveCount ?? 0, lastSaveResult: s.lastSaveResult ?? '', playerNotice: s.playerNotice ?? '',
    writable: !!store.writable, generation: store.generation ?? 0, fromDatabase: !!store.fromDatabase };
});
// The store's line shown on the page ('' when none).
export const pageNotice = (page) => page.evaluate(() => document.getElementById('notice')?.textContent || '');

// ---- a still island

// Eleven tiles round the castle (the native pictures' island), then reduced motion.
export async function stillIsland(page) {
  const lines = fs.readFileSync(path.join(here, '../app/native/shots/island.jsonl'), 'utf8').split('\n');
  for (const line of lines) {
    if (!line.trim() || line.startsWith('#')) continue;
    const cmd = JSON.parse(line);
    if (cmd.cmd === 'screenshot' || cmd.cmd === 'new_game') continue;
    const a = await run(page, cmd);
    assert.equal(a.ok, true, `${line}: ${JSON.stringify(a)}`);
  }
  assert.equal((await run(page, { cmd: 'settings_open', direct: true })).ok, true);
  const rm = await run(page, { cmd: 'settings_toggle', setting: 'reducedMotion' });
  assert.equal(rm.ok, true, JSON.stringify(rm));
  await page.waitForTimeout(3000);  // the panel closes, the last tweens end
}
