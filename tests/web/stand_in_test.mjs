// The page as a player opens it, with no publisher server named and none behind the page: the built-in
// stand-in answers the start-up queries, so the title offers its start button and the start menu opens.
import assert from "node:assert/strict";
import path from "node:path";
import { serve, launch, phonePage, waitFor, waitTitleGone, tap, shot } from "./support.mjs";

const site = path.resolve(process.argv[2] || "build/web/site");
const out = path.resolve(process.argv[3] || "build/web/e2e/shots");

const server = await serve(site);
const browser = await launch();
let failed = false;
try {
  // The test hooks, with the browser's network left on.
  const page = await phonePage(browser, { width: 360, height: 640, deviceScaleFactor: 2 }, { seed: 1 });
  try {
    await page.goto(server.url, { waitUntil: "load" });
    await waitFor(page, "StartButton");
    assert.equal(await page.evaluate(() => window.quibbetTest.find("AlertNetwork")), null, "no network alert");
    await tap(page, "StartButton");
    await waitFor(page, "ModeBtn0");
    const told = page.logLines.filter((l) => l.includes("No publisher address is configured: a built-in stand-in"));
    assert.equal(told.length, 1, "the log says once who answered:\n" + page.logLines.join("\n"));
    await waitTitleGone(page);
    console.log("screenshot", await shot(page, out, "start-menu"));
  } catch (e) {
    failed = true;
    console.error(page.logLines.join("\n"));
    throw e;
  } finally {
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
if (failed) {
  process.exitCode = 1;
}
