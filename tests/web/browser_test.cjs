// The web build in headless Chromium, as a phone would hold it: the page loads, runs the game
// and draws it, a touch drag on the joystick walks the character into the first pile, a reload keeps
// the money and the position, the first touch starts the sound, a win asks for one vibration, a
// scene named in the address plays and its quit hook runs as the page goes away, and the console
// stays free of errors.
//
//   node tests/web/browser_test.cjs WEB_DIR NPM_DIR [SCREENSHOT.png]
//
// Only loopback addresses are used: the page is served on 127.0.0.1 by scripts/web_serve.py.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { launchOptions, serve } = require("./browser_support.cjs");

const [webDir, npmDir, screenshotPath] = process.argv.slice(2);
if (!webDir || !npmDir) {
  console.error("usage: browser_test.cjs WEB_DIR NPM_DIR [SCREENSHOT.png]");
  process.exit(2);
}
const { chromium } = require(path.resolve(npmDir, "node_modules", "playwright-core"));

const results = [];
function check(name, ok, detail = "") {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

async function waitFor(page, what, fn, timeoutMs) {
  try {
    await page.waitForFunction(fn, null, { timeout: timeoutMs, polling: 50 });
    return true;
  } catch (e) {
    // A wait ends early when the condition itself throws: say so rather than "timed out".
    const timedOut = e.name === "TimeoutError";
    check(what, false, timedOut ? "timed out after " + timeoutMs + " ms" : e.message.split("\n")[0]);
    return false;
  }
}

async function state(page) {
  return page.evaluate(() => window.venue.state());
}

// A finger down at `from`, dragged to `to` in a few moves, held, then lifted (CSS pixels).
async function drag(page, cdp, from, to, holdMs) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= 5; i++) {
    const p = { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// The share of pixels that differ from the most common colour, in a screenshot of the page.
async function nonFlatShare(page) {
  const png = await page.screenshot();
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return 1 - Math.max(...counts.values()) / (d.length / 4);
  }, png.toString("base64"));
}

// A phone held upright: 390 x 844 points at three pixels a point, taller than 9:16.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };

