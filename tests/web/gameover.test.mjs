// Games played to their end by touch: the game-over dialog's share copies the score to the
// clipboard and offers the game's replay as a download, which the desktop program plays back to
// the same board; Play Again starts a second game, played until no column takes the number.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {acceptConsent, desktopProgram, launchBrowser, phoneContext, pressPlay, startServer,
  state, tapCanvas, tapColumn, waitForPopup, waitForState} from './support.mjs';

// Where the dialogs' buttons sit on the 1080 x 1920 canvas (top-left origin).
const noThanks = {x: 540, y: 1387};
const playAgain = {x: 740, y: 1257};
const share = {x: 740, y: 1427};

let server;
let browser;
let dir;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-gameover-'));
});
after(async () => {
  await browser?.close();
  server?.stop();
  fs.rmSync(dir, {recursive: true, force: true});
});

// The continue offer declined by touch, which leaves the game-over dialog.
async function declineContinue(page) {
  await waitForPopup(page, 'continue');
  // A tap while the dialog still grows in misses the button: tapped again until it is gone.
  for (let attempt = 0; ; ++attempt) {
    await tapCanvas(page, noThanks.x, noThanks.y);
    try {
      await page.waitForFunction(() => window.upmerge.popup() !== 'continue', null,
          {timeout: 2000});
      break;
    } catch (error) {
      if (attempt === 4) throw error;
    }
  }
  await waitForPopup(page, 'game over');
}

// A column that still takes the number, taking turns: its cell in row 1 (the last row a number
// can land in) is free or holds the same number, which merges; -1 when none does.
function openColumn(state, turn) {
  const cells = state.board.split(',');
  const current = state.queue.split(',')[2];
  for (let i = 0; i < 5; ++i) {
    const column = (turn + i) % 5;
    if (cells[5 + column] === '0' || cells[5 + column] === current) return column + 1;
  }
  return -1;
}

// A tap on the column once the last move settled; a popup that opened in between takes the tap
// instead, so the board may stay as it was.
async function tapWhenSettled(page, column) {
  // The last move may end the game: then a dialog comes instead of the settled board.
  await page.waitForFunction(() => !window.upmerge.busy() || window.upmerge.popup() !== 'none',
      null, {timeout: 20000});
  if (await page.evaluate(() => window.upmerge.popup()) !== 'none') return state(page);
  const before = (await state(page)).board;
  await tapColumn(page, column);
  try {
    return await waitForState(page, (s) => s.board !== before, `the drop into ${column}`, 4000);
  } catch {
    return state(page);
  }
}

test('a game ends by touch; its share copies the score and downloads a replay the desktop plays',
    async () => {
      const context = await phoneContext(browser, {acceptDownloads: true});
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: server.url});
      const page = await context.newPage();
      // The desktop's "gameover" store: one cell left free, in the third column.
      await page.goto(`${server.url}?seed=7&state=gameover`);
      await acceptConsent(page);
      await pressPlay(page);
      // Tapped again while the screen still came in and missed it.
      let ended;
      for (let attempt = 0; !ended; ++attempt) {
        await tapColumn(page, 3);
        ended = await waitForState(page, (s) => s.move === 1 && s.gameOver, 'the board to fill',
            3000).catch((error) => {
          if (attempt === 4) throw error;
        });
      }
      await declineContinue(page);

      let download;
      for (let attempt = 0; !download; ++attempt) {
        const coming = page.waitForEvent('download', {timeout: 3000});
        await tapCanvas(page, share.x, share.y);
        download = await coming.catch((error) => {
          if (attempt === 4) throw error;  // else the dialog still grew in
        });
      }
      const file = path.join(dir, download.suggestedFilename());
      await download.saveAs(file);
      await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '', null,
          {timeout: 10000});
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.match(copied, /^My score in Upmerge: 48,716$/);
      assert.match(path.basename(file), /^[0-9]{8}-[0-9]{6}-[0-9a-f]+\.json$/);

      const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'upmerge-replay-'));
      try {
        const out = execFileSync(desktopProgram, ['--data-dir', dataDir, 'sim', '--replay', file],
            {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
        const last = JSON.parse(out.trim().split('\n').filter((l) => l.startsWith('{')).at(-1));
        assert.equal(last.board, ended.board);
        assert.equal(last.score, ended.score);
      } finally {
        fs.rmSync(dataDir, {recursive: true, force: true});
      }

      // Play Again: a new game, played until no column takes the number.
      await tapCanvas(page, playAgain.x, playAgain.y);
      const fresh = await waitForState(page, (s) => s.move === 0 && !s.gameOver, 'a new game');
      assert.equal(fresh.score, '0');
      let current = fresh;
      for (let turn = 0; !current.gameOver; ++turn) {
        const popup = await page.evaluate(() => window.upmerge.popup());
        if (popup === 'continue') break;
        if (popup !== 'none') {
          // A level-up or new-highest popup: the Back key closes it, as on the desktop.
          await page.keyboard.press('Escape');
          await page.waitForTimeout(500);
          current = await state(page);
          continue;
        }
        const column = openColumn(current, turn);
        if (column < 0) break;
        current = await tapWhenSettled(page, column);
        assert.ok(turn < 400, 'the second game never ended');
      }
      // The board takes no more numbers: the game is over as `sim` counts it.
      const second = await waitForState(page, (s) => s.gameOver, 'the second game to end');
      assert.ok(second.move > 10, `${second.move} moves`);
      await context.close();
    });
