// The page as a player meets it on a phone: the first visit, the consent, five drops by touch
// and what survives a reload, the network going away and a second tab; and that the browser
// would install it as an app.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {acceptConsent, drop, launchBrowser, launchPersistent, phoneContext, pressPlay, simLine,
  startServer, state, waitForGame, waitForPopup, waitStored} from './support.mjs';

const seed = 7;
const drops = [1, 3, 3, 5, 2];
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

// First visit to a played game: consent by touch, Play, then the drops by touch, each one
// awaited until the board has settled on it.
async function playFirstVisit(page) {
  await page.goto(`${server.url}?seed=${seed}`);
  await waitForGame(page);
  await acceptConsent(page);
  await pressPlay(page);
  for (const column of drops) await drop(page, column);
  await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000});
  return state(page);
}

test('five drops by touch end where the desktop sim ends, and a reload keeps them', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const shown = await playFirstVisit(page);
  const sim = simLine(seed, drops);
  for (const field of ['move', 'col', 'row', 'merges', 'board', 'queue', 'score', 'best', 'gems',
    'lv', 'exp', 'gameOver']) {
    assert.equal(shown[field], sim[field], field);
  }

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

test('the page passes the browser\'s check for an installable web app', async () => {
  // A profile on disk: the browser never offers to install from a private window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-install-'));
  try {
    const context = await launchPersistent(profile);
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(server.url);
    await waitForGame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await context.newCDPSession(page);
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'standalone');
    assert.equal(parsed.orientation, 'portrait');
    await context.close();
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
});
