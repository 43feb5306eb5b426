// The web build end to end in headless Chromium: level 1 played with touch events through the
// page (the control channel reads the target and the buttons), the progress kept across a
// reload, the canvas sharp at the device pixel ratio and refitted on resize, the safe area taken
// from the page, and screenshots. With --bench: first frame and the longest frames after it on a
// first and a second visit, page storage, frame rate while pouring 400 drops
// at dpr 2, and the page's memory.
// Usage: node browser_test.cjs BUILD_DIR SHOTS_DIR [--bench]
const puppeteer = require('puppeteer-core');
const path = require('node:path');

const [buildDir, shotsDir] = process.argv.slice(2);
const bench = process.argv.includes('--bench');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// A whole (100 %) liquid is 70 drops; a little over makes sure a pour reaches its target.
const kDropsPerPercent = 0.72;

let passed = 0, failed = 0;
let unstoredSaves = 0;  // syncs to IndexedDB that failed, over every page
let workerFailures = 0;  // pages whose sound worker could not make their sounds
function check(ok, what) {
  if (ok) { passed++; console.log('PASS ' + what); } else { failed++; console.log('FAIL ' + what); }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class GamePage {
  constructor(page) { this.page = page; }
  static async open(browser, url, viewport) {
    const page = await browser.newPage();
    page.on('pageerror', (e) => console.log('page error: ' + e.message));
    page.on('console', (m) => {
      if (/\[(warning|error)\]|mixcup:/.test(m.text())) console.log('page: ' + m.text());
      if (/saves not stored/.test(m.text())) unstoredSaves++;
      if (/sound worker/.test(m.text())) workerFailures++;
    });
    await page.setViewport(viewport);
    const game = new GamePage(page);
    await game.load(url);
    return game;
  }
  async load(url) {
    if (url) await this.page.goto(url); else await this.page.reload();
    await this.page.waitForFunction(() => window.mixcup && window.mixcup.firstFrameMs !== null,
                                    { timeout: 60000 });
  }
  async send(command) {
    const line = await this.page.evaluate((c) => window.mixcup.send(c), JSON.stringify(command));
    return JSON.parse(line);
  }
  state() { return this.send({ do: 'state' }); }
  async stateWhen(done, seconds) {
    const end = Date.now() + seconds * 1000;
    let s = await this.state();
    while (!done(s) && Date.now() < end) { await sleep(30); s = await this.state(); }
    return s;
  }
  async dpr() { return this.page.evaluate(() => window.devicePixelRatio); }
  // Centre of a shown button in CSS pixels (the channel speaks canvas pixels).
  async centre(id) {
    const all = await this.send({ do: 'buttons' });
    const b = (all.buttons || []).find((x) => x.id === id);
    if (!b) return null;
    const dpr = await this.dpr();
    return { x: (b.rect[0] + b.rect[2] / 2) / dpr, y: (b.rect[1] + b.rect[3] / 2) / dpr };
  }
  // A real finger put down at {x, y} in CSS pixels; `.end()` on the answer lifts it. Several
  // may be down at once.
  finger(p) { return this.page.touchscreen.touchStart(p.x, p.y); }
  async tapTouch(p) {
    const f = await this.finger(p);
    await sleep(60);
    await f.end();
  }
  shot(name) { return this.page.screenshot({ path: path.join(shotsDir, name) }); }
}

async function playLevelOne(game) {
  const start = await game.state();
  check(start.level === 1, 'a new player starts on level 1');
  const target = start.gameController.listItem.map((i) => i.targetPercent);
  const pours = [];
  for (let i = 0; i < 3; i++)
    if (target[i] > 0) pours.push({ slot: i, drops: Math.ceil(target[i] * kDropsPerPercent) });
  if (!check(pours.length > 0 && target.slice(3).every((t) => t === 0), 'level 1 asks for liquids only'))
    return null;
  await game.shot('web_1080x1920_main.png');
  const audio = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                Module.SDL2.audioContext.state);
  // Headless Chromium lets sound start without a gesture; a phone's browser holds it suspended
  // until one, as here.
  await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
  check(await audio() === 'suspended', 'the sound waits for a touch');
  // A first visit: the page's sound workers make the recordings while the game runs.
  const music = await game.stateWhen((st) => st.audio.music.playing, 30);
  check(music.audio.music.playing, 'the music starts once its track is made (' + music.audio.music.track + ')');

  let firstPour = true;
  for (const { slot, drops } of pours) {
    const button = await game.centre('main.waterGroup.' + slot);
    if (!check(button, 'pour button ' + slot + ' is shown')) return null;
    const finger = await game.finger(button);
    if (firstPour) {
      // A second finger comes and goes on empty background: the held pour must not stop.
      await game.stateWhen((s) => s.gameController.isPumping === true, 5);
      const other = await game.finger({ x: 30, y: 480 });
      await sleep(100);
      await other.end();
      await sleep(150);
      const s = await game.state();
      check(s.gameController.isPumping === true, 'a second finger lifting elsewhere keeps the pour going');
      check(await audio() === 'running', 'the first touch starts the sound');
      const heard = await game.stateWhen((st) => st.audio.loops.includes('Pour'), 5);
      check(heard.audio.loops.includes('Pour'), 'the pour is heard (loops ' + heard.audio.loops + ')');
      // The phone tipped to the right: gravity pulls along -x of the screen.
      await game.page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: -4.905, y: 8.496, z: 0 }, interval: 16 })));
      const tilted = await game.stateWhen((st) => st.acceleration[0] > 0.4, 3);
      check(Math.abs(tilted.acceleration[0] - 0.5) < 0.01 && Math.abs(tilted.acceleration[1] + 0.866) < 0.01,
            'the device motion reaches the game as tilt (' + tilted.acceleration.map((v) => v.toFixed(2)) + ' g)');
      await game.page.evaluate(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: 0, y: 9.81, z: 0 }, interval: 16 })));  // upright again
    }
    let shot = !firstPour;
    const s = await game.stateWhen((st) => {
      const live = st.liquid.liveByColor[slot];
      if (!shot && live >= drops / 2) { shot = true; game.shot('web_1080x1920_pouring.png'); }
      return live >= drops;
    }, 60);
    await finger.end();
    check(s.liquid.liveByColor[slot] >= drops, 'holding a finger on pour ' + slot + ' pours ' + drops + ' drops');
    const after = await game.stateWhen((st) => st.gameController.isPumping === false, 5);
    check(after.gameController.isPumping === false, 'lifting the finger stops the pour');
    firstPour = false;
  }
  await sleep(800);  // the last drops land before the lid closes
  const check_ = await game.centre('main.check');
  if (!check(check_, 'the check button is shown')) return null;
  await game.tapTouch(check_);
  const stamped = await game.stateWhen((st) => st.main.mainResult.shown === true, 30);
  if (!check(stamped.main.mainResult.shown === true, 'a tap on check closes the lid and stamps the drink'))
    return null;
  await sleep(350);
  await game.shot('web_1080x1920_stamp.png');
  check(stamped.main.mainResult.typeTxt !== 'Rank C', 'the right drink passes (' + stamped.main.mainResult.typeTxt + ')');
  const clear = await game.stateWhen((st) => st.screens.levelClear === true, 15);
  check(clear.screens.levelClear === true, 'the level-clear screen follows the stamp');
  await game.shot('web_1080x1920_level_clear.png');
  return clear;
}

