// Drives the browser build in Debian's Chromium, headless, as a player would: the page served by
// serve.py on a port of its own, taps as real pointer events at the places the game reports for
// its objects.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const here = new URL('.', import.meta.url).pathname;

export function fail(message) {
  console.error('web test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// Opens the page in a fresh profile and calls `use(session)`; the server and the browser go away
// after it. `serve` are serve.py's options (['--no-isolation'], ['--delay', 'NAME=SECONDS'], ['--hold', 'NAME']);
// `chromiumPrefix` runs the browser under another program (['taskset', '-c', '0,1']); `chromiumArgs` are
// more of its command-line switches.
export async function withPage({ pageDir, shots = '', serve = [], chromiumPrefix = [], chromiumArgs = [],
                                 viewport = { width: 450, height: 800 } },
                               use) {
  const port = 8700 + Math.floor(Math.random() * 1200);
  let executablePath = process.env.CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  const profile = mkdtempSync(join(tmpdir(), 'lumeodiru-web-'));
  if (chromiumPrefix.length) {
    // playwright starts one program: a small script puts the prefix in front of the browser.
    const wrapper = join(profile, 'chromium.sh');
    writeFileSync(wrapper, `#!/bin/sh\nexec ${chromiumPrefix.join(' ')} ${executablePath} "$@"\n`, { mode: 0o755 });
    executablePath = wrapper;
  }
  const server = spawn('python3', [join(here, '..', 'serve.py'), '--dir', pageDir, '--port', String(port), ...serve],
                       { stdio: 'inherit' });
  let context;
  try {
    await new Promise((r) => setTimeout(r, 500));
    context = await chromium.launchPersistentContext(join(profile, 'profile'), {
      executablePath, headless: true, viewport,
      args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
             '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...chromiumArgs],
    });
    const page = context.pages()[0] || await context.newPage();
    const session = new Session(page, `http://127.0.0.1:${port}/`, shots, profile);
    return await use(session);
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

export class Session {
  constructor(page, url, shots, scratch) {
    Object.assign(this, { page, url, shots, scratch, errors: [], console: [] });
    page.on('pageerror', (e) => this.errors.push(String(e)));
    page.on('console', (m) => {
      this.console.push(m.text());
      if (/\[error\]|a frame failed/.test(m.text())) this.errors.push(m.text());
    });
  }

  async open() {
    const start = Date.now();
    await this.page.goto(this.url);
    await this.page.waitForSelector('#fill');
    const barAfter = Date.now() - start;
    await this.page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
    return { barAfter, runningAfter: Date.now() - start };
  }

  // What the page runs on: whether it is cross-origin isolated and whether the program's memory
  // is shared with worker threads.
  facts() {
    return this.page.evaluate(() => ({
      isolated: self.crossOriginIsolated === true,
      threads: typeof SharedArrayBuffer !== 'undefined' && Module.HEAPU8.buffer instanceof SharedArrayBuffer,
    }));
  }

  call(name, returns = null, types = [], args = []) {
    return this.page.evaluate(([n, r, t, a]) => Module.ccall(n, r, t, a), [name, returns, types, args]);
  }

  where(name, index = 0) {
    return this.call('ld_web_where', 'string', ['string', 'number'], [name, index]);
  }

  async waitFor(name, index = 0, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const at = await this.where(name, index);
      if (at) return at.split(',').map(Number);
      if (Date.now() > end) {
        await this.shot('failed.png');
        fail(`'${name}' #${index} never showed`);
      }
      await this.page.waitForTimeout(100);
    }
  }

  async waitGone(name, timeout = 10000) {
    const end = Date.now() + timeout;
    while (await this.where(name)) {
      if (Date.now() > end) fail(`'${name}' never went away`);
      await this.page.waitForTimeout(100);
    }
    await this.page.waitForTimeout(400);
  }

  async tap(name, index = 0) {
    const [x, y] = await this.waitFor(name, index);
    const box = await this.page.locator('#canvas').boundingBox();
    await this.page.mouse.click(box.x + x, box.y + y);
    await this.page.waitForTimeout(250);
  }

  async shot(file) {
    if (this.shots) await this.page.screenshot({ path: join(this.shots, file) });
  }

  // From a first start to the game screen: the age window, the menu, and the tutorial closed.
  async reachGameScreen() {
    await this.waitFor('ButtonAccept');
    for (let i = 0; i < 8; ++i) await this.tap('ButtonRight');
    await this.tap('ButtonAccept');
    await this.waitGone('ButtonAccept');
    await this.tap('ButtonPlay');
    await this.waitFor('ButtonColor', 0, 30000);
    await this.tap('ButtonClose');
    await this.waitGone('ButtonClose');
  }

  // A picture from full-screen mode, as the download it arrives as; checks that it is a PNG that
  // carries the outfit.
  async takePicture(file) {
    await this.tap('ButtonMenu');
    await this.tap('FullScreen');
    const download = this.page.waitForEvent('download', { timeout: 20000 });
    await this.tap('ButtonPicture');
    const saved = join(this.shots || this.scratch, file);
    await (await download).saveAs(saved);
    const png = readFileSync(saved);
    if (png.subarray(1, 4).toString() !== 'PNG') fail(`the picture '${file}' is not a PNG`);
    if (!png.includes('LumeoDiru outfit')) fail(`the picture '${file}' carries no outfit`);
    return png;
  }

  checkNoErrors() {
    if (this.errors.length) fail('the page reported errors:\n  ' + this.errors.join('\n  '));
  }
}
