// Offline play: the page, the program and the pack are kept after the first visit. The
// build writes its version into VERSION; a new version fetches every file again into a
// cache of its own and drops the old one as a whole, so files of two builds never mix.
// The pictures of one density are kept only where the page uses them: when it says so
// (its first visit fetched them before this worker ran) or when they pass through here;
// a new version fetches them again if the old cache held them.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "plumtally-" + VERSION;
const FILES = ["./", "index.html", "app.js", "pack.js", "pack.data", "plumtally.js", "plumtally.wasm",
               "manifest.webmanifest", "icon_64.png", "icon_128.png", "icon_256.png", "icon.svg"];
const OPTIONAL = ["pack1x.js", "pack1x.data", "pack2x.js", "pack2x.data", "fonts/wide.ttf"];
const fresh = f => new Request(f, { cache: "reload" });
const optionalOf = url => OPTIONAL.find(f => url.pathname.endsWith("/" + f));

async function usedBefore() {
  const old = (await caches.keys()).filter(k => k.startsWith("plumtally-") && k !== CACHE);
  const used = new Set();
  for (const k of old) {
    const c = await caches.open(k);
    for (const f of OPTIONAL) if (await c.match(f)) used.add(f);
  }
  return [...used];
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const c = await caches.open(CACHE);
    await c.addAll([...FILES, ...await usedBefore()].map(fresh));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith("plumtally-") && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page names the optional files it uses; those not kept yet are fetched once.
self.addEventListener("message", event => {
  const keep = ((event.data && event.data.keep) || []).filter(f => OPTIONAL.includes(f));
  event.waitUntil(caches.open(CACHE).then(async c => {
    for (const f of keep) if (!await c.match(f)) await c.add(f);  // the HTTP cache may have it still
  }));
});

self.addEventListener("fetch", event => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async c => {
    // The page with a query (?lang=en) is the same page.
    const hit = await c.match(event.request, { ignoreSearch: url.pathname.endsWith("/") || url.pathname.endsWith(".html") });
    if (hit) return hit;
    const response = await fetch(event.request);
    // The optional files are fetched only where they are needed, and kept from then on.
    if (response.ok && optionalOf(url)) c.put(event.request, response.clone());
    return response;
  }));
});
