// The page's service worker: it keeps this build's few files in a cache named after the build, so
// the game loads and plays with no network, and clears older builds' caches once it takes over.
// scripts/web writes the build's version and its files into the copy in build-web/.
//
// The page itself is asked of the network first (a new build shows at the next load), and its
// script and WebAssembly carry the version in their addresses, so a page never runs one build's
// script with another's WebAssembly: offline, the cached page asks for the cached pair.

const VERSION = '@QUOBBLE_PAGE_VERSION@';
const CACHE = 'quobble-' + VERSION;
const FILES = [@QUOBBLE_PAGE_FILES@];
/// How long a load waits on the network for the page before it takes the cached one, ms.
const NETWORK_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'no-cache' asks the server every time (a file it still has comes back from the browser's
    // own cache, unchanged), so a file of an older build never lands in this build's cache.
    await cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quobble-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

/// True for a load of the page itself: the folder the worker serves, or its index.html.
function IsPage(url) {
  const scope = new URL(self.registration.scope);
  return url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
}

async function LoadPage(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await Promise.race([
      fetch(request.url, {cache: 'no-cache', credentials: 'same-origin'}),
      new Promise((resolve) => setTimeout(resolve, NETWORK_WAIT_MS, null)),
    ]);
    if (response && response.ok && !response.redirected) return response;
  } catch {
    // No network: the cached page below.
  }
  return (await cache.match('index.html')) || Response.error();
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    if (IsPage(url)) event.respondWith(LoadPage(request));
    return;
  }
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request))
    .then((cached) => cached || fetch(request)));
});
