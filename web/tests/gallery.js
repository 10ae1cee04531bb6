// The browser pictures of docs/gallery.md: node web/tests/gallery.js OUT_DIR
// Chromium as a phone (390 x 844 at pixel ratio 3): the start screen at rest, a bird in flight
// in level 2 and the map, played there by the autoplay.
'use strict';
const path = require('node:path');
const h = require('./harness');

(async () => {
  const out = process.argv[2];
  const server = await h.serve();
  const ctx = await h.launch(h.tempProfile());
  const page = ctx.pages()[0] || (await ctx.newPage());
  const log = h.consoleOf(page);
  await page.goto(server.url);
  await log.waitFor(/roostmere: first frame drawn/);
  await page.waitForTimeout(5000);
  await page.screenshot({ path: path.join(out, 'web-start.png') });
  await page.goto(server.url + '?autoplay&speed=1');
  const later = h.consoleOf(page);
  await later.waitFor(/autoplay: level 2 wave 1: move/, 420000);
  // At speed 1 a shot of this size takes about as long as a lift: a burst of four, the last
  // catching the second move's flight.
  const shots = [];
  for (let i = 0; i < 4; ++i) shots.push(await page.screenshot());
  require('node:fs').writeFileSync(path.join(out, 'web-level2-move.png'), shots[3]);
  // Level 2 won, the autoplay goes back to the map.
  await later.waitFor(/autoplay: on the map/, 420000);
  await page.waitForTimeout(6000);
  await page.screenshot({ path: path.join(out, 'web-map.png') });
  await ctx.close();
  server.stop();
})();
