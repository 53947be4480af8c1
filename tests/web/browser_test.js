// The web build in a phone-shaped headless browser: Chromium with a software WebGL 2, a mobile
// context of 412x915 CSS pixels at pixel ratio 2 with touch. Each scenario is one CTest test:
//
//   node browser_test.js SCENARIO --site DIR [--out DIR]
//
//   play       the menu appears (a screenshot, not blank), the canvas follows the pixel ratio
//              and a turn to landscape and back, a tap on Play starts level 1, and a two-finger
//              session (joystick thumb + camera drag at once) walks the character and turns the
//              camera without moving or zooming the page; the first tap offers full screen and
//              starts the sound; hiding the page pauses the game and flushes the saves
//   saves      level 1 played by its autopilot unlocks level 2; after a reload the game still
//              sees the unlock and the data folder holds the same files
//   storage    with the browser's storage refusing to open, the problem is shown once and play goes on
//   offline    after a first visit the offline worker serves a second load with the network off,
//              the manifest's icons are there, and a new build's worker replaces the old cache
//   missing    a page asking for a solution that does not exist, or a browser without WebGL,
//              shows that the game stopped
//   level N    level N's autopilot solution plays in the page and reaches the goal
//
// The game's state comes from window.shapesState (app/page_state.h). Needs NODE_PATH to reach
// web/tools/node_modules and Chromium (CHROMIUM or `chromium` on the PATH).
'use strict';
const fs = require('fs');
const path = require('path');
const { decodePng } = require('./png');
const { VIEW, RATIO, fail, serve, openBrowser, newPhone, state, until } = require('./harness');

// The centre of a named interface element in CSS pixels.
function centreOf(s, name) {
  const r = s.elements[name];
  if (!r) fail(`no element ${name} on screen; there are: ${Object.keys(s.elements).join(', ')}`);
  return { x: (r[0] + r[2]) / 2 / RATIO, y: (r[1] + r[3]) / 2 / RATIO };
}

function yawOf(forward) {
  return Math.atan2(forward[0], forward[2]) * 180 / Math.PI;
}

