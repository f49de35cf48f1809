// The web saver in Debian's headless Chromium or Firefox ESR: the start screen's live preview, the full-screen
// saver and its ways to end, the options panel's stored settings, and shared mazes that match
// quorvel-render pixel for pixel.
//   node browser_test.mjs [--browser=chromium|firefox] SITE_DIR QUORVEL_RENDER [SCREENSHOT_DIR]
import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { decodePng, launch, serve, sleep, waitFor } from './lib.mjs';

const browserOption = process.argv.slice(2).find((a) => a.startsWith('--browser='));
const browserName = browserOption ? browserOption.slice('--browser='.length) : 'chromium';
const [siteDir, renderTool, shotDir] = process.argv.slice(2).filter((a) => a !== browserOption);
if (!siteDir || !renderTool || !['chromium', 'firefox'].includes(browserName)) {
  console.error('usage: node browser_test.mjs [--browser=chromium|firefox] SITE_DIR ' +
    'QUORVEL_RENDER [SCREENSHOT_DIR]');
  process.exit(2);
}

// The frame and wall colours of the ten schemes.
const SchemeFrameWall = [
  ['192,192,192', '192,192,192'], ['128,128,128', '0,0,255'], ['144,136,96', '144,136,96'],
  ['213,204,187', '213,204,187'], ['144,176,168', '144,176,168'], ['174,168,217', '0,0,0'],
  ['85,128,151', '85,128,151'], ['188,188,65', '188,188,65'], ['136,192,184', '136,192,184'],
  ['168,152,144', '168,152,144'],
];
const LargestCell = 50;
const Desktop = { width: 1024, height: 700, deviceScaleFactor: 1 };

const site = await serve(path.resolve(siteDir));
const launched = await launch(browserName);
const scratch = await mkdtemp(path.join(tmpdir(), 'quorvel-web-test-'));
const failures = [];

function colorsOf(png) {
  const colors = new Set();
  for (let i = 0; i < png.data.length; i += 4) {
    colors.add(`${png.data[i]},${png.data[i + 1]},${png.data[i + 2]}`);
  }
  return colors;
}

// The scheme whose frame and wall colours both appear, or null.
function schemeShown(png) {
  const colors = colorsOf(png);
  const pair = SchemeFrameWall.find(([frame, wall]) => colors.has(frame) && colors.has(wall));
  return pair ? pair[0] : null;
}

// The bounding box of the pixels of one colour.
function boxOf(png, color) {
  const [r, g, b] = color.split(',').map(Number);
  let x1 = png.width, y1 = png.height, x2 = -1, y2 = -1;
  for (let y = 0; y < png.height; ++y) {
    for (let x = 0; x < png.width; ++x) {
      const i = (y * png.width + x) * 4;
      if (png.data[i] === r && png.data[i + 1] === g && png.data[i + 2] === b) {
        x1 = Math.min(x1, x); y1 = Math.min(y1, y); x2 = Math.max(x2, x); y2 = Math.max(y2, y);
      }
    }
  }
  return { x1, y1, x2, y2 };
}

// The saver's maze fills the viewport up to the margins the layout leaves: at most a quarter of
// each side and one cell, shared between both ends.
function checkFills(png, scheme) {
  const box = boxOf(png, scheme);
  for (const [low, high, side] of [[box.x1, box.x2, png.width], [box.y1, box.y2, png.height]]) {
    const span = high - low + 1;
    check(span >= side - Math.floor(side / 4) - LargestCell - 2,
      `the maze spans ${span} of ${side} pixels`);
    check(Math.abs(low - (side - 1 - high)) <= LargestCell + 2,
      `the maze is not centred: ${low} and ${side - 1 - high} pixels of margin`);
  }
}

async function shot(page, name, options = {}) {
  const buffer = await page.screenshot({ ...options, type: 'png' });
  if (shotDir) await writeFile(path.join(shotDir, `${name}.png`), buffer);
  return decodePng(buffer);
}

async function freshPage(viewport = Desktop, query = '') {
  const context = await launched.browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (err) => console.error(`page error: ${err.message}`));
  const requests = [];
  page.on('request', (request) => requests.push(new URL(request.url()).pathname));
  await page.setViewport(viewport);
  await page.goto(site.url + query);
  return { page, requests, done: () => context.close() };
}

// QUORVEL_WEB_TESTS=REGEX runs only the tests whose names match.
const only = process.env.QUORVEL_WEB_TESTS ? new RegExp(process.env.QUORVEL_WEB_TESTS) : null;

