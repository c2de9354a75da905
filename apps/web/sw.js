// The page's service worker: keeps one build of the game (the page, the game, its content and
// pictures) so that it starts with no network, and replaces it with the next build whole.
//
// - Installing fetches every kept file afresh and checks it against the digest the build wrote
//   below; a file that does not match (a server half-way through an update) fails the install,
//   and the build already kept stays in use.
// - A new build's worker waits until no page of the old one is open, then takes over and
//   deletes the old build's files: a page is always all old or all new.
// - Requests for kept files are answered from the kept build, the page's address (whatever its
//   query) with the kept page; anything else goes to the network.
"use strict";

const VERSION = "/* version */";
const FILES = {/* kept files */};
const CACHE = "venue-" + VERSION;
const PREFIX = "venue-";

async function sha256(buffer) {
  const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(hash, (b) => b.toString(16).padStart(2, "0")).join("");
}

// One kept file, as the build wrote it: revalidated first, fetched whole if that is stale.
async function fetchChecked(name) {
  for (const cache of ["no-cache", "reload"]) {
    const response = await fetch(name, { cache });
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const body = await response.arrayBuffer();
    if ((await sha256(body)) === FILES[name])
      return new Response(body, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
  }
  throw new Error(`${name} is not the file of build ${VERSION}`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(FILES).map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map((name, i) => cache.put(name, responses[i])));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    // The first build kept takes the open page at once, so its next load is offline-ready.
    await self.clients.claim();
  })());
});

// The kept file a request asks for, by its path under the worker's scope.
function keptName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  if (request.mode === "navigate") return "index.html";
  const name = url.pathname.slice(scope.pathname.length);
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const name = keptName(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(event.request);
  })());
});

// What the page's test hook reads: the build this worker keeps.
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});
