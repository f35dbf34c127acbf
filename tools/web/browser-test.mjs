// The browser build in a real browser (headless Chromium, WebGL 2 on its software rasteriser):
//   node tools/web/browser-test.mjs build/web/site [--shots DIR]
// 1. the menu draws: a screenshot that is not blank, and no console error, page error or
//    failed request on the way;
// 2. a level started from the address (?mode=Career&level=3&autoplay=1&exit-on-cleared=1)
//    is cleared;
// 3. its coins are still there when the tab has been closed right after and the game is
//    opened again (IndexedDB);
// 4. on a touch screen, a drag round the steering wheel steers while another finger holds
//    the accelerator, and tilting the device steers once the tilt is chosen;
// 5. the arrow keys drive and steer.
// Ends with the line "N passed, N failed".
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openPage, status, waitFor, widget, pictureStats, sleep } from './browser.mjs';

const args = process.argv.slice(2);
const site = args.find((a) => !a.startsWith('--')) || 'build/web/site';
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? args[shotsAt + 1] : null;
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`no build in ${site}: run tools/web.sh`);
  process.exit(2);
}
if (shots) fs.mkdirSync(shots, { recursive: true });

// Small enough for a software rasteriser on two cores, large enough for the real layout.
const DESKTOP = { width: 960, height: 540 };
const PHONE = { width: 640, height: 360, hasTouch: true, isMobile: true };

let passed = 0, failed = 0;
async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    return true;
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
    return false;
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

