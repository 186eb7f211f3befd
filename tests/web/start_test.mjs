// From the page's first load to the start menu and into a game, by touch, on phone viewports; the settings
// survive a reload.
import assert from "node:assert/strict";
import path from "node:path";
import { readFile, readdir } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { serve, startPublisher, launch, phonePage, speak, waitFor, waitGone, waitTitleGone, waitDrawn, tap,
         tapRect, readyBoard, settle, shot } from "./support.mjs";

const site = path.resolve(process.argv[2] || "build/web/site");
const out = path.resolve(process.argv[3] || "build/web/e2e/shots");
const publisherExe = process.argv[4] || process.env.QUIBBET_PUBLISHER_SERVER;
assert.ok(publisherExe, "usage: start_test.mjs SITE SHOTS PUBLISHER-SERVER");

// A small phone at 2x (720x1280 device pixels) and a tall one at 3x.
const phones = [
  { name: "720x1280", width: 360, height: 640, deviceScaleFactor: 2 },
  { name: "1170x2532", width: 390, height: 844, deviceScaleFactor: 3 },
];

// What a phone downloads: the page, its code, the content every start needs, its fonts and the content of
// its language (the pictures with words), compressed as served.
const budget = 960000;
// What the first start takes from the server: the same files compressed, the offline worker's check of
// them and the publisher's answers; sent as they are on disk, the files alone are over 1.2 MB.
const wireBudget = 1200000;
const common = ["index.html", "quibbet.js", "quibbet.wasm", "quibbet-data.js", "quibbet.data",
                ...(await readdir(path.join(site, "fonts"))).map((f) => path.join("fonts", f))];
const ownContent = (language) => [`/quibbet-data-${language}.js`, `/quibbet-${language}.data`];
for (const language of ["ja", "en"]) {
  const files = [...common, ...ownContent(language).map((f) => f.slice(1))];
  let download = 0;
  for (const f of files) {
    download += gzipSync(await readFile(path.join(site, f)), { level: 9 }).length;
  }
  console.log(`download (${language}): ${download} bytes gzip in ${files.length} files`);
  assert.ok(download < budget, `the page in ${language} downloads ${download} bytes gzip, over ${budget}`);
}

// The content a start asked the server for: its own language's package, never the other's.
function assertContentOf(language, served) {
  const other = language === "ja" ? "en" : "ja";
  for (const f of ownContent(language)) {
    assert.ok(served.includes(f), `a start in ${language} loads ${f}`);
  }
  for (const f of ownContent(other)) {
    assert.ok(!served.includes(f), `a start in ${language} does not load ${f}`);
  }
}

