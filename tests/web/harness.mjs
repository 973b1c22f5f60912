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

// Serves the build and starts the browser; stop() undoes both.
export async function start() {
  assert.ok(fs.existsSync(path.join(webDir, 'orvale.html')), `no web build in ${webDir} (scripts/build-web.sh)`);
  fs.mkdirSync(shots, { recursive: true });
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const file = path.join(webDir, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(webDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const browser = await chromium.launch({ executablePath: browserPath, headless: true });
  return {
    base: `http://127.0.0.1:${server.address().port}`,
    browser,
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

// Waits until `predicate(arg)` holds in the page, once the game's runtime has started. A call into
// the game before then throws (its exports are not there yet), which counts as "not yet".
export function until(page, predicate, arg = null, timeout = 10000) {
  const expr = `(() => { try { return typeof Module !== 'undefined' && !!Module.calledRun &&
    !!(${predicate})(${JSON.stringify(arg)}); } catch (e) { return false; } })()`;
  return page.waitForFunction(expr, null, { timeout });
}

// The game is up in its game scene with the castle standing, and has drawn a few frames.
export async function ready(page) {
  await until(page, () => Module._orvale_coins() >= 0 &&
    Module.ccall('orvale_buildable_cells', 'string', [], []) !== '[]', null, 60000);
  await frames(page, 20);
}

// Page position (CSS pixels) of a board cell or a widget through the game's hooks; null when
// it is not shown. screenX/screenY are the canvas pixels.
export function where(page, hook, arg) {
  return page.evaluate(([hook, arg]) => {
    const v = JSON.parse(Module.ccall(hook, 'string', [typeof arg === 'string' ? 'string' : 'number'], [arg]));
    if (!v) return null;
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + v.cssX, y: r.top + v.cssY, screenX: v.x, screenY: v.y };
  }, [hook, arg]);
}
export const widget = (page, p) => where(page, 'orvale_widget_screen_pos', p);
export const cell = (page, i) => where(page, 'orvale_cell_screen_pos', i);

// The widget's position once it shows.
export async function widgetShown(page, p, timeout = 10000) {
  await until(page, (p) => JSON.parse(Module.ccall('orvale_widget_screen_pos', 'string', ['string'], [p])) !== null,
    p, timeout);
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

// ---- what the game shows, read through its page hooks

export const coins = (page) => page.evaluate(() => Module._orvale_coins());
export const currency = (page, n) => page.evaluate((n) => Module.ccall('orvale_currency', 'number', ['string'], [n]), n);
// Coins, cap, crowns, gems, the catalogue, the dock's cards, the coin popups, pieces in flight.
export const play = (page) => page.evaluate(() => JSON.parse(Module.ccall('orvale_play_state', 'string', [], [])));
// The label at `path` (or the first one under it) as { text: with markup, plain }; null when hidden.
export const label = (page, p) =>
  page.evaluate((p) => JSON.parse(Module.ccall('orvale_widget_text', 'string', ['string'], [p])), p);
export const labelText = async (page, p) => (await label(page, p))?.plain ?? null;
// Set-up only: a balance a player could have earned ("coins", "crowns", "gems", ...).
export const setBalance = (page, name, value) =>
  page.evaluate(([n, v]) => Module.ccall('orvale_set_balance', 'number', ['string', 'number'], [n, v]), [name, value]);

// ---- what a player does

// Taps the card at `cardPath`, then cell `cellIndex`, turns the tile right `turns` times and
// accepts it.
export async function placeTile(page, finger, cardPath, cellIndex, turns = 0) {
  await finger.tap(await widgetShown(page, cardPath));
  await frames(page, 10);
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
  await until(page, (b) => Module._orvale_coins() > b &&
    JSON.parse(Module.ccall('orvale_play_state', 'string', [], [])).piecesFlying === 0, before, 6000);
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
// The game's save state (orvale_save_state): saveCount, lastSaveResult, playerNotice, writable, ...
export const saves = (page) => page.evaluate(() => JSON.parse(Module.ccall('orvale_save_state', 'string', [], [])));
// The store's line shown on the page ('' when none).
export const pageNotice = (page) => page.evaluate(() => document.getElementById('notice')?.textContent || '');
