// Numbers for docs/benchmarks.md: node web/tests/measure.js [runs]
//   the first frame after navigation, cold (a new profile) and warm (the same profile again:
//   service worker and compiled code cached), on the phone; then the time the page's animation
//   frame callbacks take (the game's frame and its glue) at 1080 x 1920 on the start screen and
//   in level 2.
'use strict';
const h = require('./harness');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function firstFrame(profile, url) {
  const ctx = await h.launch(profile);
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = h.consoleOf(page);
  const t0 = Date.now();
  await page.goto(url);
  await log.waitFor(/roostmere: first frame drawn/);
  const ms = Date.now() - t0;
  await page.waitForTimeout(1500);  // the service worker's copy is made
  await ctx.close();
  return ms;
}

async function frameTimes(url, query) {
  const ctx = await h.launch(h.tempProfile(), { viewport: { width: 1080, height: 1920 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
  await ctx.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__frameMs = [];
    window.requestAnimationFrame = (cb) => raf((t) => {
      const s = performance.now();
      cb(t);
      window.__frameMs.push(performance.now() - s);
    });
  });
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = h.consoleOf(page);
  await page.goto(url + query);
  await log.waitFor(/roostmere: first frame drawn/);
  await page.waitForTimeout(4000);
  await page.evaluate(() => { window.__frameMs = []; });
  await page.waitForTimeout(5000);
  const ms = await page.evaluate(() => window.__frameMs);
  await ctx.close();
  return ms;
}

(async () => {
  const runs = Number(process.argv[2] || 5);
  const server = await h.serve();
  const cold = [], warm = [];
  for (let i = 0; i < runs; ++i) {
    const profile = h.tempProfile();
    cold.push(await firstFrame(profile, server.url));
    warm.push(await firstFrame(profile, server.url));
  }
  console.log(`first frame after navigation, cold: ${cold.join(', ')} ms (median ${median(cold)})`);
  console.log(`first frame after navigation, warm: ${warm.join(', ')} ms (median ${median(warm)})`);
  for (const [name, q] of [['start screen', ''], ['level 2', '?level=2']]) {
    const ms = await frameTimes(server.url, q);
    const s = [...ms].sort((a, b) => a - b);
    console.log(`frame callback at 1080x1920, ${name}: ${ms.length} frames in 5 s, median ${median(ms).toFixed(2)} ms, ` +
                `p95 ${s[Math.floor(s.length * 0.95)].toFixed(2)} ms, max ${s[s.length - 1].toFixed(2)} ms`);
  }
  server.stop();
})();
