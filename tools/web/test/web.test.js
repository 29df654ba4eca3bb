// The web build in a real browser: Debian's Chromium, driven by playwright-core. Each test
// opens build/web/ from a local server on 127.0.0.1 as a player would: taps on the
// page's canvas, reloads, a second tab, the network cut off. Run by `make test-web`.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const https = require("node:https");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const ROOT = path.resolve(__dirname, "../../..");
const SITE = path.join(ROOT, "build/web");
const STEPS = path.join(ROOT, "tests/web/steps");
const DESKTOP = path.join(ROOT, "build/release/plumtally");
const FIGURES = path.join(ROOT, "build/web-test/figures.txt");
const CHROMIUM = process.env.PLUMTALLY_CHROMIUM || "/usr/bin/chromium";

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
                ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json" };

// The folder as any static host serves it, with the step files beside the page.
function serveSite() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let file = decodeURIComponent(url.pathname);
    if (file.endsWith("/")) file += "index.html";
    const base = file.startsWith("/steps/") ? STEPS : SITE;
    const rel = file.startsWith("/steps/") ? file.slice(7) : file;
    const full = path.join(base, path.normalize(rel));
    if (!full.startsWith(base) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(full)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(full).pipe(res);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The form service: HTTPS with a certificate made for this run, answering CORS for the
// page's origin, recording what it received.
function serveForms(origin) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "plumtally-tls-"));
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", path.join(dir, "key.pem"),
                           "-out", path.join(dir, "cert.pem")], { stdio: "ignore" });
  // Chromium trusts exactly this key (by its SPKI hash): verification stays on for all else.
  const spki = execFileSync("bash", ["-c",
    `openssl x509 -in '${dir}/cert.pem' -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64`]).toString().trim();
  const received = [];
  const server = https.createServer({ key: fs.readFileSync(path.join(dir, "key.pem")),
                                      cert: fs.readFileSync(path.join(dir, "cert.pem")) }, (req, res) => {
    const cors = { "Access-Control-Allow-Origin": origin, "Access-Control-Allow-Methods": "POST",
                   "Access-Control-Allow-Headers": "Content-Type" };
    if (req.method === "OPTIONS") { res.writeHead(204, cors).end(); return; }
    let body = "";
    req.on("data", d => { body += d; });
    req.on("end", () => {
      received.push({ method: req.method, url: req.url, type: req.headers["content-type"], body });
      res.writeHead(200, { ...cors, "Content-Type": "application/json" }).end('{"code":0}');
    });
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve({ server, spki, received, dir })));
}

let site, base, browser, forms;
const figures = [];

before(async () => {
  site = await serveSite();
  base = `http://127.0.0.1:${site.address().port}/`;
  forms = await serveForms(base.slice(0, -1));
  browser = await chromium.launch({ executablePath: CHROMIUM,
    args: ["--no-sandbox", `--ignore-certificate-errors-spki-list=${forms.spki}`] });
});

after(async () => {
  if (browser) await browser.close();
  if (site) site.close();
  if (forms) { forms.server.close(); fs.rmSync(forms.dir, { recursive: true, force: true }); }
  fs.mkdirSync(path.dirname(FIGURES), { recursive: true });
  fs.writeFileSync(FIGURES, figures.join("\n") + "\n");
});

async function newGame(options = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 480 }, hasTouch: true, ...options });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", e => page.errors.push(e.message));
  return { context, page };
}

// The stored values as the game keeps them in its data folder.
async function store(page) {
  return page.evaluate(() => {
    try { return new TextDecoder().decode(FS.readFile("/data/UserDefault.xml")); } catch (e) { return ""; }
  });
}

const started = page => page.waitForFunction(() => globalThis.PlumTally && PlumTally.started, null, { timeout: 60000 });
const tap = (page, xPercent, yPercent) => page.touchscreen.tap(800 * xPercent / 100, 480 * (100 - yPercent) / 100);
const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const quantile = (a, q) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * q))]; };

