// The web build in the system chromium, as a phone: draws, buys a worker with a tap, keeps it
// across a reload of the same browser profile, and holds 60 frames a second.
//
//   node phone-test.js URL OUT_DIR
// Prints one "ok ..." or "FAIL ..." line per check, the figures, and the screenshot's path;
// exits 1 when a check failed.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [url, outDir] = process.argv.slice(2);
const chromium = process.env.ANTCOLONY_CHROMIUM || "/usr/bin/chromium";
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const workersKey = "AntCount_World_0";
let failed = 0;

function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"} ${what}`);
  if (!ok) failed++;
}

// Frames run, a button's centre and a saved value, read from the game's test hooks.
const hooks = {
  frames: () => page.evaluate(() => (window.Module && Module._antcolony_frame_count ? Module._antcolony_frame_count() : 0)),
  button: (name) =>
    page.evaluate((n) => {
      const at = Module.ccall("antcolony_button", "number", ["string"], [n]) >> 2;
      return { state: Module.HEAPF32[at], x: Module.HEAPF32[at + 1], y: Module.HEAPF32[at + 2] };
    }, name),
  saved: (key) => page.evaluate((k) => Module.ccall("antcolony_saved_int", "number", ["string", "number"], [k, -1]), key),
  text: (key) => page.evaluate((k) => Module.ccall("antcolony_saved_text", "string", ["string"], [k]), key),
  writes: () => page.evaluate(() => Module.antcolonyStorage.writes),
  // Milliseconds per pass of the game's own work since the last call (stepping, drawing).
  cost: () =>
    page.evaluate(() => {
      const at = Module._antcolony_pass_cost() >> 3;
      const [passes, steps, stepMs, drawMs, worst] = Module.HEAPF64.subarray(at, at + 5);
      const n = Math.max(1, passes);
      return { passes, stepsPerPass: steps / n, step: stepMs / n, draw: drawMs / n, worst };
    }),
};

// Pixels of the page as the phone shows them (device pixels), read back in the page.
async function pixels() {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (b64) => {
    const blob = await (await fetch("data:image/png;base64," + b64)).blob();
    const img = await createImageBitmap(blob);
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    // Distinct colours where the gold counter and the upgrade buttons are (the game keeps its
    // 9:16 shape centred, so on this phone the top and bottom ninth are letterbox).
    const band = (y0, y1) => {
      const d = g.getImageData(0, Math.floor(y0 * img.height), img.width, Math.floor((y1 - y0) * img.height)).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 16) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return seen.size;
    };
    return { width: img.width, height: img.height, top: band(0.1, 0.2), bottom: band(0.75, 0.9) };
  }, png);
}

async function startGame(what, query = "") {
  const t0 = Date.now();
  await page.goto(url + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module._antcolony_frame_count && Module._antcolony_frame_count() >= 1, { timeout: 120000, polling: "raf" });
  const firstFrameMs = await page.evaluate(() => performance.now());
  console.log(`${what}: first frame ${firstFrameMs.toFixed(0)} ms after navigation (${Date.now() - t0} ms wall)`);
  return firstFrameMs;
}

// A stored moment (the decimal text of ticks of 100 ns since 0001-01-01 UTC in bits 0-61, the
// kind in bits 62-63) in milliseconds since 1970, or NaN.
function quitMs(text) {
  if (!/^-?\d+$/.test(text)) return NaN;
  const ticks = BigInt.asUintN(64, BigInt(text)) & ((1n << 62n) - 1n);
  return Number((ticks - 621355968000000000n) / 10000n);
}

