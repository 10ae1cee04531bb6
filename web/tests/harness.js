// What the browser tests share: the site served on a free port of this machine (with the
// headers scripts/web-serve.py sends), Debian's Chromium driven by playwright-core, phones.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.ROOSTMERE_SITE || path.join(ROOT, 'build', 'web', 'site');
const CHROMIUM = process.env.ROOSTMERE_CHROMIUM || '/usr/bin/chromium';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Starts the server; resolves to { url, stop }.
function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(ROOT, 'scripts', 'web-serve.py'), '--port', '0', SITE],
                        { env: { ...process.env, ROOSTMERE_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(out);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`web-serve ended (${code}) before serving`)));
  });
}

// Browser profiles made here go when the process ends.
const profiles = [];
process.on('exit', () => {
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
});

function tempProfile() {
  const p = fs.mkdtempSync(path.join(os.tmpdir(), 'roostmere-chromium-'));
  profiles.push(p);
  return p;
}

// A browser process on `profile` (a folder: what it keeps is kept for the next one).
async function launch(profile, device = PHONE, extra = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--use-gl=swiftshader',
           '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    ...device,
    ...extra,
  });
}

// Collects the page's console lines; `waitFor(re, ms)` resolves with the first line matching.
function consoleOf(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.ROOSTMERE_WEB_VERBOSE) console.log('  page: ' + text);
    for (const w of waiters.slice()) {
      if (w.re.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        clearTimeout(w.timer);
        w.resolve(text);
      }
    }
  });
  return {
    lines,
    waitFor(re, ms = 30000) {
      const hit = lines.find((l) => re.test(l));
      if (hit) return Promise.resolve(hit);
      return new Promise((resolve, reject) => {
        const w = { re, resolve };
        w.timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no console line matching ${re} within ${ms} ms; last lines:\n` + lines.slice(-15).join('\n')));
        }, ms);
        waiters.push(w);
      });
    },
  };
}

// A finger on the screen for `ms` (a phone's tap lasts about a tenth of a second), at CSS
// pixels (x, y).
async function tap(page, x, y, ms = 100) {
  const cdp = await page.context().newCDPSession(page);
  const point = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await page.waitForTimeout(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

module.exports = { tap, ROOT, SITE, PHONE, TABLET, serve, tempProfile, launch, consoleOf };
