// The page around the game: one tab at a time, the data folder in the browser's
// persistent storage, the pack's download bar (its 2x pictures only where they are used),
// the typing box, the goodbye picture, offline play, and the step player
// (index.html?play=FILE).
"use strict";
(() => {
  const params = new URLSearchParams(location.search);
  const playFile = params.get("play");
  const $ = id => document.getElementById(id);
  const show = id => { for (const p of ["loading", "message", "goodbye"]) $(p).classList.toggle("shown", p === id); };
  const DATA = "/data";
  // The pictures come at the screen's density: a screen with more than 1.25 device pixels
  // per CSS pixel (the density at which the engine draws the 2x set) fetches the 2x
  // pictures, any other the 1x pictures that have a 2x twin; pack.data, which every
  // screen fetches, holds the rest. The step player plays headless at 1x, as the desktop's
  // --headless does.
  const DENSE_ABOVE = 1.25;
  const pictureDensity = !playFile && (globalThis.devicePixelRatio || 1) > DENSE_ABOVE ? 2 : 1;
  const packs = ["pack.js", `pack${pictureDensity}x.js`];

  function message(text) {
    $("message-text").textContent = text;
    show("message");
  }

  // ---- storage: the data folder lives in IndexedDB --------------------------------------
  let syncing = false, syncAgain = false, syncTimer = 0;
  function syncStorage(done) {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, err => {
      syncing = false;
      if (err) console.error("plumtally: saving to browser storage failed:", err);
      if (syncAgain) { syncAgain = false; syncStorage(done); } else if (done) done();
    });
  }

  // The engine calls the page through globalThis.enginePage; the tests read it as PlumTally.
  const page = globalThis.PlumTally = globalThis.enginePage = {
    frames: [],
    packs,
    pictureDensity,
    setTitle(title) { document.title = title; },
    showMessage(title, text) { message(text); },
    frameTime(ms) { if (page.frames.length < 100000) page.frames.push(ms); },
    // Store writes, records and activity batches reach the browser's storage within a
    // second, and at once when the page is hidden or closed.
    startStorageSync() {
      if (syncTimer) return;
      syncTimer = setInterval(() => syncStorage(), 1000);
      const now = () => syncStorage();
      addEventListener("pagehide", now);
      document.addEventListener("visibilitychange", () => { if (document.hidden) now(); });
    },
    goodbye() {
      syncStorage();
      clearInterval(syncTimer);
      show("goodbye");
      $("stage").style.display = "none";
      page.ended = true;
    },
    startTyping(x, y, w, h) {
      typingOn = true;
      const box = $("typing"), canvas = $("canvas").getBoundingClientRect();
      const sx = canvas.width / 800, sy = canvas.height / 480;
      box.style.left = (canvas.left + x * sx) + "px";
      box.style.top = (canvas.top + (y + h) * sy) + "px";
      box.value = "";
      box.focus({ preventScroll: true });
    },
    // A font with wide Chinese coverage (about 15 MB), only once a text needs it.
    fetchWideFont() {
      fetch("fonts/wide.ttf").then(r => {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.arrayBuffer();
      }).then(bytes => {
        FS.mkdirTree("/wide");
        FS.writeFile("/wide/wide.ttf", new Uint8Array(bytes));
        Module.ccall("engine_wide_font_ready", null, ["string"], ["/wide/wide.ttf"]);
      }).catch(e => console.error("plumtally: no wide font:", e.message));
    },
    stopTyping() {
      typingOn = false;
      $("typing").blur();
      $("canvas").focus({ preventScroll: true });
    },
  };
  // While an edit box has the focus, a press on the game (the tap that focused the box,
  // a drag) must not move the page's focus from the input box to the canvas.
  let typingOn = false;
  $("canvas").addEventListener("mousedown", e => { if (typingOn) e.preventDefault(); });

  // ---- typing: what the page's input box receives goes to the focused edit box ----------
  const typing = $("typing");
  let composing = false;
  typing.addEventListener("compositionstart", () => { composing = true; });
  typing.addEventListener("compositionupdate", e => Module.ccall("engine_composing", null, ["string"], [e.data || ""]));
  typing.addEventListener("compositionend", e => {
    composing = false;
    Module.ccall("engine_composing", null, ["string"], [""]);
    if (e.data) Module.ccall("engine_typed", null, ["string"], [e.data]);
    typing.value = "";
  });
  typing.addEventListener("input", () => {
    if (composing || !typing.value) return;
    Module.ccall("engine_typed", null, ["string"], [typing.value]);
    typing.value = "";
  });
  typing.addEventListener("keydown", e => {
    if (composing) return;
    if (e.key === "Backspace") { Module.ccall("engine_edit_key", null, ["number"], [1]); e.preventDefault(); }
    if (e.key === "Enter") { Module.ccall("engine_edit_key", null, ["number"], [2]); e.preventDefault(); }
  });

  // ---- the pack's download bar --------------------------------------------------------------
  function progress(loaded, total) {
    const pct = total ? Math.floor(loaded * 100 / total) : 0;
    $("bar").firstElementChild.style.width = pct + "%";
    const mb = n => (n / 1048576).toFixed(1);
    $("progress").textContent = `${mb(loaded)} / ${mb(total)} MB · ${pct} %`;
  }

  function args() {
    const a = ["--data-dir", DATA, "--assets", "/pack"];
    const lang = params.get("lang");
    if (lang === "zh" || lang === "en") a.push("--lang", lang);
    return a;
  }

  function start() {
    globalThis.Module = {
      canvas: $("canvas"),
      print: line => console.log(line),
      printErr: line => console.error(line),
      setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (m) progress(+m[1], +m[2]);
      },
      preRun: [() => {
        // Settings the program reads from its environment (the service endpoint, for one),
        // as a hosting page or a test sets them before this script runs.
        Object.assign(ENV, globalThis.PlumTallyEnv || {});
        if (playFile) return;
        FS.mkdir(DATA);
        FS.mount(IDBFS, {}, DATA);
        addRunDependency("plumtally-storage");
        FS.syncfs(true, err => {
          if (err) console.error("plumtally: reading browser storage failed:", err);
          removeRunDependency("plumtally-storage");
        });
      }],
      postRun: [() => playFile ? play() : run()],
    };
    for (const src of [...packs, "plumtally.js"]) {
      const s = document.createElement("script");
      s.src = src;
      s.async = false;
      document.body.appendChild(s);
    }
  }

  function run() {
    show(null);
    $("canvas").focus({ preventScroll: true });
    page.started = performance.now();
    Module.callMain(args());
  }

  // A step file beside the page, on virtual time, as `--headless --play` runs it. Only
  // one of this site: a link must not make the page play (and post forms from) a file
  // of someone else's.
  async function play() {
    try {
      const url = new URL(playFile, location.href);
      if (url.origin !== location.origin) throw new Error(`${playFile}: not a file of this site`);
      const r = await fetch(url, { cache: "no-store" });
      if (!r.ok) throw new Error(`${playFile}: HTTP ${r.status}`);
      FS.writeFile("/play.steps", new Uint8Array(await r.arrayBuffer()));
      show(null);
      // In Chinese unless the address asks for English, as the desktop's step runs are,
      // whatever the browser's own language.
      const lang = params.get("lang") === "en" ? "en" : "zh";
      const rc = Module.callMain(["--headless", "--play", "/play.steps", "--assets", "/pack", "--lang", lang]);
      console.log(rc === 0 ? "play: done" : `play: failed (${rc})`);
    } catch (e) {
      console.log("play: failed (" + e.message + ")");
    }
  }

  // ---- one tab at a time ----------------------------------------------------------------------
  // The data folder is the device's, held by one run at a time, as one process per folder
  // on the desktop: a second tab of the game on this origin only says it is open.
  function withLock(then) {
    if (playFile || !navigator.locks) return then();
    navigator.locks.request("plumtally-data", { ifAvailable: true }, lock => {
      if (!lock) {
        message("游戏已经在另一个页面中打开。 The game is already open in another tab.");
        return;
      }
      then();
      return new Promise(() => {});  // held for the life of the page
    });
  }

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  // The worker keeps the downloads this screen uses for offline play, the 2x pictures
  // included when they were fetched (on the first visit they came before the worker).
  if ("serviceWorker" in navigator && !playFile) {
    navigator.serviceWorker.register("sw.js").catch(e => console.warn("plumtally: no offline play:", e.message));
    const optional = packs.filter(p => p !== "pack.js").flatMap(p => [p, p.replace(/\.js$/, ".data")]);
    if (optional.length)
      navigator.serviceWorker.ready.then(r => r.active && r.active.postMessage({ keep: optional })).catch(() => {});
  }
  withLock(start);
})();
