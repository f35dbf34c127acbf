// The browser build beside the desktop build, on this machine, at 1280x720 (both drawn by a
// software rasteriser: Chromium's SwiftShader, Mesa's llvmpipe under Xvfb):
//   - download size of build/web/site, each file and all, raw and gzipped (gzip -9);
//   - time from navigation (the desktop: the process's start) to the first frame of the menu,
//     opened directly (--scene Menu), and, for the browser, through the splash as a player
//     comes in;
//   - frames a second in the menu and in Career 9 (the autopilot driving), every frame drawn
//     and no frame cap (Chromium without its frame-rate limit; the desktop with --no-vsync).
// Each figure is taken RUNS times (default 3), browser and desktop turn about; the median
// is shown with the spread. The machine's load is printed with the figures.
//   node bench/web_bench.mjs [SITE] [DESKTOP_EXE]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { serve, openPage, status, waitFor, sleep } from '../tools/web/browser.mjs';
import puppeteer from '../tools/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';

const site = process.argv[2] || 'build/web/site';
const desktop = process.argv[3] || 'build/ci/bayline';
const runs = Number(process.env.RUNS || 3);
const seconds = Number(process.env.BENCH_SECONDS || 10);
const W = 1280, H = 720;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const show = (xs, unit, digits = 0) =>
  `${median(xs).toFixed(digits)} ${unit} [${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)}]`;

// Download size.
let raw = 0, gz = 0;
const rows = [];
for (const f of fs.readdirSync(site).sort()) {
  const body = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(body, { level: 9 }).length;
  raw += body.length;
  gz += z;
  rows.push(`  ${f.padEnd(14)} ${(body.length / 1024).toFixed(0).padStart(6)} KiB, gzipped ${(z / 1024).toFixed(0).padStart(6)} KiB`);
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
         '--disable-frame-rate-limit', '--disable-gpu-vsync'],
});
const server = await serve(site);

// ms from navigation to the first drawn frame of the menu, measured in the page.
async function webMenuMs(query) {
  const ctx = await browser.createBrowserContext();
  const page = await openPage(ctx, { width: W, height: H });
  await page.goto(server.url + query);
  await waitFor(page, 'the menu', (s) => s.scene === 'Menu' && s.drawn > 0, 120);
  const ms = await page.evaluate(() => Module.sceneDrawnAt.Menu);
  await ctx.close();
  return ms;
}
async function webFps(query, scene) {
  const ctx = await browser.createBrowserContext();
  const page = await openPage(ctx, { width: W, height: H });
  await page.goto(server.url + query);
  await waitFor(page, scene, (s) => s.scene === scene && s.drawn > 0, 120);
  await sleep(3000);  // past the level's opening camera and the first pictures
  const a = await status(page), t0 = Date.now();
  await sleep(seconds * 1000);
  const b = await status(page), dt = (Date.now() - t0) / 1000;
  await ctx.close();
  return (b.drawn - a.drawn) / dt;
}
function desktopRun(args) {
  const r = spawnSync('xvfb-run', ['-a', '-s', `-screen 0 ${W}x${H}x24`, desktop, '--mute', '--stats',
                                   '--width', String(W), '--height', String(H), ...args],
                      { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  return r.stderr;
}
function desktopMenuMs() {
  const out = desktopRun(['--scene', 'Menu', '--frames', '30']);
  const m = /first frame on screen after ([\d.]+) ms/.exec(out);
  if (!m) throw new Error('desktop: ' + out);
  return Number(m[1]);
}
function desktopFps(args) {
  const out = desktopRun([...args, '--redraw', '--no-vsync', '--fps', '1000', '--seconds', String(seconds + 3)]);
  const m = /drawn frames took ([\d.]+) ms each/.exec(out);
  if (!m) throw new Error('desktop: ' + out);
  return 1000 / Number(m[1]);
}

const fig = { webMenu: [], webSplash: [], deskMenu: [], webMenuFps: [], deskMenuFps: [], webLevelFps: [], deskLevelFps: [] };
const load0 = os.loadavg()[0];
for (let i = 0; i < runs; ++i) {
  fig.webMenu.push(await webMenuMs('?mute=1&scene=Menu'));
  fig.deskMenu.push(desktopMenuMs());
  fig.webSplash.push(await webMenuMs('?mute=1'));
  fig.webMenuFps.push(await webFps('?mute=1&scene=Menu&redraw=1', 'Menu'));
  fig.deskMenuFps.push(desktopFps(['--scene', 'Menu']));
  fig.webLevelFps.push(await webFps('?mute=1&mode=Career&level=9&autodrive=1&redraw=1', 'Career'));
  fig.deskLevelFps.push(desktopFps(['--mode', 'Career', '--level', '9', '--autodrive']));
}
const load1 = os.loadavg()[0];
await browser.close();
server.close();

console.log(`Browser build ${site} beside the desktop build ${desktop}, ${W}x${H}, ${runs} runs each, turn about`);
console.log(`machine: ${os.cpus().length} cores, load average ${load0.toFixed(1)} at the start, ${load1.toFixed(1)} at the end`);
console.log('download:');
rows.forEach((r) => console.log(r));
console.log(`  all            ${(raw / 1024).toFixed(0).padStart(6)} KiB, gzipped ${(gz / 1024).toFixed(0).padStart(6)} KiB`);
console.log('to the menu drawn (median [spread]):');
console.log(`  browser, menu opened directly     ${show(fig.webMenu, 'ms')}   (from navigation)`);
console.log(`  browser, through the splash       ${show(fig.webSplash, 'ms')}`);
console.log(`  desktop, menu opened directly     ${show(fig.deskMenu, 'ms')}   (from the process's start)`);
console.log(`frames a second, every frame drawn, no cap, over ${seconds} s:`);
console.log(`  menu       browser ${show(fig.webMenuFps, 'fps', 1)}   desktop ${show(fig.deskMenuFps, 'fps', 1)}`);
console.log(`  Career 9   browser ${show(fig.webLevelFps, 'fps', 1)}   desktop ${show(fig.deskLevelFps, 'fps', 1)}`);
