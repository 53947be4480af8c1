// What the web tests and the web benchmark share: a local web server for the site, Chromium
// with a software WebGL 2, a phone-shaped touch context, and waiting on the game's state.
'use strict';
const { chromium } = require('playwright-core');
const { spawn, execSync } = require('child_process');
const net = require('net');

const VIEW = { width: 412, height: 915 };
const RATIO = 2;

function fail(message) {
  throw new Error(message);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

async function serve(dir) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
                       { stdio: 'ignore' });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((r) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); });
      c.on('error', () => r(false));
    });
    if (up) return { server, url: `http://127.0.0.1:${port}/` };
    await new Promise((r) => setTimeout(r, 50));
  }
  server.kill();
  fail('the web server did not start');
}

async function openBrowser(extraArgs = []) {
  const executablePath = process.env.CHROMIUM || execSync('command -v chromium').toString().trim();
  return chromium.launch({ executablePath, headless: true,
                           args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                                  // nothing but the local server: no background connections
                                  '--disable-background-networking', '--disable-component-update',
                                  '--disable-sync', '--disable-quic', '--no-first-run', ...extraArgs] });
}

async function newPhone(browser, log) {
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: RATIO, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => log.push(`[page error] ${e}`));
  return { context, page };
}

const state = (page) => page.evaluate(() => window.shapesState || null);

async function until(page, what, test, timeout = 30000) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (s && test(s)) return s;
    if (Date.now() - start > timeout) fail(`timed out waiting for ${what}; last state: ${JSON.stringify(s)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

module.exports = { VIEW, RATIO, fail, serve, openBrowser, newPhone, state, until };