test("plays fruit counting level 1 through taps and keeps the progress over a reload", async () => {
  const { context, page } = await newGame();
  const t0 = Date.now();
  await page.goto(base);
  await started(page);
  figures.push(`first load to the game's start: ${Date.now() - t0} ms`);
  // The bar counted the pack's bytes up to the whole.
  assert.match(await page.textContent("#progress"), /^(\d+\.\d) \/ \1 MB · 100 %$/);
  await page.waitForTimeout(3500);  // the loading screen hands over to the menu and its consent
  await tap(page, 63, 11);          // agree
  await page.waitForTimeout(4000);
  assert.match(await store(page), /key="appUseTime_new">1</);
  await tap(page, 50, 42);          // start: the game list
  await page.waitForTimeout(3000);
  await tap(page, 15, 31);          // fruit counting
  await page.waitForTimeout(3000);
  await page.screenshot({ path: path.join(ROOT, "build/web-test/fruit.png") });
  await tap(page, 80, 65);          // three apples: the top button, 3
  await page.waitForTimeout(5000);
  assert.match(await store(page), /key="game1_need_visit_gateid">2</);

  const frames = await page.evaluate(() => PlumTally.frames.slice(-400));
  figures.push(`frame time in the page (ms, last ${frames.length} frames): median ${median(frames).toFixed(2)}, ` +
               `p90 ${quantile(frames, 0.9).toFixed(2)}, max ${Math.max(...frames).toFixed(2)}`);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map(m => [m.name, m.value]));
  const wasm = await page.evaluate(() => HEAP8.length);
  figures.push(`memory: wasm heap ${(wasm / 1048576).toFixed(0)} MiB, JS heap used ${(metrics.JSHeapUsedSize / 1048576).toFixed(1)} MiB`);

  await page.waitForTimeout(1200);  // the storage sync runs every second
  await page.reload();
  await started(page);
  const kept = await store(page);
  assert.match(kept, /key="game1_need_visit_gateid">2</);
  assert.match(kept, /key="appUseTime_new">/);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

// A screen's density decides the download and the drawing: at 2 device pixels per CSS
// pixel the page fetches the 2x pictures and not their 1x twins, the canvas is backed at
// twice its CSS size and the engine draws from the 2x set; at 1 the 2x pictures are never
// fetched.
for (const density of [1, 2]) {
  test(`at ${density} device pixel(s) per CSS pixel the page fetches and draws its own picture set`, async () => {
    const { context, page } = await newGame({ deviceScaleFactor: density });
    const fetched = [];
    let bytes = 0;
    page.on("requestfinished", async r => {
      fetched.push(new URL(r.url()).pathname);
      const sizes = await r.sizes().catch(() => null);
      if (sizes) bytes += sizes.responseHeadersSize + sizes.responseBodySize;
    });
    const engineLines = [];
    page.on("console", m => engineLines.push(m.text()));
    const t0 = Date.now();
    await page.goto(base);
    await started(page);
    const loadMs = Date.now() - t0;
    const dense = density > 1.25;
    const packs = ["/pack.data", "/pack1x.data", "/pack2x.data", "/pack1x.js", "/pack2x.js"].filter(f => fetched.includes(f));
    assert.deepStrictEqual(packs, dense ? ["/pack.data", "/pack2x.data", "/pack2x.js"] : ["/pack.data", "/pack1x.data", "/pack1x.js"]);
    // The bar counted exactly the packs fetched.
    const packBytes = ["pack.data", dense ? "pack2x.data" : "pack1x.data"]
      .reduce((n, f) => n + fs.statSync(path.join(SITE, f)).size, 0);
    assert.match(await page.textContent("#progress"), new RegExp(`^${(packBytes / 1048576).toFixed(1)} / \\S+ MB · 100 %$`));
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepStrictEqual(canvas, { w: 800 * density, h: 480 * density, cssW: 800, cssH: 480 });
    assert.ok(engineLines.some(l => l === `plumtally: drawing at ${density.toFixed(2)} pixels per point, ${density}x pictures`),
              engineLines.join("\n"));
    // Each density's download set is a whole pack to the program's own check.
    assert.ok(!engineLines.some(l => /asset pack .* lacks/.test(l)), engineLines.join("\n"));
    const picture = name => page.evaluate(n => Module.ccall("engine_picture_file", "string", ["string"], [n]), name);
    assert.strictEqual(await picture("answer_right.png"), dense ? "/pack/2x/answer_right.png" : "/pack/answer_right.png");
    assert.strictEqual(await picture("icon_64.png"), "/pack/icon_64.png");  // no 2x twin: in pack.data for both
    await page.waitForTimeout(3500);
    await page.screenshot({ path: path.join(ROOT, `build/web-test/consent-${density}x.png`) });
    await tap(page, 63, 11);  // agree: a tap in points lands on the button at either density
    await page.waitForTimeout(4000);
    assert.match(await store(page), /key="appUseTime_new">1</);
    await page.screenshot({ path: path.join(ROOT, `build/web-test/menu-${density}x.png`) });
    await page.waitForTimeout(1500);  // what the service worker keeps after the first visit
    const heap = await page.evaluate(() => HEAP8.length);
    figures.push(`at ${density}x: ${(bytes / 1048576).toFixed(1)} MiB fetched by the page to the menu ` +
                 `(${fetched.length} requests), first load to the game's start ${loadMs} ms, ` +
                 `wasm heap at the menu ${(heap / 1048576).toFixed(0)} MiB`);
    // This density's pictures are kept for offline play although the first visit fetched
    // them before the worker ran; the other density's are not.
    const ours = dense ? "pack2x.data" : "pack1x.data", theirs = dense ? "pack1x.data" : "pack2x.data";
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = () => page.evaluate(async () => {
      const all = new Set();
      for (const k of await caches.keys()) for (const r of await (await caches.open(k)).keys()) all.add(new URL(r.url).pathname);
      return [...all];
    });
    for (let i = 0; i < 300 && !(await cached()).includes("/" + ours); ++i) await page.waitForTimeout(200);
    assert.ok((await cached()).includes("/" + ours));
    assert.ok(!(await cached()).includes("/" + theirs));
    await context.setOffline(true);
    await page.reload();
    await started(page);
    assert.strictEqual(await picture("answer_right.png"), dense ? "/pack/2x/answer_right.png" : "/pack/answer_right.png");
    assert.deepStrictEqual(page.errors, []);
    await context.close();
  });
}

test("a second tab of the game says it is already open", async () => {
  const { context, page } = await newGame();
  await page.goto(base);
  await started(page);
  const second = await context.newPage();
  await second.goto(base);
  await second.waitForSelector("#message.shown", { timeout: 20000 });
  assert.match(await second.textContent("#message-text"), /already open/);
  assert.strictEqual(await second.evaluate(() => !!(globalThis.PlumTally && PlumTally.started)), false);
  await context.close();
});

test("the exit button ends the app on a still goodbye picture", async () => {
  const { context, page } = await newGame();
  await page.addInitScript(() => { globalThis.PlumTallyEnv = {}; });
  await page.goto(base);
  await started(page);
  await page.waitForTimeout(3500);
  await tap(page, 63, 11);
  await page.waitForTimeout(4000);
  await tap(page, 93, 90);  // the exit button at the top right of the menu
  await page.waitForSelector("#goodbye.shown", { timeout: 10000 });
  assert.strictEqual(await page.evaluate(() => PlumTally.ended), true);
  await context.close();
});

test("a hidden page is the app in the background: its frames stop until it shows again", async () => {
  const { context, page } = await newGame();
  await page.goto(base);
  await started(page);
  await page.waitForTimeout(1500);
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const frames = () => page.evaluate(() => PlumTally.frames.length);
  await setHidden(true);
  await page.waitForTimeout(300);
  const stopped = await frames();
  await page.waitForTimeout(1000);
  assert.strictEqual(await frames(), stopped);
  await setHidden(false);
  await page.waitForTimeout(1000);
  assert.ok(await frames() > stopped + 20);
  await context.close();
});

test("starts offline after the first visit", async () => {
  const { context, page } = await newGame();
  await page.goto(base);
  await started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).length > 0 &&
    !!(await (await caches.open((await caches.keys())[0])).match("pack1x.data")), null, { timeout: 60000 });
  await context.setOffline(true);
  await page.reload();
  await started(page);
  await page.waitForTimeout(3000);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test("a complaint typed into the page's input box posts through fetch to the HTTPS service", async () => {
  const { context, page } = await newGame();
  const endpoint = `https://127.0.0.1:${forms.server.address().port}`;
  await page.addInitScript(e => { globalThis.PlumTallyEnv = { PLUMTALLY_SERVICE_ENDPOINT: e }; }, endpoint);
  const fontFetches = [];
  page.on("request", r => { if (/\/fonts\/wide\.ttf$/.test(r.url())) fontFetches.push(r.url()); });
  await page.goto(base);
  await started(page);
  await page.waitForTimeout(3500);
  await tap(page, 63, 11);          // agree
  await page.waitForTimeout(4000);
  await tap(page, 5, 20);           // the menu's complaint button
  await page.waitForTimeout(3000);
  await tap(page, 50, 48);          // the text box: the page's input box takes the focus
  await page.waitForTimeout(300);
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), "typing");
  await page.keyboard.type("广告 ad");
  await page.waitForTimeout(300);
  assert.strictEqual(fontFetches.length, 0, "the pack's font covers every text so far");
  // 龘 is not among the pack font's characters: the wide font is fetched for it.
  const fetched = page.waitForResponse(/\/fonts\/wide\.ttf$/);
  await page.keyboard.type("龘");
  assert.strictEqual((await fetched).status(), 200);
  await page.waitForTimeout(500);
  const before = forms.received.length;
  await tap(page, 35, 10);          // submit
  for (let i = 0; i < 100 && forms.received.length === before; ++i) await page.waitForTimeout(100);
  assert.strictEqual(forms.received.length, before + 1);
  const post = forms.received[before];
  assert.strictEqual(post.method, "POST");
  assert.strictEqual(post.url, "/app/addJubao.php");
  assert.match(decodeURIComponent(post.body.replace(/\+/g, " ")), /广告 ad龘/);
  await context.close();
});

