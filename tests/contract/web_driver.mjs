// The web adapter's hands: one headless browser on the built site, driven by one command a line
// on standard input, each answered by one line on standard output ("ok [VALUE]" or "error TEXT").
//   node web_driver.mjs SITE_DIR
// Commands: begin (a fresh page with empty storage), store KEY TEXT, viewport W H, start, shot FILE, key, click,
// keydown, keyup, buttondown, buttonup (a key or the left button held, and let go), move,
// burst INPUT..., close, running, pointer, settings, watch SECONDS.
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import readline from 'node:readline';
import { serve, launch, waitFor } from '../web/lib.mjs';

const site = await serve(path.resolve(process.argv[2]));
const launched = await launch('chromium');
const Viewport = { width: 1024, height: 700, deviceScaleFactor: 1 };
let context = null;
let page = null;
let moves = 0;

const saverRunning = () => window.quorvelPage && window.quorvelPage.saver !== null &&
  window.quorvelPage.saver.pumps() > 0;

async function move() {
  moves += 1;
  await page.mouse.move(100 + 37 * moves, 100 + 23 * moves);
}

const commands = {
  async begin() {
    if (context) await context.close();
    context = await launched.browser.createBrowserContext();
    page = await context.newPage();
    await page.setViewport(Viewport);
    await page.goto(site.url);
    await waitFor(page, () => window.quorvelPage !== undefined &&
      !document.getElementById('start').hidden);
    moves = 0;
  },
  async store(key, ...text) {
    await page.evaluate((k, t) => localStorage.setItem(`Quorvel/Settings/${k}`, t), key,
      text.join(' '));
  },
  async viewport(width, height) {
    await page.setViewport({ ...Viewport, width: Number(width), height: Number(height) });
  },
  async start() {
    await page.click('#start-saver');
    await waitFor(page, saverRunning);
  },
  async shot(file) {
    await writeFile(file, await page.screenshot({ type: 'png' }));
  },
  async key() { await page.keyboard.press('KeyA'); },
  async click() { await page.mouse.click(300, 200); },
  async keydown() { await page.keyboard.down('KeyA'); },
  async keyup() { await page.keyboard.up('KeyA'); },
  async buttondown() {
    await page.mouse.move(300, 200);
    await page.mouse.down();
  },
  async buttonup() { await page.mouse.up(); },
  async move() { await move(); },
  // Inputs recorded in one go, before the page's program runs again.
  async burst(...inputs) {
    const points = inputs.map(() => { moves += 1; return [100 + 37 * moves, 100 + 23 * moves]; });
    await page.evaluate((list, pts) => {
      const view = document.getElementById('saver');
      list.forEach((input, i) => {
        if (input === 'key') {
          window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', code: 'KeyA' }));
        } else {
          view.dispatchEvent(new PointerEvent('pointermove',
            { clientX: pts[i][0], clientY: pts[i][1], bubbles: true }));
        }
      });
    }, inputs, points);
  },
  // The page's own close: leaving full screen closes the saver window.
  async close() {
    await page.evaluate(() => {
      if (document.fullscreenElement) return document.exitFullscreen();
      return window.quorvelPage.saver.close();
    });
  },
  async running() {
    return String(await page.evaluate(() => window.quorvelPage.saver !== null));
  },
  async pointer() {
    await page.mouse.move(200, 200);
    return page.evaluate(() =>
      (getComputedStyle(document.elementFromPoint(200, 200)).cursor === 'none' ? 'hidden' : 'visible'));
  },
  // The milliseconds since the start at which the saver's canvas changed, space-separated: its
  // pixels are read back at each of the browser's frames, what the page shows in each.
  async watch(seconds) {
    return page.evaluate((ms) => new Promise((resolve) => {
      const canvas = document.getElementById('saver-canvas');
      const context = canvas.getContext('2d');
      const start = performance.now();
      const changes = [];
      let last = null;
      const look = () => {
        const words = new Uint32Array(
          context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
        let hash = canvas.width;
        for (let i = 0; i < words.length; i += 1) hash = (Math.imul(hash, 31) + words[i]) | 0;
        const now = performance.now() - start;
        if (hash !== last) {
          last = hash;
          changes.push(Math.round(now));
        }
        if (now < ms) requestAnimationFrame(look);
        else resolve(changes.join(' '));
      };
      requestAnimationFrame(look);
    }), Number(seconds) * 1000);
  },
  // The options panel as it opens with the stored texts.
  async settings() {
    await page.click('#open-options');
    await waitFor(page, () => document.getElementById('options').open &&
      document.getElementById('o-txtGenSpeed') !== null);
    return page.evaluate(() => `GenSpeed=${document.getElementById('o-txtGenSpeed').value};` +
      `MaxCellSize=${document.getElementById('o-txtMaxCellSize').value}`);
  },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const [name, ...args] = line.split(' ');
  if (name === 'quit') break;
  try {
    if (!commands[name]) throw new Error(`unknown command ${name}`);
    const value = await commands[name](...args);
    process.stdout.write(`ok${value === undefined ? '' : ` ${value}`}\n`);
  } catch (err) {
    process.stdout.write(`error ${String(err.message).split('\n')[0]}\n`);
  }
}
await launched.close();
site.close();
