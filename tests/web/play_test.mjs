// A whole solo 8-card game played by touch in a phone's browser: the result and its interstitial, the best
// time kept across a reload, and the privacy page opened in the embedded web view and closed again.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, startPublisher, launch, phonePage, waitFor, waitGone, waitTitleGone, tap, tapRect, readyBoard,
         webViewBox, settle, shot } from "./support.mjs";

const site = path.resolve(process.argv[2] || "build/web/site");
const out = path.resolve(process.argv[3] || "build/web/e2e/shots");
const publisherExe = process.argv[4] || process.env.QUIBBET_PUBLISHER_SERVER;
assert.ok(publisherExe, "usage: play_test.mjs SITE SHOTS PUBLISHER-SERVER");

// The source tree, for the desktop's recording of the music (scripts/web-test says where it is).
const root = process.env.QUIBBET_SOURCE || path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const viewport = { width: 390, height: 844, deviceScaleFactor: 3 };
const neverPlayed = 9999;
const prefix = "play";

async function snap(page, name) {
  console.log("screenshot", await shot(page, out, `${prefix}-${name}`));
}

// Turns two face-down cards, a pair or not.
async function turnTwo(page, pair) {
  const down = (await readyBoard(page)).cards.filter((c) => !c.faceUp);
  let first;
  let second;
  for (const a of down) {
    const b = down.find((c) => c !== a && (c.no === a.no) === pair);
    if (b) {
      [first, second] = [a, b];
      break;
    }
  }
  assert.ok(first, pair ? "a pair is left face down" : "two different cards are left face down");
  await tapRect(page, first);
  await page.waitForFunction((n) => window.quibbetTest.board().cards.some((c) => c.name === n && c.faceUp),
                             { polling: 30 }, first.name);
  await tapRect(page, second);
  return [first, second];
}

