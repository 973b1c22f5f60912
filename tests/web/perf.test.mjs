// The phone browser's own figures (390x844 at 2x, headless Chromium on SwiftShader), printed for
// docs/performance.md, with the counts they rest on checked:
//   - a still 12-tile island: no WebGL call at all while nothing changes, and the CPU time of the
//     browser's processes (renderer, GPU, browser) over 20 s;
//   - a stored full island (2 499 tiles and the castle): time from the page's load to playable,
//     triangles drawn and frames per second while the sea is drawn every frame;
//   - the 50 x 50 bench board: frames per second and triangles;
//   - anti-aliasing: none on a software rasteriser, and multisampling asked for (?msaa=4) dropped
//     once, logged, when frames miss their budget.
// ORVALE_PERF_MEASURE_ONLY=1 only measures (for a build from before these figures were taken,
// whose page has no triangle count nor "antialias" in its state answer).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { start, ready, phone, run, state, stillIsland, until, shots, launchProfile } from './harness.mjs';

const measureOnly = process.env.ORVALE_PERF_MEASURE_ONLY === '1';
let env;
before(async () => { env = await start(); });
after(async () => { await env?.stop(); });

// CPU seconds (user + system) of the browser and every process under it, by the kind Chromium gives
// them (--type=renderer, gpu-process, utility, ...; "browser" for the first).
function browserCpu(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const procs = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmd = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      procs.push({ pid: +name, ppid: +f[1], cpu: (+f[11] + +f[12]) / tick, type: (cmd.match(/--type=([a-z-]+)/) || [])[1] || 'browser' });
    } catch (e) { /* ended meanwhile */ }
  }
  const mine = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
  }
  const byType = {};
  for (const p of procs) if (mine.has(p.pid)) byType[p.type] = (byType[p.type] || 0) + p.cpu;
  return byType;
}

// Counts the page's WebGL calls (each method of the WebGL2 context) from before the game starts,
// the animation frames, those of them that made a WebGL call, and the time their callbacks took.
function countGlCalls() {
  window.orvaleGlCalls = 0;
  window.orvaleTicks = 0;
  window.orvaleGlTicks = 0;
  window.orvaleTickMs = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const calls = window.orvaleGlCalls, t0 = performance.now();
    try { cb(t); } finally {
      ++window.orvaleTicks;
      window.orvaleTickMs += performance.now() - t0;
      if (window.orvaleGlCalls !== calls) ++window.orvaleGlTicks;
    }
  });
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const f = d.value;
    proto[name] = function (...args) { ++window.orvaleGlCalls; return f.apply(this, args); };
  }
}

// Frames drawn per second of wall time over `ms`, from the state answer's count.
async function drawnPerSecond(page, ms) {
  const a = (await state(page)).render.framesDrawn;
  const t0 = Date.now();
  await page.waitForTimeout(ms);
  const b = (await state(page)).render.framesDrawn;
  return (b - a) * 1000 / (Date.now() - t0);
}

