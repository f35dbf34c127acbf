// What the browser test and benchmark share: a static server on 127.0.0.1 for the built
// folder, Debian's chromium headless (WebGL 2 on its software rasteriser), and a page that
// records what went wrong on it.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
};

// Serves `folder` on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (file === root || file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
}

// A page in `context` at the given viewport, collecting console errors, page errors and
// failed requests into page.problems.
export async function openPage(context, viewport) {
  const page = await context.newPage();
  page.problems = [];
  page.log = [];
  await page.setViewport(viewport);
  page.on('console', (m) => {
    page.log.push(m.text());
    if (m.type() === 'error') page.problems.push('console error: ' + m.text());
  });
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => page.problems.push('request failed: ' + r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) page.problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return page;
}

// The game's own report (bayline_status), or null before it runs.
export function status(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._bayline_status) return null;
    const text = UTF8ToString(Module._bayline_status());
    return text === '{}' ? null : JSON.parse(text);
  });
}

// The game state as --dump-state writes it: {frame, scene, objects: [{path, active, rect}], store}.
export function dump(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._bayline_dump())));
}

// The on-screen rectangle [x, y, w, h] (CSS pixels at a device pixel ratio of 1) of the
// active widget at `path`, or null.
export async function widget(page, path) {
  const state = await dump(page);
  const o = state.objects.find((x) => x.path === path);
  return o && o.active && o.rect ? o.rect : null;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `test(status)` until it holds; throws after `seconds`.
export async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    last = await status(page).catch(() => null);
    if (last && test(last)) return last;
    if (page.problems.length) throw new Error(`${what}: ${page.problems.join('; ')}`);
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s (last status ${JSON.stringify(last)})`);
    await sleep(200);
  }
}

// How much a screenshot shows: the share of its pixels unlike the most common colour, and
// the number of distinct colours (quantized). A blank canvas has neither.
export function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    const total = px.length / 4;
    return { colours: counts.size, unlike: 1 - most / total };
  }, Buffer.from(png).toString('base64'));
}
