// The game's page beside a floor page (bench/web-floor: the title picture, its buttons and texts painted
// on a canvas, then nothing), each in a fresh headless Chromium at a 390x844 ×3 phone viewport, in turns
// A B A B; prints the median of each figure, the ratio of the medians and the target. Reports only:
// timings and CPU depend on the machine and what else it runs.
//   node bench/web_page.mjs --site build/web/site [--deps build/web-deps] [--runs 3] [--idle-seconds 20] [--tsv]
// --tsv prints the rows as tab-separated figure, ours, floor, ratio, target, met (for scripts/bench).
// The floor page takes its pictures from the site's packed content (SITE/../stage/content).
import { copyFile, mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { serve } from "../web/serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = path.resolve(option("--site", path.join(here, "..", "build", "web", "site")));
const stage = path.resolve(option("--stage", path.join(site, "..", "stage", "content")));
const deps = path.resolve(option("--deps", path.join(here, "..", "build", "web-deps")));
// Three by default: a median of an odd count is one of the runs (the renderer's memory moves by 15 MB from
// one browser start to the next, with the share of the browser's own files it is charged for).
const runs = Number(option("--runs", "3"));
const idleSeconds = Number(option("--idle-seconds", "20"));
const tsv = args.includes("--tsv");
const patience = 120000;

const require = createRequire(path.join(deps, "node_modules", "index.js"));
const puppeteer = (await import(pathToFileURL(require.resolve("puppeteer-core")).href)).default;

function chromium() {
  for (const p of [process.env.CHROMIUM, "/usr/lib/chromium/chromium", "/usr/bin/chromium"]) {
    if (p) {
      return p;
    }
  }
  return "chromium";
}

const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Records, in the page, when the canvas first shows more than half its pixels lit (the title picture is
// there) and when the named object is first found, each at the animation frame that saw it.
function watch(startName) {
  window.quibbetTestHooks = { seed: 1 };
  window.__bench = { drawn: null, start: null };
  const probe = document.createElement("canvas");
  probe.width = 32;
  probe.height = 32;
  const lit = () => {
    const c = document.querySelector("#screen");
    if (!c || c.width === 0) {
      return 0;
    }
    const ctx = probe.getContext("2d", { willReadFrequently: true });
    ctx.drawImage(c, 0, 0, 32, 32);
    const d = ctx.getImageData(0, 0, 32, 32).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) {
      n += d[i] + d[i + 1] + d[i + 2] > 30 ? 1 : 0;
    }
    return n / 1024;
  };
  const step = () => {
    const b = window.__bench;
    if (b.drawn === null && lit() > 0.5) {
      b.drawn = performance.now();
    }
    if (b.start === null && (startName === "" ? b.drawn !== null
                                              : window.quibbetTest && window.quibbetTest.find(startName))) {
      b.start = performance.now();
    }
    if (b.drawn === null || b.start === null) {
      requestAnimationFrame(step);
    }
  };
  requestAnimationFrame(step);
}

// CPU seconds and PSS (bytes) of the page's renderer: the busiest renderer process of the browser. Its PSS
// is also split in two: `own`, the pages of its heaps and its shared memory with the compositor (what the
// page itself makes), and `files`, its share of the browser's files it has mapped (code, fonts). The second
// is divided among the browser's processes that map the same pages, so it moves by as much as 20 MB while
// the page stands still, as other processes come and go.
async function renderer(browser) {
  const cdp = await browser.target().createCDPSession();
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  const r = processInfo.filter((p) => p.type === "renderer").sort((a, b) => b.cpuTime - a.cpuTime)[0];
  let pss = NaN;
  let own = NaN;
  let files = NaN;
  try {
    const text = await readFile(`/proc/${r.id}/smaps_rollup`, "utf-8");
    const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+) kB`, "m").exec(text)[1]) * 1024;
    pss = kb("Pss");
    own = kb("Pss_Anon") + kb("Pss_Shmem");
    files = kb("Pss_File");
  } catch {
    // No such process any more, or a kernel without the split: the figures stay unknown.
  }
  return { cpu: r.cpuTime, pss, own, files };
}

const memory = (r) => ({ pss: r.pss, pssOwn: r.own, pssFiles: r.files });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function idleCpu(browser) {
  const a = await renderer(browser);
  await sleep(idleSeconds * 1000);
  const b = await renderer(browser);
  return b.cpu - a.cpu;
}

// One cold start of a page, then its warm start, its idle CPU and memory; the game also on its start menu
// and on a 16-card board waiting for the first tap.
async function sample(kind, server) {
  const game = kind === "game";
  const browser = await puppeteer.launch({
    executablePath: chromium(),
    headless: true,
    timeout: patience,
    args: ["--no-sandbox", "--disable-gpu", "--lang=en-US", "--disable-features=SpareRendererForSitePerProcess"],
  });
  const out = {};
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(patience);
    await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile" });
    await page.evaluateOnNewDocument(watch, game ? "StartButton" : "");
    const before = server.sent();
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.__bench.drawn !== null && window.__bench.start !== null,
                               { polling: 100 });
    const cold = await page.evaluate(() => window.__bench);
    out.firstFrame = cold.drawn;
    out.start = cold.start;
    await sleep(2000);
    out.coldBytes = server.sent() - before;
    if (game) {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 100 });
    }
    const warmFrom = server.sent();
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.__bench.drawn !== null && window.__bench.start !== null,
                               { polling: 100 });
    await sleep(2000);
    out.warmBytes = server.sent() - warmFrom;
    out.titleCpu = await idleCpu(browser);
    if (game) {
      const tap = async (name) => {
        const r = await page.waitForFunction((n) => window.quibbetTest.find(n), { polling: 50 }, name);
        const box = await r.jsonValue();
        await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
      };
      await tap("StartButton");
      await page.waitForFunction(() => window.quibbetTest.find("StartScene(Clone)") &&
                                       !window.quibbetTest.find("LoadScene"), { polling: 50 });
      await sleep(2000);
      out.menuCpu = await idleCpu(browser);
      // After as long on the menu as the floor has had on its title: both settled (collected, purged).
      Object.assign(out, memory(await renderer(browser)));
      await tap("ModeBtn1");
      await page.waitForFunction(() => {
        const b = window.quibbetTest.board();
        return b && b.cards.length > 0 && b.cards.every((c) => c.tappable);
      }, { polling: 50 });
      await sleep(1000);
      out.boardCpu = await idleCpu(browser);
    } else {
      // After its 20 s on the title.
      Object.assign(out, memory(await renderer(browser)));
      out.menuCpu = out.titleCpu;
      out.boardCpu = out.titleCpu;
    }
  } finally {
    await browser.close();
  }
  return out;
}

// The bytes a phone downloads for a cold start, gzip -9 as a server sends them.
async function pageBytes(root, files) {
  let n = 0;
  for (const f of files) {
    n += gzipSync(await readFile(path.join(root, f)), { level: 9 }).length;
  }
  return n;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

const floorSite = await mkdtemp(path.join(tmpdir(), "quibbet-floor-"));
try {
  await copyFile(path.join(here, "web-floor", "index.html"), path.join(floorSite, "index.html"));
  await mkdir(path.join(floorSite, "fonts"));
  await copyFile(path.join(site, "fonts", "text.woff2"), path.join(floorSite, "fonts", "text.woff2"));
  // The title's three pictures as the package holds them: WebP, or PNG.
  const pictures = [];
  for (const from of ["images/bg/title", "images/ui/btn_privacy@2x", "images/ui/btn_contact@2x"]) {
    const ext = (await stat(path.join(stage, from + ".webp")).catch(() => null)) ? ".webp" : ".png";
    const name = path.basename(from) + ext;
    await copyFile(path.join(stage, from + ext), path.join(floorSite, name));
    pictures.push(name);
  }
  await writeFile(path.join(floorSite, "pictures.json"), JSON.stringify(pictures));
  // Every start's files, and the content package of the phone's language: a phone downloads one of them.
  const gameFiles = ["index.html", "quibbet.js", "quibbet.wasm", "quibbet-data.js", "quibbet.data",
                     ...(await readdir(path.join(site, "fonts"))).map((f) => path.join("fonts", f))];
  const languageFiles = Object.fromEntries(["ja", "en"].map((l) => [l, [`quibbet-data-${l}.js`,
                                                                          `quibbet-${l}.data`]]));
  const floorFiles = ["index.html", "fonts/text.woff2", "pictures.json", ...pictures];
  const servers = { game: await serve(site), floor: await serve(floorSite) };
  const samples = { game: [], floor: [] };
  try {
    // Each encoding is made once per file: made here, so no cold start waits for it.
    for (const [kind, files] of [["game", [...gameFiles, ...Object.values(languageFiles).flat()]],
                                 ["floor", floorFiles]]) {
      for (const f of files) {
        await (await fetch(servers[kind].url + f, { headers: { "accept-encoding": "gzip, deflate, br" } })).arrayBuffer();
        await (await fetch(servers[kind].url + f, { headers: { "accept-encoding": "gzip, deflate" } })).arrayBuffer();
      }
    }
    for (let i = 0; i < runs; i++) {
      for (const kind of ["floor", "game"]) {
        const s = await sample(kind, servers[kind]);
        samples[kind].push(s);
        console.error(`web-page: ${kind} ${i + 1}/${runs}: ${JSON.stringify(s)}`);
      }
    }
  } finally {
    await servers.game.close();
    await servers.floor.close();
  }
  const m = (kind, key) => median(samples[kind].map((s) => s[key]));
  const kb = (n) => `${Math.round(n / 1000).toLocaleString("en")} KB`;
  const ms = (n) => `${Math.round(n)} ms`;
  const cpu = (n) => `${n.toFixed(3)} s`;
  const mb = (n) => `${Math.round(n / 1e6)} MB`;
  const rows = [];
  // `met`: whether ours (or the ratio to the floor) is within the target; null for a figure without one.
  const row = (figure, ours, floor, unit, target, met) => {
    const ratio = floor !== null && floor > 0 ? `${(ours / floor).toFixed(2)}×` : "–";
    rows.push([figure, unit(ours), floor === null ? "–" : unit(floor), ratio, target,
               met === null ? "–" : met(ours, floor) ? "met" : "not met"]);
  };
  const within = (limit) => (ours) => ours <= limit;
  const ratioWithin = (limit) => (ours, floor) => floor > 0 && ours / floor <= limit;
  const cpuLimit = within(idleSeconds * 0.01);
  for (const [language, files] of Object.entries(languageFiles)) {
    row(`web page, gzip (${language})`, await pageBytes(site, [...gameFiles, ...files]), null, kb, "≤ 800 KB",
        within(800000));
  }
  row("page: first non-blank canvas frame, cold", m("game", "firstFrame"), m("floor", "firstFrame"), ms, "≤ 1.5× floor",
      ratioWithin(1.5));
  row("page: start button tappable, cold", m("game", "start"), null, ms, "≤ 600 ms", within(600));
  row("page: bytes transferred per load, cold", m("game", "coldBytes"), m("floor", "coldBytes"), kb, "–", null);
  row("page: bytes transferred per load, warm", m("game", "warmBytes"), m("floor", "warmBytes"), kb, "≈ 0",
      within(10000));
  const cpuTarget = `≤ ${(idleSeconds * 0.01).toFixed(1)} s (1 % of a core)`;
  row(`page: renderer CPU in ${idleSeconds} s on the title`, m("game", "titleCpu"), m("floor", "titleCpu"), cpu,
      cpuTarget, cpuLimit);
  row(`page: renderer CPU in ${idleSeconds} s on the start menu`, m("game", "menuCpu"), m("floor", "menuCpu"), cpu,
      cpuTarget, cpuLimit);
  row(`page: renderer CPU in ${idleSeconds} s on a 16-card board waiting`, m("game", "boardCpu"), m("floor", "boardCpu"),
      cpu, cpuTarget, cpuLimit);
  row("page: renderer PSS at the start menu", m("game", "pss"), m("floor", "pss"), mb, "≤ 1.3× floor", ratioWithin(1.3));
  row("  of it, the page's own pages (heaps, shared memory)", m("game", "pssOwn"), m("floor", "pssOwn"), mb, "–", null);
  row("  of it, its share of the browser's files", m("game", "pssFiles"), m("floor", "pssFiles"), mb, "–", null);
  const header = ["figure", "ours", "floor", "ratio", "target", "met"];
  const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  for (const r of tsv ? rows : [header, ...rows]) {
    console.log(tsv ? r.join("\t") : r.map((c, i) => c.padEnd(widths[i])).join("  ").trimEnd());
  }
  (tsv ? console.error : console.log)(`(medians of ${runs} runs each, floor and game in turns; node bench/web_page.mjs --site ${path.relative(process.cwd(), site)})`);
} finally {
  await rm(floorSite, { recursive: true, force: true });
}
