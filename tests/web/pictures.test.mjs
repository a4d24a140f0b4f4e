// The page draws what the desktop draws: a new player's home screen and the game screen of a new
// game, each compared with the desktop's off-screen picture of the same
// state. Pulses and the tutorial's finger move on their own, and the two text shapers may place
// a glyph a pixel apart, so a small share of pixels may differ; a blank, blurred, misplaced or
// wrongly scaled canvas differs far more.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {desktopScreenshot, launchBrowser, phoneContext, startServer, tapCanvas,
  waitForGame} from './support.mjs';

const consentPersonalised = {x: 540, y: 1197};
const playButton = {x: 585, y: 1386};
// A pixel counts as different past this colour distance; at most this share of them may.
const pixelTolerance = '10%';
const mostDifferentShare = 0.03;

let server;
let browser;
let dir;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-pictures-'));
});
after(async () => {
  await browser?.close();
  server?.stop();
  fs.rmSync(dir, {recursive: true, force: true});
});

// The share of pixels that differ past the tolerance (ImageMagick's compare).
function differentShare(a, b) {
  const result = spawnSync('compare', ['-metric', 'AE', '-fuzz', pixelTolerance, a, b, 'null:'],
      {encoding: 'utf8'});
  const count = Number.parseFloat(result.stderr);
  assert.ok(Number.isFinite(count), `compare said: ${result.stderr}`);
  const [width, height] = execFileSync('identify', ['-format', '%w %h', a], {encoding: 'utf8'})
      .split(' ').map(Number);
  return count / (width * height);
}

async function settledShot(page, name) {
  // The popups' and screens' entrances last well under a second.
  await page.waitForTimeout(1500);
  const file = path.join(dir, `${name}-page.png`);
  await page.screenshot({path: file});
  return file;
}

test('the home screen after the consent and a new game look as they do on the desktop', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=1`);
  await waitForGame(page);
  await page.waitForFunction(() => window.upmerge.popup() === 'consent', null, {timeout: 20000});
  await tapCanvas(page, consentPersonalised.x, consentPersonalised.y);
  await page.waitForFunction(() => window.upmerge.popup() === 'none', null, {timeout: 10000});
  const home = await settledShot(page, 'home');
  const homeShare = differentShare(home, desktopScreenshot('home', dir));
  assert.ok(homeShare <= mostDifferentShare, `home: ${(homeShare * 100).toFixed(2)} % differ`);

  await tapCanvas(page, playButton.x, playButton.y);
  await page.waitForFunction(() => window.upmerge.state() !== null, null, {timeout: 10000});
  const game = await settledShot(page, 'game');
  const gameShare = differentShare(game, desktopScreenshot('game', dir));
  assert.ok(gameShare <= mostDifferentShare, `game: ${(gameShare * 100).toFixed(2)} % differ`);
  // The pictures differ from each other far more than from the desktop's.
  assert.ok(differentShare(home, game) > 10 * mostDifferentShare);
  await context.close();
});
