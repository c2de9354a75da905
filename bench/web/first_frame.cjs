// Time from the navigation to the first frame of the web build in headless Chromium, from a
// fresh profile each time (nothing cached, no saves), over a few runs.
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
    return await page.evaluate(() => window.venue.firstFrameTime());
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const { server, url } = await serve(webDir);
  try {
    const times = [];
    for (let i = 0; i < runs; i++) times.push(await once(url));
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log("runs (ms): " + times.map((t) => t.toFixed(0)).join(" "));
    console.log(`time_to_first_frame_ms ${median.toFixed(0)} (median of ${runs})`);
  } finally {
    server.kill();
  }
}

main().catch((e) => {
  console.error(String(e && e.stack || e));
  process.exit(1);
});