async function test(name, body) {
  if (only && !only.test(name)) return;
  try {
    await body();
    console.log(`ok   ${name} (${browserName})`);
  } catch (err) {
    failures.push(name);
    console.log(`FAIL ${name} (${browserName})\n     ${err.stack || err}`);
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function waitForPreviewMaze(page, name) {
  await waitFor(page, () => !document.getElementById('start').hidden);
  for (let i = 0; i < 120; ++i) {
    const png = await shot(page, name, { clip: await clipOf(page, '#preview') });
    if (schemeShown(png)) return png;
    await sleep(500);
  }
  throw new Error('the preview shows no maze');
}

async function clipOf(page, selector) {
  return page.$eval(selector, (el) => {
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

const saverRunning = () => window.quorvelPage && window.quorvelPage.saver !== null &&
  !document.getElementById('saver').hidden;
const startShown = () => window.quorvelPage.saver === null &&
  !document.getElementById('start').hidden && document.getElementById('saver').hidden &&
  !document.fullscreenElement;
// The saver has pumped at least `count` more times since `since`.
const pumpedSince = (since, count) => window.quorvelPage.saver !== null &&
  window.quorvelPage.saver.pumps() >= since + count;

// Starts the saver and waits until its maze is on screen; returns that screenshot.
async function startSaver(page, name) {
  await page.click('#start-saver');
  await waitFor(page, saverRunning);
  for (let i = 0; i < 120; ++i) {
    const png = await shot(page, name);
    const scheme = schemeShown(png);
    if (scheme) return { png, scheme };
    await sleep(500);
  }
  throw new Error('the saver shows no maze');
}

// A tap on the touch screen. Headless Firefox on Linux has no touch device for its remote agent to
// drive, so there the tap is the pointer events a touch screen's tap gives the page.
async function tap(page, x, y) {
  if (browserName !== 'firefox') {
    await page.touchscreen.tap(x, y);
    return;
  }
  await page.evaluate((px, py) => {
    const target = document.elementFromPoint(px, py);
    for (const type of ['pointerdown', 'pointerup']) {
      target.dispatchEvent(new PointerEvent(type, { pointerType: 'touch', isPrimary: true,
        clientX: px, clientY: py, bubbles: true, cancelable: true }));
    }
  }, x, y);
}

async function pumps(page) {
  return page.evaluate(() => window.quorvelPage.saver.pumps());
}

await test('the start screen shows a live maze in its preview', async () => {
  const { page, done } = await freshPage();
  await waitForPreviewMaze(page, 'start-desktop');
  await done();
});

await test('the saver runs full screen across the whole viewport and ends on a key', async () => {
  const viewport = { width: 900, height: 600, deviceScaleFactor: 2 };
  const { page, done } = await freshPage(viewport);
  await waitForPreviewMaze(page, 'start-dpr2');
  const { png, scheme } = await startSaver(page, 'saver-dpr2');
  const fullscreen = await page.evaluate(() => document.fullscreenElement &&
    document.fullscreenElement.id);
  check(fullscreen === 'saver', `the full-screen element is ${fullscreen}, not the saver`);
  // Full screen is the viewport in Chromium, the whole (headless) screen in Firefox.
  const [canvas, view] = await page.$eval('#saver-canvas', (c) => [[c.width, c.height],
    [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio]]);
  check(browserName !== 'chromium' || (view[0] === 1800 && view[1] === 1200),
    `the full-screen viewport is ${view.join(' x ')} device pixels`);
  check(canvas[0] === view[0] && canvas[1] === view[1],
    `the canvas is ${canvas.join(' x ')}, not the viewport's ${view.join(' x ')} device pixels`);
  checkFills(png, scheme);
  await page.keyboard.press('KeyQ');
  await waitFor(page, startShown);
  await waitForPreviewMaze(page, 'start-after-key');
  await done();
});

await test('a resize of the running saver starts a new maze that fills the new size', async () => {
  const { page, done } = await freshPage({ width: 800, height: 600, deviceScaleFactor: 1 });
  // Headless Firefox cannot change its viewport while a page is full screen: there the saver
  // covers the page instead, as where full screen is refused.
  if (browserName === 'firefox') {
    await page.evaluate(() => {
      Element.prototype.requestFullscreen = () => Promise.reject(new Error('refused'));
    });
  }
  await startSaver(page, 'saver-before-resize');
  await page.setViewport({ width: 560, height: 720, deviceScaleFactor: 1 });
  await waitFor(page, () => {
    const c = document.getElementById('saver-canvas');
    return c.width === 560 && c.height === 720;
  });
  for (let i = 0; ; ++i) {
    const png = await shot(page, 'saver-after-resize');
    const scheme = schemeShown(png);
    if (scheme) {
      checkFills(png, scheme);
      break;
    }
    check(i < 120, 'no maze after the resize');
    await sleep(500);
  }
  check(await page.evaluate(saverRunning), 'the saver ended on the resize');
  await page.keyboard.press('Enter');
  await waitFor(page, startShown);
  await done();
});

// Every restart drops the call stack of the abandoned cycle; what that stack held (its frames'
// room on the module's stack, the generators' arrays) must come back, or memory grows with each
// resize until the module traps. Cell size 2 and the random algorithm run all three generators
// on the largest arrays this page can ask for. Each size the test hands the saver is a new one, so
// each abandons exactly one cycle. The saver covers the page instead of going full screen: in
// Firefox full screen is the whole headless screen, and the page's own resize handler, settling
// after the switch, would hand the saver its true size in the middle of the test's sizes.
await test('1,000 resize restarts keep the saver\'s memory flat and the saver running', async () => {
  const { page, done } = await freshPage({ width: 640, height: 480, deviceScaleFactor: 1 });
  await page.evaluate(() => {
    localStorage.setItem('Quorvel/Settings/MinCellSize', '2');
    localStorage.setItem('Quorvel/Settings/MaxCellSize', '2');
    Element.prototype.requestFullscreen = () => Promise.reject(new Error('refused'));
  });
  await startSaver(page, 'saver-before-restarts');
  const before = await page.evaluate(() => window.quorvelPage.saver.restarts);
  const restartTimes = async (count) => page.evaluate(async (n) => {
    const saver = window.quorvelPage.saver;
    const wait = () => new Promise((resolve) => setTimeout(resolve, 0));
    for (let i = 0; i < n; ++i) {
      const before = saver.restarts;
      saver.resize(639 + (saver.restarts % 2), 480);
      while (saver.restarts === before && !saver.ended) await wait();
      // The new cycle gets as far as carving, so its generator has made its arrays.
      const pumps = saver.pumps();
      while (saver.pumps() < pumps + 3 && !saver.ended) await wait();
      if (saver.ended) return { ended: saver.restarts };
    }
    return { restarts: saver.restarts, bytes: saver.exports.memory.buffer.byteLength };
  }, count);
  const warm = await restartTimes(100);
  check(!warm.ended, `the saver ended after ${warm.ended} restarts`);
  const last = await restartTimes(900);
  check(!last.ended, `the saver ended after ${last.ended} restarts`);
  check(last.restarts - before === 1000, `${last.restarts - before} restarts for 1,000 sizes`);
  // The allocator may still settle a little; one abandoned cycle alone used to keep more.
  const grown = last.bytes - warm.bytes;
  check(grown <= 1024 * 1024, `memory grew by ${grown} bytes from restart 100 to restart 1,000`);
  check(await page.evaluate(saverRunning), 'the saver ended');
  await page.keyboard.press('Enter');
  await waitFor(page, startShown);
  await done();
});

await test('?saver starts the saver without the start screen; a key ends it', async () => {
  const { page, done } = await freshPage(Desktop, '?saver');
  await waitFor(page, saverRunning);
  for (let i = 0; !schemeShown(await shot(page, 'saver-query')); ++i) {
    check(i < 120, 'the saver shows no maze');
    await sleep(500);
  }
  await page.keyboard.press('KeyA');
  await waitFor(page, startShown);
  await done();
});

await test('a click ends the saver', async () => {
  const { page, done } = await freshPage();
  await startSaver(page, 'saver-click');
  await page.mouse.click(300, 200);
  await waitFor(page, startShown);
  await done();
});

await test('a touch ends the saver', async () => {
  const { page, done } = await freshPage({ ...Desktop, hasTouch: true, isMobile: true });
  await startSaver(page, 'saver-touch');
  await tap(page, 200, 200);
  await waitFor(page, startShown);
  await done();
});

await test('a turn of the wheel ends the saver, with Ignore Mouse on', async () => {
  for (const delta of [{ deltaY: 100 }, { deltaX: -100 }]) {
    const { page, done } = await freshPage();
    await startSaver(page, 'saver-wheel');
    await page.mouse.move(300, 200);
    await page.mouse.wheel(delta);
    await waitFor(page, startShown);
    await done();
  }
});

await test('with Ignore Mouse off the fourth move ends the saver, not the third', async () => {
  const { page, done } = await freshPage();
  await page.evaluate(() => localStorage.setItem('Quorvel/Settings/IgnoreMouse', 'False'));
  await startSaver(page, 'saver-moves');
  for (let move = 1; move <= 3; ++move) {
    await page.mouse.move(100 + move * 40, 100 + move * 30);
    // The core has pumped since the move, so it has handled it.
    const since = await pumps(page);
    await waitFor(page, pumpedSince, since, 10);
    check(await page.evaluate(saverRunning), `the saver ended on move ${move}`);
  }
  await page.mouse.move(400, 400);
  await waitFor(page, startShown);
  await done();
});

await test('with Ignore Mouse on (the default) moves never end the saver', async () => {
  const { page, done } = await freshPage();
  await startSaver(page, 'saver-ignore-mouse');
  for (let move = 1; move <= 6; ++move) {
    await page.mouse.move(100 + move * 40, 100 + move * 30);
    const since = await pumps(page);
    await waitFor(page, pumpedSince, since, 10);
  }
  check(await page.evaluate(saverRunning), 'the saver ended on a move');
  await page.keyboard.press(' ');
  await waitFor(page, startShown);
  await done();
});

await test('the keyboard alone starts the saver, ends it and works the options panel', async () => {
  const { page, requests, done } = await freshPage();
  await waitFor(page, () => !document.getElementById('start').hidden);
  const focusOn = async (id) => {
    for (let i = 0; i < 20; ++i) {
      if (await page.evaluate((want) => document.activeElement.id === want, id)) return;
      await page.keyboard.press('Tab');
    }
    throw new Error(`Tab never reaches #${id}`);
  };
  await focusOn('start-saver');
  await page.keyboard.press('Enter');
  await waitFor(page, saverRunning);
  await page.keyboard.press('Enter');
  await waitFor(page, startShown);
  await focusOn('open-options');
  await page.keyboard.press('Enter');
  await waitFor(page, () => document.getElementById('options').open);
  // Inside the panel the tab order is the controls' order, starting at the first one.
  const first = await page.evaluate(() => document.activeElement.id);
  check(first === 'o-chkIgnoreMouse', `the panel opens with ${first} focused`);
  await page.keyboard.press(' ');
  await page.keyboard.press('Escape');
  await waitFor(page, () => !document.getElementById('options').open &&
    window.quorvelPage.options === null);
  const stored = await page.evaluate(() => localStorage.length);
  check(stored === 0, 'Escape (Cancel) stored settings');
  // Only the site's own files, each once: nothing is fetched after the page has loaded.
  const files = ['/', '/quorvel.css', '/quorvel.js', '/quorvel.wasm', '/icon.svg', '/icon-192.png',
    '/icon-512.png', '/manifest.webmanifest', '/service-worker.js'];
  const unexpected = requests.filter((r, i) => !files.includes(r) || requests.indexOf(r) !== i);
  check(unexpected.length === 0, `the page requested ${unexpected.join(', ')}`);
  await done();
});

// The options panel's controls as the page shows them.
async function panelState(page) {
  return page.evaluate(() => {
    const v = (id) => document.getElementById(id);
    return {
      GenSpeed: v('o-txtGenSpeed').value,
      GenSlider: v('o-sldGenSpeed').value,
      IgnoreMouse: v('o-chkIgnoreMouse').checked,
      Prim: v('o-optAlgPrim').checked,
      MinCell: v('o-txtMinCellSize').value,
      MaxCell: v('o-txtMaxCellSize').value,
    };
  });
}

async function openOptions(page) {
  await page.click('#open-options');
  await waitFor(page, () => document.getElementById('options').open &&
    document.getElementById('o-txtGenSpeed') !== null);
}

async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.$eval(`#${id}`, (input) => input.select());
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

const panelClosed = () => !document.getElementById('options').open &&
  window.quorvelPage.options === null;

// Every control of the start screen and the options panel: a label element for each form field,
// each control found by its role and name in the browser's accessibility tree, and (where
// puppeteer can read the whole tree) no control without a name or with another's, so a screen
// reader tells the slider and the box of a row apart.
await test('every form field has a label and every control a distinct accessible name',
  async () => {
    const { page, done } = await freshPage();
    await waitFor(page, () => !document.getElementById('start').hidden);
    await openOptions(page);
    const unlabelled = await page.evaluate(() => [...document.querySelectorAll('input, select, ' +
      'textarea')].filter((f) => f.labels.length === 0 ||
      [...f.labels].every((l) => l.textContent.trim() === '')).map((f) => f.id));
    check(unlabelled.length === 0, `fields without a label: ${unlabelled.join(', ')}`);
    // The browser's own accessibility tree finds each control by its role and name.
    const named = [['checkbox', 'Ignore Mouse', 'o-chkIgnoreMouse'],
      ['checkbox', 'Show Solves', 'o-chkShowSolves'],
      ['checkbox', 'Show BackTracks', 'o-chkShowBackTracks'],
      ['radio', 'Random', 'o-optAlgRandom'], ['radio', 'Depth First Search', 'o-optAlgDFS'],
      ['radio', 'Prim', 'o-optAlgPrim'], ['radio', 'Kruskal', 'o-optAlgKruskal'],
      ['slider', 'Maze Generation Speed', 'o-sldGenSpeed'],
      ['textbox', 'Maze Generation Speed, as a number', 'o-txtGenSpeed'],
      ['slider', 'Maze Solve Speed', 'o-sldSolveSpeed'],
      ['textbox', 'Maze Solve Speed, as a number', 'o-txtSolveSpeed'],
      ['slider', 'Min Cell Size', 'o-sldMinCellSize'],
      ['textbox', 'Min Cell Size, as a number', 'o-txtMinCellSize'],
      ['slider', 'Max Cell Size', 'o-sldMaxCellSize'],
      ['textbox', 'Max Cell Size, as a number', 'o-txtMaxCellSize'],
      ['button', 'OK', 'o-cmdOK'], ['button', 'Apply', 'o-cmdApply'],
      ['button', 'About', 'o-cmdAbout'], ['button', 'Cancel', 'o-cmdCancel']];
    for (const [role, name, id] of named) {
      const found = await page.$(`::-p-aria([name="${name}"][role="${role}"])`);
      const foundId = found ? await found.evaluate((el) => el.id) : null;
      check(foundId === id, `the ${role} named "${name}" is ${foundId}, not #${id}`);
    }
    if (browserName === 'chromium') {
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      const controls = [];
      const walk = (node) => {
        if (['textbox', 'slider', 'checkbox', 'radio', 'button', 'link', 'spinbutton',
          'combobox'].includes(node.role)) controls.push(`${node.role} "${node.name || ''}"`);
        (node.children || []).forEach(walk);
      };
      walk(tree);
      const nameless = controls.filter((c) => c.endsWith(' ""'));
      check(nameless.length === 0, `controls without a name: ${nameless.join(', ')}`);
      const names = controls.map((c) => c.slice(c.indexOf(' ') + 1));
      const twice = names.filter((n, i) => names.indexOf(n) !== i && n !== '"Close"');
      check(twice.length === 0, `names given twice: ${twice.join(', ')}`);
      check(controls.length >= 20, `only ${controls.length} controls in the tree`);
    }
    await page.click('#o-cmdCancel');
    await waitFor(page, panelClosed);
    await done();
  });

await test('options changed and OK\'d are clamped, stored and survive a reload', async () => {
  const { page, done } = await freshPage();
  await openOptions(page);
  const defaults = await panelState(page);
  check(JSON.stringify(defaults) === JSON.stringify({ GenSpeed: '2', GenSlider: '2',
    IgnoreMouse: true, Prim: false, MinCell: '4', MaxCell: '40' }),
  `the defaults are ${JSON.stringify(defaults)}`);
  await typeInto(page, 'o-txtGenSpeed', '17');
  await page.click('#o-chkIgnoreMouse');
  await page.click('#o-optAlgPrim');
  await typeInto(page, 'o-txtMinCellSize', '30');
  await typeInto(page, 'o-txtMaxCellSize', '12');
  // OK right after typing: the box is validated (clamped, the minimum pulled down) first.
  await page.click('#o-cmdOK');
  await waitFor(page, panelClosed);
  const stored = await page.evaluate(() => Object.fromEntries(['GenSpeed', 'SolveSpeed',
    'Algorithm', 'ShowSolve', 'ShowBackTracks', 'IgnoreMouse', 'MaxCellSize', 'MinCellSize']
    .map((k) => [k, localStorage.getItem(`Quorvel/Settings/${k}`)])));
  check(JSON.stringify(stored) === JSON.stringify({ GenSpeed: '10', SolveSpeed: '2',
    Algorithm: '2', ShowSolve: 'True', ShowBackTracks: 'True', IgnoreMouse: 'False',
    MaxCellSize: '12', MinCellSize: '12' }), `stored ${JSON.stringify(stored)}`);
  await page.reload();
  await waitFor(page, () => !document.getElementById('start').hidden);
  await openOptions(page);
  await shot(page, 'options-desktop');
  const reloaded = await panelState(page);
  check(JSON.stringify(reloaded) === JSON.stringify({ GenSpeed: '10', GenSlider: '10',
    IgnoreMouse: false, Prim: true, MinCell: '12', MaxCell: '12' }),
  `after the reload the panel shows ${JSON.stringify(reloaded)}`);
  // Apply stores, Cancel afterwards keeps what Apply stored and drops the rest.
  await typeInto(page, 'o-txtGenSpeed', '5');
  await page.click('#o-cmdApply');
  await typeInto(page, 'o-txtGenSpeed', '8');
  await page.keyboard.press('Escape');
  await waitFor(page, panelClosed);
  const speed = await page.evaluate(() => localStorage.getItem('Quorvel/Settings/GenSpeed'));
  check(speed === '5', `after Apply 5 and Cancel the stored speed is ${speed}`);
  await done();
});

await test('a refused save keeps the stored settings, says why and keeps the panel', async () => {
  const { page, done } = await freshPage();
  await page.evaluate(() => localStorage.setItem('Quorvel/Settings/GenSpeed', '3'));
  await openOptions(page);
  await typeInto(page, 'o-txtGenSpeed', '7');
  // The browser refuses the sixth key of the eight, after five have gone in.
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    window.restoreStorage = () => { Storage.prototype.setItem = setItem; };
    Storage.prototype.setItem = function refuse(key, value) {
      if (key.endsWith('/IgnoreMouse')) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await page.click('#o-cmdOK');
  await waitFor(page, () => !document.getElementById('options-message').hidden);
  const shown = await page.evaluate(() => [document.getElementById('options').open,
    document.getElementById('options-message-title').textContent,
    document.getElementById('options-message-text').textContent,
    localStorage.getItem('Quorvel/Settings/GenSpeed'),
    localStorage.getItem('Quorvel/Settings/SolveSpeed'), localStorage.length]);
  check(shown[0] === true, 'the panel closed although nothing was saved');
  check(shown[1] === 'Settings Not Saved' && /local storage/.test(shown[2]),
    `the message reads "${shown[1]}: ${shown[2]}"`);
  check(shown[3] === '3' && shown[4] === null && shown[5] === 1,
    `after the refusal the store holds ${JSON.stringify(shown.slice(3))}`);
  await page.evaluate(() => window.restoreStorage());
  await page.click('#o-cmdOK');
  await waitFor(page, panelClosed);
  const speed = await page.evaluate(() => localStorage.getItem('Quorvel/Settings/GenSpeed'));
  check(speed === '7', `the second OK stored ${speed}`);
  await done();
});

await test('stored texts are read and clamped as every other store\'s are', async () => {
  const { page, done } = await freshPage();
  await page.evaluate(() => {
    const stored = { GenSpeed: ' 7.5 ', SolveSpeed: '0x10', Algorithm: '9', ShowSolve: 'false',
      ShowBackTracks: 'TRUE', IgnoreMouse: 'no', MaxCellSize: '1e1', MinCellSize: 'abc' };
    for (const [k, v] of Object.entries(stored)) localStorage.setItem(`Quorvel/Settings/${k}`, v);
  });
  await openOptions(page);
  const shown = await page.evaluate(() => {
    const v = (id) => document.getElementById(id);
    return [v('o-txtGenSpeed').value, v('o-txtSolveSpeed').value, v('o-optAlgRandom').checked,
      v('o-chkShowSolves').checked, v('o-chkShowBackTracks').disabled,
      v('o-chkIgnoreMouse').checked, v('o-txtMaxCellSize').value, v('o-sldMaxCellSize').value,
      v('o-txtMinCellSize').value, v('o-sldMinCellSize').value];
  });
  // A half rounds to even, a hexadecimal text and "no" do not convert (the defaults), an
  // algorithm outside 0 to 3 leaves Random selected, a stored cell-size text stays as it stands.
  const expected = ['8', '2', true, false, true, true, '1e1', '10', '4', '4'];
  check(JSON.stringify(shown) === JSON.stringify(expected), `the panel shows ${shown}`);
  await page.click('#o-cmdCancel');
  await waitFor(page, panelClosed);
  await done();
});

await test('the about box shows the engine-drawn picture and closes with OK', async () => {
  const { page, done } = await freshPage();
  await openOptions(page);
  await page.click('#o-cmdAbout');
  await waitFor(page, () => document.getElementById('about').open);
  const png = await shot(page, 'about', { clip: await clipOf(page, '#about-picture') });
  const colors = colorsOf(png);
  for (const c of ['64,64,128', '160,160,255', '255,255,255', '0,0,0']) {
    check(colors.has(c), `the about picture has no ${c}`);
  }
  const version = await page.$eval('#a-lblVersion', (el) => el.textContent);
  check(/^Version \d+\.\d+\.\d+$/.test(version), `the version line reads "${version}"`);
  // A page has no screen-saver password, so the description stops before that sentence.
  const description = await page.$eval('#a-lblDescription', (el) => el.textContent);
  check(description.endsWith('then solve them on screen.') && !/password/i.test(description),
    `the description reads "${description}"`);
  await page.keyboard.press('Enter');
  await waitFor(page, () => !document.getElementById('about').open &&
    document.getElementById('options').open);
  await page.click('#o-cmdCancel');
  await waitFor(page, panelClosed);
  await done();
});

for (const [width, height, ratio, seed, algorithm] of [
  [640, 480, 1, 12345, 2], [500, 320, 1, 4000000000, 0], [400, 300, 2, 77, 3]]) {
  await test(`?seed=${seed}&algorithm=${algorithm} at ${width} x ${height} x ${ratio} is ` +
    'quorvel-render\'s maze', async () => {
    const viewport = { width, height, deviceScaleFactor: ratio };
    const { page, done } = await freshPage(viewport, `?seed=${seed}&algorithm=${algorithm}`);
    await waitFor(page, () => document.getElementById('shared').dataset.drawn !== undefined);
    const png = await shot(page, `shared-${seed}`);
    const out = path.join(scratch, `render-${seed}.png`);
    execFileSync(renderTool, ['--width', String(png.width), '--height', String(png.height),
      '--seed', String(seed), '--algorithm', String(algorithm), '--out', out]);
    const expected = decodePng(await readFile(out));
    check(png.width === width * ratio && png.height === height * ratio,
      `the screenshot is ${png.width} x ${png.height}`);
    let differing = 0;
    for (let i = 0; i < png.data.length; i += 4) {
      if (png.data[i] !== expected.data[i] || png.data[i + 1] !== expected.data[i + 1] ||
          png.data[i + 2] !== expected.data[i + 2]) ++differing;
    }
    check(differing === 0, `${differing} pixels differ from quorvel-render's`);
    await done();
  });
}

// FNV-1a over the red, green and blue bytes of RGBA pixels: the page's canvas and quorvel-render's
// file compared without carrying megabytes of pixels out of the page.
const fnvSource = `(data) => {
  let h = 0x811c9dc5;
  for (let i = 0; i < data.length; ++i) {
    if ((i & 3) === 3) continue;
    h ^= data[i];
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h;
}`;
// eslint-disable-next-line no-eval
const fnv = eval(fnvSource);

async function rendered(width, height, seed, algorithm) {
  const out = path.join(scratch, `render-${width}x${height}-${seed}.png`);
  execFileSync(renderTool, ['--width', String(width), '--height', String(height),
    '--seed', String(seed), '--algorithm', String(algorithm), '--out', out]);
  return decodePng(await readFile(out));
}

// A link made on one screen shows that screen's maze on every other, scaled to fit whole and
// centred, and pixel for pixel where the screen has the sender's size.
await test('a shared link with the sender\'s size shows the same maze on three screens',
  async () => {
    const expected = await rendered(1280, 800, 7, 1);
    for (const viewport of [{ width: 1280, height: 800, deviceScaleFactor: 1 },
      { width: 1366, height: 768, deviceScaleFactor: 1 },
      { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]) {
      const name = `${viewport.width}x${viewport.height}x${viewport.deviceScaleFactor}`;
      const { page, done } = await freshPage(viewport, '?seed=7&algorithm=1&size=1280x800');
      await waitFor(page, () => document.getElementById('shared').dataset.drawn === '1280x800');
      const png = await shot(page, `shared-size-${name}`);
      const drawn = await page.evaluate((source) => {
        const c = document.getElementById('shared-canvas');
        const r = c.getBoundingClientRect();
        // eslint-disable-next-line no-eval
        const hash = eval(source)(window.quorvelPage.sharedImage.data);
        return { hash, x: r.x, y: r.y, width: r.width, height: r.height };
      }, fnvSource);
      check(drawn.hash === fnv(expected.data), `at ${name} the picture is not quorvel-render's maze`);
      const fitsX = Math.abs(drawn.width - viewport.width) < 0.5;
      const fitsY = Math.abs(drawn.height - viewport.height) < 0.5;
      check(fitsX || fitsY, `at ${name} the maze is ${drawn.width} x ${drawn.height}: not fitted`);
      check(Math.abs(drawn.width / drawn.height - 1280 / 800) < 0.01,
        `at ${name} the maze is ${drawn.width} x ${drawn.height}: out of proportion`);
      check(Math.abs(drawn.x * 2 + drawn.width - viewport.width) < 1 &&
        Math.abs(drawn.y * 2 + drawn.height - viewport.height) < 1,
      `at ${name} the maze is not centred: ${JSON.stringify(drawn)}`);
      if (viewport.width === 1280) {
        let differing = 0;
        for (let i = 0; i < png.data.length; i += 4) {
          if (png.data[i] !== expected.data[i] || png.data[i + 1] !== expected.data[i + 1] ||
              png.data[i + 2] !== expected.data[i + 2]) ++differing;
        }
        check(differing === 0, `at the sender's size ${differing} pixels differ`);
      }
      await done();
    }
  });

await test('the start screen\'s share link carries this screen\'s size and opens its maze',
  async () => {
    const { page, done } = await freshPage({ width: 600, height: 450, deviceScaleFactor: 2 });
    await waitFor(page, () => !document.getElementById('start').hidden);
    // The link follows the page's size.
    await page.setViewport({ width: 700, height: 500, deviceScaleFactor: 2 });
    await waitFor(page, () => /size=1400x1000$/.test(document.getElementById('share').href));
    await page.click('#share');
    await waitFor(page, () => document.getElementById('shared').dataset.drawn !== undefined);
    const query = new URL(page.url()).searchParams;
    check(query.get('size') === '1400x1000' && /^\d+$/.test(query.get('seed')),
      `the link is ${page.url()}`);
    const note = await page.$eval('#share-note', (n) => n.textContent.replace(/\s+/g, ' '));
    check(note === ': the same link shows the same maze on any screen.',
      `a served page's share hint reads "${note}"`);
    const scale = await page.$eval('#shared', (v) => v.dataset.scale);
    check(scale === '1', `the sender's own maze is drawn at scale ${scale}`);
    await done();
  });

// The picture scaled down to width x height as a display should show it: each pixel the average
// of the source area it covers, parts of pixels weighed by the part covered.
function areaAverage(png, width, height) {
  const out = new Float64Array(width * height * 3);
  const sx = png.width / width;
  const sy = png.height / height;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let r = 0, g = 0, b = 0;
      for (let v = Math.floor(y * sy); v < Math.min(png.height, Math.ceil((y + 1) * sy)); ++v) {
        const wy = Math.min(v + 1, (y + 1) * sy) - Math.max(v, y * sy);
        for (let u = Math.floor(x * sx); u < Math.min(png.width, Math.ceil((x + 1) * sx)); ++u) {
          const w = wy * (Math.min(u + 1, (x + 1) * sx) - Math.max(u, x * sx));
          const i = (v * png.width + u) * 4;
          r += w * png.data[i]; g += w * png.data[i + 1]; b += w * png.data[i + 2];
        }
      }
      const o = (y * width + x) * 3;
      const area = sx * sy;
      out[o] = r / area; out[o + 1] = g / area; out[o + 2] = b / area;
    }
  }
  return out;
}

// The largest difference, in any channel, between the averages of the two pictures over each
// block of `side` x `side` pixels. A moiré is a pattern far larger than a pixel: walls that a
// sampling filter drops in some places and keeps in others make whole bands lighter or darker.
function largestBlockDifference(png, reference, side) {
  let largest = 0;
  for (let by = 0; by + side <= png.height; by += side) {
    for (let bx = 0; bx + side <= png.width; bx += side) {
      for (let c = 0; c < 3; ++c) {
        let shown = 0, wanted = 0;
        for (let y = by; y < by + side; ++y) {
          for (let x = bx; x < bx + side; ++x) {
            shown += png.data[(y * png.width + x) * 4 + c];
            wanted += reference[(y * png.width + x) * 3 + c];
          }
        }
        largest = Math.max(largest, Math.abs(shown - wanted) / (side * side));
      }
    }
  }
  return largest;
}

// A shared maze shown smaller than it was drawn, on a screen of one device pixel a CSS pixel,
// is filtered: over every small block it is as light as the maze itself, so no moiré of thin
// walls appears. Shown larger by a whole number, each of its pixels is a square of the display's.
await test('a shared maze scaled down is filtered; whole-number scales stay pixel-exact',
  async () => {
    const { page, done } = await freshPage();
    // show(VIEWPORT, SIZE): the shared maze of the sender's SIZE on a screen of VIEWPORT.
    const show = async (viewport, size, name) => {
      await page.setViewport(viewport);
      await page.goto(`${site.url}?seed=7&algorithm=1&size=${size}`);
      await waitFor(page, (s) => document.getElementById('shared').dataset.drawn === s, size);
      return shot(page, name);
    };
    const large = await rendered(1280, 800, 7, 1);
    for (const [width, height] of [[480, 300], [800, 500]]) {
      const name = `${width}x${height}`;
      const png = await show({ width, height, deviceScaleFactor: 1 }, '1280x800',
        `shared-small-${name}`);
      const difference = largestBlockDifference(png, areaAverage(large, width, height), 8);
      check(difference < 8, `at ${name} a block of the maze is ${difference.toFixed(1)} ` +
        'levels off the maze\'s own average: a moiré');
    }
    const small = await rendered(320, 200, 7, 1);
    for (const viewport of [{ width: 640, height: 400, deviceScaleFactor: 1 },
      { width: 960, height: 600, deviceScaleFactor: 1 },
      { width: 320, height: 200, deviceScaleFactor: 2 }]) {
      const name = `${viewport.width}x${viewport.height}x${viewport.deviceScaleFactor}`;
      const png = await show(viewport, '320x200', `shared-upscaled-${name}`);
      const factor = png.width / small.width;
      check(Number.isInteger(factor) && png.height === small.height * factor,
        `at ${name} the screenshot is ${png.width} x ${png.height}`);
      let differing = 0;
      for (let y = 0; y < png.height; ++y) {
        for (let x = 0; x < png.width; ++x) {
          const i = (y * png.width + x) * 4;
          const j = (Math.floor(y / factor) * small.width + Math.floor(x / factor)) * 4;
          if (png.data[i] !== small.data[j] || png.data[i + 1] !== small.data[j + 1] ||
              png.data[i + 2] !== small.data[j + 2]) ++differing;
        }
      }
      check(differing === 0, `at ${name} (${factor} x) ${differing} pixels are not the maze's`);
    }
    await done();
  });

// A page far beyond what the module can draw at one pixel a pixel (33,000 device pixels a side)
// gets the largest surface it can draw, stretched over it, for a shared maze and for the saver;
// a maze that cannot be drawn at all leaves the start screen, never an empty page.
await test('a huge page draws a capped shared maze; a failed one shows the start screen',
  async () => {
    {
      const { page, done } = await freshPage({ width: 6600, height: 6600, deviceScaleFactor: 5 },
        '?seed=7&algorithm=1');
      const errors = [];
      page.on('pageerror', (err) => errors.push(err.message));
      await waitFor(page, () => document.getElementById('shared').dataset.drawn !== undefined ||
        !document.getElementById('start').hidden);
      const drawn = await page.$eval('#shared', (v) => v.dataset.drawn);
      check(drawn === '8192x8192', `the huge page drew ${drawn}`);
      // The saver on the same page runs on a surface of the same largest size. It covers the
      // page: full screen would be the headless screen in Firefox, whenever Firefox grants it to
      // a page that starts its saver without a click.
      await page.evaluateOnNewDocument(() => {
        Element.prototype.requestFullscreen = () => Promise.reject(new Error('refused'));
      });
      await page.goto(`${site.url}?saver`);
      try {
        await waitFor(page, () => window.quorvelPage !== undefined &&
          window.quorvelPage.saver !== null && window.quorvelPage.saver.pumps() > 1000);
      } catch (err) {
        // Whatever the page said of its start tells a slow start from one that failed.
        const said = await page.$eval('#failure', (f) => (f.hidden ? '' : f.textContent));
        throw new Error(`${err.message}; the page says "${said}"; page errors: ${errors.join('; ')}`);
      }
      const canvas = await page.$eval('#saver-canvas', (c) => `${c.width}x${c.height}`);
      check(canvas === '8192x8192', `the huge page's saver draws on ${canvas}`);
      check(errors.length === 0, `page errors: ${errors.join('; ')}`);
      await done();
    }
    const context = await launched.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(Desktop);
    // The shared maze's instance is the first the page makes; it cannot be had.
    await page.evaluateOnNewDocument(() => {
      const instantiate = WebAssembly.instantiate;
      let calls = 0;
      WebAssembly.instantiate = function refuseFirst(...args) {
        calls += 1;
        if (calls === 1) return Promise.reject(new RangeError('out of memory'));
        return instantiate.apply(this, args);
      };
    });
    await page.goto(`${site.url}?seed=7&algorithm=1`);
    await waitForPreviewMaze(page, 'shared-failed');
    check(await page.$eval('#shared', (v) => v.hidden), 'the failed shared maze stays shown');
    await context.close();
  });

// ?wallpaper runs the saver's cycle for a live-wallpaper host: keys, clicks, touches and moves
// (Ignore Mouse off) all leave it running, and it keeps drawing.
await test('?wallpaper runs the cycle and no input ends it', async () => {
  const { page, done } = await freshPage({ ...Desktop, hasTouch: true }, '?wallpaper');
  await page.evaluate(() => localStorage.setItem('Quorvel/Settings/IgnoreMouse', 'False'));
  await page.reload();
  await waitFor(page, saverRunning);
  for (let i = 0; !schemeShown(await shot(page, 'wallpaper')); ++i) {
    check(i < 120, 'the wallpaper shows no maze');
    await sleep(500);
  }
  await page.keyboard.press('KeyQ');
  await page.mouse.click(300, 200);
  await tap(page, 200, 200);
  for (let move = 1; move <= 6; ++move) await page.mouse.move(100 + move * 40, 100 + move * 30);
  const since = await pumps(page);
  await waitFor(page, pumpedSince, since, 20);
  check(await page.evaluate(saverRunning), 'input ended the wallpaper');
  await done();
});

// quorvel.html alone in a folder, opened as a file: everything it needs is inside it.
await test('quorvel.html runs from a file: preview, saver, options and a shared maze', async () => {
  const folder = await mkdtemp(path.join(tmpdir(), 'quorvel-file-'));
  const file = path.join(folder, 'quorvel.html');
  await copyFile(path.join(siteDir, 'quorvel.html'), file);
  const url = `file://${file}`;
  const context = await launched.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.setViewport(Desktop);
    await page.goto(url);
    await waitForPreviewMaze(page, 'file-start');
    // A file:/// link opens on this computer alone: the share link names the page relatively,
    // and the hint shows that link and says where it works.
    const share = await page.evaluate(() => ({
      href: document.getElementById('share').getAttribute('href'),
      resolved: document.getElementById('share').href,
      note: document.getElementById('share-note').textContent,
      shown: document.querySelector('#share-note code')?.textContent,
    }));
    check(/^quorvel\.html\?seed=\d+&algorithm=0&size=1024x700$/.test(share.href),
      `from a file the share link is ${share.href}`);
    check(share.shown === share.href && share.note.includes('works where the page is served'),
      `from a file the share hint reads "${share.note}"`);
    check(share.resolved.startsWith(`${url}?seed=`), `the share link opens ${share.resolved}`);
    await startSaver(page, 'file-saver');
    await page.keyboard.press('KeyQ');
    await waitFor(page, startShown);
    await openOptions(page);
    await page.click('#o-chkIgnoreMouse');
    await page.click('#o-cmdOK');
    await waitFor(page, panelClosed);
    const stored = await page.evaluate(() => localStorage.getItem('Quorvel/Settings/IgnoreMouse'));
    check(stored === 'False', `from a file the options stored ${stored}`);
    const others = requests.filter((r) => r !== url && !r.startsWith('data:'));
    check(others.length === 0, `the file requested ${others.join(', ')}`);
    await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 1 });
    await page.goto(`${url}?seed=12345&algorithm=2&size=640x480`);
    await waitFor(page, () => document.getElementById('shared').dataset.drawn === '640x480');
    const png = await shot(page, 'file-shared');
    check(fnv(png.data) === fnv((await rendered(640, 480, 12345, 2)).data),
      'the shared maze from a file is not quorvel-render\'s');
  } finally {
    await context.close();
    await rm(folder, { recursive: true, force: true });
  }
});

// The page's icons are the desktop's: its icon the very SVG of the Linux icon theme, and the
// manifest's PNGs of 192 and 512 pixels, each drawn at its size in the icon's four colours alone
// (a picture scaled to another size would blend them at the walls' edges).
await test('the page and the manifest carry the desktop icon\'s maze', async () => {
  const { page, done } = await freshPage();
  const found = await page.evaluate(async () => {
    const icon = document.querySelector('link[rel="icon"]').href;
    const link = document.querySelector('link[rel="manifest"]').href;
    const manifest = await (await fetch(link)).json();
    return { icon, icons: manifest.icons.map((i) => ({ ...i, src: new URL(i.src, link).href })) };
  });
  // quorvel-render's build (build/main/tools/) drew the desktop's icons too.
  const desktop = path.join(path.dirname(renderTool), '..', 'generated', 'icons', 'hicolor');
  const svg = await readFile(path.join(desktop, 'scalable', 'apps', 'quorvel.svg'), 'utf8');
  check(await (await fetch(found.icon)).text() === svg, `the page's icon ${found.icon} is not ` +
    'the desktop icon');
  const iconColors = new Set(['160,160,255', '64,64,128', '0,0,0', '255,255,255']);
  for (const size of [192, 512]) {
    const entry = found.icons.find((i) => i.sizes === `${size}x${size}` && i.type === 'image/png');
    check(entry, `the manifest has no ${size} pixel PNG: ${JSON.stringify(found.icons)}`);
    const png = decodePng(Buffer.from(await (await fetch(entry.src)).arrayBuffer()));
    check(png.width === size && png.height === size, `${entry.src} is ${png.width} x ${png.height}`);
    const colors = [...colorsOf(png)];
    check(colors.length === 4 && colors.every((c) => iconColors.has(c)),
      `${entry.src} holds the colours ${colors.slice(0, 8).join(' ')}`);
  }
  await done();
});

// The served site after one visit, with its server gone: the service worker gives the page, the
// saver and a shared link their files, and keeps nothing but those files.
await test('the served site works offline after one visit and can be installed', async () => {
  const own = await serve(path.resolve(siteDir));
  // Not a private context of its own: a private window cannot install a site. The origin (a port
  // of its own) is this test's alone.
  const page = await launched.browser.newPage();
  try {
    await page.setViewport(Desktop);
    await page.goto(own.url);
    await waitForPreviewMaze(page, 'offline-first-visit');
    await waitFor(page, () => navigator.serviceWorker.controller !== null);
    const kept = await page.evaluate(async () => {
      const store = await caches.open('quorvel-site');
      return (await store.keys()).map((r) => new URL(r.url).pathname).sort();
    });
    check(JSON.stringify(kept) === JSON.stringify(['/', '/icon-192.png', '/icon-512.png',
      '/icon.svg', '/index.html', '/manifest.webmanifest', '/quorvel.css', '/quorvel.js',
      '/quorvel.wasm']),
    `the worker keeps ${kept.join(', ')}`);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const m = await (await fetch(link.href)).json();
      const icons = await Promise.all(m.icons.map(async (i) =>
        (await fetch(new URL(i.src, link.href))).ok));
      return { name: m.name, start: new URL(m.start_url, link.href).href, display: m.display,
        icons };
    });
    check(manifest.name === 'Quorvel' && manifest.start === own.url &&
      manifest.display === 'fullscreen' && manifest.icons.length > 0 &&
      manifest.icons.every(Boolean), `the manifest reads ${JSON.stringify(manifest)}`);
    if (browserName === 'chromium') {
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0,
        `not installable: ${JSON.stringify(installabilityErrors)}`);
    }
    own.close();
    await page.reload();
    await waitForPreviewMaze(page, 'offline-reload');
    await startSaver(page, 'offline-saver');
    await page.keyboard.press('KeyQ');
    await waitFor(page, startShown);
    await page.goto(`${own.url}?seed=77&algorithm=3`);
    await waitFor(page, () => document.getElementById('shared').dataset.drawn !== undefined);
    const other = await page.evaluate(async () => {
      try {
        return (await fetch('elsewhere.txt')).status;
      } catch (err) {
        return 'refused';
      }
    });
    check(other === 'refused', `offline, a file the site does not own gave ${other}`);
  } finally {
    own.close();
    await page.close();
  }
});

await test('a phone-sized page shows the preview, the saver and the options panel', async () => {
  const phone = { width: 390, height: 760, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const { page, done } = await freshPage(phone);
  await waitForPreviewMaze(page, 'start-phone');
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth > innerWidth);
  check(!overflow, 'the start screen is wider than the phone');
  await openOptions(page);
  await shot(page, 'options-phone');
  const fits = await page.$eval('#options', (d) => d.getBoundingClientRect().width <= innerWidth);
  check(fits, 'the options panel is wider than the phone');
  await page.click('#o-cmdCancel');
  await waitFor(page, panelClosed);
  await startSaver(page, 'saver-phone');
  await tap(page, 100, 100);
  await waitFor(page, startShown);
  await done();
});

await launched.close();
site.close();
await rm(scratch, { recursive: true, force: true });
if (failures.length > 0) {
  console.log(`${failures.length} browser test(s) failed in ${browserName}`);
  process.exit(1);
}
console.log(`all browser tests passed in ${browserName}`);