const publisher = await startPublisher(publisherExe, "normal");
const server = await serve(site, publisher.url);
const browser = await launch();
let failed = false;
try {
  for (const phone of phones) {
    const { name, ...viewport } = phone;
    const page = await phonePage(browser, viewport, { seed: 1 });
    try {
      const sentBefore = server.sent();
      const servedBefore = server.served.length;
      await page.goto(server.url + "?publisher=self", { waitUntil: "load" });
      await waitFor(page, "StartButton");
      await waitDrawn(page, 0.5); // the title's pictures decode in the background
      // The pictures the page starts decoding before the code runs are the first screen's: each was drawn.
      const early = await page.evaluate(() => {
        const list = JSON.parse(new TextDecoder().decode(FS.readFile("/content/first-pictures.json")));
        return { listed: list.length, left: [...Module.qbEarly.keys()], unused: Module.qbEarlyUnused || 0 };
      });
      assert.ok(early.listed >= 3, "the first screen's pictures are listed for the page to decode early");
      assert.deepEqual([early.left, early.unused], [[], 0], "every picture decoded early is one the first screen draws");
      if (phone === phones[0]) {
        // The first start, from an empty cache: what the server sent, compressed, its answers included.
        const sent = server.sent() - sentBefore;
        console.log(`first start: ${sent} bytes from the server`);
        assert.ok(sent < wireBudget, `the first start takes ${sent} bytes from the server, over ${wireBudget}`);
        assertContentOf("en", server.served.slice(servedBefore));
      }
      await settle(page, 30);
      // The templates the title does not need are checked after it shows: all of them, without a problem.
      await page.waitForFunction(() => window.quibbetTest.pendingTemplates() === 0, { polling: 50 });
      assert.equal(await page.evaluate(() => document.body.dataset.state), "running",
                   "the content's check after the title found no problem");
      const canvas = await page.evaluate(() => [screen.width, screen.height, document.querySelector("#screen").width,
                                                document.querySelector("#screen").height]);
      // Two canvas pixels per CSS pixel at most: the art's own density; a 3x phone scales the canvas up.
      const ratio = Math.min(viewport.deviceScaleFactor, 2);
      assert.deepEqual(canvas.slice(2), [viewport.width * ratio, viewport.height * ratio],
                       "the canvas has the device's pixels, up to two per CSS pixel");
      console.log("screenshot", await shot(page, out, `${name}-1-title`));

      // One touch is one press: the browser's compatibility mouse events must not add a second one.
      const before = await page.evaluate(() => window.quibbetTest.presses());
      await tap(page, "StartButton");
      await waitFor(page, "StartScene(Clone)");
      await settle(page, 5);
      assert.equal(await page.evaluate(() => window.quibbetTest.presses()), before + 1, "one press per touch");
      await waitGone(page, "StartButton");
      await waitTitleGone(page);
      await settle(page, 10);
      console.log("screenshot", await shot(page, out, `${name}-2-start`));

      // The 8-card game, and one card turned by touch.
      await tap(page, "ModeBtn0");
      const board = await readyBoard(page);
      assert.equal(board.cards.length, 8, "eight cards on the board");
      await settle(page, 10);
      console.log("screenshot", await shot(page, out, `${name}-3-game`));
      await tapRect(page, board.cards[0]);
      await page.waitForFunction((n) => window.quibbetTest.board().cards.some((c) => c.name === n && c.faceUp),
                                 { polling: 30 }, board.cards[0].name);
      await settle(page, 40);
      console.log("screenshot", await shot(page, out, `${name}-4-card`));

      // The device identifier is written once on the first start and read back after a reload.
      const stored = await page.evaluate(() => localStorage.getItem("quibbet:setUUIDmock"));
      assert.match(stored || "", /^s:.+/, "the identifier is in localStorage");
      await page.reload({ waitUntil: "load" });
      await waitFor(page, "StartButton");
      assert.equal(await page.evaluate(() => localStorage.getItem("quibbet:setUUIDmock")), stored,
                   "the identifier survives a reload");

      const errors = page.logLines.filter((l) => /pageerror|Cannot |abort|error/i.test(l));
      assert.deepEqual(errors, [], "no errors in the page's log");
      console.log(`ok ${name}`);
    } catch (e) {
      failed = true;
      console.error(`FAILED ${name}: ${e.message}`);
      console.error(page.logLines.slice(-40).join("\n"));
      await shot(page, out, `${name}-failure`).catch(() => {});
    } finally {
      await page.close();
    }
  }
  // A phone set to Japanese: the page loads the Japanese pictures only, and the title and the start menu
  // find every picture they draw.
  const page = await phonePage(browser, { width: 360, height: 640, deviceScaleFactor: 2 }, { seed: 1 });
  try {
    await speak(page, "ja-JP");
    const servedBefore = server.served.length;
    await page.goto(server.url + "?publisher=self", { waitUntil: "load" });
    await waitFor(page, "StartButton");
    await waitDrawn(page, 0.5);
    assertContentOf("ja", server.served.slice(servedBefore));
    await settle(page, 30);
    console.log("screenshot", await shot(page, out, "ja-1-title"));
    await tap(page, "StartButton");
    await waitFor(page, "StartScene(Clone)");
    await waitTitleGone(page);
    await settle(page, 10);
    console.log("screenshot", await shot(page, out, "ja-2-start"));
    const errors = page.logLines.filter((l) => /pageerror|Cannot |abort|error|not found/i.test(l));
    assert.deepEqual(errors, [], "no errors in the page's log");
    console.log("ok ja");
  } catch (e) {
    failed = true;
    console.error(`FAILED ja: ${e.message}`);
    console.error(page.logLines.slice(-40).join("\n"));
    await shot(page, out, "ja-failure").catch(() => {});
  } finally {
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
  await publisher.stop();
}
process.exit(failed ? 1 : 0);
