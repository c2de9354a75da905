// The page around the game: the loading bar, notices, and a small hook that tests read.
"use strict";

(function () {
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const loading = document.getElementById("loading");
  const notice = document.getElementById("notice");

  function showProgress(text) {
    // The loader reports "Downloading data... (loaded/total)" while the content arrives.
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (m && Number(m[2]) > 0) fill.style.width = (100 * Number(m[1]) / Number(m[2])) + "%";
    if (text) status.textContent = text.replace(/\s*\(.*\)$/, "");
  }

  // "?scene=NAME" plays a scene of the build list by its name instead of the venue.
  const scene = new URLSearchParams(location.search).get("scene");

  // The game's exports exist before its code has arrived, and calling one then throws.
  let ready = false;

  window.Module = {
    arguments: scene ? [scene] : [],
    canvas: document.getElementById("canvas"),
    setStatus: showProgress,
    showNotice(text) {
      notice.textContent = text;
      notice.style.display = "block";
      setTimeout(() => { notice.style.display = "none"; }, 6000);
    },
    onRuntimeInitialized() {
      ready = true;
      fill.style.width = "100%";
      const wait = setInterval(() => {
        if (window.venue.running()) {
          loading.style.display = "none";
          clearInterval(wait);
        }
      }, 50);
    },
    onAbort(what) {
      status.textContent = "The game stopped: " + what;
      loading.style.display = "block";
    },
  };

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
    // Milliseconds from the navigation to the first frame, once there was one.
    firstFrameTime: () => Module.firstFrameTime,
    // "running" once the page's sound has started; "none" before the first touch.
    audioState: () => (sound.ctx ? sound.ctx.state : "none"),
    // The vibration patterns the game asked for.
    hapticsRequested: () => requested.slice(),
  };
})();