const publisher = await startPublisher(publisherExe, "normal");
const server = await serve(site, publisher.url);
const browser = await launch();
const page = await phonePage(browser, viewport, { seed: 7 });
let failed = false;
try {
  await page.goto(server.url + "?publisher=self", { waitUntil: "load" });
  await waitFor(page, "StartButton");
  await settle(page, 30);
  assert.equal(await page.evaluate(() => window.quibbetTest.setting("recBestScr0")), neverPlayed,
               "no best time before the first game");
  await snap(page, "1-title");

  await tap(page, "StartButton");
  await waitFor(page, "ModeBtn0");
  await waitTitleGone(page);
  await settle(page, 10);
  await snap(page, "2-start");
  // The page ships the music as its score and renders it: the same music as the recording the desktop
  // plays (same length, loudness and waveform), kept at 16 kHz, below the output's rate.
  const recording = await readFile(path.join(root, "content", "sounds", "bgm.ogg"));
  const music = await (await page.waitForFunction(async (ogg) => {
    const a = Module.qbAudio;
    const v = a.ctx && [...a.voices.values()].find((x) => x.loop);
    const clip = v && a.clips[v.clip];
    if (!clip || !clip.buffer) {
      return null;
    }
    const ours = clip.buffer;
    const bytes = Uint8Array.from(ogg);
    const theirs = await new OfflineAudioContext(1, 1, ours.sampleRate).decodeAudioData(bytes.buffer);
    const x = ours.getChannelData(0);
    const y = theirs.getChannelData(0);
    const n = Math.min(x.length, y.length);
    let xy = 0;
    let xx = 0;
    let yy = 0;
    for (let i = 0; i < n; i++) {
      xy += x[i] * y[i];
      xx += x[i] * x[i];
      yy += y[i] * y[i];
    }
    return { name: clip.name, rate: ours.sampleRate, outRate: a.ctx.sampleRate, seconds: ours.duration,
             recorded: theirs.duration, correlation: xy / Math.sqrt(xx * yy), loudnessDb: 10 * Math.log10(xx / yy),
             latency: a.ctx.baseLatency };
  }, { polling: 100 }, [...recording])).jsonValue();
  const said = JSON.stringify(music);
  console.log("music", said);
  assert.ok(music.name.endsWith("bgm.score.json"), `the music comes from its score (${said})`);
  assert.ok(music.rate < music.outRate, `the music is kept below the output's rate (${said})`);
  assert.ok(Math.abs(music.seconds - music.recorded) < 0.01, `the music has the recording's length (${said})`);
  assert.ok(music.correlation > 0.99, `the music is the recording's waveform (${said})`);
  // Output buffers of 40 ms or more: the audio thread wakes some 20 times a second, not a hundred.
  assert.ok(music.latency >= 0.04, `the sound plays from buffers of 40 ms or more (${said})`);
  assert.ok(Math.abs(music.loudnessDb) < 0.5, `the music is as loud as the recording (${said})`);
  // With the sound off nothing can be heard, and the audio output stops until the sound is on again.
  const output = (state) => page.waitForFunction((s) => Module.qbAudio.ctx.state === s, { polling: 50, timeout: 10000 }, state)
    .catch(() => assert.fail(`the audio output is ${state} once the sound button is tapped`));
  await tap(page, "SoundBtn");
  await output("suspended");
  await tap(page, "SoundBtn");
  await output("running");

  await tap(page, "ModeBtn0");
  let board = await readyBoard(page);
  assert.equal(board.cards.length, 8, "eight cards on the board");
  const faces = board.cards.map((c) => c.no).sort((a, b) => a - b);
  for (let i = 0; i < faces.length; i += 2) {
    assert.equal(faces[i], faces[i + 1], "the deal is made of pairs");
  }
  await settle(page, 30);
  await snap(page, "3-game");

  // A miss turns both cards back; each pair then stays face up.
  const [a, b] = await turnTwo(page, false);
  await page.waitForFunction((n) => window.quibbetTest.board().cards.filter((c) => n.includes(c.name) && c.faceUp).length === 2,
                             { polling: 30 }, [a.name, b.name]);
  await snap(page, "4-miss");
  board = await readyBoard(page);
  assert.ok(board.cards.every((c) => !c.faceUp), "a miss turns both cards back");
  assert.equal(board.found, 0, "a miss finds nothing");
  for (let pair = 1; pair <= 4; ++pair) {
    await turnTwo(page, true);
    if (pair < 4) {
      board = await readyBoard(page);
      assert.equal(board.found, pair, "each pair counts");
      assert.equal(board.cards.filter((c) => c.faceUp).length, pair * 2, "found pairs stay face up");
    }
    if (pair === 2) {
      await settle(page, 20);
      await snap(page, "5-two-pairs");
    }
  }

  // The result comes with an interstitial stand-in over it.
  await waitFor(page, "ResultScene(Clone)");
  const best = await page.evaluate(() => window.quibbetTest.setting("recBestScr0"));
  assert.ok(best > 0 && best < neverPlayed, `a best time is kept (${best})`);
  await waitFor(page, "AdCloseBtn");
  await settle(page, 10);
  await snap(page, "6-interstitial");
  await tap(page, "AdCloseBtn");
  await waitGone(page, "AdCloseBtn");
  await settle(page, 60);
  await snap(page, "7-result");

  // The best time survives a reload: the game reads it back from the page's storage.
  await page.reload({ waitUntil: "load" });
  await waitFor(page, "StartButton");
  assert.equal(await page.evaluate(() => window.quibbetTest.setting("recBestScr0")), best,
               "the best time survives a reload");

  // The privacy page in the embedded web view, over the view's area, then closed.
  await settle(page, 30);
  await tap(page, "PrivacyButton");
  // The page shows once the screen has slid in, and its spinner goes once the page has loaded.
  await page.waitForFunction(() => {
    const box = document.querySelector(".qb-webview");
    return box && !box.hidden && box.querySelector(".qb-webview-spinner").hidden;
  }, { polling: 50 });
  const close = await waitFor(page, "CloseBtn");
  const box = await webViewBox(page);
  assert.match(box.src, /\/appli\/privacy\//, "the privacy page is embedded");
  assert.ok(box.w > viewport.width * 0.95 && box.h > viewport.height * 0.5, "the page fills the view's area");
  assert.ok(box.y > close.y + close.h / 2, `the page leaves the top bar and its close button free (${JSON.stringify([box, close])})`);
  const frame = page.frames().find((f) => f.url() === box.src);
  assert.ok(frame, "the embedded page has loaded");
  const text = await frame.evaluate(() => document.body.innerText);
  assert.ok(text.trim().length > 20, "the embedded page has text");
  await settle(page, 10);
  await snap(page, "8-privacy");
  await tap(page, "CloseBtn");
  await page.waitForFunction(() => !document.querySelector(".qb-webview"), { polling: 50 });
  await waitGone(page, "CloseBtn");
  await settle(page, 20);
  await snap(page, "9-privacy-closed");

  // The start menu shows the kept best time.
  await tap(page, "StartButton");
  await waitFor(page, "ModeBtn0");
  await waitTitleGone(page);
  await settle(page, 10);
  await snap(page, "10-start-best");

  const errors = page.logLines.filter((l) => /pageerror|Cannot |abort|error/i.test(l));
  assert.deepEqual(errors, [], "no errors in the page's log");
  console.log("ok play");
} catch (e) {
  failed = true;
  console.error(`FAILED play: ${e.message}`);
  console.error(page.logLines.slice(-40).join("\n"));
  await shot(page, out, `${prefix}-failure`).catch(() => {});
} finally {
  await page.close();
  await browser.close();
  await server.close();
  await publisher.stop();
}
process.exit(failed ? 1 : 0);
