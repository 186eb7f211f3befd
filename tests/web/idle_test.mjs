// A page with nothing moving runs no frames and draws nothing: on the title once it offers its start
// button, on the start menu, and on a board waiting for a tap, whose clock asks for frames only when its
// second changes (a few a second at most, where every animation frame would be 60). A frame
// drawn only where it changed equals the same frame drawn whole. Counted in frames, not time: a busy
// machine draws fewer frames in the same seconds, never more. The still start menu's renderer holds no
// more than two display copies of the canvas, counted in its memory maps.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { serve, launch, phonePage, waitFor, waitTitleGone, tap, tapRect, readyBoard, shot } from "./support.mjs";

const site = path.resolve(process.argv[2] || "build/web/site");
const out = path.resolve(process.argv[3] || "build/web/e2e/shots");
const seconds = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Frames run and frames that drew anything over `seconds` of the page left alone, once it waits.
async function leftAlone(page) {
  await page.waitForFunction(() => window.quibbetTest.idle(), { polling: 50 });
  const count = () => page.evaluate(() => [window.quibbetTest.frames(), window.quibbetTest.paints()]);
  const [frames, paints] = await count();
  await sleep(seconds * 1000);
  const [framesAfter, paintsAfter] = await count();
  return { frames: framesAfter - frames, paints: paintsAfter - paints };
}

async function drawnAsWhole(page, where) {
  // Waiting, with no picture still being decoded or scaled down to the size it is drawn at.
  await page.waitForFunction(() => window.quibbetTest.idle() && window.quibbetTest.pictures().busy === 0,
                             { polling: 50 });
  assert.equal(await page.evaluate(() => window.quibbetTest.redrawDiff()), 0,
               `${where}: the frame drawn where it changed is the frame drawn whole`);
}

// The canvas's display copies the page's renderer holds: its shared-memory mappings of the canvas's size
// (the page's renderer is the busiest one; Linux only, where /proc tells).
async function canvasCopies(browser, page) {
  const kb = await page.evaluate(() => {
    const c = document.querySelector("#screen");
    return Math.ceil((c.width * c.height * 4) / 4096) * 4;
  });
  const cdp = await browser.target().createCDPSession();
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  const renderer = processInfo.filter((p) => p.type === "renderer").sort((a, b) => b.cpuTime - a.cpuTime)[0];
  const maps = await readFile(`/proc/${renderer.id}/smaps`, "utf-8");
  return maps.split(/\n(?=[0-9a-f]+-[0-9a-f]+ )/).filter((m) => /memfd|shm|SYSV/.test(m.split("\n")[0]) &&
                                                           new RegExp(`\nSize:\\s+${kb} kB`).test(m)).length;
}

const server = await serve(site);
const browser = await launch();
let failed = false;
try {
  const page = await phonePage(browser, { width: 390, height: 844, deviceScaleFactor: 3 }, { seed: 1 });
  try {
    await page.goto(server.url, { waitUntil: "load" });
    await waitFor(page, "StartButton");
    assert.deepEqual(await leftAlone(page), { frames: 0, paints: 0 }, "the title left alone runs no frames");
    await drawnAsWhole(page, "title");

    await tap(page, "StartButton");
    await waitFor(page, "ModeBtn1");
    await waitTitleGone(page);
    assert.deepEqual(await leftAlone(page), { frames: 0, paints: 0 }, "the start menu left alone runs no frames");
    // Its entrance was animated, after which the browser keeps three or four copies of the canvas for
    // display (5 MB each at 780x1688) unless the still page sets its canvas up anew: then one or two.
    const copies = await canvasCopies(browser, page);
    assert.ok(copies <= 2, `the still start menu's renderer keeps ${copies} display copies of the canvas`);
    await drawnAsWhole(page, "start menu");
    // The focus ring shown, then moved on: where it was must be drawn again as well as where it is.
    await page.keyboard.press("Tab");
    await drawnAsWhole(page, "start menu with the focus ring");
    await page.keyboard.press("Tab");
    await drawnAsWhole(page, "start menu with the focus ring moved on");
    // The still menu keeps no large picture it does not draw (the title's). A picture released and drawn
    // again is decoded first: until it is there, the last frame stays on the canvas.
    const menu = await page.evaluate(() => window.quibbetTest.pictures());
    assert.ok(menu.released.length > 0, "the title's large pictures are released on the still start menu");
    assert.ok(menu.last.every((id) => menu.decoded.includes(id)), "the menu keeps what it draws");
    // Pictures drawn smaller than their files (the art is made for denser screens) are kept at the size
    // they are drawn: the menu's take about 7 MB so at 1170x2532, 12 MB at their files' own sizes.
    assert.ok(menu.reduced.length > 0, "pictures drawn smaller than their files are kept at the size drawn");
    assert.ok(menu.bytes < 9e6, `the still start menu holds ${menu.bytes} bytes of decoded pictures`);
    await page.evaluate(() => window.quibbetTest.releasePictures());
    await page.keyboard.press("Tab");
    await page.waitForFunction((ids) => ids.every((id) => window.quibbetTest.pictures().decoded.includes(id)),
                               { polling: 50 }, menu.last);
    await drawnAsWhole(page, "start menu with its pictures decoded again");
    assert.equal((await page.evaluate(() => window.quibbetTest.pictures())).lacking, menu.lacking,
                 "no frame was drawn without a picture coming back");

    await tap(page, "ModeBtn1");
    const board = await readyBoard(page);
    const waiting = await leftAlone(page);
    console.log(`board waiting ${seconds} s: ${waiting.frames} frames, ${waiting.paints} drawn`);
    assert.ok(waiting.frames <= 5 * seconds, `the board's clock asks for a few frames a second, not ${waiting.frames}`);
    // Once for each second its clock shows: a digit shown for the first time is drawn when it is decoded,
    // not once without it and again with it.
    assert.ok(waiting.paints <= seconds + 1, `the board draws when its clock changes, not ${waiting.paints} times`);
    await tapRect(page, board.cards[0]);
    await page.waitForFunction((n) => window.quibbetTest.board().cards.some((c) => c.name === n && c.faceUp),
                               { polling: 30 }, board.cards[0].name);
    await drawnAsWhole(page, "board with a card turned");
    // A miss: its mark shows and goes, both cards turn back.
    await tapRect(page, board.cards.find((c) => c.no !== board.cards[0].no));
    await page.waitForFunction(() => window.quibbetTest.board().busy, { polling: 30 });
    await readyBoard(page);
    await drawnAsWhole(page, "board after a miss");
    console.log("screenshot", await shot(page, out, "board"));
    console.log("idle: no frames on the title and the start menu, a few a second on the board");
  } catch (e) {
    failed = true;
    console.error(`FAILED: ${e.message}`);
    console.error(page.logLines.slice(-40).join("\n"));
    await shot(page, out, "failure").catch(() => {});
  } finally {
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
