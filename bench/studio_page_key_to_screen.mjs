// The studio's page, key to screen: from a key typed into the editor (its keydown event) to the
// preview canvas drawn anew, in headless Chromium on the served site, on the 5-unit course — the
// page's wait for the typing to pause (30 ms), the screen of the line and its preview. A letter goes
// into the first line of a question's text deep in the course and is taken back again, by turns
// (the line of bench/studio_key_to_screen.mjs), at a fast typist's pace (a key every 120 ms).
//
//   node bench/studio_page_key_to_screen.mjs [SITE] [KEYS]    (SITE: build-web/site, KEYS: 40)
// It takes playwright-core from tests/web (npm ci there) and the Chromium on the PATH (or CHROMIUM).
import path from 'node:path';
import { createRequire } from 'node:module';

const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.resolve(process.argv[2] ?? path.join(top, 'build-web/site'));
const keys = Number(process.argv[3] ?? 40);
const { chromium } = createRequire(path.join(top, 'tests/web/package.json'))('playwright-core');
const { serve } = await import(path.join(top, 'tests/web/support.mjs'));

const server = await serve(site);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless', '--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.addInitScript(() => {
    window.keyTimes = [];
    let keyAt = null;
    document.addEventListener('keydown', event => { keyAt = event.timeStamp; }, true);
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      if (this.canvas.id === 'preview' && keyAt !== null) {
        window.keyTimes.push(performance.now() - keyAt);
        keyAt = null;
      }
    };
  });
  await page.goto(server.url + 'studio.html');
  await page.waitForFunction(() => window.studioPage && studioPage.ready, null, { timeout: 60000 });
  await page.selectOption('#bundled-list', 'five-unit-course.toml');
  await page.click('#open-bundled');
  await page.waitForFunction(() => studioPage.course === 'five-unit-course', null, { timeout: 60000 });
  const line = await page.evaluate(() => {
    const lines = studioPage.editor.getValue().split('\n');
    const questions = lines.flatMap((text, i) => (text.startsWith('[[subject.chapter.question]]') ? [i] : []));
    const at = lines.findIndex((text, i) => i > questions[questions.length - 30] && text.startsWith('text = [')) + 1;
    studioPage.editor.focus();
    studioPage.editor.setCursor({ line: at, ch: lines[at].indexOf('"') + 1 });
    return at;
  });
  await page.waitForFunction(() => studioPage.drawn === studioPage.editor.getValue(), null, { timeout: 60000 });
  await page.evaluate(() => { window.keyTimes = []; });
  // Each letter as a Hebrew keyboard sends it: a key event with its text.
  const cdp = await page.context().newCDPSession(page);
  for (let k = 0; k < keys; ++k) {
    if (k % 2) await page.keyboard.press('Backspace');
    else {
      const letter = 'אבגדהוזחטי'[(k / 2) % 10];
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: letter, text: letter, unmodifiedText: letter });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: letter });
    }
    await page.waitForTimeout(120);
  }
  const times = (await page.evaluate(() => window.keyTimes)).sort((a, b) => a - b);
  const at = q => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`studio page key to screen, 5-unit course, line ${line + 1} (${await page.evaluate(() => studioPage.shown)}), ` +
    `${times.length} of ${keys} keys drawn: median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, ` +
    `slowest ${times[times.length - 1].toFixed(1)} ms`);
} finally {
  await browser.close();
  await server.close();
}