async function main() {
  const { serve } = await import(path.join(__dirname, 'serve.mjs'));
  const server = await serve(buildDir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  try {
    // The figures first, with no other game running in the browser.
    if (bench) await benchmarks(browser, base);
    const phone = { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const game = await GamePage.open(browser, base + '?seed=4&ads=never', phone);
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
    });
    check(canvas.w === 1080 && canvas.h === 1920 && canvas.cssW === 540 && canvas.cssH === 960,
          `the canvas has device pixels (${canvas.w}x${canvas.h} in ${canvas.cssW}x${canvas.cssH} CSS px)`);
    const first = await game.state();
    check(first.screen.width === 1080 && first.screen.height === 1920, 'the game draws at 1080x1920');

    const clear = await playLevelOne(game);
    if (clear) {
      const next = await game.centre('levelClear.next');
      if (check(next, 'level clear offers the next level')) {
        await game.tapTouch(next);
        const on = await game.stateWhen((st) => st.level === 2 && !st.screens.levelClear, 15);
        check(on.level === 2, 'next goes on to level 2');
      }
      await game.page.evaluate(() => window.mixcup.saved());
      await game.load(null);
      const reloaded = await game.state();
      check(reloaded.level === 2, 'the progress is kept across a reload (level ' + reloaded.level + ')');
      check(unstoredSaves === 0, 'every sync of the saves to IndexedDB succeeded');
      check(workerFailures === 0, 'the sound worker made every sound');
    }

    // A resize or rotation refits the canvas.
    await game.page.setViewport({ ...phone, width: 600, height: 900 });
    const resized = await game.stateWhen((st) => st.screen.width === 1200, 5);
    check(resized.screen.width === 1200 && resized.screen.height === 1800, 'a resize refits the canvas at dpr 2');
    await sleep(300);
    await game.shot('web_1200x1800_resized.png');
    await game.page.close();

    // A phone with a notch: the insets come from the page's CSS env(safe-area-inset-*). A new
    // player there pours a wrong drink: the stamp fails and the phone buzzes.
    const notch = { width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const context = await browser.createBrowserContext();
    const tall = await context.newPage();
    tall.on('pageerror', (e) => console.log('page error: ' + e.message));
    await tall.setViewport(notch);
    await tall.evaluateOnNewDocument(() => {
      window.buzzes = [];
      navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
      window.Worker = undefined;  // a page that may start no workers makes its sounds itself
    });
    const cdp = await tall.createCDPSession();
    let fromCss = true;
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 37, bottom: 20, left: 0, right: 0 } });
    } catch (e) {
      fromCss = false;  // an older Chromium: the address gives the insets instead
    }
    const notchGame = new GamePage(tall);
    await notchGame.load(base + '?seed=4&ads=never' + (fromCss ? '' : '&safe-area=0,111,0,60'));
    const s = await notchGame.state();
    check(s.screen.width === 1080 && s.screen.height === 2340 &&
          s.screen.safeArea[1] === 111 && s.screen.safeArea[3] === 60,
          `1080x2340 (${s.screen.width}x${s.screen.height}) with insets ${JSON.stringify(s.screen.safeArea)} ${fromCss ? 'from CSS env()' : 'from the address'}`);
    await notchGame.shot('web_1080x2340_notch.png');
    const wrong = s.gameController.listItem.slice(0, 3).findIndex((i) => i.targetPercent === 0);
    const pour = await notchGame.finger(await notchGame.centre('main.waterGroup.' + wrong));
    await notchGame.stateWhen((st) => st.liquid.liveByColor[wrong] >= 20, 30);
    await pour.end();
    await notchGame.stateWhen((st) => st.gameController.isPumping === false, 5);
    await sleep(800);
    await notchGame.tapTouch(await notchGame.centre('main.check'));
    const failed = await notchGame.stateWhen((st) => st.main.mainResult.shown === true, 30);
    await sleep(350);
    await notchGame.shot('web_1080x2340_stamp_fail.png');
    check(failed.main.mainResult.typeTxt === 'Rank C', 'a wrong drink fails (' + failed.main.mainResult.typeTxt + ')');
    const buzzes = await tall.evaluate(() => window.buzzes);
    check(buzzes.length === 1 && buzzes[0] > 0, 'the failed stamp vibrates through navigator.vibrate (' + buzzes + ')');
    const unaided = await notchGame.stateWhen((st) => st.audio.music.playing, 60);
    check(unaided.audio.music.playing, 'without a sound worker the page makes the music itself');
    await context.close();

    // A bad option in the address says so where the game would be.
    const bad = await browser.newPage();
    await bad.goto(base + '?seed=many');
    const said = await bad.waitForFunction(() => {
      const l = document.getElementById('loading');
      return l && l.textContent.includes('cannot start') && l.textContent;
    }, { timeout: 30000 }).then((h) => h.jsonValue(), () => '');
    check(said.includes('--seed'), 'a bad option in the address is shown, not an endless load (' + said.trim().slice(0, 60) + ')');
    await bad.close();
  } finally {
    await browser.close();
    server.close();
  }
}

