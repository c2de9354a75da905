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
    // After a failure the message stays, while the other downloads go on arriving.
    if (title.classList.contains("failed")) return;
    const total = names.reduce((sum, n) => sum + (sizes[n] || 0), 0);
    const sofar = names.reduce((sum, n) => sum + (loaded[n] || 0), 0);
    if (total > 0) {
      fill.style.width = Math.min(100, 100 * sofar / total) + "%";
      status.textContent = `Downloading ${megabytes(sofar)} of ${megabytes(total)} MB`;
    } else {
      status.textContent = `Downloading ${megabytes(sofar)} MB`;
    }
  }

  // A download's body, its bytes counted as they arrive.
  function counted(name, response) {
    loaded[name] = 0;
    return response.body.pipeThrough(new TransformStream({
      transform(chunk, out) {
        loaded[name] += chunk.length;
        showBytes();
        out.enqueue(chunk);
      },
    }));
  }

  async function respond(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    return response;
  }

  async function download(name) {
    const response = await respond(name);
    return new Uint8Array(await new Response(counted(name, response)).arrayBuffer());
  }

  // The game's code is compiled while it arrives (and while the content still downloads), so
  // only its start is left once everything is in.
  async function compile(name) {
    const response = await respond(name);
    const body = new Response(counted(name, response),
                              { headers: { "Content-Type": "application/wasm" } });
    const compiled = WebAssembly.compileStreaming ? await WebAssembly.compileStreaming(body)
                                                  : await WebAssembly.compile(await body.arrayBuffer());
    performance.mark("venue:code compiled");
    return compiled;
  }

  function failed(why) {
    console.warn("venue: the download failed: " + (why && why.message || why));
    status.textContent = "The game could not be downloaded. Check the connection and try again.";
    title.classList.add("failed");
  }

  // One download of each file at a time: a retry waits for one still under way.
  const pending = {};
  function fetchOnce(name) {
    const get = name.endsWith(".wasm") ? compile : download;
    if (!pending[name])
      pending[name] = get(name).then((got) => { arrived[name] = got; },
                                      (e) => { delete pending[name]; throw e; });
    return pending[name];
  }

  // Downloads what has not arrived yet, then starts the game with it.
  async function load() {
    title.classList.remove("failed");
    showBytes();
    try {
      await Promise.all(names.map(fetchOnce));
    } catch (e) {
      failed(e);
      return;
    }
    performance.mark("venue:downloaded");
    fill.style.width = "100%";
    status.textContent = "Starting…";
    const code = arrived["venue.wasm"];  // compiled already
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code),
                                                   (e) => Module.onAbort(e.message || e));
      return {};  // the exports come through receive()
    };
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
      performance.mark("venue:runtime ready");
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

  // Sound through Web Audio. Browsers let a page make no sound before it is touched: the
  // context is made and started by the first touch, click or key, and paused with the page.
  // Clips arrive once from the game (by id) and are kept as samples until there is a context.
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  const sound = { ctx: null, clips: new Map(), buffers: new Map(), musicId: 0, volume: 0, music: null };
  function buffer(id) {
    if (!sound.buffers.has(id) && sound.clips.has(id)) {
      const clip = sound.clips.get(id);
      const b = sound.ctx.createBuffer(1, clip.samples.length, clip.rate);
      b.getChannelData(0).set(clip.samples);
      sound.buffers.set(id, b);
    }
    return sound.buffers.get(id);
  }
  function startMusic() {
    if (sound.music) {
      sound.music.stop();
      sound.music = null;
    }
    if (!sound.ctx || !sound.musicId) return;
    const b = buffer(sound.musicId);
    if (!b) return;
    const gain = sound.ctx.createGain();
    gain.gain.value = sound.volume;
    gain.connect(sound.ctx.destination);
    sound.music = sound.ctx.createBufferSource();
    sound.music.buffer = b;
    sound.music.loop = true;
    sound.music.connect(gain);
    sound.music.start();
  }
  function unlockSound() {
    if (!AudioContextType || document.hidden) return;
    if (!sound.ctx) {
      sound.ctx = new AudioContextType();
      startMusic();
    }
    if (sound.ctx.state !== "running") sound.ctx.resume();
  }
  for (const type of ["touchstart", "touchend", "mousedown", "keydown"])
    window.addEventListener(type, unlockSound, true);
  document.addEventListener("visibilitychange", () => {
    if (!sound.ctx) return;
    if (document.hidden) sound.ctx.suspend();
    else sound.ctx.resume();
  });
  window.venueAudio = {
    add(id, samples, rate) { sound.clips.set(id, { samples: new Float32Array(samples), rate }); },
    play(id, pitch) {
      if (!sound.ctx || sound.ctx.state !== "running") return;
      const b = buffer(id);
      if (!b) return;
      const source = sound.ctx.createBufferSource();
      source.buffer = b;
      source.playbackRate.value = pitch;
      source.connect(sound.ctx.destination);
      source.start();
    },
    music(id, volume) {
      sound.musicId = id;
      sound.volume = volume;
      startMusic();
    },
  };

  // The six haptic kinds as vibration patterns (milliseconds on, off, on, ...), in the game's
  // order: warning, failure, success, light, medium, heavy. Browsers without vibration, or
  // before the page was touched, only note the request.
  const patterns = [[30, 60, 30], [60, 40, 60, 40, 90], [20, 50, 40], [10], [25], [50]];
  const requested = [];
  window.venueHaptics = {
    play(kind) {
      const pattern = patterns[kind];
      if (!pattern) return;
      requested.push(pattern);
      const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (navigator.vibrate && touched) navigator.vibrate(pattern);
    },
  };

  // What tests read: whether the game runs, whether its saves are stored, whether its run has
  // ended, and its state as the headless report has it.
  window.venue = {
    running: () => ready && !!Module._venue_running(),
    savesStored: () => ready && !!Module._venue_saves_stored(),
    ended: () => ready && !!Module._venue_ended(),
    state: () => (ready ? JSON.parse(Module.ccall("venue_state_json", "string", [], [])) : null),
    // Plays `times` as many of the game's frames each animation frame (1: real time).
    fastForward: (times) => ready && Module._venue_fast_forward(times),
    // Milliseconds from the navigation to the first frame, once there was one.
    firstFrameTime: () => Module.firstFrameTime,
    // "running" once the page's sound has started; "none" before the first touch.
    audioState: () => (sound.ctx ? sound.ctx.state : "none"),
    // The vibration patterns the game asked for.
    hapticsRequested: () => requested.slice(),
  };

  // The saves' database (the game's storage opens "/data" once it runs) is opened now, while
  // the game downloads: a browser's first opening of its storage can take most of a second,
  // which would otherwise stand between the download and the first frame. A database that
  // does not exist yet is made empty and the game's storage fills it in; one that cannot be
  // opened is the game's to report.
  function warmStorage() {
    try {
      const request = indexedDB.open("/data");
      request.onsuccess = () => {
        performance.mark("venue:storage opened");
        request.result.close();
      };
      request.onerror = (e) => e.preventDefault();
    } catch (e) {
      // no storage in this browser: the game says so
    }
  }

  warmStorage();
  load();
})();
