// The game's service worker: keeps this build's files for offline play. Each build
// has a cache of its own, named by its version; a new build's worker fills its cache,
// takes over and removes the older ones. The page is fetched from the network first,
// so a new build is seen at once, and from the cache when there is no network.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'crashroads-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  // The files come from the browser's HTTP cache when the page has just loaded them.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('crashroads-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.searchParams.has('v')) {
    // A versioned file never changes.
    event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
    return;
  }
  event.respondWith(fetch(request).catch(() =>
    caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
      .then((kept) => kept || (request.mode === 'navigate' ? cache.match('./') : undefined))
      .then((kept) => kept || Response.error()))));
});
