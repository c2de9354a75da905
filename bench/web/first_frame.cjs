// Time from the navigation to the first frame of the web build in headless Chromium, from a
// fresh profile each time (nothing cached, no saves), over a few runs; and when each stage of
// the start was reached (the page's "venue:" marks), so a slow start says where it lost time.
//
//   node bench/web/first_frame.cjs WEB_DIR NPM_DIR [RUNS]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { launchOptions, serve } = require("../../tests/web/browser_support.cjs");

const [webDir, npmDir, runsArg] = process.argv.slice(2);
if (!webDir || !npmDir) {
  console.error("usage: first_frame.cjs WEB_DIR NPM_DIR [RUNS]");
  process.exit(2);
}
const { chromium } = require(path.resolve(npmDir, "node_modules", "playwright-core"));
const runs = Number(runsArg || 5);

async function once(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "venue-bench-"));
  const context = await chromium.launchPersistentContext(profile, launchOptions());
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url);
    await page.waitForFunction(() => window.venue.firstFrameTime() !== undefined, null,
                               { timeout: 60000, polling: 10 });
    return await page.evaluate(() => ({
      first: window.venue.firstFrameTime(),
      stages: performance.getEntriesByType("mark").filter((m) => m.name.startsWith("venue:"))
        .map((m) => [m.name.slice(6), m.startTime]),
    }));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const { server, url } = await serve(webDir);
  try {
    const runsDone = [];
    for (let i = 0; i < runs; i++) runsDone.push(await once(url));
    const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const range = (xs) => `${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)}`;
    // The stages in the order they came in the first run, each with its median and range.
    console.log("stage (ms after the navigation)   median  range");
    for (const [name] of runsDone[0].stages) {
      const at = runsDone.map((r) => (r.stages.find((s) => s[0] === name) || [name, NaN])[1]);
      console.log(`  ${name.padEnd(32)} ${median(at).toFixed(0).padStart(6)}  ${range(at)}`);
    }
    const times = runsDone.map((r) => r.first);
    console.log("runs (ms): " + times.map((t) => t.toFixed(0)).join(" "));
    console.log(`time_to_first_frame_ms ${median(times).toFixed(0)} (median of ${runs})`);
  } finally {
    server.kill();
  }
}

main().catch((e) => {
  console.error(String(e && e.stack || e));
  process.exit(1);
});
