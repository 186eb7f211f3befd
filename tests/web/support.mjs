// Shared pieces of the browser tests: the page server, a local publisher server and a phone-sized Chromium.
import { mkdir } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import path from "node:path";
import puppeteer from "puppeteer-core";

export { serve } from "./serve.mjs";

// How long any wait may last before the test gives up. Waits are for events (an object shows, the board is
// ready, a page loads), so this bound only ends a run that would never get there; a busy machine with two
// cores may take many times longer than an idle one.
export const patience = 120000;

// The chromium binary itself (Debian's /usr/bin/chromium is a launcher script).
export function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const p of ["/usr/lib/chromium/chromium", "/usr/bin/chromium", "/usr/bin/chromium-browser"]) {
    try {
      execFileSync("test", ["-x", p]);
      return p;
    } catch {
      // try the next one
    }
  }
  throw new Error("chromium not found");
}

export async function launch() {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    timeout: patience,
    args: ["--no-sandbox", "--disable-gpu", "--autoplay-policy=user-gesture-required", "--lang=en-US"],
  });
}

const phoneAgent =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36";

// A page with a phone viewport and touch, the test hooks on and no network; it collects the console.
export async function phonePage(browser, viewport, hooks = { network: false, seed: 1 }) {
  const page = await browser.newPage();
  page.setDefaultTimeout(patience);
  await page.emulate({ viewport: { ...viewport, isMobile: true, hasTouch: true }, userAgent: phoneAgent });
  await page.evaluateOnNewDocument((h) => {
    window.quibbetTestHooks = h;
  }, hooks);
  page.logLines = [];
  page.on("console", (m) => page.logLines.push(m.text()));
  page.on("pageerror", (e) => page.logLines.push("pageerror: " + e.message));
  return page;
}

// The page's documents from now on see the phone set to this language ("ja-JP"): navigator.languages, as
// the page and the game read it (the browser's workers keep the browser's own).
export async function speak(page, language) {
  const cdp = await page.createCDPSession();
  await cdp.send("Network.setUserAgentOverride", { userAgent: phoneAgent, acceptLanguage: language });
}

// Waits until the front-most active object of that name exists; returns its CSS-pixel rectangle.
export async function waitFor(page, name, timeout = patience) {
  const handle = await page.waitForFunction(
    (n) => window.quibbetTest && window.quibbetTest.find(n),
    { timeout, polling: 50 },
    name,
  );
  return handle.jsonValue();
}

export async function waitGone(page, name, timeout = patience) {
  await page.waitForFunction((n) => window.quibbetTest && !window.quibbetTest.find(n), { timeout, polling: 50 }, name);
}

// Waits until the title has faded away: until then the app's full-screen blocker takes every tap.
export async function waitTitleGone(page) {
  await waitGone(page, "LoadScene");
}

// Taps the middle of the named object with the touchscreen.
export async function tap(page, name) {
  const r = await waitFor(page, name);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return r;
}

// Waits for the given number of further frames, or until the game stops drawing because nothing moves (a
// page with nothing due runs no frames at all), so a screenshot shows what the last step led to.
export async function settle(page, frames = 10) {
  const start = await page.evaluate(() => window.quibbetTest.frames());
  await page.waitForFunction((s, f) => window.quibbetTest.frames() >= s + f || window.quibbetTest.idle(),
                             { polling: 30 }, start, frames);
}

export async function shot(page, dir, name) {
  await mkdir(dir, { recursive: true });
  const file = path.join(dir, name + ".png");
  await page.screenshot({ path: file });
  return file;
}

// Share of canvas pixels that are not black: a blank or undrawn canvas is near 0.
function canvasLitShare() {
  const c = document.querySelector("#screen");
  const probe = document.createElement("canvas");
  probe.width = 64;
  probe.height = 64;
  const ctx = probe.getContext("2d");
  ctx.drawImage(c, 0, 0, 64, 64);
  const d = ctx.getImageData(0, 0, 64, 64).data;
  let lit = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (d[i] + d[i + 1] + d[i + 2] > 30) {
      lit++;
    }
  }
  return lit / (64 * 64);
}

export async function drawnShare(page) {
  return page.evaluate(canvasLitShare);
}

// Waits until more than `share` of the canvas is drawn (pictures decode in the background).
export async function waitDrawn(page, share) {
  await page.waitForFunction(`(${canvasLitShare.toString()})() > ${share}`, { polling: 100 });
}

// Starts the local publisher server on a free port; resolves to { url, stop } once it listens.
export async function startPublisher(exe, scenario = "normal") {
  const { spawn } = await import("node:child_process");
  const child = spawn(exe, ["--port", "0", "--scenario", scenario], { stdio: ["ignore", "pipe", "ignore"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("the publisher server did not start")), patience);
    child.on("exit", (code) => reject(new Error(`the publisher server exited with ${code}`)));
    child.stdout.on("data", (d) => {
      text += d;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
  });
  return {
    url,
    stop: () => new Promise((resolve) => { child.once("exit", resolve); child.kill("SIGTERM"); }),
  };
}

// Taps the middle of a CSS-pixel rectangle.
export async function tapRect(page, r) {
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
}

// The board once it takes the next turn: no card open, nothing moving, every face-down card tappable.
export async function readyBoard(page, timeout = patience) {
  const handle = await page.waitForFunction(
    () => {
      const board = window.quibbetTest && window.quibbetTest.board();
      if (!board || board.cards.length === 0 || board.open !== 0 || board.busy) {
        return null;
      }
      return board.cards.every((c) => c.faceUp || c.tappable) ? board : null;
    },
    { timeout, polling: 50 },
  );
  return handle.jsonValue();
}

// The in-app web view's box over the canvas, or null when none is shown.
export async function webViewBox(page) {
  return page.evaluate(() => {
    const box = document.querySelector(".qb-webview");
    if (!box || box.hidden) {
      return null;
    }
    const r = box.getBoundingClientRect();
    const spinner = box.querySelector(".qb-webview-spinner");
    return { x: r.left, y: r.top, w: r.width, h: r.height, src: box.querySelector("iframe").src,
             loading: !spinner.hidden };
  });
}
