// The studio's weight: the bytes of a first visit to studio.html (or another page) on a served
// site (headers and bodies as sent, gzip where the server sends it), until the page is ready, then
// with the service worker's copy of the whole site. A fresh browser profile, so that nothing is kept yet.
//
//   SERVE_WEB_BUILD=no bash scripts/serve-web 8917 &     (the site as a web server sends it)
//   node bench/studio_first_visit.mjs [URL] [PAGE]       (URL: http://127.0.0.1:8917/, PAGE: studio.html;
//                                                         the pupils' page: ./)
// It takes playwright-core from tests/web (npm ci there) and the Chromium on the PATH (or CHROMIUM).
import path from 'node:path';
import { createRequire } from 'node:module';

const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = process.argv[2] ?? 'http://127.0.0.1:8917/';
const visited = process.argv[3] ?? 'studio.html';
const { chromium } = createRequire(path.join(top, 'tests/web/package.json'))('playwright-core');

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless', '--disable-gpu'] });
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const sent = [];
  context.on('requestfinished', async request => {
    const sizes = await request.sizes();
    sent.push({ name: request.url().slice(site.length), bytes: sizes.responseBodySize + sizes.responseHeadersSize });
  });
  const page = await context.newPage();
  await page.goto(new URL(visited, site).href);
  await page.waitForFunction(() => (window.studioPage && studioPage.ready) || (window.tutorPage && tutorPage.running),
    null, { timeout: 60000 });
  const ready = sent.slice();
  // The worker has kept every file once its cache stands whole and it is active.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active || (await caches.keys()).length === 0) await new Promise(done => setTimeout(done, 50));
  });
  await page.waitForTimeout(1000);  // the last answers' sizes come in after the worker's cache
  const kb = list => (list.reduce((sum, r) => sum + r.bytes, 0) / 1000).toFixed(1);
  const largest = ready.slice().sort((a, b) => b.bytes - a.bytes).slice(0, 3)
    .map(r => `${r.name} ${(r.bytes / 1000).toFixed(1)} KB`).join(', ');
  console.log(`first visit to ${visited}: ready after ${kb(ready)} KB in ${ready.length} responses (largest: ${largest}); ` +
    `with the service worker's copy of the site ${kb(sent)} KB in ${sent.length} responses`);
} finally {
  await browser.close();
}
