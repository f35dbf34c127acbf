// The page around the game: its command line from the address's query, the saves kept in
// IndexedDB, sound and full screen started by the first tap, and the tilt from the device's
// orientation. Everything else (drawing, input, sound) is the game's own, through SDL.
'use strict';

// ?mode=Career&level=3&autoplay=1 is the desktop's --mode Career --level 3 --autoplay.
const FLAGS = new Set(['autoplay', 'autodrive', 'exit-on-cleared', 'mute', 'offline', 'fullscreen',
                       'no-vsync', 'fixed-step', 'stats', 'redraw']);
const DATA_DIR = '/data';

// ?args=prefs+set+Controls+1 passes words as they are (the desktop's `bayline prefs ...`).
function argumentsFromQuery(search) {
  const args = [];
  for (const [key, value] of new URLSearchParams(search)) {
    if (key === 'args') {
      args.push(...value.split(/\s+/).filter((w) => w));
      continue;
    }
    if (!/^[a-z][a-z0-9-]*$/.test(key)) continue;
    if (FLAGS.has(key)) {
      if (value !== '0' && value !== 'false') args.push('--' + key);
    } else {
      args.push('--' + key, value);
    }
  }
  if (!args.includes('--data-dir')) args.push('--data-dir', DATA_DIR);
  return args;
}

const statusBox = document.getElementById('status');
const statusText = document.getElementById('status-text');
const progress = document.getElementById('progress');

function showError(text) {
  statusBox.className = 'error';
  statusBox.style.display = 'flex';
  progress.style.display = 'none';
  statusText.textContent = text;
}

function showEnded(code) {
  statusBox.className = code === 0 ? '' : 'error';
  statusBox.style.display = 'flex';
  statusBox.style.pointerEvents = 'auto';
  progress.style.display = 'none';
  statusText.textContent = code === 0 ? 'Bayline has closed.' : 'Bayline stopped (see the console).';
  const again = document.createElement('button');
  again.textContent = 'Play again';
  again.style.cssText = 'font: 18px sans-serif; padding: 12px 28px; border-radius: 8px; border: 0; background: #4caf50; color: #fff;';
  again.onclick = () => location.reload();
  statusBox.appendChild(again);
}

// One copy of the data folder to IndexedDB at a time; a write during a copy asks for one more.
let syncing = false, syncAgain = false;
function syncSaves() {
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.warn('Saves: cannot copy to IndexedDB:', err);
    if (syncAgain) { syncAgain = false; syncSaves(); }
  });
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: argumentsFromQuery(location.search),
  print: (text) => console.log(text),
  printErr: (text) => console.log(text),
  setStatus: (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) progress.value = Number(m[1]) / Number(m[2]);
    if (!text) statusBox.style.display = 'none';
  },
  preRun: [() => {
    // The saves folder is read back from IndexedDB before the game starts.
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    Module.addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) console.warn('Saves: cannot read IndexedDB:', err);
      Module.removeRunDependency('saves');
    });
  }],
  baylineSync: syncSaves,
  // ms from navigation to each scene's first frame on screen, by name.
  sceneDrawnAt: {},
  baylineSceneDrawn: (name) => {
    if (!(name in Module.sceneDrawnAt)) Module.sceneDrawnAt[name] = performance.now();
    statusBox.style.display = 'none';
  },
  // The game's run ended (an --exit-on-cleared run, or a start that failed).
  baylineExit: (code) => {
    Module.exitCode = code;
    console.log('bayline: exited ' + code);
    syncSaves();
    // A page cannot close itself: the player chose to quit (or the run ended); offer a way back.
    showEnded(code);
  },
  onAbort: (what) => showError('Bayline stopped: ' + what),
};
Module.setStatus('Loading…');

// A hidden or closing tab copies the saves once more (each write has already asked for one).
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') syncSaves();
});
window.addEventListener('pagehide', () => { if (typeof FS !== 'undefined') syncSaves(); });

// Browsers start sound only after a gesture; a phone also goes full screen on the first tap.
function firstGesture(e) {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
  if (e.type === 'touchend' && !document.fullscreenElement && document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
  // Safari asks before it reports the orientation (the tilt steering).
  if (!askedTilt && typeof DeviceOrientationEvent !== 'undefined' &&
      typeof DeviceOrientationEvent.requestPermission === 'function') {
    askedTilt = true;
    DeviceOrientationEvent.requestPermission().catch(() => {});
  }
}
let askedTilt = false;
for (const type of ['touchend', 'mousedown', 'keydown']) {
  window.addEventListener(type, firstGesture, { capture: true, passive: true });
}

// Tilt: the device's gravity in g on the screen's axes (x right, y up, z out of the
// screen), from the orientation angles, turned with the screen.
window.addEventListener('deviceorientation', (e) => {
  if (e.beta === null || e.gamma === null || !Module._bayline_tilt) return;
  const b = e.beta * Math.PI / 180, g = e.gamma * Math.PI / 180;
  const x = Math.cos(b) * Math.sin(g), y = -Math.sin(b), z = -Math.cos(b) * Math.cos(g);
  const angle = ((screen.orientation && screen.orientation.angle) || window.orientation || 0) * Math.PI / 180;
  const c = Math.cos(angle), s = Math.sin(angle);
  Module._bayline_tilt(x * c - y * s, x * s + y * c, z);
});

window.addEventListener('error', (e) => showError('Bayline stopped: ' + e.message));
