// The play command's server (scripts/serve-web.sh): it serves on the first free port from the
// one it is given and prints that address, so a taken port (another server, an earlier game
// still running) never stops it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const script = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web.sh');

// A folder that looks like a web build.
function fakeBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvale-serve-'));
  fs.writeFileSync(path.join(dir, 'orvale.html'), '<!doctype html><title>Orvale</title>');
  fs.writeFileSync(path.join(dir, 'orvale.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(dir, 'orvale.js'), '// the game');
  fs.writeFileSync(path.join(dir, 'sw.js'), '// the offline copy');
  fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{}');
  return dir;
}

// A port that something listens on (occupied) or that was just free (not occupied).
async function port(occupied) {
  const server = net.createServer();
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const p = server.address().port;
  if (occupied) return { port: p, release: () => new Promise((ok) => server.close(ok)) };
  await new Promise((ok) => server.close(ok));
  return { port: p, release: async () => {} };
}

// Starts the script and resolves with the address it prints and everything it printed before.
function serve(dir, firstPort) {
  const child = spawn('bash', [script, dir, String(firstPort)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const address = new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`no address printed; output: ${out}`)), 15000);
    const read = (chunk) => {
      out += chunk;
      const m = out.match(/Orvale: (http:\/\/127\.0\.0\.1:(\d+)\/orvale\.html)/);
      if (m) {
        clearTimeout(timer);
        ok({ url: m[1], port: Number(m[2]), output: out });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => fail(new Error(`the server stopped (${code}); output: ${out}`)));
  });
  return { child, address };
}

for (const occupied of [false, true]) {
  test(`the server on a ${occupied ? 'taken' : 'free'} port prints the address it serves on`, async () => {
    const dir = fakeBuild();
    const first = await port(occupied);
    const { child, address } = serve(dir, first.port);
    try {
      const a = await address;
      if (occupied) {
        assert.ok(a.port > first.port, `expected a port after ${first.port}, got ${a.port}`);
        assert.match(a.output, new RegExp(`port ${first.port} is taken`));
      } else {
        assert.equal(a.port, first.port);
      }
      const page = await fetch(a.url);
      assert.equal(page.status, 200);
      assert.match(await page.text(), /<title>Orvale<\/title>/);
      // The page, the manifest and the worker are asked for again each time (a new build seen at
      // once); the browser takes a worker only as JavaScript.
      for (const [file, type, fresh] of [
        ['orvale.html?tutorial=done', /^text\/html/, true], ['sw.js', /^text\/javascript/, true],
        ['manifest.webmanifest', /^application\/manifest\+json/, true], ['orvale.wasm', /^application\/wasm$/, false],
        ['orvale.js', /^text\/javascript/, false],
      ]) {
        const r = await fetch(a.url.replace('orvale.html', file));
        assert.equal(r.status, 200, file);
        assert.match(r.headers.get('content-type'), type, file);
        assert.equal(r.headers.get('cache-control'), fresh ? 'no-cache' : null, file);
      }
    } finally {
      child.kill();
      await first.release();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}

test('the server refuses a port that is not one', () => {
  const dir = fakeBuild();
  try {
    for (const bad of ['0', '65536', 'http', '-1']) {
      const run = spawnSync('bash', [script, dir, bad], { encoding: 'utf8', timeout: 10000 });
      assert.equal(run.status, 2, `port ${bad}: ${run.stderr}`);
      assert.match(run.stderr, /not a port/);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