async function benchmarks(browser, base) {
  const phone = { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  // A context of its own: its saves stay apart from the test's.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const game = new GamePage(page);
  // Frame gaps as the page sees them, from its first script on.
  await page.evaluateOnNewDocument(() => {
    window.frameGaps = [];
    let last = null;
    const tick = (t) => {
      if (last !== null) window.frameGaps.push([t, t - last]);
      last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  // The first seconds of a visit: the sounds are made (first visit) or read back (later ones)
  // on the page's only thread.
  const startUp = async (visit) => {
    await sleep(6000);
    const r = await page.evaluate(() => {
      const first = window.mixcup.firstFrameMs;
      const gaps = window.frameGaps.filter(([t]) => t > first).map(([, g]) => g);
      // The game's own part of its longest frames (the rest is the browser's: drawing, GC).
      const work = window.mixcup.longWork.filter(([t]) => t > first).map(([, ms]) => ms);
      const top = (list) => list.sort((a, b) => b - a).slice(0, 3).map((ms) => ms.toFixed(0) + ' ms').join(', ');
      return { first, longest: top(gaps.slice()), game: top(work), over50: gaps.filter((g) => g > 50).length,
               over100: gaps.filter((g) => g > 100).length,
               stalled: gaps.filter((g) => g > 100).reduce((a, g) => a + g, 0) };
    });
    const stored = await page.evaluate(() => navigator.storage.estimate()).then((e) => e.usage, () => NaN);
    console.log(`BENCH ${visit}: first frame ${r.first.toFixed(0)} ms after navigation start; in the 6 s after ` +
                `it the longest frames ${r.longest} (the game's own part of its longest: ${r.game || 'none over 20 ms'}), ` +
                `${r.over50} frames over 50 ms, ${r.over100} over 100 ms (${r.stalled.toFixed(0)} ms in all); ` +
                `page storage ${(stored / 1048576).toFixed(1)} MB`);
    return r;
  };
  await game.load(base + '?seed=4&ads=never');
  const t = await page.evaluate(() => window.mixcup);
  console.log(`BENCH first visit: code started ${t.startedMs.toFixed(0)} ms, art decoded ${t.artDecodedMs.toFixed(0)} ms`);
  await startUp('first visit');
  await page.evaluate(() => window.mixcup.saved());
  await game.load(null);
  await startUp('second visit');
  // One pour held for 20 s of game time: 400 drops at the pipe's 20 a second (the cup spills
  // what it cannot hold), counting frames on the way.
  const finger = await game.finger(await game.centre('main.waterGroup.0'));
  const s0 = await game.state();
  const t0 = Date.now();
  let s = await game.stateWhen((st) => st.time - s0.time >= 20, 120);
  const fps1 = (s.frame - s0.frame) / ((Date.now() - t0) / 1000);
  await finger.end();
  // Then 4 s with the drops settling.
  const f0 = s.frame, t1 = Date.now();
  await sleep(4000);
  s = await game.state();
  const fps2 = (s.frame - f0) / ((Date.now() - t1) / 1000);
  console.log(`BENCH pouring 400 drops at dpr 2 (1080x1920): ${fps1.toFixed(1)} fps; settling with ${s.liquid.live} in the cup: ${fps2.toFixed(1)} fps`);
  const metrics = await page.metrics();
  const wasm = await page.evaluate(() => Module.HEAP8.length);
  console.log(`BENCH memory: JS heap ${(metrics.JSHeapUsedSize / 1048576).toFixed(1)} MB, wasm memory ${(wasm / 1048576).toFixed(0)} MB`);
  await context.close();
}

main().catch((e) => { failed++; console.log('FAIL ' + (e.stack || e)); }).finally(() => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});
