// What the browser tests share: the page's own server on a free loopback port, Debian's
// Chromium (or the one UPMERGE_CHROMIUM names) driven by playwright-core, the game's canvas
// coordinates, and the desktop program for the same moves.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.UPMERGE_WEB_DIR || path.join(root, 'build/web');
export const desktopProgram = process.env.UPMERGE_BIN || path.join(root, 'build/ci/src/upmerge');

function findChromium() {
  if (process.env.UPMERGE_CHROMIUM) return process.env.UPMERGE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (set UPMERGE_CHROMIUM)');
}

// Serves build/web on 127.0.0.1 with the page's headers; resolves to {url, stop}.
export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('/usr/bin/python3',
        [path.join(root, 'scripts/web-serve.py'), pageDir, '0', '--exit-with-stdin'],
        {stdio: ['pipe', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) resolve({url: match[0], stop: () => server.kill()});
    });
    server.on('exit', (code) => reject(new Error(`server exited ${code}`)));
  });
}

// Flags that keep the browser off the network it has no business with.
const quietFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export async function launchBrowser() {
  return chromium.launch({executablePath: findChromium(), args: quietFlags});
}

// A browser on a profile folder that outlives it, as a phone's does: what the page stored is
// there when the browser starts again on the same folder.
export async function launchPersistent(profileDir, options = {}) {
  return chromium.launchPersistentContext(profileDir,
      {executablePath: findChromium(), args: quietFlags, ...phone, ...options});
}

// Kills the browsers this process started (SIGKILL, no chance to write anything down), as the
// system ends a browser on a phone; resolves once they are gone.
export async function killBrowsers() {
  const browsers = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === process.pid && /chrom/i.test(name)) browsers.push(Number(entry));
    } catch {}
  }
  for (const pid of browsers) process.kill(pid, 'SIGKILL');
  while (browsers.some((pid) => fs.existsSync(`/proc/${pid}/stat`) &&
      !/\) Z /.test(fs.readFileSync(`/proc/${pid}/stat`, 'utf8')))) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return browsers.length;
}

const phone = {viewport: {width: 540, height: 960}, deviceScaleFactor: 2, hasTouch: true,
  isMobile: true, serviceWorkers: 'allow'};

// A phone-sized, touch-driven context; its own profile, so every test starts as a first visit.
export async function phoneContext(browser, options = {}) {
  return browser.newContext({...phone, ...options});
}

// The canvas is 1080 x 1920 design pixels (top-left origin here), letterboxed into the page.
export async function canvasToPage(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / 1080, box.height / 1920);
  const left = box.x + (box.width - 1080 * scale) / 2;
  const top = box.y + (box.height - 1920 * scale) / 2;
  return {x: left + x * scale, y: top + y * scale};
}

export async function tapCanvas(page, x, y) {
  const at = await canvasToPage(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The board's column c (1..5) at its middle row: cells sit 110 canvas units apart around the
// centre (x = 110 * (c - 1) - 220 with y up).
export async function tapColumn(page, column) {
  await tapCanvas(page, 540 + 110 * (column - 1) - 220, 960);
}

export async function waitForGame(page) {
  await page.waitForFunction(() => window.upmergeStarted === true, null, {timeout: 30000});
}

export async function state(page) {
  return page.evaluate(() => window.upmerge.state());
}

// Waits until every move shown has reached IndexedDB.
export async function waitStored(page) {
  await page.waitForFunction(() => window.upmerge.stored() > 0 && window.upmerge.storeIdle(),
      null, {timeout: 10000});
}

// Runs frames until the predicate on the page's state holds.
export async function waitForState(page, predicate, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const current = await state(page);
    if (current && predicate(current)) return current;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(current)}`);
    await page.waitForTimeout(100);
  }
}

// The desktop program's `sim` for the same seed and drops: its last line.
export function simLine(seed, drops) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-sim-'));
  try {
    const args = ['--data-dir', dataDir, 'sim', '--seed', String(seed)];
    for (const column of drops) args.push('--drop', String(column));
    const out = execFileSync(desktopProgram, args, {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    const lines = out.trim().split('\n').filter((line) => line.startsWith('{'));
    return JSON.parse(lines[drops.length - 1]);
  } finally {
    fs.rmSync(dataDir, {recursive: true, force: true});
  }
}

// The desktop's off-screen picture of a new player's scene ("home", "game": --scene) or of a
// named --state, as a PNG file path.
export function desktopScreenshot(stateName, dir) {
  const file = path.join(dir, `${stateName}-desktop.png`);
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-shot-'));
  const scene = stateName === 'home' || stateName === 'game';
  const what = scene ? ['--scene', stateName] : ['--state', stateName];
  try {
    execFileSync(desktopProgram, ['--data-dir', dataDir, '--screenshot', file, ...what],
        {stdio: 'ignore'});
  } finally {
    fs.rmSync(dataDir, {recursive: true, force: true});
  }
  return file;
}

// Where the buttons sit on the 1080 x 1920 canvas (top-left origin).
export const consentPersonalised = {x: 540, y: 1197};
export const playButton = {x: 585, y: 1386};

export async function waitForPopup(page, name) {
  try {
    await page.waitForFunction((want) => window.upmerge.popup() === want, name, {timeout: 20000});
  } catch (error) {
    const shown = await page.evaluate(() => window.upmerge.popup()).catch(() => '?');
    throw new Error(`waited for the popup ${name}, but ${shown} is in front`, {cause: error});
  }
}

// The first visit's consent, answered by touch.
export async function acceptConsent(page) {
  await waitForPopup(page, 'consent');
  await tapCanvas(page, consentPersonalised.x, consentPersonalised.y);
  await page.waitForFunction(() => window.upmerge.popup() !== 'consent', null, {timeout: 10000});
}

// Play on the home screen, pressed again while the screen still came in and missed it; a press
// that reached the game is never repeated (it would launch a number).
export async function pressPlay(page) {
  for (let attempt = 0; ; ++attempt) {
    await tapCanvas(page, playButton.x, playButton.y);
    try {
      return await waitForState(page, () => true, 'the game screen', 3000);
    } catch (error) {
      if (attempt === 4) throw error;
    }
  }
}

// A tap on the column once the last move has settled; resolves when the model has taken it
// (the screen may still be playing its steps).
export async function drop(page, column) {
  await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000});
  const before = (await state(page)).board;
  await tapColumn(page, column);
  return waitForState(page, (s) => s.board !== before, `the drop into column ${column}`);
}
