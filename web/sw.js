// The page's offline worker: keeps every file a start needs in a cache named after this build, so a
// second start loads nothing from the network. A new build writes a new worker (other version, other
// files), which the browser notices on the next visit: it fills a fresh cache and drops the old one.
// The build fills in the version and the file lists (web/make-worker.py).
const VERSION = "@VERSION@";
const FILES = "@FILES@";
// The content of each language's pictures: the worker keeps only its own language's, chosen as the page
// chooses, so a phone never downloads the other's. Should the phone's language change, the page asks for
// the other package, which comes from the network once and is kept from then on.
const LANGUAGE_FILES = "@LANGUAGE_FILES@";
const ALL_FILES = FILES.concat(...Object.values(LANGUAGE_FILES));
const PREFIX = "quibbet-";
const CACHE = PREFIX + VERSION;

function language() {
  const first = (self.navigator.languages && self.navigator.languages[0]) || self.navigator.language || "";
  return /^ja/i.test(first) ? "ja" : "en";
}

// A file of this build by its path under the worker's folder; "" is the page itself.
function cached(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return null;
  }
  const rel = url.pathname.slice(scope.pathname.length) || "index.html";
  return ALL_FILES.includes(rel) ? rel : null;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Past the browser's own cache: its copy may be of the build before.
      const files = FILES.concat(LANGUAGE_FILES[language()]);
      await cache.addAll(files.map((f) => new Request(new URL(f, self.registration.scope), { cache: "no-cache" })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const key of await caches.keys()) {
        if (key.startsWith(PREFIX) && key !== CACHE) {
          await caches.delete(key);
        }
      }
      await self.clients.claim();
    })(),
  );
});

// The build's files come from the cache; everything else (the publisher's answers and pages) from the
// network, as without a worker.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") {
    return;
  }
  const rel = cached(new URL(event.request.url));
  if (rel === null) {
    return;
  }
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const key = new URL(rel, self.registration.scope);
      const hit = await cache.match(key);
      if (hit) {
        return hit;
      }
      const answer = await fetch(event.request);
      if (answer.status === 200) {
        event.waitUntil(cache.put(key, answer.clone()));
      }
      return answer;
    })(),
  );
});
