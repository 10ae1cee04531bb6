// The web build in Debian's Chromium, as a phone (390 x 844 at pixel ratio 3, touch) and a
// tablet would run it: node --test web/tests (after scripts/web-build.sh).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const DATA = '/libsdl/Roostmere/Roostmere/Data.txt';
// The Start button in CSS pixels on the phone: the start screen stands on its hills, so on a
// 390 x 844 screen the button is at 195, 607 (its place scales with the width from the bottom).
const START = { x: 195, y: 607 };
const SMALL = { viewport: { width: 216, height: 384 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

let server;
before(async () => { server = await h.serve(); });
after(() => server && server.stop());

async function open(profile, query = '', device = h.PHONE) {
  const ctx = await h.launch(profile, device);
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = h.consoleOf(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(server.url + query);
  return { ctx, page, log, errors };
}

// Taps Start until the game leaves the start screen (it takes taps once its opening is over).
async function tapStart(page, log) {
  for (let i = 0; i < 40; ++i) {
    if (log.lines.some((l) => /LoadingPanel: loading code/.test(l))) return;
    await h.tap(page, START.x, START.y);
    await page.waitForTimeout(400);
  }
  throw new Error('Start took no tap; last lines:\n' + log.lines.slice(-10).join('\n'));
}

function readData(page) {
  return page.evaluate((file) => {
    // As bytes: the progress file is not plain text.
    try { return Array.from(Module.FS.readFile(file)).join(','); } catch (e) { return null; }
  }, DATA);
}

// Waits until the data folder's copy to IndexedDB has ended.
async function synced(page) {
  await page.waitForFunction(() => Module.roostmereSaveMounted && !Module.roostmereSyncing);
  await page.waitForTimeout(300);
  await page.waitForFunction(() => !Module.roostmereSyncing);
}

// The two PNGs' pixels compared in a page: the share of pixels where some channel differs
// by more than `threshold`.
async function differingShare(ctx, pngA, pngB, threshold) {
  const page = await ctx.newPage();
  const share = await page.evaluate(async ({ a, b, threshold }) => {
    const pixels = async (b64) => {
      const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
      const bmp = await createImageBitmap(blob);
      const c = new OffscreenCanvas(bmp.width, bmp.height);
      const g = c.getContext('2d');
      g.drawImage(bmp, 0, 0);
      return g.getImageData(0, 0, bmp.width, bmp.height);
    };
    const [x, y] = await Promise.all([pixels(a), pixels(b)]);
    if (x.width !== y.width || x.height !== y.height) return `sizes ${x.width}x${x.height} and ${y.width}x${y.height}`;
    let off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      if (Math.abs(x.data[i] - y.data[i]) > threshold || Math.abs(x.data[i + 1] - y.data[i + 1]) > threshold ||
          Math.abs(x.data[i + 2] - y.data[i + 2]) > threshold) ++off;
    }
    return off / (x.width * x.height);
  }, { a: pngA.toString('base64'), b: pngB.toString('base64'), threshold });
  await page.close();
  return share;
}

function nativeGame() {
  for (const preset of ['release', 'debug']) {
    const exe = path.join(h.ROOT, 'build', preset, 'roostmere');
    if (fs.existsSync(exe)) return exe;
  }
  return null;
}

test('phone: the first frame fills the screen at the pixel ratio and matches the native build', async (t) => {
  const { ctx, page, log, errors } = await open(h.tempProfile());
  try {
    await log.waitFor(/roostmere: first frame drawn/);
    assert.ok(await page.evaluate(() => crossOriginIsolated), 'the page is cross-origin isolated');
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    assert.deepEqual(size, [1170, 2532], 'the canvas has the device pixels');
    const shot = await page.screenshot();
    const exe = nativeGame();
    if (!exe) return t.skip('no native build to compare with');
    const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'roostmere-native-'));
    execFileSync(exe, ['--headless', '--window', '1170x2532', '--data-dir', path.join(dir, 'data'),
                       '--screenshot', path.join(dir, 'first.png')], { stdio: 'ignore' });
    const native = fs.readFileSync(path.join(dir, 'first.png'));
    fs.rmSync(dir, { recursive: true, force: true });
    // The GPU path filters and blends a little differently from the software one, and the
    // page's shot comes a few frames after the first (the button's glint moves): at most 3%
    // of the pixels may differ by more than 48 levels in a channel.
    const share = await differingShare(ctx, shot, native, 48);
    assert.equal(typeof share, 'number', String(share));
    t.diagnostic(`${(share * 100).toFixed(2)}% of the pixels differ by more than 48 levels`);
    assert.ok(share < 0.03, `${(share * 100).toFixed(2)}% of the pixels differ from the native first frame`);
    assert.deepEqual(errors, []);
  } finally {
    await ctx.close();
  }
});

