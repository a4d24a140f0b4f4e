// The page's budgets, measured in headless Chromium on this machine (a --test build in
// build/web; scripts/web-bench.sh builds it and runs this):
//   bytes   what a first visit transfers, each file gzip-compressed (-9) as a server would send it
//   first   navigation start to the first frame presented, cold cache (median of 5 visits)
//   idle    CPU of all the browser's processes over 10 s of a still home screen and a still game,
//           in % of one core (the home screen also without its music)
//   chain   p99 (and median, max) of the page's frame work while moves play, 1080 x 1920 canvas
//   memory  JS heap used plus the wasm memory after a minute of play
// Prints one JSON object.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchBrowser, pageDir, phoneContext, startServer, tapCanvas, tapColumn,
  waitForGame} from '../../tests/web/support.mjs';

const consentPersonalised = {x: 540, y: 1197};
const playButton = {x: 585, y: 1386};

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// utime + stime, in clock ticks, of the browser's processes: those under this one whose name
// says Chromium.
function browserTicks() {
  const children = new Map();
  const info = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    info.set(Number(entry), {name, ticks: Number(fields[11]) + Number(fields[12])});
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let total = 0;
  const stack = [...(children.get(process.pid) || [])];
  while (stack.length) {
    const pid = stack.pop();
    const {name, ticks} = info.get(pid) || {name: '', ticks: 0};
    if (/chrom/i.test(name)) total += ticks;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

async function idleCpuPercent(page, seconds) {
  // A still screen: its pulses rest after four seconds without anything else moving.
  await page.waitForTimeout(6000);
  const before = browserTicks();
  await page.waitForTimeout(seconds * 1000);
  const ticksPerSecond = 100;
  return ((browserTicks() - before) / ticksPerSecond / seconds) * 100;
}

async function openGame(server, context, query = '') {
  const page = await context.newPage();
  await page.goto(`${server.url}${query}`);
  await waitForGame(page);
  await page.waitForFunction(() => window.upmerge.popup() === 'consent', null, {timeout: 20000});
  await tapCanvas(page, consentPersonalised.x, consentPersonalised.y);
  await page.waitForFunction(() => window.upmerge.popup() === 'none', null, {timeout: 10000});
  await page.waitForTimeout(1500);
  return page;
}

async function enterGame(page) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await tapCanvas(page, playButton.x, playButton.y);
    try {
      await page.waitForFunction(() => window.upmerge.state() !== null, null, {timeout: 3000});
      return;
    } catch {}
  }
  throw new Error('the game screen did not open');
}

// Drops into the columns in turn for the given time, answering popups by declining them.
async function play(page, seconds) {
  const until = Date.now() + seconds * 1000;
  for (let move = 0; Date.now() < until; ++move) {
    const popup = await page.evaluate(() => window.upmerge.popup());
    if (popup !== 'none') {
      await page.keyboard.press('Escape');
      await page.waitForTimeout(700);
      const state = await page.evaluate(() => window.upmerge.state());
      if (state === null) await enterGame(page);
      continue;
    }
    await tapColumn(page, 1 + ((move * 3) % 5));
    await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000}).catch(() => {});
  }
}

const server = await startServer();
const browser = await launchBrowser();
const result = {};
try {
  // First visit: bytes and the first frame.
  const firstTimes = [];
  for (let visit = 0; visit < 5; ++visit) {
    const context = await phoneContext(browser, {serviceWorkers: 'block'});
    const page = await context.newPage();
    const files = new Set();
    page.on('requestfinished', (request) => files.add(new URL(request.url()).pathname));
    await page.goto(server.url);
    await page.waitForFunction(() => window.upmergeFirstFrameAt !== undefined, null, {timeout: 30000});
    firstTimes.push(await page.evaluate(() => window.upmergeFirstFrameAt));
    if (visit === 0) {
      let raw = 0;
      let gzip = 0;
      const perFile = {};
      for (const file of files) {
        const local = path.join(pageDir, file === '/' ? 'index.html' : file);
        if (!fs.existsSync(local)) continue;
        const bytes = fs.readFileSync(local);
        const packed = zlib.gzipSync(bytes, {level: 9}).length;
        raw += bytes.length;
        gzip += packed;
        perFile[path.basename(local)] = packed;
      }
      result.firstVisitBytes = {gzip, raw, perFile};
    }
    await context.close();
  }
  result.firstFrameMs = {median: percentile(firstTimes, 50), all: firstTimes.map(Math.round)};

  // Still screens; the home screen also without the music (a browser without audio output).
  const silent = await phoneContext(browser);
  await silent.addInitScript(() => { delete window.AudioContext; });
  const silentPage = await openGame(server, silent, '?seed=3');
  result.idleHomeSilentCpuPercent = await idleCpuPercent(silentPage, 10);
  await silent.close();
  const context = await phoneContext(browser);
  const page = await openGame(server, context, '?seed=3');
  result.idleHomeCpuPercent = await idleCpuPercent(page, 10);
  await enterGame(page);

  // A minute of play: the frames while moves play, then the memory; then the settled game (its
  // first moves' tutorial hand long gone).
  await page.evaluate(() => { Module.upmergeFrames = []; });
  await play(page, 60);
  await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000});
  result.idleGameCpuPercent = await idleCpuPercent(page, 10);
  const frames = await page.evaluate(() => Module.upmergeFrames);
  const busy = frames.filter(([, moving]) => moving).map(([ms]) => ms);
  result.chainFrameMs = {p99: percentile(busy, 99), median: percentile(busy, 50),
    max: Math.max(...busy), frames: busy.length};
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  result.canvas = canvas.join('x');
  const memory = await page.evaluate(() => ({
    jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0,
    wasm: Module.wasmMemory.buffer.byteLength,
  }));
  result.memoryAfterAMinute = {...memory, totalMB: (memory.jsHeap + memory.wasm) / 1048576};
  result.state = await page.evaluate(() => window.upmerge.state());
  await context.close();
} finally {
  await browser.close();
  server.stop();
}
console.log(JSON.stringify(result));
