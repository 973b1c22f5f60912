// The game's offline copy: a service worker that keeps one build of the game (the page, the
// script, the wasm, the data package, the manifest and the icons) in a cache of its own, so that an
// installed game starts and plays without a network.
//
// One worker is one build. scripts/build-web.sh (app/web/stamp-worker.sh) writes the build's
// version and the SHA-256 of each of its files into this file, so a new build is a new worker:
//   - it installs while the old game keeps running: it fetches every file of its build, checks
//     each against its hash and puts the set into its own cache only when all of them match (a
//     server changing builds halfway through cannot give it a mix of old script and new wasm);
//   - it waits until no page of the game runs the old build, or until a page that is starting asks
//     it to take over before it loads anything of the game ("take-over");
//   - on activating it deletes the caches of every other build.
// A worker answers the game's files only from its own build's cache (the network when the cache
// has lost one); every other request goes to the network untouched.
'use strict';

const BUILD = '@ORVALE_BUILD@';
const FILES = /*@ORVALE_FILES@*/ {};
const PREFIX = 'orvale-build-';
const CACHE = PREFIX + BUILD;

// The game's files as absolute addresses (without a query) -> their names in FILES.
const scope = new URL(self.registration.scope);
const ours = new Map(Object.keys(FILES).map((name) => [new URL(name, scope).href, name]));

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// One file of the build, fetched and checked against its hash: the response to keep.
async function fetchChecked(name) {
  const url = new URL(name, scope).href;
  // Revalidated with the server: never an old copy from the browser's HTTP cache.
  const response = await fetch(url, { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', body));
  if (got !== FILES[name]) throw new Error(`${name} is not the file of build ${BUILD} (the server has another build)`);
  return [url, new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers })];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const checked = await Promise.all(Object.keys(FILES).map(fetchChecked));
      const cache = await caches.open(CACHE);
      await Promise.all(checked.map(([url, response]) => cache.put(url, response)));
    } catch (e) {
      // Not installed: the game runs on with the build it has, and the browser tries again later.
      console.warn(`offline copy: build ${BUILD} not installed: ${e && e.message ? e.message : e}`);
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  const data = event.data || {};
  if (data.type === 'build' && event.ports[0]) {
    event.ports[0].postMessage({ build: BUILD });
    return;
  }
  if (data.type !== 'take-over') return;
  // Only for the one page of the game there is: another page may still be loading the old build.
  // The page is answered before the worker asks to activate: the browser may hold the activation
  // until the older worker has finished what it is serving (the reloading page's files), which on
  // a busy phone takes longer than the page waits for an answer. The page then waits for this
  // worker's activation itself.
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const alone = pages.every((c) => !event.source || c.id === event.source.id);
    if (event.ports[0]) event.ports[0].postMessage({ build: BUILD, takingOver: alone });
    if (alone) await self.skipWaiting();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (!ours.has(url.href)) return;  // not the game's: the network, untouched
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(url.href);
    if (kept) return kept;
    // The browser may have cleared the cache under the worker: the network, as without it.
    return fetch(request);
  })());
});
