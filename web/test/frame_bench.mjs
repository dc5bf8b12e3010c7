// The game screen's frame times in the browser (a benchmark, not a test): headless Chromium with
// its software GL (SwiftShader), the browser held to two cores, a player's first minute on the
// game screen: category tabs, items tapped, the item grid scrolled by dragging. Reports the
// median and the 99th percentile of the time each frame's work took (the game's frame in the
// page's animation frame) and of the time between animation frames.
//
//   node web/test/frame_bench.mjs PAGE_DIR [CORES] [--no-isolation]
// CORES as taskset takes them, 0,1 unless told; --no-isolation serves the page without the
// isolation headers, so that it runs the build without threads.
import { withPage } from './driver.mjs';

const pageDir = process.argv[2];
const cores = process.argv[3] || '0,1';
const serve = process.argv.includes('--no-isolation') ? ['--no-isolation'] : [];
const rounds = Number(process.env.LD_BENCH_ROUNDS || 3);

// `over`: how many took longer than `limit` ms.
function summary(values, limit) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { frames: v.length, median: at(0.5), p99: at(0.99), max: v[v.length - 1], over: v.filter((x) => x > limit).length };
}
const ms = (x) => x.toFixed(1).padStart(6) + ' ms';

await withPage({ pageDir, serve, chromiumPrefix: ['taskset', '-c', cores] }, async (s) => {
  await s.open();
  const { threads } = await s.facts();
  await s.reachGameScreen();
  await s.page.waitForTimeout(2000);  // the background content in, the first pictures decoded
  await s.page.evaluate(() => {
    window.ldWork = [];
    window.ldGaps = [];
    Module.ldOnFrame = (t) => window.ldWork.push(t);
    let last = 0;
    (function tick(now) {
      if (last) window.ldGaps.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    })(0);
  });
  const box = await s.page.locator('#canvas').boundingBox();
  for (let round = 0; round < rounds; ++round) {
    for (const tab of [1, 2, 3, 0]) {
      await s.tap('Tab', tab);
      await s.page.waitForTimeout(400);
      for (const item of [0, 1, 2, 3, 4, 5]) await s.tap('Item', item);
      // The grid dragged up and back down, as a finger scrolls it.
      const [x, y] = await s.waitFor('Item', 4);
      await s.page.mouse.move(box.x + x, box.y + y);
      await s.page.mouse.down();
      for (let k = 1; k <= 30; ++k) await s.page.mouse.move(box.x + x, box.y + y - 10 * k);
      for (let k = 29; k >= 0; --k) await s.page.mouse.move(box.x + x, box.y + y - 10 * k);
      await s.page.mouse.up();
      await s.page.waitForTimeout(600);
    }
  }
  const { work, gaps } = await s.page.evaluate(() => ({ work: window.ldWork, gaps: window.ldGaps }));
  // A frame's work fits when it takes under a 60 Hz frame; an animation frame came late when the
  // gap is a quarter of a frame longer than one (one or more frames missed).
  const w = summary(work, 1000 / 60), g = summary(gaps, 1.25 * 1000 / 60);
  const share = (s) => `${(100 * s.over / Math.max(1, s.frames)).toFixed(1)} %`;
  console.log(`frame bench (cores ${cores}, build ${threads ? 'with' : 'without'} threads, ${w.frames} frames): work median ${ms(w.median)}, 99th percentile ${ms(w.p99)}, ` +
              `max ${ms(w.max)}, ${w.over} over 16.7 ms (${share(w)})`);
  console.log(`frame bench: ${g.frames} animation frames, between them median ${ms(g.median)}, 99th percentile ${ms(g.p99)}, ` +
              `max ${ms(g.max)}, ${g.over} late (over 20.8 ms, ${share(g)})`);
});
