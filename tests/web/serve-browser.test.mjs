// The game in a phone browser from the play command's server (scripts/serve-web.sh), with the
// compressed copies the web build makes: the wasm and the data package arrive compressed, and the
// game starts from them as from the plain files.
//
//   ORVALE_WEB_DIR   the built folder (default ../../build/web/out)
//   ORVALE_CHROMIUM  the browser (default /usr/bin/chromium)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { start, ready, webDir } from './harness.mjs';

const script = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web.sh');

let env;
let server;
before(async () => {
  env = await start();
  for (const f of ['orvale.wasm', 'orvale.data', 'orvale.js'])
    assert.ok(fs.existsSync(path.join(webDir, `${f}.gz`)), `no ${f}.gz in ${webDir} (scripts/build-web.sh)`);
  server = spawn('bash', [script, webDir, '18480'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  env.base = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`no address printed; output: ${out}`)), 15000);
    const read = (chunk) => {
      out += chunk;
      const m = out.match(/Orvale: (http:\/\/127\.0\.0\.1:\d+)\//);
      if (m) {
        clearTimeout(timer);
        ok(m[1]);
      }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
  });
});
after(async () => {
  server?.kill();
  await env?.stop();
});

test('on a phone: the game starts from the compressed wasm and data the play server sends', async () => {
  const context = await env.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const codings = {};
    page.on('response', (r) => {
      codings[new URL(r.url()).pathname.slice(1)] = r.headers()['content-encoding'] ?? 'none';
    });
    await page.goto(`${env.base}/orvale.html?tutorial=done`);
    await ready(page);
    for (const f of ['orvale.wasm', 'orvale.data', 'orvale.js'])
      assert.match(codings[f] ?? 'not fetched', /^(br|gzip)$/, `${f} came ${codings[f] ?? 'not fetched'}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
