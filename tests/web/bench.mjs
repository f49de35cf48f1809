// The web saver's figures in Debian's headless Chromium:
//  - animation steps per second at the smallest step delay (speed 1, 2-pixel cells, a 1280 x 800
//    page), the best one-second window of the page's own ?stats count, for each generator;
//  - the page's main-thread CPU while pauses show a still picture (the solve off, 50-pixel cells,
//    so nearly all the time is the pause after each maze), and while 2-pixel mazes are carved at
//    the default speed and at the slowest, from the DevTools protocol's Performance.getMetrics;
//  - the same on a 1920 x 1080 page while 2-pixel mazes are carved and solved at speed 1, the
//    smallest cells at the smallest delay, over three runs of 30 seconds (min, median, max), so
//    that each run holds whole cycles of carving, solving and pausing: the tasks' share, and the
//    renderer main thread's own processor time from /proc (Linux), which other programs on a
//    busy machine do not inflate.
//   node bench.mjs SITE_DIR [--only-small-cells]
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, serve, sleep, waitFor } from './lib.mjs';

const siteDir = process.argv[2];
if (!siteDir) {
  console.error('usage: node bench.mjs SITE_DIR');
  process.exit(2);
}
const site = await serve(path.resolve(siteDir));
const chromium = await launch();

const onlySmallCells = process.argv.includes('--only-small-cells');

async function saverPage(settings, viewport = { width: 1280, height: 800 }) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: 1 });
  await page.goto(`${site.url}?stats`);
  await page.evaluate((s) => {
    for (const [k, v] of Object.entries(s)) localStorage.setItem(`Quorvel/Settings/${k}`, v);
  }, settings);
  await waitFor(page, () => window.quorvelPage !== undefined);
  await page.click('#start-saver');
  await waitFor(page, () => window.quorvelPage.saver !== null);
  return { page, done: () => context.close() };
}

for (const algorithm of onlySmallCells ? [] : ['1', '2', '3']) {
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

// The parent of a process, or 0.
function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return 0;
  }
}

function descendsFrom(pid, ancestor) {
  for (let p = Number(pid); p > 1; p = parentOf(p)) if (p === ancestor) return true;
  return false;
}

// The processor time (user and system, in clock ticks of 1/100 s) of each renderer's main thread
// (the thread whose id is its process's) among this browser's processes, by process id: the
// busiest one over a run is the page's. Unlike the tasks' durations, it does not grow when other
// programs hold the cores.
function rendererMainTicks() {
  const ticks = new Map();
  const browserPid = chromium.browser.process().pid;
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      if (!descendsFrom(pid, browserPid)) continue;
      const stat = readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
    } catch {
      // The process ended meanwhile.
    }
  }
  return ticks;
}

function busiestGrowth(before, after) {
  let most = 0;
  for (const [id, t] of after) most = Math.max(most, t - (before.get(id) ?? t));
  return most;
}

const TicksPerSecond = 100;

// The share of the main thread's time spent in tasks over `seconds`, after three to settle.
async function busyShare(settings, viewport, seconds) {
  const { page, done } = await saverPage(settings, viewport);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  await sleep(3000);
  const before = await busy();
  const ticksBefore = rendererMainTicks();
  const start = Date.now();
  await sleep(seconds * 1000);
  const used = (await busy()) - before;
  const ticks = busiestGrowth(ticksBefore, rendererMainTicks());
  const elapsed = (Date.now() - start) / 1000;
  await done();
  return { tasks: (100 * used) / elapsed, cpu: (100 * ticks) / TicksPerSecond / elapsed };
}

if (!onlySmallCells) {
  const cases = [
    [{ GenSpeed: '1', ShowSolve: 'False', MinCellSize: '50', MaxCellSize: '50' },
      'while pauses show a still maze'],
    [{ GenSpeed: '2', ShowSolve: 'False', MinCellSize: '2', MaxCellSize: '2' },
      'while 2-pixel mazes are carved at speed 2'],
    [{ GenSpeed: '10', ShowSolve: 'False', MinCellSize: '2', MaxCellSize: '2' },
      'while 2-pixel mazes are carved at speed 10'],
  ];
  for (const [settings, what] of cases) {
    const share = await busyShare(settings, undefined, 10);
    console.log(`main-thread CPU ${what}: ${share.tasks.toFixed(1)}%`);
  }
}

// Tasks' share (Performance.getMetrics) and the thread's processor time (/proc), min, median and
// max of three runs.
const runs = [];
for (let run = 0; run < 3; ++run) {
  runs.push(await busyShare({ GenSpeed: '1', SolveSpeed: '1', MinCellSize: '2', MaxCellSize: '2' },
    { width: 1920, height: 1080 }, 30));
}
const spread = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return `min ${v[0].toFixed(2)}%, median ${v[1].toFixed(2)}%, max ${v[2].toFixed(2)}%`;
};
console.log('main thread at 1920 x 1080 while 2-pixel mazes are carved and solved at speed 1,' +
  ` three runs of 30 s: tasks ${spread(runs.map((r) => r.tasks))};` +
  ` processor time ${spread(runs.map((r) => r.cpu))}`);

await chromium.close();
site.close();
