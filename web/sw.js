// Keeps every file of the page, so that it loads and plays with the network down. The build
// fills in the list and a version that changes with the files; a new version replaces the old
// cache once it is complete. Answers come from the cache first; what is not cached goes to the
// network.
const CACHE = 'upmerge-@VERSION@';
const FILES = [
  './',
  @FILES@
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('upmerge-') && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The query (?remote-config=..., ?seed=...) is the program's, not a different file.
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(event.request)));
});
