// The site's service worker: it keeps the site's own files, and nothing else, so that the saver
// starts without a network after one visit. Each of those files comes from the network while
// there is one (and replaces the kept copy), from the kept copy when there is none; every other
// request is left to the browser.
'use strict';

const Store = 'quorvel-site';
const Files = ['./', 'index.html', 'quorvel.css', 'quorvel.js', 'quorvel.wasm', 'icon.svg',
  'icon-192.png', 'icon-512.png', 'manifest.webmanifest'];
const scope = new URL(self.registration.scope);
const own = new Set(Files.map((f) => new URL(f, scope).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Store).then((store) => store.addAll(Files))
    .then(() => self.skipWaiting()));
});

// The page that registered the worker is served by it from now on, not only after a reload.
self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !own.has(url.pathname)) {
    return;
  }
  event.respondWith((async () => {
    const store = await caches.open(Store);
    try {
      const response = await fetch(event.request);
      if (response.ok) await store.put(url.pathname, response.clone());
      return response;
    } catch (err) {
      // The page's own queries (?saver, ?seed=...) are all the same file.
      const kept = await store.match(url.pathname);
      if (kept) return kept;
      throw err;
    }
  })());
});
