// The page as a player meets it on a phone: the first visit, the consent, five drops by touch
// and what survives a reload, the network going away and a second tab.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {launchBrowser, phoneContext, simLine, startServer, state, tapCanvas, tapColumn,
  waitForGame, waitForState, waitStored} from './support.mjs';

const seed = 7;
const drops = [1, 3, 3, 5, 2];
// Where the buttons sit on the 1080 x 1920 canvas (top-left origin).
const consentPersonalised = {x: 540, y: 1197};
const playButton = {x: 585, y: 1386};

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

async function popup(page) {
  return page.evaluate(() => window.upmerge.popup());
}

async function waitForPopup(page, name) {
  await page.waitForFunction((want) => window.upmerge.popup() === want, name, {timeout: 20000});
}

// Play on the home screen, pressed again while the screen still came in and missed it; a press
// that reached the game is never repeated (it would launch a number).
async function pressPlay(page) {
  for (let attempt = 0; ; ++attempt) {
    await tapCanvas(page, playButton.x, playButton.y);
    try {
      return await waitForState(page, () => true, 'the game screen', 3000);
    } catch (error) {
      if (attempt === 4) throw error;
    }
  }
}

// First visit to a played game: consent by touch, Play, then the drops by touch, each one
// awaited until the board has settled on it.
async function playFirstVisit(page) {
  await page.goto(`${server.url}?seed=${seed}`);
  await waitForGame(page);
  await waitForPopup(page, 'consent');
  await tapCanvas(page, consentPersonalised.x, consentPersonalised.y);
  await page.waitForFunction(() => window.upmerge.popup() !== 'consent', null, {timeout: 10000});
  let shown = await pressPlay(page);
  for (const column of drops) {
    const before = shown.board;
    await tapColumn(page, column);
    await waitForState(page, (s) => s.board !== before, `the drop into column ${column}`);
    await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000});
    shown = await state(page);
  }
  return shown;
}

test('five drops by touch end where the desktop sim ends, and a reload keeps them', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const shown = await playFirstVisit(page);
  const sim = simLine(seed, drops);
  assert.equal(shown.board, sim.board);
  assert.equal(shown.queue, sim.queue);
  assert.equal(shown.score, sim.score);
  assert.equal(shown.gems, sim.gems);

  await waitStored(page);
  await page.reload();
  await waitForGame(page);
  const resumed = await pressPlay(page);
  assert.equal(resumed.board, shown.board);
  assert.equal(resumed.score, shown.score);
  await context.close();
});

test('a reload with the network down plays on from the service worker', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForGame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await waitForGame(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
  await waitForPopup(page, 'consent');
  await context.close();
});

test('a second tab says the game is open in the other one and leaves it be', async () => {
  const context = await phoneContext(browser);
  const first = await context.newPage();
  await first.goto(server.url);
  await waitForGame(first);
  const second = await context.newPage();
  await second.goto(server.url);
  await second.locator('#other-tab').waitFor({state: 'visible'});
  assert.equal(await second.evaluate(() => window.upmergeStarted === true), false);
  await waitForPopup(first, 'consent');
  await context.close();
});
