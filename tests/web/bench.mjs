// The web saver's figures in Debian's headless Chromium:
//  - animation steps per second at the smallest step delay (speed 1, 2-pixel cells, a 1280 x 800
//    page), the best one-second window of the page's own ?stats count, for each generator;
//  - the page's main-thread CPU while pauses show a still picture (the solve off, 50-pixel cells,
//    so nearly all the time is the pause after each maze), and while 2-pixel mazes are carved at
//    the default speed and at the slowest, from the DevTools protocol's Performance.getMetrics.
//   node bench.mjs SITE_DIR
import path from 'node:path';
import { launch, serve, sleep, waitFor } from './lib.mjs';

const siteDir = process.argv[2];
if (!siteDir) {
  console.error('usage: node bench.mjs SITE_DIR');
  process.exit(2);
}
const site = await serve(path.resolve(siteDir));
const chromium = await launch();

async function saverPage(settings) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await page.goto(`${site.url}?stats`);
  await page.evaluate((s) => {
    for (const [k, v] of Object.entries(s)) localStorage.setItem(`Quorvel/Settings/${k}`, v);
  }, settings);
  await waitFor(page, () => window.quorvelPage !== undefined);
  await page.click('#start-saver');
  await waitFor(page, () => window.quorvelPage.saver !== null);
  return { page, done: () => context.close() };
}

for (const algorithm of ['1', '2', '3']) {
  const { page, done } = await saverPage({ GenSpeed: '1', SolveSpeed: '1', Algorithm: algorithm,
    MinCellSize: '2', MaxCellSize: '2' });
  let best = 0;
  let last = await page.evaluate(() => window.quorvelPage.saver.pumps());
  let lastTime = Date.now();
  for (let i = 0; i < 8; ++i) {
    await sleep(1000);
    const pumps = await page.evaluate(() => window.quorvelPage.saver.pumps());
    const now = Date.now();
    best = Math.max(best, ((pumps - last) * 1000) / (now - lastTime));
    last = pumps;
    lastTime = now;
  }
  console.log(`steps per second at speed 1, algorithm ${algorithm}: ${Math.round(best)}`);
  await done();
}

// The share of the main thread's time spent in tasks over ten seconds, after three to settle.
async function busyShare(settings, what) {
  const { page, done } = await saverPage(settings);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  await sleep(3000);
  const before = await busy();
  const start = Date.now();
  await sleep(10000);
  const used = (await busy()) - before;
  const seconds = (Date.now() - start) / 1000;
  console.log(`main-thread CPU ${what}: ${(100 * used / seconds).toFixed(1)}%`);
  await done();
}

await busyShare({ GenSpeed: '1', ShowSolve: 'False', MinCellSize: '50', MaxCellSize: '50' },
  'while pauses show a still maze');
await busyShare({ GenSpeed: '2', ShowSolve: 'False', MinCellSize: '2', MaxCellSize: '2' },
  'while 2-pixel mazes are carved at speed 2');
await busyShare({ GenSpeed: '10', ShowSolve: 'False', MinCellSize: '2', MaxCellSize: '2' },
  'while 2-pixel mazes are carved at speed 10');

await chromium.close();
site.close();