test("a step file gives the same output in the page as headless on the desktop", async () => {
  const files = fs.readdirSync(STEPS).filter(f => f.endsWith(".steps")).sort();
  assert.ok(files.length >= 3);
  for (const file of files) {
    const desktop = execFileSync(DESKTOP, ["--headless", "--play", path.join(STEPS, file)],
                                 { env: { ...process.env, PLUMTALLY_ASSETS: path.join(ROOT, "build/assets") } }).toString();
    const { context, page } = await newGame();
    const lines = [];
    let done;
    const finished = new Promise(resolve => { done = resolve; });
    page.on("console", m => {
      if (m.type() !== "log") return;
      if (/^play: /.test(m.text())) done(m.text()); else lines.push(m.text());
    });
    await page.goto(`${base}?play=steps/${file}`);
    assert.strictEqual(await finished, "play: done", file);
    assert.strictEqual(lines.join("\n") + "\n", desktop, file);
    await context.close();
  }
  // A step file of another site is refused.
  const { context, page } = await newGame();
  const refused = new Promise(resolve => page.on("console", m => { if (/^play: /.test(m.text())) resolve(m.text()); }));
  await page.goto(`${base}?play=${encodeURIComponent(`https://127.0.0.1:${forms.server.address().port}/x.steps`)}`);
  assert.match(await refused, /^play: failed \(.*not a file of this site\)$/);
  await context.close();
});
