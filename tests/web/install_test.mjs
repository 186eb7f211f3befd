// The page installs on a phone's home screen: its manifest is served and valid with the game's icons, full
// screen and upright; its offline worker keeps every file a start needs, so the second start loads nothing
// from the server; and a new build's worker replaces the old cache.
import assert from "node:assert/strict";
import path from "node:path";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { serve, startPublisher, launch, phonePage, speak, waitFor, shot, patience } from "./support.mjs";

const built = path.resolve(process.argv[2] || "build/web/site");
const out = path.resolve(process.argv[3] || "build/web/e2e/shots/install");
const publisherExe = process.argv[4] || process.env.QUIBBET_PUBLISHER_SERVER;
assert.ok(publisherExe, "usage: install_test.mjs SITE SHOTS PUBLISHER-SERVER");

// A copy of the site of its own: the test writes a "new build" into it.
const work = await mkdtemp(path.join(tmpdir(), "quibbet-install-"));
const site = path.join(work, "site");
await cp(built, site, { recursive: true });

// Width and height from a PNG's header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG", "a PNG file");
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The worker's cache as the page sees it: names of the caches and the paths the worker's one holds.
function cacheState(page) {
  return page.evaluate(async () => {
    const names = await caches.keys();
    const held = {};
    for (const n of names) {
      const c = await caches.open(n);
      held[n] = (await c.keys()).map((r) => new URL(r.url).pathname).sort();
    }
    return { names, held, controlled: navigator.serviceWorker.controller !== null };
  });
}

