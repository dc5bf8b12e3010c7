// The browser build's main path in Debian's Chromium, headless: the age window, the menu, the game
// screen, items dressed, a colour chosen, a pet dragged by mouse and by finger and thrown away, the
// lists scrolled with a finger, an outfit saved, a picture downloaded, and a reload that remembers
// the player and loads the outfit back; on the menu the grown-up check before a link. Every tap is
// a real pointer event on the canvas (the mouse, or touches sent as a touch screen sends them), at
// the place the game says its object is. Nothing leaves the machine: every request to another
// host is answered by the test itself.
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
const origin = `http://127.0.0.1:${port}`;
const links = JSON.parse(readFileSync(join(here, '..', '..', 'content', 'links', 'links.json'), 'utf8')).links;
const privacyLink = links.find((l) => l.id === 'privacy_policy').url;

function fail(message) {
  console.error('web test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
  .toString().trim();
// The server logs every request it answers, so the test can tell that it saw only the page's own.
const server = spawn('python3', [join(here, '..', 'serve.py'), '--dir', pageDir, '--port', String(port)],
  { stdio: ['ignore', 'inherit', 'pipe'], env: { ...process.env, LD_WEB_LOG: '1' } });
const served = [];
server.stderr.on('data', (d) => served.push(...d.toString().split('\n').filter(Boolean)));
const profile = mkdtempSync(join(tmpdir(), 'lumeodiru-web-'));
let context;
try {
  await new Promise((r) => setTimeout(r, 500));
  context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, viewport: { width: 450, height: 800 }, hasTouch: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  // Requests to any other host never leave: a link's page is a stand-in, everything else fails.
  const outside = [];
  await context.route((url) => !url.href.startsWith(origin + '/'), (route) => {
    const url = route.request().url();
    outside.push(url);
    if (url === privacyLink) return route.fulfill({ contentType: 'text/html', body: '<title>outside</title>' });
    return route.abort();
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [], consoleLines = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    consoleLines.push(m.text());
    if (/\[error\]|a frame failed/.test(m.text())) errors.push(m.text());
  });
  const cdp = await context.newCDPSession(page);

  // The game's own answers: where an object is ("x,y,width,height" in CSS pixels of the canvas,
  // empty when it is not shown; "Parent/Child" names one inside another), what a label says, and
  // the outfit on screen as a save slot stores it.
  const call = (fn, ...args) => page.evaluate(([f, a]) =>
    Module.ccall(f, 'string', a.map((v) => typeof v === 'number' ? 'number' : 'string'), a), [fn, args]);
  const where = async (name, index = 0) => {
    const at = await call('ld_web_where', name, index);
    return at ? at.split(',').map(Number) : null;
  };
  const textOf = (name) => call('ld_web_text', name, 0);
  const outfit = () => call('ld_web_outfit');
  const shot = async (file) => { if (shots) await page.screenshot({ path: join(shots, file) }); };

  async function until(what, check, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() > end) {
        await shot('failed.png');
        fail(what);
      }
      await page.waitForTimeout(100);
    }
  }
  const waitFor = (name, index = 0, timeout = 20000) =>
    until(`'${name}' #${index} never showed`, () => where(name, index), timeout);
  async function waitGone(name, timeout = 10000) {
    await until(`'${name}' never went away`, async () => !(await where(name)), timeout);
    await page.waitForTimeout(400);
  }
  // Until the object stands still (a list that glides after a flick, a window that slides in).
  async function settled(name, index = 0) {
    let last = await waitFor(name, index);
    for (let i = 0; i < 30; ++i) {
      await page.waitForTimeout(120);
      const now = await waitFor(name, index);
      if (now[0] === last[0] && now[1] === last[1]) return now;
      last = now;
    }
    return last;
  }
  const box = () => page.locator('#canvas').boundingBox();
  // The first of the objects called `name` whose middle the list `list` shows.
  async function shownIndex(list, name) {
    const [lx, ly, lw, lh] = await waitFor(list);
    for (let i = 0, at; (at = await where(name, i)); ++i)
      if (Math.abs(at[0] - lx) < lw / 2 - at[2] / 4 && Math.abs(at[1] - ly) < lh / 2 - at[3] / 2) return i;
    fail(`'${list}' shows no '${name}'`);
  }
  async function tap(name, index = 0) {
    const [x, y] = await waitFor(name, index);
    const b = await box();
    await page.mouse.click(b.x + x, b.y + y);
    await page.waitForTimeout(250);
  }
  async function mouseDrag(from, to, steps = 12) {
    const b = await box();
    await page.mouse.move(b.x + from[0], b.y + from[1]);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i)
      await page.mouse.move(b.x + from[0] + (to[0] - from[0]) * i / steps, b.y + from[1] + (to[1] - from[1]) * i / steps);
    await page.mouse.up();
    await page.waitForTimeout(250);
  }

  // Touches as a touch screen sends them: every event lists the fingers still down.
  const fingers = new Map();
  async function touch(type) {
    const b = await box();
    const touchPoints = [...fingers].map(([id, [x, y]]) => ({ id, x: b.x + x, y: b.y + y, radiusX: 8, radiusY: 8, force: 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
    await page.waitForTimeout(20);
  }
  async function fingerDown(id, at) { fingers.set(id, at); await touch('touchStart'); }
  async function fingerUp(id) { fingers.delete(id); await touch(fingers.size ? 'touchMove' : 'touchEnd'); }
  // Moves the given fingers together in steps: moves = { id: [dx, dy] }.
  async function fingersMove(moves, steps = 10) {
    const start = new Map(fingers);
    for (let i = 1; i <= steps; ++i) {
      for (const [id, [dx, dy]] of Object.entries(moves)) {
        const [x, y] = start.get(Number(id));
        fingers.set(Number(id), [x + dx * i / steps, y + dy * i / steps]);
      }
      await touch('touchMove');
    }
  }
  async function fingerTap(name, index = 0) {
    const [x, y] = await waitFor(name, index);
    await fingerDown(1, [x, y]);
    await page.waitForTimeout(60);
    await fingerUp(1);
    await page.waitForTimeout(250);
  }
  async function fingerDrag(from, delta, steps = 12) {
    await fingerDown(1, from);
    await fingersMove({ 1: delta }, steps);
    await fingerUp(1);
    await page.waitForTimeout(250);
  }
  // A touch must reach the game as a touch and nothing else: the browser's mouse events that
  // imitate a tap would press every button a second time.
  await page.addInitScript(() => {
    window.ldMouseEvents = 0;
    for (const t of ['mousedown', 'mouseup', 'click']) window.addEventListener(t, () => ++window.ldMouseEvents, true);
  });
  async function noMouseFrom(what, fn) {
    const before = await page.evaluate(() => window.ldMouseEvents);
    await fn();
    const after = await page.evaluate(() => window.ldMouseEvents);
    if (after !== before) fail(`${what} by finger also arrived as ${after - before} mouse events`);
  }
  // The browser pans and zooms under a finger unless the canvas or a parent of it says not to.
  const touchAction = () => page.evaluate(() => {
    for (let e = document.getElementById('canvas'); e; e = e.parentElement)
      if (getComputedStyle(e).touchAction === 'none') return 'none';
    return 'auto';
  });
  async function pageStill(what) {
    const view = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale, visualViewport.offsetLeft, visualViewport.offsetTop]);
    if (view.join() !== '0,0,1,0,0') fail(`${what} scrolled or zoomed the page: scroll ${view[0]},${view[1]}, zoom ${view[2]}`);
  }

  const start = Date.now();
  await page.goto(origin + '/');
  await page.waitForSelector('#fill');
  const barAfter = Date.now() - start;
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  const runningAfter = Date.now() - start;
  if ((await touchAction()) !== 'none') fail('the canvas lets the browser pan and zoom under a finger (touch-action)');

  // A first start asks the player's age.
  await waitFor('ButtonAccept');
  await shot('1-age.png');
  for (let i = 0; i < 8; ++i) await tap('ButtonRight');
  await tap('ButtonAccept');
  await waitGone('ButtonAccept');
  if (!(await page.evaluate(() => window.ldMouseEvents))) fail("the page's count of mouse events missed the mouse");
  await tap('ButtonPlay');
  await waitFor('ButtonColor', 0, 30000);
  const playableAfter = Date.now() - start;
  // The first visit of the game screen opens the tutorial.
  await tap('WindowTutorial/ButtonClose');
  await waitGone('WindowTutorial');
  for (const i of [0, 1, 2]) await tap('Item', i);

  // The colour button by finger opens the palettes once (a second press would close them again);
  // a swatch tapped there colours the skin.
  await noMouseFrom('a tap', () => fingerTap('ButtonColor'));
  await settled('WindowColor');
  const uncoloured = await outfit();
  await tap('CategoryY/Item', 3);
  if ((await outfit()) === uncoloured) fail('the skin colour tapped in the palette changed nothing');
  await tap('ButtonColor');
  await waitGone('WindowColor');
  await shot('2-dressed.png');

  // The tab row scrolls with a finger as far as the pets, whose tab a finger taps.
  const petsTab = 'Tabs/Tab';
  const petsIndex = 20;
  const width = (await box()).width;
  for (let i = 0; i < 6 && (await settled(petsTab, petsIndex))[0] > width * 0.8; ++i) {
    const row = await where('Tabs');
    await noMouseFrom('a scroll', () => fingerDrag([width * 0.8, row[1]], [-width * 0.5, 0], 8));
  }
  const [tabX] = await settled(petsTab, petsIndex);
  if (tabX > width * 0.9 || tabX < 0) fail(`the tab row did not scroll to the pets with a finger (the tab is at ${tabX})`);
  await fingerTap(petsTab, petsIndex);
  await settled('CategoryU/Item');
  await fingerTap('CategoryU/Item', 0);
  let pet = await waitFor('Image_Pet0');
  // The pets' grid scrolls with a finger too.
  const content = await settled('CategoryU/Viewport/Content');
  const grid = await where('CategoryU');
  await noMouseFrom('a scroll', () => fingerDrag([grid[0], grid[1] + grid[3] * 0.3], [0, -grid[3] * 0.5], 8));
  const scrolled = await settled('CategoryU/Viewport/Content');
  if (scrolled[1] > content[1] - 20) fail(`a finger did not scroll the pets' grid (${content[1]} -> ${scrolled[1]})`);
  await pageStill('scrolling lists by finger');

  // The pet moves with the mouse.
  // A drag starts once the pointer has gone half a centimetre: the item follows from there.
  const followed = (from, to, [dx, dy]) => {
    const share = (got, want) => want === 0 ? Math.abs(got) < 6 : got / want > 0.4 && got / want < 1.15;
    return share(to[0] - from[0], dx) && share(to[1] - from[1], dy);
  };
  await mouseDrag(pet, [pet[0] - 60, pet[1] - 45]);
  let moved = await waitFor('Image_Pet0');
  if (!followed(pet, moved, [-60, -45])) fail(`the mouse dragged the pet from ${pet} to ${moved}, not by about (-60, -45)`);
  // The game screen listens to one finger only. A second finger that taps the menu button while
  // the first drags the pet presses nothing, and the pet follows the first finger alone.
  pet = moved;
  const menuButton = await waitFor('ButtonMenu');
  await noMouseFrom('two fingers', async () => {
    await fingerDown(1, pet);
    await fingersMove({ 1: [30, 40] });
    await fingerDown(2, menuButton);
    await fingersMove({ 1: [20, 0] }, 4);
    await fingerUp(2);
    await fingerUp(1);
  });
  await page.waitForTimeout(300);
  moved = await waitFor('Image_Pet0');
  if (!followed(pet, moved, [50, 40])) fail(`the first finger dragged the pet from ${pet} to ${moved}, not by about (50, 40)`);
  if (await where('SubMenu')) fail('a second finger pressed the menu button');
  // Two fingers spreading apart as for a zoom change nothing, in the game or on the page.
  const beforePinch = await outfit();
  await noMouseFrom('a pinch', async () => {
    await fingerDown(1, [width * 0.3, 120]);
    await fingerDown(2, [width * 0.4, 160]);
    await fingersMove({ 1: [-60, -60], 2: [60, 60] });
    await fingerUp(2);
    await fingerUp(1);
  });
  await page.waitForTimeout(300);
  if ((await outfit()) !== beforePinch) fail('a pinch changed the outfit');
  await pageStill('two fingers');
  // A finger drags the pet onto the trash area, which shows while the pet is held: it is gone.
  pet = moved;
  await fingerDown(1, pet);
  await fingersMove({ 1: [0, 30] }, 4);
  const trash = await waitFor('TrashArea', 0, 3000);
  await fingersMove({ 1: [trash[0] - pet[0], trash[1] - pet[1] - 30] }, 10);
  await page.waitForTimeout(100);
  await fingerUp(1);
  await waitGone('Image_Pet0', 3000);
  if (await where('TrashArea')) fail('the trash area stayed after the drop');
  await shot('3-pet-thrown-away.png');

  // The outfit, with another pet, goes into the second slot of the save window.
  await tap('CategoryU/Item', await shownIndex('CategoryU', 'CategoryU/Item'));
  await waitFor('Image_Pet0');
  const saved = await outfit();
  // The save window from the side menu: the second slot, then `button` (save or load).
  async function onSecondSlot(button) {
    await tap('ButtonMenu');
    await tap('SubMenu/SaveLoad');
    await settled(`SaveLoad/${button}`);
    await tap('SaveLoad/Slot1');
    await tap(`SaveLoad/${button}`);
    await page.waitForTimeout(400);
  }
  await onSecondSlot('ButtonSave');
  await tap('SaveLoad/ButtonExit');
  await waitGone('SaveLoad/ButtonSave');

  // A picture from full-screen mode arrives as a download: a PNG that carries the outfit.
  await tap('ButtonMenu');
  await tap('FullScreen');
  const download = page.waitForEvent('download', { timeout: 20000 });
  await tap('ButtonPicture');
  const file = await download;
  const picture = join(shots || profile, 'picture.png');
  await file.saveAs(picture);
  const png = readFileSync(picture);
  if (png.subarray(1, 4).toString() !== 'PNG') fail(`the download '${file.suggestedFilename()}' is not a PNG`);
  if (!png.includes('LumeoDiru outfit')) fail('the downloaded picture carries no outfit');
  await shot('4-picture.png');

  // The age and the outfit were saved to the browser's storage: a reload goes straight to the menu.
  await page.waitForTimeout(1500);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await waitFor('ButtonPlay', 0, 30000);
  if (await where('ButtonAccept')) fail('the age window came back after a reload: nothing was kept');
  await shot('5-reloaded.png');

  // A link waits for a grown-up: a wrong answer leaves the player in the game, a right one opens
  // the page in a new tab.
  const pagesBefore = context.pages().length;
  await tap('ButtonPrivacy');
  await tap('WindowPrivacy/ButtonWeb');
  const answer = async (value) => {
    for (const digit of String(value)) await tap(`WindowGrownUp/Key${digit}`);
    await tap('WindowGrownUp/KeyEnter');
  };
  const factors = async () => {
    const q = (await until('the grown-up check shows no question', () => textOf('WindowGrownUp/Question'))).match(/(\d+)\D+(\d+)/);
    if (!q) fail('the grown-up check asks no multiplication');
    return [Number(q[1]), Number(q[2])];
  };
  let [a, b] = await factors();
  await answer(a * b + 1);
  await page.waitForTimeout(800);
  if (!(await where('WindowGrownUp'))) fail('a wrong answer closed the grown-up check');
  if (context.pages().length !== pagesBefore || outside.length) fail('a wrong answer opened the link');
  await shot('6-grown-up.png');
  [a, b] = await factors();
  const opened = context.waitForEvent('page', { timeout: 10000 });
  await answer(a * b);
  const tab = await opened;
  await tab.waitForLoadState('domcontentloaded').catch(() => {});
  if (tab.url() !== privacyLink) fail(`the right answer opened '${tab.url()}', not the privacy page '${privacyLink}'`);
  await tab.close();
  await waitGone('WindowGrownUp');
  if (page.url() !== origin + '/') fail(`the game's page left for ${page.url()}`);

  // The game screen of a new visit shows its first outfit; the saved one comes back from slot 2.
  await tap('WindowPrivacy/ButtonClose');
  await waitGone('WindowPrivacy');
  await tap('ButtonPlay');
  await waitFor('ButtonColor', 0, 30000);
  await page.waitForTimeout(500);
  if ((await outfit()) === saved) fail('the game screen began with the saved outfit: the load below proves nothing');
  await onSecondSlot('ButtonLoad');
  if ((await outfit()) !== saved) fail('the outfit loaded from the slot after a reload is not the one saved');
  await shot('7-loaded.png');

  if (errors.length) fail('the page reported errors:\n  ' + errors.join('\n  '));
  const advice = consoleLines.filter((l) => /install /.test(l));
  if (advice.length) fail('the page told the player to install something:\n  ' + advice.join('\n  '));
  if (outside.some((u) => u !== privacyLink)) fail('the page asked for outside addresses:\n  ' + outside.join('\n  '));
  const strange = served.filter((l) => /"[A-Z]+ /.test(l) && !/"[A-Z]+ \/[^ ]* HTTP/.test(l));
  if (strange.length) fail('the server was asked for outside addresses:\n  ' + strange.join('\n  '));
  console.log(`web test: main path passed (picture ${png.length} bytes; loading bar after ${barAfter} ms, running after ${runningAfter} ms, ` +
              `game screen after ${playableAfter} ms, all in ${Date.now() - start} ms)`);
} finally {
  if (context) await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
