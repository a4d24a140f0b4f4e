// The save store in the browser: a move is on screen only once IndexedDB holds it, so a browser
// killed in the middle of a chain comes back to a settled board with every move it showed; and a
// browser that will not keep the game says so while play goes on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {acceptConsent, drop, killBrowsers, launchBrowser, launchPersistent, phoneContext,
  pressPlay, simLine, startServer, state, tapColumn, waitForGame, waitForState} from './support.mjs';

const seed = 7;
// The eleventh drop sets off a chain of three merges.
const drops = [1, 3, 3, 5, 2, 1, 1, 2, 4, 4, 3];
let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

test('a browser killed while a chain plays comes back to a settled board with every move shown',
    async () => {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-profile-'));
      try {
        let context = await launchPersistent(profile);
        let page = context.pages()[0] ?? await context.newPage();
        await page.goto(`${server.url}?seed=${seed}`);
        await waitForGame(page);
        await acceptConsent(page);
        await pressPlay(page);
        for (const column of drops.slice(0, -1)) await drop(page, column);
        await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000});

        // Each write now takes most of a second: a screen that ran ahead of the store would
        // show the chain long before it is kept.
        await page.evaluate(() => window.upmerge.slowStore(800));
        await tapColumn(page, drops.at(-1));
        await page.waitForFunction((count) => window.upmerge.shownMoves() === count,
            drops.length, {timeout: 20000, polling: 'raf'});
        const shown = await page.evaluate(() => window.upmerge.shownMoves());
        const chainPlaying = await page.evaluate(() => window.upmerge.busy());
        assert.equal(await killBrowsers() > 0, true);
        assert.equal(chainPlaying, true, 'the kill came after the chain had played out');
        context.close().catch(() => {});

        context = await launchPersistent(profile);
        page = context.pages()[0] ?? await context.newPage();
        await page.goto(server.url);
        await waitForGame(page);
        const resumed = await pressPlay(page);
        assert.ok(resumed.move >= shown, `${resumed.move} moves kept of ${shown} shown`);
        const sim = simLine(seed, drops.slice(0, resumed.move));
        assert.equal(resumed.board, sim.board);
        assert.equal(resumed.queue, sim.queue);
        assert.equal(resumed.score, sim.score);
        await context.close();
      } finally {
        fs.rmSync(profile, {recursive: true, force: true});
      }
    });

// How browsers refuse to keep a page's data: a full quota fails every write, and a private
// window of some browsers has no IndexedDB to open at all.
const refusals = [
  ['a full quota', () => {
    IDBObjectStore.prototype.put = function() {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  }],
  ['a private window without IndexedDB', () => {
    IDBFactory.prototype.open = function() {
      throw new DOMException('A mutation operation was attempted on a database that did not ' +
          'allow mutations.', 'InvalidStateError');
    };
  }],
];

for (const [what, refuse] of refusals) {
  test(`${what}: the page says the game is not kept, and play goes on`, async () => {
    const browser = await launchBrowser();
    try {
      const context = await phoneContext(browser);
      await context.addInitScript(refuse);
      const page = await context.newPage();
      await page.goto(`${server.url}?seed=${seed}`);
      await waitForGame(page);
      await acceptConsent(page);
      await page.locator('#storage').waitFor({state: 'visible', timeout: 20000});
      await pressPlay(page);
      const played = await drop(page, 1);
      const again = await drop(page, 3);
      assert.notEqual(again.board, played.board);
      assert.equal(again.move, 2);
      await context.close();
    } finally {
      await browser.close();
    }
  });
}