const publisher = await startPublisher(publisherExe, "normal");
const server = await serve(site, publisher.url);
const browser = await launch();
try {
  // The manifest as a browser gets it.
  const answer = await fetch(server.url + "manifest.webmanifest");
  assert.equal(answer.status, 200);
  assert.match(answer.headers.get("content-type"), /^application\/manifest\+json/);
  assert.ok(answer.headers.get("etag"), "the manifest carries a validator");
  const manifest = await answer.json();
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.ok(manifest.name && manifest.short_name);
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const r = await fetch(new URL(icon.src, server.url));
    assert.equal(r.status, 200, icon.src);
    assert.equal(r.headers.get("content-type"), "image/png", icon.src);
    assert.equal(pngSize(Buffer.from(await r.arrayBuffer())), icon.sizes, `${icon.src} is ${icon.sizes}`);
    sizes.add(`${icon.sizes} ${icon.purpose}`);
  }
  for (const want of ["192x192 any", "512x512 any", "512x512 maskable"]) {
    assert.ok(sizes.has(want), `an icon ${want}`);
  }
  const again = await fetch(server.url + "quibbet.wasm", { headers: { "If-None-Match": answer.headers.get("etag") } });
  assert.equal(again.status, 200, "another file's validator does not match");
  const wasmTag = again.headers.get("etag");
  await again.arrayBuffer();
  const unchanged = await fetch(server.url + "quibbet.wasm", { headers: { "If-None-Match": wasmTag } });
  assert.equal(unchanged.status, 304, "an unchanged file is not sent again");

  const page = await phonePage(browser, { width: 360, height: 640, deviceScaleFactor: 2 }, { seed: 1 });
  const cdp = await page.createCDPSession();
  await page.goto(server.url + "?publisher=self", { waitUntil: "load" });
  await waitFor(page, "StartButton");

  // Chromium reads the manifest as the page links it.
  const read = await cdp.send("Page.getAppManifest");
  assert.deepEqual(read.errors, [], "the browser finds no error in the manifest");
  assert.match(read.url, /manifest\.webmanifest$/);

  // The worker takes the page over once it has cached this build.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: patience, polling: 100 });
  const first = await cacheState(page);
  const worker = await readFile(path.join(site, "sw.js"), "utf-8");
  const version = /const VERSION = "([0-9a-f]+)"/.exec(worker)[1];
  const common = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]);
  const languageFiles = JSON.parse(/const LANGUAGE_FILES = (\{.*\});/.exec(worker)[1]);
  for (const f of ["index.html", "quibbet.js", "quibbet.wasm", "quibbet-data.js", "quibbet.data",
                   "manifest.webmanifest"]) {
    assert.ok(common.includes(f), `the worker keeps ${f}`);
  }
  assert.deepEqual(languageFiles, { ja: ["quibbet-data-ja.js", "quibbet-ja.data"],
                                    en: ["quibbet-data-en.js", "quibbet-en.data"] });
  // The browser speaks English: the worker keeps the English pictures, not the Japanese ones.
  const files = [...common, ...languageFiles.en];
  assert.deepEqual(first.names, ["quibbet-" + version]);
  assert.deepEqual(first.held["quibbet-" + version], files.map((f) => "/" + f).sort());

  // The second start: the game comes up with nothing but the worker's own update check reaching the server.
  const before = server.served.length;
  const fromNetwork = [];
  page.on("response", (r) => {
    if (!r.fromServiceWorker() && new URL(r.url()).origin + "/" === server.url &&
        !/^\/(appli|news)\//.test(new URL(r.url()).pathname)) {
      fromNetwork.push(new URL(r.url()).pathname);
    }
  });
  await page.reload({ waitUntil: "load" });
  await waitFor(page, "StartButton");
  console.log("screenshot", await shot(page, out, "second-start"));
  const reached = server.served.slice(before).filter((p) => p !== "/sw.js");
  assert.deepEqual(reached, [], "the second start asks the server for none of the page's files");
  assert.deepEqual(fromNetwork.filter((p) => p !== "/sw.js"), [], "every file of the second start comes from the worker");

  // The phone's language changes to Japanese: the page asks for the Japanese pictures, which the worker
  // does not hold; they come from the server once, and the start after that is again the worker's alone.
  await speak(page, "ja-JP");
  const beforeJa = server.served.length;
  await page.reload({ waitUntil: "load" });
  await waitFor(page, "StartButton");
  assert.deepEqual(server.served.slice(beforeJa).filter((p) => p !== "/sw.js").sort(),
                   languageFiles.ja.map((f) => "/" + f).sort(),
                   "a start in the new language takes only its pictures from the server");
  await page.waitForFunction((n) => caches.open(n).then((c) => c.match("quibbet-ja.data")).then((r) => !!r),
                             { timeout: patience, polling: 100 }, "quibbet-" + version);
  const beforeAgain = server.served.length;
  await page.reload({ waitUntil: "load" });
  await waitFor(page, "StartButton");
  console.log("screenshot", await shot(page, out, "second-start-ja"));
  assert.deepEqual(server.served.slice(beforeAgain).filter((p) => p !== "/sw.js"), [],
                   "the next start in the new language asks the server for none of the page's files");

  // A new build: another page and another worker version. The next start brings the new worker, which
  // replaces the old cache with the new files.
  const marker = "<!-- a newer build -->";
  await writeFile(path.join(site, "index.html"), (await readFile(path.join(site, "index.html"), "utf-8")) + marker);
  await writeFile(path.join(site, "sw.js"), worker.replace(version, "0123456789abcdef"));
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === "quibbet-0123456789abcdef";
  }, { timeout: patience, polling: 200 });
  const page2 = await page.evaluate(async () => (await (await caches.open("quibbet-0123456789abcdef")).match("index.html")).text());
  assert.ok(page2.endsWith(marker), "the new cache holds the new build's page");
  await page.reload({ waitUntil: "load" });
  assert.ok((await page.content()).includes(marker.slice(4, -3)), "the start after that shows the new build");
  await waitFor(page, "StartButton");
  await page.close();
  console.log("install: manifest valid, second start served by the worker, a new build replaces the cache");
} finally {
  await browser.close();
  await server.close();
  await publisher.stop();
  await rm(work, { recursive: true, force: true });
}
