// The web build's figures in the test browser (headless Chromium, software WebGL 2, a phone
// context of 412x915 CSS px at pixel ratio 2 with touch):
//   - the download: every file of the site, raw, gzip -9 and brotli;
//   - the time from the page starting to load to the menu's first frame (median of several loads);
//   - level 1's frame rate over a stretch of play: frames presented per second, capped by the
//     browser's frame callback, and with --uncapped the loop's rate with vsync and the frame
//     limit off (a measure of throughput, not of frames a screen would show).
//
//   NODE_PATH=web/tools/node_modules node bench/web/frame_rate.js [--site build-web/site]
//             [--seconds 10] [--loads 5] [--uncapped]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, openBrowser, newPhone, until } = require('../../tests/web/harness');

const argv = process.argv.slice(2);
const option = (flag, fallback) => (argv.includes(flag) ? argv[argv.indexOf(flag) + 1] : fallback);
const site = option('--site', path.join(__dirname, '../../build-web/site'));
const seconds = Number(option('--seconds', '10'));
const loads = Number(option('--loads', '5'));
const uncapped = argv.includes('--uncapped');

function sizes() {
  let raw = 0, gz = 0, br = 0;
  const rows = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    rows.push(`  ${name.padEnd(22)} ${String(bytes.length).padStart(9)} ${String(g).padStart(9)} ${String(b).padStart(9)}`);
    raw += bytes.length; gz += g; br += b;
  }
  console.log(`  ${'file'.padEnd(22)} ${'raw'.padStart(9)} ${'gzip'.padStart(9)} ${'brotli'.padStart(9)}`);
  console.log(rows.join('\n'));
  console.log(`  ${'total'.padEnd(22)} ${String(raw).padStart(9)} ${String(gz).padStart(9)} ${String(br).padStart(9)}`);
}

async function main() {
  sizes();
  const { server, url } = await serve(site);
  const browser = await openBrowser(uncapped ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : []);
  try {
    const firsts = [];
    for (let i = 0; i < loads; i++) {
      const { context, page } = await newPhone(browser, []);
      await page.goto(url + 'index.html');
      await until(page, 'the menu', (s) => s.frames > 0 && s.scene === 0);
      firsts.push(await page.evaluate(() => window.shapesPage.firstFrameMs));
      await context.close();
    }
    firsts.sort((a, b) => a - b);
    console.log(`first menu frame: median ${firsts[firsts.length >> 1].toFixed(0)} ms, ` +
                `range ${firsts[0].toFixed(0)}-${firsts[firsts.length - 1].toFixed(0)} ms over ${loads} loads`);

    const { page } = await newPhone(browser, []);
    await page.goto(url + 'index.html?scene=1');
    await until(page, 'level 1', (s) => s.scene === 1 && s.frames > 60);
    const a = await page.evaluate(() => ({ frames: window.shapesState.frames, t: performance.now() }));
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const b = await page.evaluate(() => ({ frames: window.shapesState.frames, t: performance.now(), screen: window.shapesState.screen }));
    const fps = (b.frames - a.frames) / ((b.t - a.t) / 1000);
    console.log(`level 1 at ${b.screen[0]}x${b.screen[1]}${uncapped ? ' (vsync and frame limit off)' : ''}: ` +
                `${fps.toFixed(1)} frames per second over ${seconds} s`);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
