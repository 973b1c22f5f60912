// The play command's server hands out the compressed copies the web build makes (name.br,
// name.gz): the coding the browser accepts, brotli first, with the plain file's type and
// `Vary: Accept-Encoding`; the plain file to a browser that accepts neither, or when a copy is
// missing or older than its file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const script = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web.sh');

// Bytes that compress, different per file so a mixed-up copy shows.
const wasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4000, 'wasm-body ')]);
const data = Buffer.alloc(6000, 'data-package ');
const script_js = Buffer.alloc(3000, 'var orvale = 1; ');

function fixture() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvale-serve-z-'));
  const put = (name, bytes) => fs.writeFileSync(path.join(dir, name), bytes);
  put('orvale.html', '<!doctype html><title>Orvale</title>');
  put('orvale.wasm', wasm);
  put('orvale.wasm.br', zlib.brotliCompressSync(wasm));
  put('orvale.wasm.gz', zlib.gzipSync(wasm));
  // Only a gzip copy.
  put('orvale.data', data);
  put('orvale.data.gz', zlib.gzipSync(data));
  // Copies left from an earlier build: older than the file they were made from.
  put('orvale.js', script_js);
  put('orvale.js.br', zlib.brotliCompressSync(Buffer.from('stale')));
  put('orvale.js.gz', zlib.gzipSync(Buffer.from('stale')));
  const past = new Date(Date.now() - 3600 * 1000);
  for (const f of ['orvale.js.br', 'orvale.js.gz']) fs.utimesSync(path.join(dir, f), past, past);
  return dir;
}

async function freePort() {
  const server = net.createServer();
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const p = server.address().port;
  await new Promise((ok) => server.close(ok));
  return p;
}

async function start(dir) {
  const child = spawn('bash', [script, dir, String(await freePort())], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const port = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`no address printed; output: ${out}`)), 15000);
    const read = (chunk) => {
      out += chunk;
      const m = out.match(/Orvale: http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) {
        clearTimeout(timer);
        ok(Number(m[1]));
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => fail(new Error(`the server stopped (${code}); output: ${out}`)));
  });
  return { child, port };
}

// A raw request: node:http neither asks for a coding nor undoes one, so what arrives is what was sent.
function request(port, file, acceptEncoding, method = 'GET') {
  const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
  return new Promise((ok, fail) => {
    const req = http.request({ host: '127.0.0.1', port, path: `/${file}`, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

function decode(coding, body) {
  if (coding === 'br') return zlib.brotliDecompressSync(body);
  if (coding === 'gzip') return zlib.gunzipSync(body);
  return body;
}

const cases = [
  // file, Accept-Encoding (undefined: no header), the coding expected (null: plain), Vary expected
  { file: 'orvale.wasm', accept: 'gzip, deflate, br', coding: 'br', vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: 'gzip', coding: 'gzip', vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: 'br;q=0, gzip;q=0.5', coding: 'gzip', vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: 'GZIP;q=1, BR;q=0.0', coding: 'gzip', vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: '*', coding: 'br', vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: '*, br;q=0', coding: 'gzip', vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: undefined, coding: null, vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: 'identity', coding: null, vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: 'gzip;q=0, br;q=0', coding: null, vary: true, type: 'application/wasm', plain: wasm },
  { file: 'orvale.wasm', accept: 'br;q=nonsense', coding: null, vary: true, type: 'application/wasm', plain: wasm },
  // only a gzip copy: a brotli-only browser gets the plain file
  { file: 'orvale.data', accept: 'br, gzip', coding: 'gzip', vary: true, type: 'application/octet-stream', plain: data },
  { file: 'orvale.data', accept: 'br', coding: null, vary: true, type: 'application/octet-stream', plain: data },
  // copies older than the file are not served
  { file: 'orvale.js', accept: 'br, gzip', coding: null, vary: false, type: /javascript/, plain: script_js },
  // no copies at all
  { file: 'orvale.html', accept: 'br, gzip', coding: null, vary: false, type: 'text/html',
    plain: Buffer.from('<!doctype html><title>Orvale</title>') },
];

test('the server answers with the compressed copy the browser accepts, else the plain file', async () => {
  const dir = fixture();
  const { child, port } = await start(dir);
  try {
    for (const c of cases) {
      const what = `${c.file} with Accept-Encoding ${JSON.stringify(c.accept)}`;
      const res = await request(port, c.file, c.accept);
      assert.equal(res.status, 200, what);
      assert.equal(res.headers['content-encoding'], c.coding ?? undefined, what);
      if (c.type instanceof RegExp) assert.match(res.headers['content-type'], c.type, what);
      else assert.equal(res.headers['content-type'], c.type, what);
      const vary = (res.headers.vary ?? '').toLowerCase();
      assert.equal(vary.includes('accept-encoding'), c.vary, `${what}: Vary "${res.headers.vary}"`);
      assert.equal(Number(res.headers['content-length']), res.body.length, what);
      assert.deepEqual(decode(c.coding, res.body), c.plain, `${what}: the body is not the file`);
      if (c.coding) assert.ok(res.body.length < c.plain.length, `${what}: sent uncompressed under a coding`);
    }
    // A HEAD answer carries the same headers and no body.
    const head = await request(port, 'orvale.wasm', 'br', 'HEAD');
    assert.equal(head.headers['content-encoding'], 'br');
    assert.equal(Number(head.headers['content-length']), fs.statSync(path.join(dir, 'orvale.wasm.br')).size);
    assert.equal(head.body.length, 0);
    // A missing file is still a 404, whatever the browser accepts.
    assert.equal((await request(port, 'nothing.wasm', 'br, gzip')).status, 404);
  } finally {
    child.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