const server = await serve(site);
const browser = await launch();
try {
  // 1. The menu.
  const fresh = await browser.createBrowserContext();
  await check('the menu draws, with no error on the console', async () => {
    const page = await openPage(fresh, DESKTOP);
    await page.goto(server.url + '?mute=1');
    const s = await waitFor(page, 'the menu', (s) => s.scene === 'Menu', 60);
    await waitFor(page, 'frames in the menu', (x) => x.frames > s.frames + 30, 60);
    const png = await page.screenshot(shots ? { path: path.join(shots, 'menu.png') } : {});
    const pic = await pictureStats(page, png);
    expect(pic.colours > 40 && pic.unlike > 0.3, `the menu looks blank (${JSON.stringify(pic)})`);
    expect(page.problems.length === 0, page.problems.join('; '));
    await page.close();
  });

  // 2 and 3. A level from the address, and its coins after the tab is closed.
  const saves = await browser.createBrowserContext();
  let cleared = false;
  await check('Career 3 started from the address is cleared', async () => {
    const page = await openPage(saves, DESKTOP);
    await page.goto(server.url + '?mode=Career&level=3&autoplay=1&exit-on-cleared=1&mute=1');
    await waitFor(page, 'the level', (s) => s.scene === 'Career', 60);
    await page.waitForFunction(() => Module.exitCode !== undefined, { timeout: 240000, polling: 250 });
    const code = await page.evaluate(() => Module.exitCode);
    expect(code === 0, `the run exited ${code} (1: the time limit came first)`);
    expect(page.problems.length === 0, page.problems.join('; '));
    await page.close();  // the tab closed right after the level was cleared
    cleared = true;
  });
  await check('its coins are kept when the tab is closed and the game opened again', async () => {
    expect(cleared, 'the level was not cleared');
    const page = await openPage(saves, DESKTOP);
    await page.goto(server.url + '?mute=1');
    const s = await waitFor(page, 'the game', (s) => s.scene !== '', 60);
    expect(s.coins === 300, `coins ${s.coins}, not the 300 that Career 3 pays`);
    await page.reload();
    const again = await waitFor(page, 'the game after a reload', (s) => s.scene !== '', 60);
    expect(again.coins === 300, `coins ${again.coins} after a reload`);
    await page.close();
  });

  // 4. Touch: the wheel and the accelerator at once.
  const touch = await browser.createBrowserContext();
  await check('a touch drag on the wheel steers while another finger holds the accelerator', async () => {
    const page = await openPage(touch, PHONE);
    const cdp = await page.createCDPSession();
    const touches = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const centre = (r) => ({ x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 });
    const tap = async (p) => {
      await touches('touchStart', [{ x: p.x, y: p.y, id: 1 }]);
      await sleep(150);
      await touches('touchEnd', []);
    };
    await page.goto(server.url + '?mode=Career&level=2&mute=1');
    await waitFor(page, 'the level', (s) => s.scene === 'Career', 60);
    // The player's way to the wheel: the steering-method button on the top bar.
    let button = null;
    for (let i = 0; i < 100 && !button; ++i, await sleep(200)) button = await widget(page, 'HUD/Top Bar/Steer 1');
    expect(button, 'no steering-method button on the top bar');
    let wheel = null, pedal = null;
    for (let i = 0; i < 40 && !wheel; ++i) {
      await tap(centre(button));
      await sleep(400);
      wheel = await widget(page, 'HUD/Driving Controls/Steering Wheel');
    }
    expect(wheel, 'the wheel did not come up');
    for (const side of ['Right-handed', 'Left-handed']) pedal = pedal || await widget(page, `HUD/Driving Controls/${side}/Accelerator`);
    expect(pedal, 'no accelerator on screen');
    const before = await status(page);
    // Finger 2 on the accelerator, then finger 1 round the wheel from its left, over its top,
    // to its right: clockwise, a turn to the right.
    const p = centre(pedal), c = centre(wheel), r = Math.min(wheel[2], wheel[3]) * 0.35;
    const at = (deg) => ({ x: c.x + r * Math.cos(deg * Math.PI / 180), y: c.y + r * Math.sin(deg * Math.PI / 180) });
    let finger = at(180);
    await touches('touchStart', [{ x: p.x, y: p.y, id: 2 }]);
    await sleep(100);
    await touches('touchStart', [{ x: p.x, y: p.y, id: 2 }, { x: finger.x, y: finger.y, id: 1 }]);
    for (let deg = 195; deg <= 330; deg += 15) {
      await sleep(60);
      finger = at(deg);
      await touches('touchMove', [{ x: p.x, y: p.y, id: 2 }, { x: finger.x, y: finger.y, id: 1 }]);
    }
    const steered = await waitFor(page, 'steering to the right', (s) => s.steer > 0.3, 10);
    const moving = await waitFor(page, 'the car moving on the accelerator', (s) => Math.abs(s.speed) > 1, 15);
    if (shots) await page.screenshot({ path: path.join(shots, 'touch-phone.png') });
    await touches('touchEnd', []);
    console.log(`     steer ${before.steer} -> ${steered.steer.toFixed(2)}, speed ${moving.speed.toFixed(1)} km/h`);
    await waitFor(page, 'the wheel springing back', (s) => Math.abs(s.steer) < 0.1, 10);

    // The next method on the same button: tilt, from the device's orientation events.
    await tap(centre(button));
    const tilt = (beta, gamma) => page.evaluate((b, g) => {
      window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: b, gamma: g }));
    }, beta, gamma);
    let tilted = null;
    for (let i = 0; i < 50 && !tilted; ++i) {
      await tilt(5, -30);  // the left side down: a turn to the left
      await sleep(100);
      const s = await status(page);
      if (s.steer < -0.3) tilted = s;
    }
    expect(tilted, 'tilting the device to the left did not steer left');
    console.log(`     tilt: steer ${tilted.steer.toFixed(2)}`);
    expect(page.problems.length === 0, page.problems.join('; '));
    await page.close();
  });

  // Keys, on the desktop.
  await check('the arrow keys drive and steer', async () => {
    const page = await openPage(touch, DESKTOP);
    await page.goto(server.url + '?mode=Career&level=2&mute=1');
    await waitFor(page, 'the level', (s) => s.scene === 'Career', 60);
    await page.waitForFunction(() => !!document.querySelector('#canvas'), { timeout: 10000 });
    await page.focus('#canvas');
    let s = null;
    for (let i = 0; i < 60 && !s; ++i) {  // past the level's opening camera
      await page.keyboard.down('ArrowUp');
      await page.keyboard.down('ArrowRight');
      await sleep(250);
      const now = await status(page);
      if (now.steer > 0.3 && Math.abs(now.speed) > 1) s = now;
    }
    await page.keyboard.up('ArrowUp');
    await page.keyboard.up('ArrowRight');
    expect(s, 'the car neither moved nor steered on the arrow keys');
    console.log(`     steer ${s.steer.toFixed(2)}, speed ${s.speed.toFixed(1)} km/h`);
    expect(page.problems.length === 0, page.problems.join('; '));
    await page.close();
  });
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
