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

  // The game's exports exist before its code has arrived, and calling one then throws.
  let ready = false;

  window.Module = {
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

  // What tests read: whether the game runs, whether its saves are stored, and its state as
  // the headless report has it.
  window.venue = {
    running: () => ready && !!Module._venue_running(),
    savesStored: () => ready && !!Module._venue_saves_stored(),
    state: () => (ready ? JSON.parse(Module.ccall("venue_state_json", "string", [], [])) : null),
    // Milliseconds from the navigation to the first frame, once there was one.
    firstFrameTime: () => Module.firstFrameTime,
  };
})();
