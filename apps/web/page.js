// The page around the game: the title screen while the game downloads (with the bytes so far,
// and a retry when a download fails), notices, the service worker that keeps the game for
// offline play, and a small hook that tests read.
"use strict";

(function () {
  const title = document.getElementById("title");
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const retry = document.getElementById("retry");
  const notice = document.getElementById("notice");

  // The game's three downloads and their sizes in bytes (the build writes them in). The page
  // fetches them itself so it can count the bytes as they arrive, then hands them to the game.
  const sizes = {/* the sizes of the downloads, filled in by the build */};
  const names = ["venue.js", "venue.wasm", "venue.data"];
  const arrived = {};  // name -> bytes, once whole
  const loaded = {};   // name -> bytes so far

  const megabytes = (n) => (n / 1048576).toFixed(1);
  function showBytes() {
    const total = names.reduce((sum, n) => sum + (sizes[n] || 0), 0);
    const sofar = names.reduce((sum, n) => sum + (loaded[n] || 0), 0);
    if (total > 0) {
      fill.style.width = Math.min(100, 100 * sofar / total) + "%";
      status.textContent = `Downloading ${megabytes(sofar)} of ${megabytes(total)} MB`;
    } else {
      status.textContent = `Downloading ${megabytes(sofar)} MB`;
    }
  }

  async function download(name) {
    loaded[name] = 0;
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded[name] += value.length;
      showBytes();
    }
    const bytes = new Uint8Array(loaded[name]);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  function failed(why) {
    console.warn("venue: the download failed: " + (why && why.message || why));
    status.textContent = "The game could not be downloaded. Check the connection and try again.";
    title.classList.add("failed");
  }

  // Downloads what has not arrived yet, then starts the game with it.
  async function load() {
    title.classList.remove("failed");
    showBytes();
    try {
      await Promise.all(names.map(async (name) => {
        if (!arrived[name]) arrived[name] = await download(name);
        loaded[name] = arrived[name].length;
      }));
    } catch (e) {
      failed(e);
      return;
    }
    fill.style.width = "100%";
    status.textContent = "Starting…";
    Module.wasmBinary = arrived["venue.wasm"].buffer;
    Module.getPreloadedPackage = () => arrived["venue.data"].buffer;
    const game = document.createElement("script");
    game.text = new TextDecoder().decode(arrived["venue.js"]);
    document.body.appendChild(game);
  }
  retry.addEventListener("click", load);

  // "?scene=NAME" plays a scene of the build list by its name instead of the venue.
  const scene = new URLSearchParams(location.search).get("scene");

  // The game's exports exist before its code has arrived, and calling one then throws.
  let ready = false;

  window.Module = {
    arguments: scene ? [scene] : [],
    canvas: document.getElementById("canvas"),
    showNotice(text) {
      notice.textContent = text;
      notice.style.display = "block";
      setTimeout(() => { notice.style.display = "none"; }, 6000);
    },
    onRuntimeInitialized() {
      ready = true;
      // The title screen stays until the game has drawn its first frame.
      const wait = setInterval(() => {
        if (Module.firstFrameTime === undefined) return;
        clearInterval(wait);
        title.classList.add("gone");
        keepForOffline();
      }, 20);
    },
    onAbort(what) {
      status.textContent = "The game stopped: " + what;
      title.classList.remove("gone");
    },
  };

  // The service worker keeps this build for the next start, with or without a network. It is
  // registered once the game plays, so it never competes with the first download.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    const hadBuild = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register("sw.js").then((registration) => {
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        worker.addEventListener("statechange", () => {
          if (worker.state === "installed" && hadBuild)
            Module.showNotice("A new version is ready: it starts the next time the game opens.");
        });
      });
    }).catch((e) => console.warn("venue: no offline play: " + e.message));
  }

  // What tests read: whether the game runs, whether its saves are stored, whether its run has
  // ended, and its state as the headless report has it.
  window.venue = {
    running: () => ready && !!Module._venue_running(),
    savesStored: () => ready && !!Module._venue_saves_stored(),
    ended: () => ready && !!Module._venue_ended(),
    state: () => (ready ? JSON.parse(Module.ccall("venue_state_json", "string", [], [])) : null),
    // Milliseconds from the navigation to the first frame, once there was one.
    firstFrameTime: () => Module.firstFrameTime,
  };

  load();
})();
