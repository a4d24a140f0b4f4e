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

import {canvasToPage, desktopScreenshot, launchBrowser, phoneContext, startServer, tapCanvas,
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

// Crops a region of a PNG (x, y, width, height in its pixels), resized when size is given.
function crop(file, name, [x, y, width, height], size) {
  const out = path.join(dir, `${name}.png`);
  const resize = size ? ['-resize', `${size[0]}x${size[1]}!`] : [];
  execFileSync('convert', [file, '-crop', `${width}x${height}+${x}+${y}`, '+repage', ...resize, out]);
  return out;
}

test('a tall phone is filled edge to edge: the game in the middle, its top and bottom drawn out',
    async () => {
      const scale = 2.625;
      const context = await phoneContext(browser,
          {viewport: {width: 412, height: 915}, deviceScaleFactor: scale});
      const page = await context.newPage();
      await page.goto(`${server.url}?seed=1`);
      await waitForGame(page);
      await page.waitForFunction(() => window.upmerge.popup() === 'consent', null, {timeout: 20000});
      await tapCanvas(page, consentPersonalised.x, consentPersonalised.y);
      await page.waitForFunction(() => window.upmerge.popup() === 'none', null, {timeout: 10000});
      const shot = await settledShot(page, 'tall-home');
      const [width, height] = execFileSync('identify', ['-format', '%w %h', shot],
          {encoding: 'utf8'}).split(' ').map(Number);
      // The game's 1080 x 1920 fills the width; what is left above and below is the same height.
      const pictureHeight = Math.round(width * 1920 / 1080);
      const top = Math.round((height - pictureHeight) / 2);
      assert.ok(top > 100, `the game's picture starts ${top} px down`);
      const picture = crop(shot, 'tall-picture', [0, top, width, pictureHeight], [1080, 1920]);
      const share = differentShare(picture, desktopScreenshot('home', dir));
      assert.ok(share <= mostDifferentShare, `home: ${(share * 100).toFixed(2)} % differ`);

      // Above the picture its first row goes on to the top, below it its last row to the bottom.
      const strip = top - 2;
      const above = crop(shot, 'above', [0, 0, width, strip]);
      const firstRow = crop(shot, 'first-row', [0, top + 1, width, 1], [width, strip]);
      assert.ok(differentShare(above, firstRow) <= 0.01, 'the top is the picture\'s top row');
      const below = crop(shot, 'below', [0, height - strip, width, strip]);
      const lastRow = crop(shot, 'last-row', [0, top + pictureHeight - 2, width, 1], [width, strip]);
      assert.ok(differentShare(below, lastRow) <= 0.01, 'the bottom is the picture\'s bottom row');
      // Not the screen's backdrop (the left margin halfway down), which the bars were before.
      const backdrop = crop(shot, 'backdrop', [0, top + Math.round(pictureHeight * 0.4), 8, 8],
          [width, strip]);
      assert.ok(differentShare(above, backdrop) > 0.5, 'the top is the backdrop');

      // Touch lands where the game is drawn.
      await tapCanvas(page, playButton.x, playButton.y);
      await page.waitForFunction(() => window.upmerge.state() !== null, null, {timeout: 10000});
      await context.close();
    });

test('a desktop browser letterboxes the game in its window', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=1`);
  await waitForGame(page);
  await page.waitForFunction(() => window.upmerge.popup() === 'consent', null, {timeout: 20000});
  await page.mouse.click(...Object.values(await canvasToPage(page, consentPersonalised.x,
      consentPersonalised.y)));
  await page.waitForFunction(() => window.upmerge.popup() === 'none', null, {timeout: 10000});
  const shot = await settledShot(page, 'desktop-home');
  const pictureWidth = Math.round(800 * 1080 / 1920);
  const left = Math.round((1280 - pictureWidth) / 2);
  const picture = crop(shot, 'desktop-picture', [left, 0, pictureWidth, 800], [1080, 1920]);
  const share = differentShare(picture, desktopScreenshot('home', dir));
  // Drawn at a third of the desktop picture's size: a little more blur at the edges.
  assert.ok(share <= 2 * mostDifferentShare, `home: ${(share * 100).toFixed(2)} % differ`);
  // Beside it the screen's backdrop, not its edges drawn out: the top bar stays in the picture.
  const beside = crop(shot, 'beside', [0, 0, left - 2, 40]);
  const topBar = crop(shot, 'top-bar', [left + 2, 0, left - 2, 40]);
  assert.ok(differentShare(beside, topBar) > 0.5, 'the side is not the top bar drawn out');
  await context.close();
});
