// What the browser test and the start-time benchmark share: the page served on a loopback
// port, and the flags of the test browser.
"use strict";

const { spawn } = require("child_process");
const path = require("path");

const repo = path.resolve(__dirname, "..", "..");

// Serves WEB_DIR on a free loopback port; resolves with the server and its address.
function serve(webDir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(repo, "scripts", "web_serve.py"), "--dir", webDir,
                                     "--host", "127.0.0.1", "--port", "0"],
                         { env: { ...process.env, WEB_SERVE_QUIET: "1" } });
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ server, url: m[1] });
    });
    server.stderr.on("data", (d) => process.stderr.write(d));
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
}

// The flags a test browser runs with: no network of its own, nothing from earlier runs.
function launchOptions() {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                // WebGL2 on the CPU, as a machine without a GPU has it.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  return {
    executablePath: "/usr/bin/chromium",
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // the sandbox cannot run as root
    args,
    viewport: { width: 360, height: 640 },
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: true,
  };
}

module.exports = { launchOptions, serve };