function angleBetween(a, b) {
  let d = Math.abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

// A screenshot that shows a scene: many colours, not one flat fill.
async function screenshotShowsScene(page, file) {
  const png = await page.screenshot({ path: file });
  const img = decodePng(png);
  const colours = new Set();
  for (let i = 0; i < img.pixels.length; i += img.channels * 97)
    colours.add(((img.pixels[i] >> 4) << 8) | ((img.pixels[i + 1] >> 4) << 4) | (img.pixels[i + 2] >> 4));
  if (colours.size < 24) fail(`${path.basename(file)} looks blank (${colours.size} colours)`);
  return { width: img.width, height: img.height, colours: colours.size };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
}

// Errors the game logged (its log goes to the console as "[error] ..."). A first start has
// no save file yet, which the game logs as an error and which is expected here.
function gameErrors(log) {
  return log.filter((l) => l.includes('[error] [error]') && !l.includes('Save file not found'));
}

function failOnGameErrors(log) {
  const errors = gameErrors(log);
  if (errors.length) fail(`the game logged errors:\n${errors.join('\n')}`);
}

const scenarios = {
  async play({ browser, site, out, log }) {
    const { page } = await newPhone(browser, log);
    await page.goto(site + 'index.html');
    let s = await until(page, 'the menu', (x) => x.frames > 10 && x.scene === 0);
    const first = await page.evaluate(() => window.shapesPage.firstFrameMs);
    console.log(`first menu frame ${first.toFixed(0)} ms after the page started loading`);
    const shot = await screenshotShowsScene(page, path.join(out, 'web-menu.png'));
    console.log(`menu screenshot ${shot.width}x${shot.height}, ${shot.colours} colours`);
    if (s.screen[0] !== VIEW.width * RATIO || s.screen[1] !== VIEW.height * RATIO)
      fail(`drawable ${s.screen} is not the page times the pixel ratio`);

    // Turned to landscape and back: the drawing buffer follows.
    await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
    s = await until(page, 'the landscape size', (x) => x.screen[0] === VIEW.height * RATIO && x.screen[1] === VIEW.width * RATIO, 10000);
    await page.setViewportSize(VIEW);
    s = await until(page, 'the portrait size', (x) => x.screen[0] === VIEW.width * RATIO && x.screen[1] === VIEW.height * RATIO, 10000);

    // A tap is one press: the mouse events a browser or SDL makes from a touch are dropped.
    const play = centreOf(s, 'Play');
    const pressesBefore = s.presses;
    await page.touchscreen.tap(play.x, play.y);
    s = await until(page, 'level 1', (x) => x.scene === 1 && x.player && x.camera && x.elements.Joystick);
    if (s.presses !== pressesBefore + 1) fail(`one tap on Play made ${s.presses - pressesBefore} presses`);
    const offered = await page.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display !== 'none');
    if (!offered) fail('the first tap did not offer full screen');
    const sound = await page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state);
    console.log(`sound after the first tap: ${sound}`);
    if (sound !== 'running') fail(`the sound did not start on the first touch (${sound})`);

    // Hiding the page (another app, a locked phone) pauses the game and flushes the saves.
    const flushes = await page.evaluate(() => window.Module.shapesStorage.flushes);
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const audioState = () => page.evaluate(() => window.Module.SDL2.audioContext.state);
    await hide(true);
    await until(page, 'the pause on hiding', (x) => !x.focused, 5000);
    await page.waitForFunction((n) => window.Module.shapesStorage.flushes > n, flushes, { timeout: 5000 });
    if (await audioState() !== 'suspended') fail(`the sound went on in a hidden page (${await audioState()})`);
    await hide(false);
    s = await until(page, 'the game back', (x) => x.focused, 5000);
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    // Coming back finds the game paused, its pause menu showing; Resume plays on.
    s = await until(page, 'the pause menu on coming back', (x) => x.elements.Resume, 5000);
    const resume = centreOf(s, 'Resume');
    await page.touchscreen.tap(resume.x, resume.y);
    s = await until(page, 'the game resumed', (x) => !x.elements.Resume, 5000);
    s = await until(page, 'level 1 to settle', (x) => x.frames > s.frames + 30);
    await screenshotShowsScene(page, path.join(out, 'web-level01.png'));

    // One thumb holds the joystick forward while another finger drags the camera sideways.
    const before = s;
    const stick = centreOf(s, 'Joystick');
    const reach = (s.elements.Joystick[3] - s.elements.Joystick[1]) / RATIO * 0.45;
    const cdp = await page.context().newCDPSession(page);
    const thumb = { id: 1, x: stick.x, y: stick.y };
    const finger = { id: 2, x: VIEW.width * 0.55, y: VIEW.height * 0.35 };
    await touch(cdp, 'touchStart', [thumb]);
    await touch(cdp, 'touchStart', [thumb, finger]);
    for (let i = 1; i <= 40; i++) {
      thumb.y = stick.y - Math.min(1, i / 8) * reach;
      finger.x = VIEW.width * 0.55 + Math.min(i, 20) * 6;
      await touch(cdp, 'touchMove', [thumb, finger]);
      await new Promise((r) => setTimeout(r, 30));
    }
    await touch(cdp, 'touchEnd', []);
    s = await until(page, 'the session to end', (x) => x.frames > before.frames + 10);
    await screenshotShowsScene(page, path.join(out, 'web-two-fingers.png'));

    const moved = Math.hypot(s.player[0] - before.player[0], s.player[2] - before.player[2]);
    const turned = angleBetween(yawOf(s.camera.forward), yawOf(before.camera.forward));
    console.log(`two fingers: the character moved ${moved.toFixed(2)} m, the camera turned ${turned.toFixed(1)} degrees`);
    if (moved < 0.5) fail(`the joystick did not walk the character (moved ${moved.toFixed(2)} m)`);
    if (turned < 10) fail(`the drag did not turn the camera (${turned.toFixed(1)} degrees)`);
    if (s.scene !== 1) fail(`the session left level 1 (scene ${s.scene})`);
    const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
    if (view[0] !== 0 || view[1] !== 0 || view[2] !== 1) fail(`the drags moved or zoomed the page: ${view}`);
    failOnGameErrors(log);
  },

  async saves({ browser, site, log }) {
    const { page } = await newPhone(browser, log);
    // Menu -> level 1 -> menu, as the native progress test plays it: the menu saves the unlock.
    await page.goto(site + 'index.html?solution=menu-progress&speed=60');
    let s = await until(page, 'menu, level 1, menu', (x) => x.exitCode !== null, 240000);
    if (s.exitCode !== 0) fail(`the menu-progress autopilot ended with ${s.exitCode}`);
    if (!s.unlocked.includes(2)) fail(`level 2 is not unlocked in the save file: ${JSON.stringify(s.unlocked)}`);
    await page.waitForFunction(() => window.Module.shapesStorage.flushes > 0, null, { timeout: 10000 });
    const files = await page.evaluate(() => window.Module.shapesListData());

    // A new page: the restart script expects level 2's lock gone from the level select.
    await page.goto(site + 'index.html?solution=menu-restart&speed=60');
    s = await until(page, 'the menu after the reload', (x) => x.exitCode !== null, 120000);
    const again = await page.evaluate(() => window.Module.shapesListData());
    console.log(`data folder before and after the reload: ${JSON.stringify(files)} / ${JSON.stringify(again)}`);
    if (s.exitCode !== 0) fail(`after the reload the menu-restart autopilot ended with ${s.exitCode}`);
    if (!s.unlocked.includes(2)) fail(`the reload lost level 2's unlock: ${JSON.stringify(s.unlocked)}`);
    for (const file of Object.keys(files))
      if (!(file in again)) fail(`the reload lost ${file}`);
  },

  async storage({ browser, site, log }) {
    const { context, page } = await newPhone(browser, log);
    await context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new Error('storage disabled by the test'); } });
    });
    // Menu -> level 1 -> menu saves, so storage fails at the start and again at each save.
    await page.goto(site + 'index.html?solution=menu-progress&speed=60');
    const s = await until(page, 'menu, level 1, menu without storage', (x) => x.exitCode !== null, 240000);
    if (s.exitCode !== 0) fail(`the menu-progress autopilot ended with ${s.exitCode} without storage`);
    await page.waitForFunction(() => window.Module.shapesStorage.failures >= 2, null, { timeout: 10000 })
      .catch(() => fail('the save after the failed start was never tried'));
    const storage = await page.evaluate(() => window.Module.shapesStorage);
    const note = await page.evaluate(() => getComputedStyle(document.getElementById('problem')).display);
    const reports = log.filter((l) => l.includes('storage: cannot')).length;
    console.log(`storage failures ${storage.failures}, reported ${reports} time(s): ${storage.error}`);
    if (!storage.error || note === 'none') fail('the storage failure was not shown');
    if (reports !== 1) fail(`the storage failure was reported ${reports} times, not once`);
  },

  async offline({ browser, site, log, siteDir }) {
    const { context, page } = await newPhone(browser, log);
    await page.goto(site + 'index.html');
    await until(page, 'the menu', (x) => x.frames > 5);
    const version = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
      return { controlled: !!navigator.serviceWorker.controller, caches: await caches.keys(), scope: reg.scope };
    });
    console.log(`offline worker: ${JSON.stringify(version)}`);
    if (!version.controlled) fail('the offline worker never took the page');
    // The manifest's icons are there and show the shapes.
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    for (const icon of manifest.icons) {
      const png = decodePng(Buffer.from(await page.evaluate(async (src) => Array.from(new Uint8Array(
        await (await fetch(src)).arrayBuffer())), icon.src)));
      if (`${png.width}x${png.height}` !== icon.sizes) fail(`${icon.src} is ${png.width}x${png.height}, not ${icon.sizes}`);
    }
    await context.setOffline(true);
    await page.reload();
    const s = await until(page, 'the menu with the network off', (x) => x.frames > 10 && x.scene === 0);
    console.log(`offline load: ${s.frames} frames of ${s.sceneName}`);

    // A new build (here: the worker's version changed) replaces the old cache.
    await context.setOffline(false);
    const worker = path.join(siteDir, 'worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const CACHE = '([^']*)'/, "const CACHE = '$1-next'"));
    const after = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      for (let i = 0; i < 300; i++) {
        const names = await caches.keys();
        if (names.length === 1 && names[0].endsWith('-next')) return names;
        await new Promise((r) => setTimeout(r, 50));
      }
      return caches.keys();
    });
    console.log(`caches after the new build: ${JSON.stringify(after)}`);
    if (after.length !== 1 || !after[0].endsWith('-next')) fail(`the new build did not replace the old cache: ${after}`);
  },

  // A game that cannot start says so on the page instead of loading forever.
  async missing({ browser, site, log }) {
    const cases = [
      { what: 'a solution that does not exist', query: '?autopilot=99', args: null },
      { what: 'a browser without WebGL', query: '', args: ['--disable-webgl'] },
    ];
    for (const c of cases) {
      const b = c.args ? await openBrowser(c.args) : browser;
      try {
        const { page } = await newPhone(b, log);
        await page.goto(site + 'index.html' + c.query);
        const s = await until(page, `the game to give up on ${c.what}`, (x) => x.exitCode !== null, 30000);
        const note = await page.evaluate(() => document.getElementById('problem').textContent);
        console.log(`${c.what}: exit code ${s.exitCode}, the page says: ${note}`);
        if (s.exitCode === 0 || !note.includes('stopped')) fail(`${c.what} was not reported on the page`);
      } finally {
        if (b !== browser) await b.close();
      }
    }
  },

  async level({ browser, site, log, arg }) {
    const { page } = await newPhone(browser, log);
    await page.goto(site + `index.html?autopilot=${arg}&speed=60`);
    const s = await until(page, `level ${arg} solved`, (x) => x.exitCode !== null, 600000);
    const lines = log.filter((l) => l.includes('autopilot:'));
    console.log(lines.slice(-3).join('\n'));
    if (s.exitCode !== 0) fail(`level ${arg}'s autopilot ended with ${s.exitCode} after ${s.frames} frames`);
    console.log(`level ${arg} solved in the browser in ${s.frames} frames`);
    failOnGameErrors(log);
  },
};