test('a still island: WebGL calls only in its few drawn frames; the browser\'s CPU over 20 s', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvale-perf-'));
  const b = await launchProfile(dir);
  try {
    await b.context.addInitScript(countGlCalls);
    const { page, errors } = await b.page(`${env.base}/orvale.html?tutorial=done&dev=1`);
    await ready(page);
    await stillIsland(page);
    const counts = () => page.evaluate(() => ({ calls: window.orvaleGlCalls, ticks: window.orvaleTicks,
      glTicks: window.orvaleGlTicks, ms: window.orvaleTickMs }));
    const c0 = await counts();
    const drawn0 = (await state(page)).render.framesDrawn;
    const cpu0 = browserCpu(b.pid);
    const t0 = Date.now();
    await page.waitForTimeout(20000);
    const cpu1 = browserCpu(b.pid);
    const seconds = (Date.now() - t0) / 1000;
    const c1 = await counts();
    const calls = c1.calls - c0.calls, ticks = c1.ticks - c0.ticks, glTicks = c1.glTicks - c0.glTicks;
    const drawn = (await state(page)).render.framesDrawn - drawn0;
    const parts = Object.keys(cpu1).map((k) => `${k} ${(100 * (cpu1[k] - (cpu0[k] || 0)) / seconds).toFixed(1)} %`);
    const total = Object.keys(cpu1).reduce((n, k) => n + cpu1[k] - (cpu0[k] || 0), 0);
    console.log(`web still island: ${(100 * total / seconds).toFixed(1)} % of one core over ${seconds.toFixed(1)} s ` +
      `(${parts.join(', ')}); ${drawn} frames drawn, ${calls} WebGL calls in ${glTicks} of ${ticks} animation ` +
      `frames, whose callbacks took ${((c1.ms - c0.ms) / ticks).toFixed(3)} ms each on average`);
    assert.ok(c0.calls > 0, 'the counter saw the game draw');
    assert.ok(ticks > 20 * 20, `${ticks} animation frames: the page's loop did not run`);
    if (measureOnly) return;
    assert.ok(drawn <= 4, `${drawn} frames drawn while nothing moved`);
    // An undrawn frame touches no WebGL at all.
    assert.ok(glTicks <= drawn, `${glTicks} animation frames made WebGL calls, ${drawn} frames were drawn`);
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Every cell of the 50 x 50 board but the castle's, of kinds and turns in turn (as the native
// load bench stores it).
function fullIsland(record) {
  const pitchX = 13.856406, pitchZ = 12, castle = 1275;
  record.hexTiles = [];
  for (let cell = 0; cell < 2500; ++cell) {
    if (cell === castle) continue;
    const col = cell % 50, row = Math.floor(cell / 50);
    const k = record.hexTiles.length;
    record.hexTiles.push({ hexPos: { x: (col + row * 0.5 - Math.floor(row / 2)) * pitchX, y: row * pitchZ },
      groupNr: k % 12, tileNr: k % 5, attachedNodePos: -1, attachedNodeID: -1, rotation: (k % 11) - 5 });
  }
  record.initTutorialDone = 1;
  return JSON.stringify(record);
}

// When the page became playable (its own clock, from the start of its load): the game scene with
// every tile back and the splash gone; -1 when it did not within `ms`.
async function playableAt(page, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const at = await page.evaluate(() => {
      try {
        if (typeof Module === 'undefined' || !Module.calledRun) return -1;
        const s = JSON.parse(Module.ccall('orvale_run', 'string', ['string'], ['{"cmd":"state"}']));
        const n = s.economy ? s.economy.hexTiles.length : 0;
        return n >= 2499 && s.laterParts && s.laterParts.splashShown === false ? performance.now() : -1;
      } catch (e) { return -1; }
    }).catch(() => -1);
    if (at > 0) return at;
    await page.waitForTimeout(50);
  }
  return -1;
}

test('a stored full island: load to playable, triangles and frames per second', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvale-perf-'));
  const url = `${env.base}/orvale.html?tutorial=done&dev=1`;
  let b = await launchProfile(dir);
  try {
    // The full island goes into the store, and the browser is ended before the game can save
    // its own small island over it.
    const first = await b.page(url);
    await ready(first.page);
    assert.equal((await run(first.page, { cmd: 'save' })).ok, true);
    const stored = await run(first.page, { cmd: 'store_get', key: 'Dt_' });
    assert.equal(stored.status, 'found', JSON.stringify(stored));
    const written = await run(first.page, { cmd: 'store_set', key: 'Dt_', value: fullIsland(JSON.parse(stored.value)) });
    assert.equal(written.written, true, JSON.stringify(written));
    await first.page.waitForTimeout(2000);  // the database's commit
    await b.kill();

    b = await launchProfile(dir);
    const { page, errors } = await b.page(url);
    const playableMs = await playableAt(page, 180000);
    assert.ok(playableMs > 0, 'the full island never became playable');
    await page.waitForTimeout(3000);
    await run(page, { cmd: 'render_ambient', fps: 60 });  // the sea is drawn every frame
    const fps = await drawnPerSecond(page, 10000);
    const stats = await page.evaluate(() => Module.orvaleStats);
    await page.screenshot({ path: path.join(shots, 'web-full-island.png') });
    console.log(`web full island: playable ${(playableMs / 1000).toFixed(2)} s after the page's load; ` +
      `${fps.toFixed(1)} frames per second drawn; ${stats.triangles ?? '?'} triangles, ${stats.drawCalls} draw calls, ` +
      `${stats.width}x${stats.height}, ${stats.frameMs.toFixed(1)} ms of game work a frame`);
    assert.equal((await state(page)).economy.hexTiles.length, 2499);
    if (measureOnly) return;
    // The first view of a full island draws the simplified features the data package carries.
    assert.ok(stats.triangles > 0 && stats.triangles <= 60000, `${stats.triangles} triangles`);
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the 50 x 50 bench board at 390x844 at 2x: frames per second and triangles', async () => {
  const { context, page } = await phone(env, 'scene=bench');
  try {
    await page.waitForFunction(() => Module.orvaleStats && Module.orvaleStats.frames >= 30, null, { timeout: 300000 });
    // Frames the page runs are not all drawn: the board at rest is drawn at the ambient pace,
    // which is made every frame here.
    await run(page, { cmd: 'render_ambient', fps: 60 });
    await page.waitForTimeout(1000);
    const fps = await drawnPerSecond(page, 10000);
    const s = await page.evaluate(() => Module.orvaleStats);
    console.log(`web bench board 50x50 (phone): ${fps.toFixed(1)} frames per second drawn; ` +
      `${s.triangles ?? '?'} triangles, ${s.drawCalls} draw calls, ${s.width}x${s.height}`);
    assert.equal(s.width, 780);
    assert.ok(fps > 0, 'no frame drawn');
  } finally {
    await context.close();
  }
});

test('no multisampling on SwiftShader; multisampling asked for is dropped once frames miss their budget', async () => {
  if (measureOnly) return;
  const plain = await phone(env, 'tutorial=done&dev=1');
  try {
    await ready(plain.page);
    const aa = (await state(plain.page)).render.antialias;
    assert.match(aa.renderer, /swiftshader/i);
    assert.equal(aa.software, true);
    assert.equal(aa.samples, 0);
    await plain.page.screenshot({ path: path.join(shots, 'web-aa-none.png') });
  } finally {
    await plain.context.close();
  }

  // Asked for 4 samples, with a budget no frame misses: drawn multisampled.
  const kept = await phone(env, 'tutorial=done&dev=1&msaa=4&frame_budget_ms=999');
  try {
    await ready(kept.page);
    const aa = (await state(kept.page)).render.antialias;
    assert.equal(aa.samples, 4, JSON.stringify(aa));
    assert.equal(aa.droppedForBudget, false, JSON.stringify(aa));
    await kept.page.screenshot({ path: path.join(shots, 'web-aa-msaa4.png') });
    assert.deepEqual(kept.errors, []);
  } finally {
    await kept.context.close();
  }

  // Asked for 4 samples, judged against a budget of 1 ms, which every frame misses: the start's
  // animation already drops it.
  const asked = await phone(env, 'tutorial=done&dev=1&msaa=4&frame_budget_ms=1');
  const logs = [];
  asked.page.on('console', (m) => logs.push(m.text()));
  try {
    await ready(asked.page);
    await run(asked.page, { cmd: 'render_ambient', fps: 60 });
    await until(asked.page, () => state().render.antialias.droppedForBudget, null, 30000);
    const aa = (await state(asked.page)).render.antialias;
    assert.equal(aa.samples, 0, JSON.stringify(aa));
    assert.ok(aa.medianFrameMs > 1, JSON.stringify(aa));
    await asked.page.waitForTimeout(3000);
    const said = logs.filter((l) => l.includes('drawing without multisampling'));
    assert.equal(said.length, 1, said.join('\n'));
    // Drawn on without multisampling.
    const drawn = (await state(asked.page)).render.framesDrawn;
    await asked.page.waitForTimeout(500);
    assert.ok((await state(asked.page)).render.framesDrawn > drawn);
    assert.deepEqual(asked.errors, []);
  } finally {
    await asked.context.close();
  }
});
