// Shared helpers of the browser tests: a local HTTP server for the built site, Debian's Chromium or
// Firefox ESR started headless through puppeteer-core, screenshots decoded into pixels, and
// patient waits.
import { createServer } from 'node:http';
import { statfsSync } from 'node:fs';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of one folder on a free local port; any other path is a 404.
export async function serve(folder) {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // close() also drops the connections a browser keeps open: the site is gone at once.
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}

const SmallestSharedMemory = 512 * 1024 * 1024;

function sharedMemoryBytes() {
  try {
    const fs = statfsSync('/dev/shm');
    return fs.blocks * fs.bsize;
  } catch {
    return 0;
  }
}

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Debian's Firefox ESR, headless over WebDriver BiDi, with a home folder of its own (removed again
// by close()) so that nothing of the user's is read or written.
async function launchFirefox() {
  const home = await mkdtemp(path.join(tmpdir(), 'quorvel-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: '/usr/bin/firefox-esr',
    headless: true, protocolTimeout: 120000,
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_CACHE_HOME: path.join(home, '.cache'), MOZ_CRASHREPORTER_DISABLE: '1' },
    extraPrefsFirefox: {
      // Screenshots hold the canvas's own values, whatever display profile the machine has.
      'gfx.color_management.mode': 0,
      // The page may go full screen without the browser's own transition in between.
      'full-screen-api.transition-duration.enter': '0 0',
      'full-screen-api.transition-duration.leave': '0 0',
      'full-screen-api.warning.timeout': 0,
    },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(home, { recursive: true, force: true });
    },
  };
}

// Debian's Chromium (the default) or Firefox ESR, headless, with a fresh profile that is removed
// again by close().
export async function launch(name = 'chromium') {
  if (name === 'firefox') return launchFirefox();
  const profile = await mkdtemp(path.join(tmpdir(), 'quorvel-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // Screenshots hold the canvas's own values, whatever display profile the machine has.
    '--force-color-profile=srgb',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // A container's small /dev/shm cannot hold the shared memory of full-page canvases.
  if (sharedMemoryBytes() < SmallestSharedMemory) args.push('--disable-dev-shm-usage');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, protocolTimeout: 120000,
    ignoreDefaultArgs: ['--headless=new'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

export function decodePng(buffer) {
  return PNG.sync.read(Buffer.from(buffer));
}

// Waits for a condition on the page, far longer than it normally takes on a loaded machine.
export async function waitFor(page, fn, ...args) {
  await page.waitForFunction(fn, { timeout: 60000, polling: 100 }, ...args);
}

export async function sleep(ms) {
  await new Promise((resolve) => setTimeout(resolve, ms));
}
