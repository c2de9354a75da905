// The web build in headless Chromium, as a phone would hold it: the title screen counts the
// bytes of the download and offers a retry when it fails; the page runs the game and draws it;
// touch alone plays to the end of the first wedding (the piles, a pay spot, chairs from the
// chair base to the table, the start pad and the start button), the first touch starting the
// sound; a reload keeps what was won; with the network gone the page starts from its service
// worker; the manifest installs; a win asks for one vibration; a scene named in the address
// plays and its quit hook runs as the page goes away; the console stays free of errors.
//
//   node tests/web/browser_test.cjs WEB_DIR NPM_DIR [PICTURES_DIR]
//
// PICTURES_DIR receives web-title.png (the title screen half-way through the download) and
// web-wedding.png (the first wedding under way).
//
// Only loopback addresses are used: the page is served on 127.0.0.1 by scripts/web_serve.py.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launchOptions, serve } = require("./browser_support.cjs");

const [webDir, npmDir, picturesDir] = process.argv.slice(2);
if (!webDir || !npmDir) {
  console.error("usage: browser_test.cjs WEB_DIR NPM_DIR [PICTURES_DIR]");
  process.exit(2);
}
const { chromium } = require(path.resolve(npmDir, "node_modules", "playwright-core"));

const results = [];
function check(name, ok, detail = "") {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// How long a page may take to download, compile and start the game: a generous bound for a
// busy machine drawing on the CPU, never a measure of speed.
const kStartMs = 120000;

async function waitFor(page, what, fn, timeoutMs, arg = null) {
  try {
    await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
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

// Where things are in the venue (x, z in metres), as its scene file places them.
const scenePath = path.join(__dirname, "..", "..", "content", "scenes", "venue.json");
const venueScene = JSON.parse(fs.readFileSync(scenePath, "utf8"));
function placeOf(...names) {
  let entities = venueScene.entities;
  let x = 0, z = 0;
  for (const name of names) {
    const e = entities.find((c) => c.name === name);
    if (!e) throw new Error(`${scenePath}: no entity ${names.join("/")}`);
    x += (e.position || [0, 0, 0])[0];
    z += (e.position || [0, 0, 0])[2];
    entities = e.children || [];
  }
  return [x, z];
}
const kPaidSpot = 1;  // the tutorial's pay spot, TablePaySpot

// The game's state, once the game has run `gameSeconds` more of its own time at most (so a slow
// machine waits longer, never fails sooner): resolves with the first state for which `ok` holds,
// or null with a failed check.
// A game that plays no frame for a whole minute has stopped, however busy the machine.
async function waitForState(page, what, ok, gameSeconds) {
  const first = await state(page);
  let last = first.frames, lastChange = Date.now();
  for (;;) {
    const s = await state(page);
    if (ok(s)) return s;
    if (s.frames - first.frames > gameSeconds * 60) {
      check(what, false, `not after ${gameSeconds} s of play: ${JSON.stringify(summary(s))}`);
      return null;
    }
    if (s.frames !== last) [last, lastChange] = [s.frames, Date.now()];
    if (Date.now() - lastChange > 60000) {
      check(what, false, `the game stopped at frame ${s.frames}: ${JSON.stringify(summary(s))}`);
      return null;
    }
    await page.waitForTimeout(30);
  }
}

// What a failure message shows of the state.
function summary(s) {
  return { frames: s.frames, money: s.money, position: s.player.position, chairs: s.chairs,
           tables: s.tables, startButton: s.startButton, weddings: s.weddings, tutorial: s.tutorial };
}

// The state once `read(state)` has kept its value for a second of play.
async function waitForSettled(page, what, read, gameSeconds) {
  let value, since = -1;
  return waitForState(page, what, (s) => {
    const now = JSON.stringify(read(s));
    if (now !== value) [value, since] = [now, s.frames];
    return s.frames - since >= 60;
  }, gameSeconds);
}

// The first wedding is played fast-forward: each of the page's animation frames runs this many
// of the game's fixed frames (the same frames, so the same play, in less wall time). Walking
// slows down near its target, where the steering needs every frame.
const kWaitingSpeed = 64;
let waitingSpeed = 1;
async function fastForward(page, times) {
  await page.evaluate((n) => window.venue.fastForward(n), times);
}

// Walks the character to `target` with the on-screen joystick: a finger down in the lower half of
// the screen, pushed towards the target (screen right is +x, screen up is +z) and steered as the
// character goes, lifted on arrival.
async function walkTo(page, cdp, target, what, tolerance = 0.35) {
  const origin = { x: phone.viewport.width / 2, y: phone.viewport.height * 0.75 };
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent",
                                      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  let speed = waitingSpeed;
  await touch("touchStart", origin);
  try {
    const reached = await waitForState(page, what, (s) => {
      const [x, , z] = s.player.position;
      const dx = target[0] - x, dz = target[1] - z, d = Math.hypot(dx, dz);
      if (d < tolerance) return true;
      // Full tilt far away, gently near the target so the character does not overshoot it.
      const reach = 70 * Math.min(1, Math.max(0.3, d / 1.5)) / d;
      touch("touchMove", { x: origin.x + dx * reach, y: origin.y - dz * reach });
      // Fast-forward while far: a page frame runs at most 4 x speed game frames of 0.06 m, so
      // at a speed of d / 1.2 it walks at most a fifth of the way left. The last steps before
      // the target are then taken in real time, as are the frames that run before the lifted
      // finger reaches the page: the character stops where it would without fast-forward.
      const wanted = Math.max(1, Math.min(waitingSpeed, Math.floor(d / 1.2)));
      if (wanted !== speed) {
        speed = wanted;
        page.evaluate((n) => window.venue.fastForward(n), speed).catch(() => {});
      }
      return false;
    }, 30);
    return reached !== null;
  } finally {
    await touch("touchEnd");
    if (speed !== waitingSpeed) await fastForward(page, waitingSpeed);
  }
}

// A tap where the canvas shows a screen canvas's point (canvas units, origin lower left, laid out
// at 1080 x 1920 scaled by the geometric mean of the two ratios).
async function tapCanvasPoint(page, cdp, point) {
  const ratio = phone.deviceScaleFactor;
  const [w, h] = [phone.viewport.width * ratio, phone.viewport.height * ratio];
  const scale = Math.sqrt((w / 1080) * (h / 1920)) / ratio;  // CSS pixels per canvas unit
  const at = [{ x: point.x * scale, y: phone.viewport.height - point.y * scale, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at });
  await page.waitForTimeout(100);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// A first run by touch alone: the tutorial's pile and the other pile, the tutorial's pay spot,
// five chairs from the chair base to the table's two chair groups, the start pad, the start
// button, and the wedding to its end.
async function playFirstWedding(page, cdp, start) {
  const [tableX, tableZ] = placeOf("WeddingTable");
  const [leftX] = placeOf("WeddingTable", "ChairGroup1");
  const [rightX] = placeOf("WeddingTable", "ChairGroup2");
  const pad = placeOf("WeddingTable", "StartPad");
  const besideLeft = leftX - 0.2, besideRight = rightX + 0.2, north = tableZ + 1.4;

  if (!(await walkTo(page, cdp, placeOf("TutorialMoney"), "to the tutorial's pile"))) return false;
  const piled = await waitForSettled(page, "the tutorial's pile is collected", (s) => s.money.total, 20);
  if (!piled) return false;
  check("walking into the pile collects money", piled.money.total > start.money.total,
        `${start.money.total} -> ${piled.money.total}`);
  if (!(await walkTo(page, cdp, placeOf("MoneyPile"), "to the money pile"))) return false;
  const rich = await waitForSettled(page, "the money pile is collected", (s) => s.money.total, 20);
  if (!rich) return false;
  check("the second pile adds to the money", rich.money.total > piled.money.total,
        `${piled.money.total} -> ${rich.money.total}`);

  if (!(await walkTo(page, cdp, placeOf("TablePaySpot"), "to the pay spot"))) return false;
  const paid = await waitForState(page, "standing on the pay spot pays it",
                                  (s) => s.unlockables.find((u) => u.id === kPaidSpot).unlocked, 20);
  if (!paid) return false;
  check("standing on the pay spot pays it", paid.money.total < rich.money.total,
        `${rich.money.total} -> ${paid.money.total}`);

  if (!(await walkTo(page, cdp, placeOf("ChairBase"), "to the chair base"))) return false;
  const loaded = await waitForState(page, "the chair base hands out a full load",
                                    (s) => s.chairs.carried >= s.player.capacity, 20);
  if (!loaded) return false;
  const route = [[besideLeft, tableZ], [besideLeft, north], [besideRight, north], [besideRight, tableZ]];
  for (const [i, p] of route.entries())
    if (!(await walkTo(page, cdp, p, `around the table, leg ${i + 1}`))) return false;
  const placed = await waitForState(page, "the chairs go round the table",
                                    (s) => s.chairs.carried === 0, 20);
  if (!placed) return false;
  const seats = (s) => s.tables[0].groups.reduce((n, g) => n + g.filled, 0);
  check("the carried chairs stand round the table", seats(placed) === loaded.chairs.carried,
        `${loaded.chairs.carried} carried, ${seats(placed)} placed`);
  if (!(await waitForState(page, "the guests sit and the start pad shows",
                           (s) => s.tables[0].padShown, 40))) return false;

  if (!(await walkTo(page, cdp, [besideRight, pad[1]], "towards the start pad"))) return false;
  if (!(await walkTo(page, cdp, pad, "onto the start pad", 0.25))) return false;
  const open = await waitForSettled(page, "the start button slides in",
                                    (s) => [s.startButton.open, s.startButton.anchoredY], 20);
  if (!open || !open.startButton.open) {
    check("the start button slides in", false, JSON.stringify(open && open.startButton));
    return false;
  }
  // The picture of the ceremony is taken once the look at the couple's room is over, 300 frames
  // after the start is seen: that is seen in real time, and the picture taken in real time, so
  // the game has not moved on from that moment by the time the picture is made.
  if (picturesDir) await fastForward(page, 1);
  await tapCanvasPoint(page, cdp, { x: 540, y: open.startButton.anchoredY });
  const begun = await waitForState(page, "a tap on the start button starts the wedding",
                                   (s) => s.weddings.started === 1, 10);
  if (!begun) return false;
  check("a tap on the start button starts the wedding", true);
  if (picturesDir) {
    await fastForward(page, Math.min(waitingSpeed, 8));
    const shown = await waitForState(page, "the ceremony plays", (s) => s.frames > begun.frames + 300, 10);
    await fastForward(page, 1);
    if (shown) await page.screenshot({ path: path.join(picturesDir, "web-wedding.png") });
    await fastForward(page, waitingSpeed);
  }
  const done = await waitForState(page, "the first wedding ends", (s) => s.weddings.finished === 1, 60);
  if (!done) return false;
  check("the report has the first wedding",
        done.progress.weddings === 1 && done.progress.milestones.firstWedding !== null &&
          done.prefs.firstWeddingFinished === 1,
        JSON.stringify(done.progress));
  const paidOut = await waitForState(page, "the wedding pays into the table's pile",
                                     (s) => s.tables[0].moneyInArea > 0, 20);
  if (paidOut) check("the wedding pays into the table's pile", true, `${paidOut.tables[0].moneyInArea} pieces`);
  // The opening look at the lanterns and the look at the couple's room: the camera's priority
  // goes up and back down.
  const priorities = done.trace.filter((e) => e.event === "priority").map((e) => e.value);
  check("the report has the change trace", priorities.length >= 4, JSON.stringify(done.trace));
  return true;
}

// With the network gone, a reload starts the game from what the service worker keeps.
async function offline(page, context) {
  const kept = await waitFor(page, "the service worker keeps the build",
                             () => navigator.serviceWorker.controller !== null &&
                                   navigator.serviceWorker.controller.state === "activated", kStartMs);
  if (!kept) return;
  await context.setOffline(true);
  try {
    await page.reload();
    if (!(await waitFor(page, "offline: the game starts", () => window.venue.running(), kStartMs))) return;
    const s = await state(page);
    check("offline, the page starts from the service worker with the saves",
          (await page.evaluate(() => navigator.serviceWorker.controller !== null)) &&
            s.progress.weddings === 1,
          `weddings ${s.progress.weddings}`);
  } finally {
    await context.setOffline(false);
  }
}

// The manifest as the browser reads it for installing: no errors, and every icon loads at the
// size it claims.
async function manifest(page, cdp) {
  const m = await cdp.send("Page.getAppManifest");
  check("the manifest has no errors", m.errors.length === 0 && m.data, JSON.stringify(m.errors));
  const data = JSON.parse(m.data || "{}");
  check("the manifest says how the game installs",
        data.name === "Venue" && data.short_name && data.display === "fullscreen" &&
          data.orientation === "portrait" && data.theme_color && data.background_color,
        [data.name, data.short_name, data.display, data.orientation, data.theme_color,
         data.background_color].join(", "));
  const icons = data.icons || [];
  const sizes = icons.map((i) => i.sizes);
  check("the manifest has the icons phones ask for",
        ["192x192", "512x512"].every((size) => sizes.includes(size)), sizes.join(", "));
  for (const icon of icons) {
    const url = new URL(icon.src, m.url).href;
    const loaded = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      try {
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}`;
      } catch (e) {
        return "not loaded: " + e.message;
      }
    }, url);
    check(`the icon ${icon.src} (${icon.sizes}) loads`, loaded === icon.sizes, loaded);
  }
}

// The title screen while the game downloads: the content held back half-way shows the bytes
// so far; a failed download says so and offers a retry, which a tap takes up.
async function titleScreen(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-browser-"));
  const context = await chromium.launchPersistentContext(profile,
                                                         { ...launchOptions(), ...phone, serviceWorkers: "block" });
  try {
    const page = context.pages()[0] || (await context.newPage());
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let attempts = 0;
    await page.route("**/venue.data", async (route) => {
      if (++attempts === 1) {
        await held;
        await route.abort("internetdisconnected");
      } else {
        await route.continue();
      }
    });
    await page.goto(url);
    const counting = await waitFor(page, "the title screen counts the bytes",
                                   () => /^Downloading [\d.]+ of [\d.]+ MB$/.test(document.getElementById("status").textContent) &&
                                         parseFloat(document.getElementById("fill").style.width) > 0,
                                   kStartMs);
    if (counting) {
      const title = await page.evaluate(() => ({
        name: document.getElementById("name").textContent,
        status: document.getElementById("status").textContent,
        picture: getComputedStyle(document.getElementById("title")).backgroundImage,
      }));
      check("the title screen shows the name, the venue and the bytes so far",
            title.name === "Venue" && /pictures\/title\.png/.test(title.picture), JSON.stringify(title));
      const [sofar, total] = title.status.match(/[\d.]+/g).map(Number);
      check("the bytes so far are short of the whole", sofar > 0 && sofar < total, title.status);
      if (picturesDir) await page.screenshot({ path: path.join(picturesDir, "web-title.png") });
    }
    release();
    const failed = await waitFor(page, "a failed download shows a retry",
                                 () => getComputedStyle(document.getElementById("retry")).display !== "none", kStartMs);
    if (!failed) return;
    // Read once the other downloads are in: their progress must not have written over it.
    await waitFor(page, "the other downloads finish after the failure",
                  () => ["venue.js", "venue.wasm"].every((n) => performance.getEntriesByType("resource").some(
                    (e) => e.name.endsWith("/" + n) && e.responseEnd > 0)), kStartMs);
    const message = await page.evaluate(() => document.getElementById("status").textContent);
    check("a failed download says so plainly", /could not be downloaded/.test(message), message);
    const box = await page.locator("#retry").boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    if (await waitFor(page, "after a retry the game starts", () => window.venue.running(), kStartMs)) {
      const gone = await waitFor(page, "the title screen goes with the first frame",
                                 () => document.getElementById("title").classList.contains("gone"), kStartMs);
      check("after a retry the game starts and the title screen goes", gone && attempts === 2,
            `${attempts} downloads of the content`);
    }
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A new build replaces the kept one whole. Served from a copy of the build: a build whose files
// do not match its worker's digests (a server half-way through an update) is never kept, and the
// page plays on the old one; a whole new build is kept beside the old while a page of the old is
// open, and takes over, with the old one's files gone, once that page has closed.
async function newBuild() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "venue-builds-"));
  const served = path.join(root, "web");
  const pageDir = path.join(root, "page");
  fs.cpSync(webDir, served, { recursive: true });
  const source = path.join(__dirname, "..", "..", "apps", "web");
  fs.mkdirSync(pageDir);
  for (const name of ["index.html", "page.js", "sw.js", "manifest.webmanifest", "pictures"])
    fs.cpSync(path.join(source, name), path.join(pageDir, name), { recursive: true });
  const pack = () => execFileSync("python3", [path.join(__dirname, "..", "..", "scripts", "web_pack.py"),
                                              pageDir, served], { stdio: "pipe" });
  pack();  // the copy's own build, from this source
  const { server, url } = await serve(served);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-browser-"));
  // The browser's default small screen: the game runs while the worker keeps the build, and
  // needs draw no more than that.
  const context = await chromium.launchPersistentContext(profile, launchOptions());
  const name = (what) => "a new build: " + what;
  try {
    let page = context.pages()[0] || (await context.newPage());
    await learnsVisibility(page);
    await page.goto(url);
    if (!(await waitFor(page, name("the first build is kept"),
                        () => navigator.serviceWorker.controller &&
                              navigator.serviceWorker.controller.state === "activated", 60000))) return;
    // The old build's page stays open in the background, its game paused: with the game drawing
    // on the CPU, Chromium took about a minute to start the first update of the worker.
    await page.evaluate(() => setVisibility(true));
    const builds = () => page.evaluate(async () => (await caches.keys()).sort());
    const first = await builds();
    // Asks the server for a newer worker and waits until it is kept or given up.
    const update = () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing;
      if (worker && worker.state !== "installed" && worker.state !== "redundant")
        await new Promise((resolve) => worker.addEventListener("statechange", () => {
          if (worker.state === "installed" || worker.state === "redundant") resolve();
        }));
      return { waiting: !!registration.waiting, worker: worker ? worker.state : null };
    });
    const marker = "// the next build\n";
    fs.appendFileSync(path.join(pageDir, "page.js"), marker);
    pack();
    // The server gets the new worker but still the old page.js: a half-new build.
    const newPage = fs.readFileSync(path.join(served, "page.js"));
    fs.writeFileSync(path.join(served, "page.js"), newPage.subarray(0, newPage.length - marker.length));
    const half = await update();
    check(name("a half-new build is not kept"), half.worker === "redundant" && !half.waiting &&
            JSON.stringify(await builds()) === JSON.stringify(first), JSON.stringify({ half, builds: await builds() }));
    fs.writeFileSync(path.join(served, "page.js"), newPage);
    const whole = await update();
    const both = await builds();
    check(name("a whole new build is kept beside the old while the old page is open"),
          whole.waiting && both.length === 2 && both.includes(first[0]), JSON.stringify({ whole, both }));
    // With the old page closed, the waiting worker takes over and deletes the old build's files
    // (asked of the workers themselves, as no page is open).
    await page.close();
    const replaced = await (async () => {
      for (let tries = 0; tries < 1200; tries++) {
        for (const worker of context.serviceWorkers()) {
          const kept = await worker.evaluate(() => caches.keys()).catch(() => null);
          if (kept && kept.length === 1 && kept[0] !== first[0]) return true;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      check(name("the new build takes over once the old page is closed"), false, "the old build stays");
      return false;
    })();
    page = await context.newPage();
    await page.goto(url);
    if (replaced) {
      // The page kept, and the page the worker hands out.
      const loaded = await page.evaluate(async () => ({
        page: await (await caches.match("page.js")).text(),
      }));
      const pageNow = await page.evaluate(() => fetch("page.js").then((r) => r.text()));
      check(name("the new build takes over whole, the old one's files gone"),
            loaded.page.endsWith(marker) && pageNow.endsWith(marker),
            `kept page.js ${loaded.page.endsWith(marker) ? "new" : "old"}, ` +
            `served ${pageNow.endsWith(marker) ? "new" : "old"}`);
    }
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(root, { recursive: true, force: true });
  }
}

// A phone with a notch and a home bar: the game keeps clear of both, at the device's pixels.
async function safeArea(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-browser-"));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions(), ...phone });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await page.goto(url);
    if (!(await waitFor(page, "a notched phone: the game starts", () => window.venue.running(), kStartMs))) return;
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, w: c.width, h: c.height, cssW: r.width, cssH: r.height };
    });
    check("a notched phone: the game keeps clear of the notch and the home bar",
          canvas.top >= insets.top && canvas.bottom <= phone.viewport.height - insets.bottom &&
            canvas.cssH === phone.viewport.height - insets.top - insets.bottom,
          JSON.stringify(canvas));
    check("a notched phone: the canvas holds the device's pixels",
          canvas.w === canvas.cssW * phone.deviceScaleFactor && canvas.h === canvas.cssH * phone.deviceScaleFactor,
          JSON.stringify(canvas));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The page learns that it is hidden or shown as a phone's browser tells it: setVisibility(h).
async function learnsVisibility(page) {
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
}

// A phone held upright: 390 x 844 points at two pixels a point, taller than 9:16. (At three
// pixels a point the CPU's WebGL took most of a second a frame, and the test's play is paced by
// the page's frames.)
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 };

async function main() {
  const { server, url } = await serve(webDir);
  await titleScreen(url);
  await safeArea(url);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-browser-"));
  const context = await chromium.launchPersistentContext(profile, { ...launchOptions(), ...phone });
  const errors = [];
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));

    await learnsVisibility(page);
    const encodings = {};
    page.on("response", async (r) => {
      const name = new URL(r.url()).pathname.slice(1);
      if (["venue.wasm", "venue.data", "venue.js"].includes(name))
        encodings[name] = (await r.allHeaders())["content-encoding"];
    });
    await page.goto(url);
    if (!(await waitFor(page, "the game starts", () => window.venue.running(), kStartMs))) return;
    check("the server sends the game compressed",
          ["venue.wasm", "venue.data", "venue.js"].every((n) => encodings[n] === "gzip"),
          JSON.stringify(encodings));
    await waitFor(page, "frames run", () => window.venue.state().frames > 30, 60000);
    check("the page loads and runs the game", true);

    const gone = await waitFor(page, "the title screen goes with the first frame",
                               () => document.getElementById("title").classList.contains("gone"), 60000);
    if (gone) check("the title screen goes with the first frame", true);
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

    // The first run, by touch alone, to the end of the first wedding.
    const cdp = await context.newCDPSession(page);
    const before = await state(page);
    waitingSpeed = kWaitingSpeed;
    await fastForward(page, waitingSpeed);
    const played = await playFirstWedding(page, cdp, before);
    waitingSpeed = 1;
    await fastForward(page, 1);
    if (!played) return;
    // The first touch started the page's sound, and the collecting was heard.
    const audio = await page.evaluate(() => window.venue.audioState());
    check("the first touch starts the sound", audio === "running", audio);
    const heard = await state(page);
    check("collecting plays its sound", (heard.sounds.piecePicked || 0) > 0, JSON.stringify(heard.sounds));

    // Hidden, the page saves and pauses; shown again, play goes on.
    await page.evaluate(() => setVisibility(true));
    const pausedAt = (await state(page)).frames;
    await page.waitForTimeout(300);
    check("a hidden page pauses the game", (await state(page)).frames === pausedAt);
    await waitFor(page, "a hidden page stores the saves", () => window.venue.savesStored(), 60000);
    await page.evaluate(() => setVisibility(false));
    if (await waitFor(page, "a page shown again plays on", (at) => window.venue.state().frames > at,
                      60000, pausedAt))
      check("a page shown again plays on", true);

    // Hidden first, as a phone's browser hides a page before closing or reloading it: the game
    // stops (no piece lands after the state is read) and stores its saves.
    await page.evaluate(() => setVisibility(true));
    await waitFor(page, "the saves reach the browser's storage", () => window.venue.savesStored(), 60000);
    const saved = await state(page);
    await page.reload();
    if (!(await waitFor(page, "the game starts again", () => window.venue.running(), kStartMs))) return;
    const reloaded = await state(page);
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.01);
    // A piece in flight lands as the page goes away and more may land before the reloaded state
    // is read, each moving one money value from a pile's stored count to the total. Nothing may
    // be lost or made on the way.
    const kMoneyValue = 10;  // the venue's configured money value
    const held = (s) => s.money.total + kMoneyValue * s.prefs.moneyCountInTutorialStack;
    check("a reload keeps the money", held(reloaded) === held(saved),
          `${saved.money.total}$ + ${saved.prefs.moneyCountInTutorialStack} in the pile -> ` +
          `${reloaded.money.total}$ + ${reloaded.prefs.moneyCountInTutorialStack} in the pile`);
    check("a reload keeps the position", near(reloaded.player.position, saved.player.position),
          `${saved.player.position} -> ${reloaded.player.position}`);
    check("a reload keeps the wedding and the paid spot",
          reloaded.progress.weddings === 1 && reloaded.prefs.firstWeddingFinished === 1 &&
            reloaded.unlockables.find((u) => u.id === kPaidSpot).unlocked,
          `weddings ${reloaded.progress.weddings}, first finished ${reloaded.prefs.firstWeddingFinished}`);

    await offline(page, context);
    await manifest(page, cdp);

    // A scene named in the address: the boot scene loads the stored level. The level's quit hook
    // asks for the start canvas again next time; it runs as the page goes away, and its save
    // reaches the storage although the page runs no further.
    const startCanvasShown = async (what) => {
      if (!(await waitFor(page, what + ": the level plays",
                          () => window.venue.running() && window.venue.state().framework.scene === "level1",
                          kStartMs))) return;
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
                      () => window.venue.hapticsRequested().length > 0, 60000)) {
      const patterns = await page.evaluate(() => window.venue.hapticsRequested());
      check("a win asks for one vibration pattern", patterns.length === 1, JSON.stringify(patterns));
    }

    // A name that is not in the build list plays the venue, and the page says so.
    await page.goto(url + "?scene=nowhere");
    if (await waitFor(page, "an unknown scene: the game starts", () => window.venue.running(), kStartMs)) {
      const scene = (await state(page)).framework.scene;
      const notice = await page.evaluate(() => document.getElementById("notice").textContent);
      check("an unknown scene plays the venue, and the page says so",
            scene === "venue" && /no scene "nowhere"/.test(notice), `${scene}; ${notice}`);
    }

    // Put in the browser's page cache, the run ends; brought back from it, the page starts afresh.
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: true })));
    check("a page put in the page cache ends its run", await page.evaluate(() => window.venue.ended()));
    await Promise.all([
      page.waitForNavigation({ timeout: 60000 }),
      page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pageshow", { persisted: true }))),
    ]);
    if (await waitFor(page, "the game starts once more", () => window.venue.running(), kStartMs))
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
    if (!(await waitFor(page, name("the game starts"), () => window.venue.running(), kStartMs))) return;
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
  .then(newBuild)
  .catch((e) => check("the browser test runs", false, String(e && e.stack || e)))
  .finally(() => {
    const failed = results.filter((r) => !r.ok).length;
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exit(failed === 0 && results.length > 0 ? 0 : 1);
  });
