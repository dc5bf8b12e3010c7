// The browser build's main path in Debian's Chromium, headless: the age window, the menu, the game
// screen, three items dressed, a picture downloaded, and a reload that remembers the player. Every tap is a real pointer
// event on the canvas, at the place the game says its object is.
//
//   node web/test/main_path.mjs PAGE_DIR [SCREENSHOT_DIR]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const pageDir = process.argv[2];
const shots = process.argv[3] || '';
const port = 8700 + Math.floor(Math.random() * 200);
const here = new URL('.', import.meta.url).pathname;

function fail(message) {
  console.error('web test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
  .toString().trim();
const server = spawn('python3', [join(here, '..', 'serve.py'), '--dir', pageDir, '--port', String(port)], { stdio: 'inherit' });
const profile = mkdtempSync(join(tmpdir(), 'lumeodiru-web-'));
let context;
try {
  await new Promise((r) => setTimeout(r, 500));
  context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, viewport: { width: 450, height: 800 },
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (/\[error\]|a frame failed/.test(m.text())) errors.push(m.text()); });

  const where = (name, index = 0) => page.evaluate(([n, i]) =>
    Module.ccall('ld_web_where', 'string', ['string', 'number'], [n, i]), [name, index]);
  async function waitFor(name, index = 0, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const at = await where(name, index);
      if (at) return at.split(',').map(Number);
      if (Date.now() > end) {
        await shot('failed.png');
        fail(`'${name}' #${index} never showed`);
      }
      await page.waitForTimeout(100);
    }
  }
  async function waitGone(name, timeout = 10000) {
    const end = Date.now() + timeout;
    while (await where(name)) {
      if (Date.now() > end) fail(`'${name}' never went away`);
      await page.waitForTimeout(100);
    }
    await page.waitForTimeout(400);
  }
  async function tap(name, index = 0) {
    const [x, y] = await waitFor(name, index);
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.click(box.x + x, box.y + y);
    await page.waitForTimeout(250);
  }
  const shot = async (file) => { if (shots) await page.screenshot({ path: join(shots, file) }); };

  const start = Date.now();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForSelector('#fill');
  const barAfter = Date.now() - start;
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  const runningAfter = Date.now() - start;

  // A first start asks the player's age.
  await waitFor('ButtonAccept');
  await shot('1-age.png');
  for (let i = 0; i < 8; ++i) await tap('ButtonRight');
  await tap('ButtonAccept');
  await waitGone('ButtonAccept');
  await tap('ButtonPlay');
  await waitFor('ButtonColor', 0, 30000);
  const playableAfter = Date.now() - start;
  // The first visit of the game screen opens the tutorial.
  await tap('ButtonClose');
  await waitGone('ButtonClose');
  for (const i of [0, 1, 2]) await tap('Item', i);
  await shot('2-dressed.png');

  // A picture from full-screen mode arrives as a download: a PNG that carries the outfit.
  await tap('ButtonMenu');
  await tap('FullScreen');
  const download = page.waitForEvent('download', { timeout: 20000 });
  await tap('ButtonPicture');
  const file = await download;
  const saved = join(shots || profile, 'picture.png');
  await file.saveAs(saved);
  const png = readFileSync(saved);
  if (png.subarray(1, 4).toString() !== 'PNG') fail(`the download '${file.suggestedFilename()}' is not a PNG`);
  if (!png.includes('LumeoDiru outfit')) fail('the downloaded picture carries no outfit');
  await shot('3-picture.png');

  // The age was saved to the browser's storage: a reload goes straight to the menu.
  await page.waitForTimeout(1500);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await waitFor('ButtonPlay', 0, 30000);
  if (await where('ButtonAccept')) fail('the age window came back after a reload: nothing was kept');
  await shot('4-reloaded.png');

  if (errors.length) fail('the page reported errors:\n  ' + errors.join('\n  '));
  console.log(`web test: main path passed (picture ${png.length} bytes; loading bar after ${barAfter} ms, running after ${runningAfter} ms, ` +
              `game screen after ${playableAfter} ms)`);
} finally {
  if (context) await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