async function main() {
  const argv = process.argv.slice(2);
  const name = argv[0];
  const arg = argv[1] && !argv[1].startsWith('--') ? argv[1] : null;
  const option = (flag, fallback) => (argv.includes(flag) ? argv[argv.indexOf(flag) + 1] : fallback);
  const siteDir = option('--site', null);
  const out = option('--out', process.cwd());
  if (!scenarios[name] || !siteDir) {
    console.error(`usage: node browser_test.js ${Object.keys(scenarios).join('|')} [N] --site DIR [--out DIR]`);
    process.exit(2);
  }
  fs.mkdirSync(out, { recursive: true });
  // Each run serves its own copy: the offline scenario changes the worker as a new build would.
  const copy = fs.mkdtempSync(path.join(require('os').tmpdir(), 'shapes-site-'));
  fs.cpSync(siteDir, copy, { recursive: true });
  const { server, url } = await serve(copy);
  const browser = await openBrowser();
  const log = [];
  let code = 0;
  try {
    await scenarios[name]({ browser, site: url, siteDir: copy, out, log, arg });
    console.log(`web ${name}${arg ? ' ' + arg : ''}: PASS`);
  } catch (e) {
    code = 1;
    console.log(log.slice(-40).join('\n'));
    console.log(`web ${name}${arg ? ' ' + arg : ''}: FAIL: ${e.message}`);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(copy, { recursive: true, force: true });
  }
  process.exit(code);
}

main();