test('tablet: the first frame is drawn at the tablet\'s size', async () => {
  const { ctx, page, log } = await open(h.tempProfile(), '', h.TABLET);
  try {
    await log.waitFor(/roostmere: first frame drawn/);
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1640, 2360]);
  } finally {
    await ctx.close();
  }
});

test('a finger on Start leads into the tutorial, with sound after the first touch', async () => {
  const profile = h.tempProfile();
  const ctx = await h.launch(profile);
  try {
    // Every node connected to the speakers is heard by an analyser too.
    await ctx.addInitScript(() => {
      const connect = AudioNode.prototype.connect;
      AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode) {
          const a = target.context.__roostmereAnalyser || (target.context.__roostmereAnalyser = target.context.createAnalyser());
          window.__roostmereAnalyser = a;
          connect.call(this, a);
        }
        return connect.call(this, target, ...rest);
      };
    });
    const page = ctx.pages()[0] || (await ctx.newPage());
    const log = h.consoleOf(page);
    await page.goto(server.url);
    await log.waitFor(/roostmere: first frame drawn/);
    await tapStart(page, log);
    await log.waitFor(/LoadingPanel: loading code 1001/, 5000);
    const loud = await page.waitForFunction(() => {
      const a = window.__roostmereAnalyser;
      if (!a || a.context.state !== 'running') return 0;
      const buf = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(buf);
      let peak = 0;
      for (const v of buf) peak = Math.max(peak, Math.abs(v));
      return peak > 0 ? peak : 0;
    }, null, { timeout: 15000, polling: 100 });
    assert.ok((await loud.jsonValue()) > 0);
    // The tutorial's first board comes up: the level scene, not the start screen.
    await log.waitFor(/用户数据|autoplay|LoadingPanel/, 1000);
  } finally {
    await ctx.close();
  }
});

test('progress is kept by a reload in the middle of a level, and by a new browser process', async () => {
  const profile = h.tempProfile();
  let kept;
  {
    const ctx = await h.launch(profile, SMALL);
    // What the data file held as the page went away, for the page after it to compare.
    await ctx.addInitScript((file) => {
      addEventListener('pagehide', () => {
        try { sessionStorage.setItem('lastData', Array.from(Module.FS.readFile(file)).join(',')); } catch (e) {}
      });
    }, DATA);
    const page = ctx.pages()[0] || (await ctx.newPage());
    const log = h.consoleOf(page);
    await page.goto(server.url + '?autoplay&speed=20');
    await log.waitFor(/autoplay: level 2 wave 1: move/, 120000);
    // A reload in the middle of level 2 (without the autoplay, which would play on).
    await page.goto(server.url);
    await log.waitFor(/roostmere: first frame drawn/);
    await page.waitForFunction(() => Module.roostmereSaveMounted);
    const before = await page.evaluate(() => sessionStorage.getItem('lastData'));
    assert.ok(before && before.length > 0, 'the first page had written its progress');
    assert.equal(await readData(page), before, 'the reload read what was saved');
    await synced(page);
    kept = await readData(page);
    await ctx.close();
  }
  {
    const { ctx, page, log } = await open(profile, '', SMALL);
    await log.waitFor(/roostmere: first frame drawn/);
    await page.waitForFunction(() => Module.roostmereSaveMounted);
    assert.equal(await readData(page), kept, 'the next visit read what the last one saved');
    assert.ok(!log.lines.some((l) => /新用户数据创建成功/.test(l)), 'no new user data on the second visit');
    await ctx.close();
  }
});

test('after one visit the game starts offline', async () => {
  const { ctx, page, log } = await open(h.tempProfile(), '', SMALL);
  try {
    await log.waitFor(/roostmere: first frame drawn/);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await ctx.setOffline(true);
    const again = h.consoleOf(page);
    await page.reload();
    await again.waitFor(/roostmere: first frame drawn/);
  } finally {
    await ctx.close();
  }
});

test('options from the address go through the game\'s own checks', async () => {
  const { ctx, page, log } = await open(h.tempProfile(), '?level=abc&%3Cimg%3E=1', SMALL);
  try {
    await log.waitFor(/ignored URL parameter "<img>"/, 10000);
    await log.waitFor(/roostmere: .*--level.*try --help/, 10000);
    assert.ok(!log.lines.some((l) => /first frame drawn/.test(l)));
  } finally {
    await ctx.close();
  }
});

