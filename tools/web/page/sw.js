// Offline play: the page, the program and the pack are kept after the first visit. The
// build writes its version into VERSION; a new version fetches every file again into a
// cache of its own and drops the old one as a whole, so files of two builds never mix.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "plumtally-" + VERSION;
const FILES = ["./", "index.html", "app.js", "pack.js", "pack.data", "plumtally.js", "plumtally.wasm",
               "manifest.webmanifest", "icon_64.png", "icon_128.png", "icon_256.png", "icon.svg"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES.map(f => new Request(f, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith("plumtally-") && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async c => {
    // The page with a query (?lang=en) is the same page.
    const hit = await c.match(event.request, { ignoreSearch: url.pathname.endsWith("/") || url.pathname.endsWith(".html") });
    if (hit) return hit;
    const response = await fetch(event.request);
    // The wide font is fetched only when a text needs it, and kept from then on.
    if (response.ok && url.pathname.endsWith("/fonts/wide.ttf")) c.put(event.request, response.clone());
    return response;
  }));
});