async function bareCanvasRate(browser, w, h) {
  const bare = await browser.newPage();
  await bare.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await bare.setContent(`<body style="margin:0"><canvas width="${w}" height="${h}" style="width:100vw;height:100vh;display:block"></canvas></body>`);
  const rate = await bare.evaluate(async () => {
    const gl = document.querySelector("canvas").getContext("webgl", { alpha: false, antialias: false });
    let n = 0;
    const t0 = performance.now();
    await new Promise((done) => {
      const tick = () => {
        gl.clearColor((n++ % 60) / 60, 0.3, 0.2, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        if (performance.now() - t0 < 3000) requestAnimationFrame(tick); else done();
      };
      requestAnimationFrame(tick);
    });
    return n / ((performance.now() - t0) / 1000);
  });
  await bare.close();
  await page.bringToFront();
  return rate;
}

let page;
(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "antcolony-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--enable-unsafe-swiftshader",
    // Nothing leaves the machine: every host name but the loopback's fails to resolve.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: false, userDataDir: profile, args,
    defaultViewport: phone,
  });
  try {
    page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()).replace("Headless", "") + " Mobile" });
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));

    // A fresh profile with enough gold for a worker and the first lessons taken, so that nothing
    // stands in front of WORKER (the desktop game's test hooks).
    const sets = ["total_gold=1000.0", "IS_SPEED_GUIDENCE_COMPLETED=1", "IS_WORKER_GUIDENCE_COMPLETED=1", "IS_POWER_GUIDENCE_COMPLETED=1"];
    const firstFrame = await startGame("fresh profile", "?arg=--seed&arg=1" + sets.map((s) => "&arg=--autotest-set&arg=" + encodeURIComponent(s)).join(""));
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
    });
    check(canvas.w === Math.round(canvas.cssW * canvas.dpr) && canvas.h === Math.round(canvas.cssH * canvas.dpr) && canvas.dpr === 3,
      `canvas drawn at the device pixel ratio (${canvas.w}x${canvas.h} for ${canvas.cssW}x${canvas.cssH} at ${canvas.dpr})`);
    const scroll = await page.evaluate(() => ({ sx: document.documentElement.scrollWidth, sy: document.documentElement.scrollHeight, w: innerWidth, h: innerHeight }));
    check(scroll.sx <= scroll.w && scroll.sy <= scroll.h, `nothing to scroll (${scroll.sx}x${scroll.sy} in ${scroll.w}x${scroll.h})`);

    // Let the HUD come up, then look at it.
    await page.waitForFunction(() => Module._antcolony_frame_count() >= 120, { timeout: 30000 });
    const seen = await pixels();
    check(seen.top > 40 && seen.bottom > 40, `the game draws its HUD (${seen.top} colours at the top, ${seen.bottom} at the bottom of ${seen.width}x${seen.height})`);

    // Frame rate: game frames and display frames over three seconds.
    await hooks.cost();
    const rate = await page.evaluate(async () => {
      let shown = 0;
      const f0 = Module._antcolony_frame_count();
      const t0 = performance.now();
      await new Promise((done) => {
        const tick = () => { shown++; if (performance.now() - t0 < 3000) requestAnimationFrame(tick); else done(); };
        requestAnimationFrame(tick);
      });
      const s = (performance.now() - t0) / 1000;
      return { game: (Module._antcolony_frame_count() - f0) / s, shown: shown / s };
    });
    const cost = await hooks.cost();
    console.log(`frame rate: ${rate.game.toFixed(1)} game frames/s, ${rate.shown.toFixed(1)} page frames/s (load ${os.loadavg().map((l) => l.toFixed(1)).join(" ")} on ${os.cpus().length} cores)`);
    console.log(`the game's own cost per pass: ${cost.step.toFixed(2)} ms stepping ${cost.stepsPerPass.toFixed(2)} frames + ${cost.draw.toFixed(2)} ms drawing, worst pass ${cost.worst.toFixed(1)} ms (${cost.passes} passes)`);
    // What this browser on this machine can show at all at that size: a bare WebGL canvas that
    // only clears each frame. It tells a slow game from a browser that cannot present faster.
    const bare = await bareCanvasRate(browser, canvas.w, canvas.h);
    console.log(`a bare WebGL canvas of ${canvas.w}x${canvas.h} in this browser: ${bare.toFixed(1)} frames/s`);
    check(rate.game >= 57 && rate.shown >= 55,
      `the frame rate holds 60${rate.shown >= 55 ? "" : ` (${rate.shown.toFixed(1)} page frames/s; ${bare < 55 ? "this browser draws no canvas of this size faster than " + bare.toFixed(1) : "the browser could show 60"})`}`);

    // A tap on WORKER once the colony can pay for it.
    const before = await hooks.saved(workersKey);
    await page.waitForFunction(() => Module.HEAPF32[Module.ccall("antcolony_button", "number", ["string"], ["WorkerButton"]) >> 2] === 2, { timeout: 60000, polling: 200 }).catch(async (e) => {
      await page.screenshot({ path: path.join(outDir, "no-worker-button.png") });
      throw new Error(`WORKER never became payable: ${JSON.stringify(await hooks.button("WorkerButton"))} at frame ${await hooks.frames()} (${e.message})`);
    });
    const at = await hooks.button("WorkerButton");
    const writesBefore = await hooks.writes();
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction((k, n) => Module.ccall("antcolony_saved_int", "number", ["string", "number"], [k, -1]) > n,
      { timeout: 10000 }, workersKey, Math.max(before, 1)).catch(() => {});
    const after = await hooks.saved(workersKey);
    check(after === Math.max(before, 1) + 1, `a tap on WORKER at ${at.x.toFixed(0)},${at.y.toFixed(0)} buys a worker (${before} -> ${after})`);
    await page.waitForFunction((w) => Module.antcolonyStorage.writes > w && !Module.antcolonyStorage.busy, { timeout: 10000 }, writesBefore).catch(() => {});
    check((await hooks.writes()) > writesBefore, "the save was written to the browser's storage after the purchase");

    const shot = path.join(outDir, "phone.png");
    await page.screenshot({ path: shot });

    // Same profile, page reloaded: the worker is still there.
    await startGame("reload");
    const reloaded = await hooks.saved(workersKey);
    check(reloaded === after, `after a reload the worker is still there (${reloaded})`);

    // Another tab in front: the game pauses (quit time saved, written back) and runs no frames;
    // back in front, it runs again.
    const quitBefore = await hooks.text("quit_time");
    const writesBeforeHide = await hooks.writes();
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 5000 }).catch(() => {});
    const hidden = await page.evaluate(() => document.visibilityState);
    await page.waitForFunction((w) => Module.antcolonyStorage.writes > w && !Module.antcolonyStorage.busy, { timeout: 10000 }, writesBeforeHide).catch(() => {});
    const quitAfter = await hooks.text("quit_time");
    check(hidden === "hidden" && quitAfter !== "" && quitAfter !== quitBefore && (await hooks.writes()) > writesBeforeHide,
      `a hidden page pauses: quit time saved (${quitBefore || "none"} -> ${quitAfter}) and written back`);
    const framesHidden = await hooks.frames();
    await other.evaluate(() => new Promise((r) => setTimeout(r, 500)));
    check((await hooks.frames()) === framesHidden, "no frames run while the page is hidden");
    await other.close();
    await page.bringToFront();
    await page.waitForFunction((f) => Module._antcolony_frame_count() > f + 10, { timeout: 10000 }, framesHidden).catch(() => {});
    check((await hooks.frames()) > framesHidden + 10, "the game runs again once the page is shown");

    // Reloaded right after the pause's commit: the page ends before its storage's write-back has
    // run, and the quit time written on the way out must still be there (the page's quick copy).
    const quitBeforeReload = await hooks.text("quit_time");
    const leftAt = Date.now();
    await page.evaluate(() => new Promise((r) => setTimeout(r, 1100)));  // the moment written on the way out is then clearly later than any before
    const logs = [];
    const onLog = (m) => logs.push(m.text());
    page.on("console", onLog);
    await startGame("reload at once");
    page.off("console", onLog);
    const quitKept = await hooks.text("quit_time");
    const keptMs = quitMs(quitKept);
    check(quitKept !== quitBeforeReload && keptMs >= leftAt,
      `the quit time written as the page was left survives the reload (${quitBeforeReload} -> ${quitKept}, ${((keptMs - leftAt) / 1000).toFixed(1)} s after the reload began)`);
    console.log(`the page's quick copy was ${logs.some((l) => l.includes("were restored")) ? "" : "not "}needed on that reload`);

    // The save's rotating backups live in the browser's storage too: one per start so far. The
    // oldest is the fresh profile's, from before the purchase; the page's address puts it back.
    const backups = () => page.evaluate(() => FS.readdir("/save/backups").filter((f) => f.startsWith("prefs-")).sort());
    const kept = await backups();
    check(kept.length >= 3, `each start backed the save up in the browser's storage (${kept.join(" ")})`);
    const listed = [];
    const onList = (m) => listed.push(m.text());
    page.on("console", onList);
    await startGame("restore the oldest backup", `?arg=--restore-backup&arg=${kept.length}`);
    page.off("console", onList);
    const restored = await hooks.saved(workersKey);
    const address = await page.evaluate(() => location.search);
    check(restored === -1 && address === "" && listed.some((l) => l.includes("restored")),
      `--restore-backup ${kept.length} in the address puts the fresh profile's save back (workers ${restored}, address "${address}" afterwards)`);
    const cameBack = await page.waitForFunction((w) => Module.antcolonyStorage.writes > w && !Module.antcolonyStorage.busy, { timeout: 10000 }, 0).then(() => true, () => false);
    await startGame("reload after the restore");
    check(cameBack && (await hooks.saved(workersKey)) === -1 && (await backups()).length >= kept.length,
      `the restored save stays after a reload, with the replaced save among the backups (${(await backups()).length} backups)`);

    check(errors.length === 0, `no errors in the console${errors.length ? ": " + errors.join(" | ") : ""}`);
    console.log(`first frame: ${firstFrame.toFixed(0)} ms`);
    console.log(`screenshot: ${shot}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log(`FAIL ${e.stack || e}`);
  process.exit(1);
});