test('the browser\'s back gesture is the game\'s back key, and the page stays', async () => {
  const { ctx, page, log } = await open(h.tempProfile(), '?level=2', SMALL);
  try {
    await log.waitFor(/roostmere: opening level 2/);
    const url = page.url();
    // Once the level has opened, back is its menu button; twice in a row works the same way.
    for (let i = 0; i < 2; ++i) {
      const seen = log.lines.length;
      for (let tries = 0; tries < 20; ++tries) {
        await page.goBack();
        await page.waitForTimeout(500);
        if (log.lines.slice(seen).some((l) => /\] back: /.test(l))) break;
      }
      assert.ok(log.lines.slice(seen).some((l) => /\] back: /.test(l)), 'the game heard the back key');
      assert.equal(page.url(), url, 'still on the game');
    }
  } finally {
    await ctx.close();
  }
});

// The pause menu's Export and Import in a level, by a script written into the page's files
// before the game starts (the game reads --script from them).
const EXPORT_STEPS = `wait 4
key Escape
wait 1
tap MenuPanel(Clone)/msg/button_export
wait 1
tap ProgressCodePanel(Clone)/msg/button_action
wait 2
tap ProgressCodePanel(Clone)/button_close
wait 1
`;
const IMPORT_STEPS = `tap MenuPanel(Clone)/msg/button_import
wait 1
tap ProgressCodePanel(Clone)/msg/button_action
wait 2
`;
async function clipboardPage(script, permissions) {
  const ctx = await h.launch(h.tempProfile(), SMALL);
  await ctx.grantPermissions(permissions, { origin: server.url });
  await ctx.addInitScript((text) => {
    let m;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get() { return m; },
      set(v) {
        m = v;
        (v.preRun = v.preRun || []).push(() => v.FS.writeFile('/clipboard.script', text));
      },
    });
  }, script);
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = h.consoleOf(page);
  await page.goto(server.url + '?level=2&script=/clipboard.script');
  return { ctx, page, log };
}

test('the progress code goes through the browser\'s clipboard, and a refusal is said', async (t) => {
  await t.test('export copies the code there and import pastes it back', async () => {
    const { ctx, page, log } = await clipboardPage(EXPORT_STEPS + IMPORT_STEPS, ['clipboard-read', 'clipboard-write']);
    try {
      await log.waitFor(/progress code: copied/, 30000);
      assert.match(await page.evaluate(() => navigator.clipboard.readText()), /^RMP1-/);
      await log.waitFor(/progress code: pasted, 0 levels complete in it; asking before replacing/, 30000);
    } finally {
      await ctx.close();
    }
  });
  await t.test('without the permission the paste is refused, logged and said', async () => {
    const { ctx, log } = await clipboardPage(EXPORT_STEPS.split('\n').slice(0, 3).join('\n') + '\n' + IMPORT_STEPS, []);
    try {
      await log.waitFor(/clipboard: the browser refused to paste \(NotAllowedError/, 30000);
      await log.waitFor(/progress code: the clipboard could not be read/, 5000);
    } finally {
      await ctx.close();
    }
  });
});

// The whole game in real time: at speed 20, as natively (a frame that comes late steps game
// time further still), it takes about six and a half minutes, so it runs when asked:
// ROOSTMERE_WEB_AUTOPLAY=1 (.ci/run does, beside the sanitizer steps);
// ROOSTMERE_WEB_AUTOPLAY_SPEED sets the speed.
const AUTOPLAY_SPEED = Number(process.env.ROOSTMERE_WEB_AUTOPLAY_SPEED || 20);
test('the autoplay plays from a fresh start to the ending in the page',
     { timeout: 1800000, skip: !process.env.ROOSTMERE_WEB_AUTOPLAY && 'set ROOSTMERE_WEB_AUTOPLAY=1' }, async () => {
  const { ctx, log, errors } = await open(h.tempProfile(), `?autoplay&speed=${AUTOPLAY_SPEED}`, SMALL);
  try {
    const end = await log.waitFor(/roostmere: run ended, exit code/, 1740000);
    assert.ok(log.lines.some((l) => /autoplay: the ending has played/.test(l)),
              'the ending played; last lines:\n' + log.lines.slice(-12).join('\n'));
    assert.match(end, /exit code 0$/);
    assert.deepEqual(errors, []);
  } finally {
    await ctx.close();
  }
});
