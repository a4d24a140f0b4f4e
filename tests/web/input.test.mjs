// Keys drop numbers as taps do: 1-5 name the columns (a keyboard beside the phone, or a desktop
// browser).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {acceptConsent, launchBrowser, phoneContext, pressPlay, startServer, state,
  waitForGame, waitForState} from './support.mjs';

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

async function settled(page) {
  await page.waitForFunction(() => !window.upmerge.busy(), null, {timeout: 20000});
  return state(page);
}

test('the keys 1-5 drop into the column they name', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  // A game past its guide, whose first drops would choose the columns themselves.
  await page.goto(`${server.url}?seed=7&state=midgame`);
  await waitForGame(page);
  await acceptConsent(page);
  await pressPlay(page);

  for (const column of [4, 1]) {
    const before = await settled(page);
    await page.keyboard.press(String(column));
    const after = await waitForState(page, (s) => s.move === before.move + 1, `key ${column}`);
    assert.equal(after.col, column);
  }

  await context.close();
});