async function main() {
  const { server, url } = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-browser-"));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions(), ...phone });
  const errors = [];
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));

    // The page learns that it is hidden or shown as a phone's browser tells it.
    await page.addInitScript(() => {
      let hidden = false;
      Object.defineProperty(document, "hidden", { get: () => hidden });
      Object.defineProperty(document, "visibilityState",
                            { get: () => (hidden ? "hidden" : "visible") });
      window.setVisibility = (h) => {
        hidden = h;
        document.dispatchEvent(new Event("visibilitychange"));
      };
    });
    await page.goto(url);
    if (!(await waitFor(page, "the game starts", () => window.venue.running(), 30000))) return;
    await waitFor(page, "frames run", () => window.venue.state().frames > 30, 10000);
    check("the page loads and runs the game", true);

    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display);
    check("the loading bar is gone once the game runs", hidden === "none", hidden);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
               scrollable: document.documentElement.scrollHeight > window.innerHeight };
    });
    const ratio = phone.deviceScaleFactor;
    check("the canvas holds the device's pixels",
          canvas.w === canvas.cssW * ratio && canvas.h === canvas.cssH * ratio, JSON.stringify(canvas));
    check("the canvas fills the upright phone's screen",
          canvas.cssW === phone.viewport.width && canvas.cssH === phone.viewport.height,
          JSON.stringify(canvas));
    check("the page does not scroll", !canvas.scrollable);

    const share = await nonFlatShare(page);
    check("the frame is drawn, not one flat colour", share > 0.05,
          (share * 100).toFixed(1) + "% of the pixels differ from the commonest");

    // Up and to the left with the thumb: the way into the first pile.
    const before = await state(page);
    const cdp = await context.newCDPSession(page);
    await drag(page, cdp, { x: 180, y: 500 }, { x: 140, y: 460 }, 1200);
    const moved = await state(page);
    const [x0, , z0] = before.player.position;
    const [x1, , z1] = moved.player.position;
    check("a touch drag moves the character up and to the left", x1 < x0 - 1 && z1 > z0 + 1,
          `from ${before.player.position} to ${moved.player.position}`);
    await page.waitForTimeout(2500);  // the pile's pieces fly onto the stack
    const collected = await state(page);
    check("walking into the pile collects money", collected.money.total > before.money.total,
          `${before.money.total} -> ${collected.money.total}`);
    // The first touch starts the page's sound, and the collecting was heard.
    const audio = await page.evaluate(() => window.venue.audioState());
    check("the first touch starts the sound", audio === "running", audio);
    check("collecting plays its sound", (collected.sounds.piecePicked || 0) > 0,
          JSON.stringify(collected.sounds));
    // The opening look at the lantern: the camera's priority goes up and back down.
    const priorities = collected.trace.filter((e) => e.event === "priority").map((e) => e.value);
    check("the report has the change trace", priorities.length >= 2, JSON.stringify(collected.trace));
    // The picture of the page after the walk, in the gameplay view (the first run's reveal of
    // the lanterns is long over).
    if (screenshotPath) await page.screenshot({ path: screenshotPath });

    // Hidden, the page saves and pauses; shown again, play goes on.
    await page.evaluate(() => setVisibility(true));
    const pausedAt = (await state(page)).frames;
    await page.waitForTimeout(300);
    check("a hidden page pauses the game", (await state(page)).frames === pausedAt);
    await waitFor(page, "a hidden page stores the saves", () => window.venue.savesStored(), 5000);
    await page.evaluate(() => setVisibility(false));
    await page.waitForTimeout(300);
    check("a page shown again plays on", (await state(page)).frames > pausedAt);

    // Hidden first, as a phone's browser hides a page before closing or reloading it: the game
    // stops (no piece lands after the state is read) and stores its saves.
    await page.evaluate(() => setVisibility(true));
    await waitFor(page, "the saves reach the browser's storage", () => window.venue.savesStored(), 5000);
    const saved = await state(page);
    await page.reload();
    if (!(await waitFor(page, "the game starts again", () => window.venue.running(), 30000))) return;
    const reloaded = await state(page);
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.01);
    // The character still stands in the tutorial pile: a piece in flight lands as the page goes
    // away and more land before the reloaded state is read, each moving one money value from the
    // pile's stored count to the total. Nothing may be lost or made on the way.
    const kMoneyValue = 10;  // the venue's configured money value
    const held = (s) => s.money.total + kMoneyValue * s.prefs.moneyCountInTutorialStack;
    check("a reload keeps the money", held(reloaded) === held(saved),
          `${saved.money.total}$ + ${saved.prefs.moneyCountInTutorialStack} in the pile -> ` +
          `${reloaded.money.total}$ + ${reloaded.prefs.moneyCountInTutorialStack} in the pile`);
    check("a reload keeps the position", near(reloaded.player.position, saved.player.position),
          `${saved.player.position} -> ${reloaded.player.position}`);

    // A scene named in the address: the boot scene loads the stored level. The level's quit hook
    // asks for the start canvas again next time; it runs as the page goes away, and its save
    // reaches the storage although the page runs no further.
    const startCanvasShown = async (what) => {
      if (!(await waitFor(page, what + ": the level plays",
                          () => window.venue.running() && window.venue.state().framework.scene === "level1",
                          30000))) return;
      const canvases = (await state(page)).framework.canvases;
      check(what + ": the start canvas shows", canvases.includes("StartCanvas"), canvases.join(", "));
    };
    await page.goto(url + "?scene=boot");
    await startCanvasShown("the boot scene");
    await page.reload();
    await startCanvasShown("a reload of the level");

    // A win (the developer key) asks for one vibration: the success pattern.
    await page.keyboard.press("n");
    if (await waitFor(page, "a win: the win canvas shows",
                      () => window.venue.hapticsRequested().length > 0, 10000)) {
      const patterns = await page.evaluate(() => window.venue.hapticsRequested());
      check("a win asks for one vibration pattern", patterns.length === 1, JSON.stringify(patterns));
    }

    // A name that is not in the build list plays the venue, and the page says so.
    await page.goto(url + "?scene=nowhere");
    if (await waitFor(page, "an unknown scene: the game starts", () => window.venue.running(), 30000)) {
      const scene = (await state(page)).framework.scene;
      const notice = await page.evaluate(() => document.getElementById("notice").textContent);
      check("an unknown scene plays the venue, and the page says so",
            scene === "venue" && /no scene "nowhere"/.test(notice), `${scene}; ${notice}`);
    }

    // Put in the browser's page cache, the run ends; brought back from it, the page starts afresh.
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true })));
    check("a page put in the page cache ends its run", await page.evaluate(() => window.venue.ended()));
    await Promise.all([
      page.waitForNavigation({ timeout: 10000 }),
      page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }))),
    ]);
    if (await waitFor(page, "the game starts once more", () => window.venue.running(), 30000))
      check("a page back from the page cache plays afresh", !(await page.evaluate(() => window.venue.ended())));
  } finally {
    check("no console error", errors.length === 0, errors.join(" | "));
    await context.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Browsers whose storage cannot be used (some private modes, a full disk): one warning, a
// notice on the page, and play goes on.
const brokenStorage = [
  { name: "no storage at all",
    init: () => Object.defineProperty(window, "indexedDB", { get: () => undefined }) },
  { name: "storage that refuses to open",
    init: () => {
      IDBFactory.prototype.open = () => { throw new DOMException("refused", "InvalidStateError"); };
    } },
  { name: "storage that refuses writes",
    init: () => {
      IDBObjectStore.prototype.put = () => { throw new DOMException("full", "QuotaExceededError"); };
    } },
];

async function withBrokenStorage(url, broken) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-browser-"));
  const context = await chromium.launchPersistentContext(profile, launchOptions());
  const errors = [];
  const warnings = [];
  const name = (what) => `${broken.name}: ${what}`;
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on("console", (m) => {
      if (m.type() === "error") errors.push(m.text());
      if (m.type() === "warning" && m.text().includes("browser storage")) warnings.push(m.text());
    });
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.addInitScript(broken.init);
    await page.goto(url);
    if (!(await waitFor(page, name("the game starts"), () => window.venue.running(), 30000))) return;
    const cdp = await context.newCDPSession(page);
    await drag(page, cdp, { x: 180, y: 500 }, { x: 180, y: 440 }, 600);  // saves as it walks
    await page.waitForTimeout(600);
    const s = await state(page);
    check(name("play goes on"), s.frames > 60 && s.player.position[2] > -5,
          `frames ${s.frames}, position ${s.player.position}`);
    check(name("one warning"), warnings.length === 1, warnings.join(" | "));
    const notice = await page.evaluate(() => document.getElementById("notice").textContent);
    check(name("the page says so"), /cannot be saved/.test(notice), notice);
  } finally {
    check(name("no console error"), errors.length === 0, errors.join(" | "));
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function withoutStorage() {
  const { server, url } = await serve(webDir);
  try {
    for (const broken of brokenStorage) await withBrokenStorage(url, broken);
  } finally {
    server.kill();
  }
}

main()
  .then(withoutStorage)
  .catch((e) => check("the browser test runs", false, String(e && e.stack || e)))
  .finally(() => {
    const failed = results.filter((r) => !r.ok).length;
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exit(failed === 0 && results.length > 0 ? 0 : 1);
  });
