// What the page fetches and sends, as the desktop does: the remote values from
// ?remote-config=URL, and the analytics lines kept in the browser's store and uploaded to the
// stored address in batches. The browser's own network stands in for the servers.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {acceptConsent, drop, launchBrowser, phoneContext, pressPlay, startServer,
  waitForGame} from './support.mjs';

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

test('the remote values come from ?remote-config, and analytics lines go to the stored address',
    async () => {
      const context = await phoneContext(browser);
      const fetched = [];
      const batches = [];
      await context.route('**/remote.json', (route) => {
        fetched.push(route.request().method());
        route.fulfill({status: 200, contentType: 'application/json',
          body: JSON.stringify({PowerUpPrices: '300_200_100'})});
      });
      await context.route('**/collect', (route) => {
        batches.push({body: JSON.parse(route.request().postData()),
          key: route.request().headers()['idempotency-key']});
        route.fulfill({status: 200, contentType: 'application/json', body: '{}'});
      });
      const page = await context.newPage();
      const log = [];
      page.on('console', (message) => log.push(message.text()));
      const query = new URLSearchParams({seed: '7', 'remote-config': `${server.url}remote.json`,
        pref: `Analytics_UploadAddress=${server.url}collect`});
      await page.goto(`${server.url}?${query}`);
      await waitForGame(page);
      await acceptConsent(page);
      await pressPlay(page);
      await drop(page, 1);

      await page.waitForTimeout(4000);  // the uploader looks at its files every two seconds
      assert.deepEqual(fetched, ['GET']);
      assert.ok(log.some((line) => line.includes('Remote data loaded and ready')), log.join('\n'));
      assert.ok(!log.some((line) => line.includes('The remote configuration from')));
      assert.ok(batches.length > 0, 'no analytics batch arrived');
      const events = batches.flatMap((batch) => batch.body.events);
      assert.ok(events.every((event) => typeof event.name === 'string' && event.time !== undefined));
      assert.ok(batches.every((batch) => batch.key), 'a batch without its idempotency key');
      // Every batch names other lines: none went twice.
      assert.equal(new Set(batches.map((batch) => batch.key)).size, batches.length);
      await context.close();
    });
