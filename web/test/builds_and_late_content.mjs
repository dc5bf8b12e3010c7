// The page picks its build and copes with content that comes late, in Debian's Chromium, headless:
//  - served cross-origin isolated it runs the build with worker threads (when the page has one),
//    served without the isolation headers the build without threads; each to the game screen,
//    an item dressed and a picture downloaded;
//  - with the package fetched after the start held back until the test lets it go, an item tapped
//    before its pictures are in waits for them and shows them once they arrive, and none is left
//    missing.
//
//   node web/test/builds_and_late_content.mjs PAGE_DIR [SCREENSHOT_DIR]
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fail, withPage } from './driver.mjs';

const pageDir = process.argv[2];
const shots = process.argv[3] || '';
const threaded = existsSync(join(pageDir, 'threads', 'lumeodiru.wasm'));

for (const isolated of [true, false]) {
  const name = isolated ? 'isolated' : 'not-isolated';
  await withPage({ pageDir, shots, serve: isolated ? [] : ['--no-isolation'] }, async (s) => {
    const times = await s.open();
    const facts = await s.facts();
    if (facts.isolated !== isolated) fail(`${name}: crossOriginIsolated is ${facts.isolated}`);
    if (facts.threads !== (isolated && threaded)) fail(`${name}: the page ran the build ${facts.threads ? 'with' : 'without'} threads`);
    await s.reachGameScreen();
    for (const i of [0, 1]) await s.tap('Item', i);
    await s.shot(`${name}-dressed.png`);
    const png = await s.takePicture(`${name}-picture.png`);
    s.checkNoErrors();
    console.log(`web test: ${name} page, build ${facts.threads ? 'with' : 'without'} threads: game screen and picture ` +
                `(${png.length} bytes; loading bar after ${times.barAfter} ms, running after ${times.runningAfter} ms)`);
  });
}

// The background package held back until the items are tapped, however long the way to the game
// screen takes on a loaded machine.
const later = 'content-later.data';
await withPage({ pageDir, shots, serve: ['--hold', later] }, async (s) => {
  await s.open();
  await s.reachGameScreen();
  const awaiting = () => s.call('ld_web_awaiting', 'number');
  // The first tab's art comes before the start (the game screen decodes it ahead): a tab further
  // along, whose grid's pictures wait too, and its items.
  await s.tap('Tab', 5);
  const grid = await awaiting();
  let tapped = 0;
  for (let i = 0; i < 4 && (await awaiting()) === grid; ++i, ++tapped) await s.tap('Item', i);
  if ((await awaiting()) === grid) fail('every item tapped had its pictures already: nothing waited');
  const waiting = await awaiting();
  await s.shot('late-waiting.png');
  await s.page.evaluate((name) => fetch(`/release/${name}`), later);
  // The package is a few tens of megabytes from this machine: well within this, even when loaded.
  const end = Date.now() + 120 * 1000;
  while ((await awaiting()) > 0) {
    if (Date.now() > end) fail(`${await awaiting()} pictures never arrived`);
    await s.page.waitForTimeout(250);
  }
  await s.page.waitForTimeout(500);
  await s.shot('late-arrived.png');
  const missing = s.console.filter((line) => /missing (sprite|animation)/.test(line));
  if (missing.length) fail('pictures missing after their package came:\n  ' + missing.join('\n  '));
  s.checkNoErrors();
  console.log(`web test: ${waiting} pictures (${grid} of a grid, the rest of ${tapped} items tapped) waited for their ` +
              'package and showed when it came');
});
