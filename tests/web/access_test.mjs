// The page played with the keyboard alone, as a screen reader sees it: the accessibility tree of the title,
// the start menu and a board carries every button's label, the focus follows the keys, a game is started
// and a pair found without a touch, and the live region says the pair and, in the two-sided game, whose
// turn it is after a miss.
import assert from "node:assert/strict";
import path from "node:path";
import { serve, startPublisher, launch, phonePage, waitFor, waitTitleGone, readyBoard, settle, shot } from
  "./support.mjs";

const site = path.resolve(process.argv[2] || "build/web/site");
const out = path.resolve(process.argv[3] || "build/web/e2e/shots");
const publisherExe = process.argv[4] || process.env.QUIBBET_PUBLISHER_SERVER;
assert.ok(publisherExe, "usage: access_test.mjs SITE SHOTS PUBLISHER-SERVER");

const viewport = { width: 390, height: 844, deviceScaleFactor: 2 };

// The names of every button in the accessibility tree, in page order.
async function buttonNames(page) {
  const names = [];
  const walk = (node) => {
    if (node.role === "button") {
      names.push(node.name);
    }
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot());
  return names;
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.getAttribute("aria-label"));
const spoken = (page) => page.evaluate(() => document.getElementById("qb-live").textContent);

// Tab until the focused button's label begins with `label` (Tab steps through the screen and wraps).
async function tabTo(page, label) {
  for (let i = 0; i < 80; ++i) {
    const now = (await focused(page)) || "";
    if (now.startsWith(label)) {
      return;
    }
    await page.keyboard.press("Tab");
    await page.waitForFunction((was) => (document.activeElement && document.activeElement.getAttribute("aria-label")) !== was,
                               { polling: 20 }, now);
  }
  assert.fail(`the focus never reached "${label}" (on "${await focused(page)}")`);
}

const cardLabel = (card) => `card ${Number(card.name.replace(/\D/g, "")) + 1},`;

// Turns two face-down cards, with the same face or not, by keys alone; the deal is read from the test hook.
async function turnTwo(page, pair) {
  const down = (await readyBoard(page)).cards.filter((c) => !c.faceUp);
  const a = down.find((c) => down.some((d) => d !== c && (d.no === c.no) === pair));
  const b = down.find((d) => d !== a && (d.no === a.no) === pair);
  for (const card of [a, b]) {
    await tabTo(page, cardLabel(card));
    await page.keyboard.press("Enter");
    await page.waitForFunction((n) => window.quibbetTest.board().cards.some((c) => c.name === n && c.faceUp),
                               { polling: 30 }, card.name);
  }
  return [a, b];
}

const publisher = await startPublisher(publisherExe, "normal");
const server = await serve(site, publisher.url);
const browser = await launch();
const page = await phonePage(browser, viewport, { seed: 3 });
let failed = false;
try {
  await page.goto(server.url + "?publisher=self", { waitUntil: "load" });
  await waitFor(page, "StartButton");
  await settle(page, 20);
  const title = await buttonNames(page);
  for (const name of ["start", "privacy", "contact"]) {
    assert.ok(title.includes(name), `the title's tree has "${name}": ${JSON.stringify(title)}`);
  }

  // The first key shows the focus on the start button; Enter starts.
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction(() => document.activeElement.getAttribute("aria-label") === "start", { polling: 30 });
  await page.keyboard.press("Enter");
  await waitFor(page, "ModeBtn0");
  await waitTitleGone(page);
  await settle(page, 20);
  const menu = await buttonNames(page);
  for (const name of ["8 cards", "16 cards", "36 cards, two players", "sound on", "how to play", "collection"]) {
    assert.ok(menu.includes(name), `the start menu's tree has "${name}": ${JSON.stringify(menu)}`);
  }
  assert.ok(!menu.includes("start"), "the title's buttons are gone from the tree");
  assert.equal(await focused(page), "8 cards", "the start menu opens on its first mode button");
  console.log("screenshot", await shot(page, out, "access-1-start-menu"));

  await page.keyboard.press("Enter");
  await readyBoard(page);
  await settle(page, 20);
  const board = await buttonNames(page);
  for (let n = 1; n <= 8; ++n) {
    assert.ok(board.includes(`card ${n}, face down`), `the board's tree has card ${n}: ${JSON.stringify(board)}`);
  }
  assert.ok(board.includes("back"), "the board's back button is in the tree");
  assert.ok(!board.includes("8 cards"), "the start menu under the board is not");
  assert.equal(await focused(page), "card 1, face down", "the board opens on its first card");

  const [a] = await turnTwo(page, true);
  await page.waitForFunction(() => document.getElementById("qb-live").textContent.includes("pair!"), { polling: 30 });
  await settle(page, 10);
  console.log("screenshot", await shot(page, out, "access-2-pair"));
  const found = (await buttonNames(page)).find((n) => n.startsWith(cardLabel(a)));
  assert.match(found, /, pair!$/, `a found card says so (${found})`);

  // Back to the start menu by keys: the focus is back on the mode button that opened the board.
  await readyBoard(page);
  await tabTo(page, "back");
  await page.keyboard.press("Enter");
  await waitFor(page, "ModeBtn0");
  await page.waitForFunction(() => document.activeElement.getAttribute("aria-label") === "8 cards", { polling: 30 });

  // A screen reader's press on a mirrored button taps its object, and the focus comes back to it.
  await page.evaluate(() => document.querySelector('#qb-a11y button[aria-label="how to play"]').click());
  await waitFor(page, "HowtoScene(Clone)");
  await settle(page, 10);
  assert.ok((await buttonNames(page)).includes("next page"), "the how-to pages' buttons are in the tree");
  await tabTo(page, "back");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement.getAttribute("aria-label") === "how to play",
                             { polling: 30 });

  // The two-sided game: a miss passes the turn, and the live region says whose it is.
  await tabTo(page, "36 cards, two players");
  await page.keyboard.press("Enter");
  const versus = await readyBoard(page);
  assert.equal(versus.cards.length, 36, "36 cards on the two-sided board");
  await turnTwo(page, false);
  await page.waitForFunction(() => document.getElementById("qb-live").textContent.includes("Tomu's turn"),
                             { polling: 30 });
  console.log("said:", await spoken(page));
  await settle(page, 10);
  console.log("screenshot", await shot(page, out, "access-3-turn"));
} catch (e) {
  failed = true;
  console.error(e);
  console.error(page.logLines.slice(-30).join("\n"));
} finally {
  await browser.close();
  await server.close();
  await publisher.stop();
}
process.exit(failed ? 1 : 0);
