// The page for every pupil, in headless Chromium: the keyboard alone from load, a screen reader's
// text of each screen, the hint and leave keys that act whatever is typed, keys that answer a
// click once, axe-core's rules in every state the page reaches in both languages, the fit on
// phones and tablets without a layout shift, the questions asked before a chapter is dropped, and
// course files refused for their size.
//
// Environment: as browser.test.mjs (TUTOR_WEB_SITE, TUTOR_BINARY, TUTOR_COURSE, TUTOR_DEMO_COURSE,
// CHROMIUM).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import {
  COURSE_FILES, claimSize, courseFolder, frameHash, watchFrames, keyPresses, makeZip, runHeadless, scratchFolder, serve,
} from './support.mjs';

const SITE = path.resolve(process.env.TUTOR_WEB_SITE);
const TUTOR = path.resolve(process.env.TUTOR_BINARY);
const COURSE = path.resolve(process.env.TUTOR_COURSE);
const DEMO = path.resolve(process.env.TUTOR_DEMO_COURSE);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const BROWSER_ARGS = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const WAIT = { timeout: 30000, polling: 50 };
const THROUGH_INTRODUCTION = '<Space><Space><Space>';

let server;
let browser;

before(async () => {
  server = await serve(SITE);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: BROWSER_ARGS });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A page of its own (a fresh storage), its frames watched, loaded and waiting for its first key.
async function openPage(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US', ...options });
  await watchFrames(context);
  const page = await context.newPage();
  page.on('pageerror', err => console.error('page error:', err));
  await page.goto(server.url);
  await untilKeyWait(page);
  return page;
}

async function untilKeyWait(page) {
  await page.waitForFunction(() => window.tutorPage && tutorPage.waiting === 'key', null, WAIT);
}

const keysTaken = page => page.evaluate(() => tutorPage.trace.filter(e => e.startsWith('key')).length);

// Until the tutor has taken `count` keys of this start and waits for the next (or has ended).
async function untilTaken(page, count) {
  await page.waitForFunction(n => !tutorPage.running ||
    (tutorPage.waiting === 'key' && tutorPage.trace.filter(e => e.startsWith('key')).length >= n), count, WAIT);
}

// Presses one key of a key script on the focused screen and waits for the next key wait (or the end).
async function pressKey(page, key) {
  const taken = await keysTaken(page);
  if (key.press) await page.keyboard.press(key.press === ' ' ? 'Space' : key.press);
  else await page.keyboard.type(key.text);
  await untilTaken(page, taken + key.codes);
}

async function canvasHash(page) {
  return page.evaluate(() => window.drawnFrames[window.drawnFrames.length - 1]);
}

// The lines of the screen's text as the accessibility tree has them.
async function screenTextRead(page) {
  const snapshot = await page.locator('#screen-text').ariaSnapshot();
  return snapshot.split('\n').map(line => /^\s*- paragraph: (.*)$/.exec(line)).filter(Boolean)
    .map(m => (m[1].startsWith('"') ? JSON.parse(m[1]) : m[1]));
}

// The course source's texts as a teacher wrote them, the formulas' backquotes aside, and their runs
// of blanks as one (as the accessibility tree has them).
function courseSource(file) {
  const plain = text => text.replace(/``|`/g, match => (match === '``' ? '`' : '')).replace(/ +/g, ' ');
  const course = { subjects: [] };
  let target = course;
  let arrayKey = null;
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/\s+#[^"]*$/, '').trim();
    if (line === '[[subject]]') course.subjects.push(target = { chapters: [] });
    else if (line === '[[subject.chapter]]') course.subjects.at(-1).chapters.push(target = { questions: [] });
    else if (line === '[[subject.chapter.question]]') course.subjects.at(-1).chapters.at(-1).questions.push(target = {});
    else if (line.startsWith('[')) target = {};
    let m;
    if ((m = /^(\w+) = (".*")$/.exec(line))) target[m[1]] = plain(JSON.parse(m[2]));
    else if ((m = /^(\w+) = \[(.*)\]$/.exec(line))) target[m[1]] = JSON.parse(`[${m[2]}]`).map(plain);
    else if ((m = /^(\w+) = \[$/.exec(line))) target[arrayKey = m[1]] = [];
    else if (arrayKey && line === ']') arrayKey = null;
    else if (arrayKey && (m = /^(".*"),?$/.exec(line))) target[arrayKey].push(plain(JSON.parse(m[1])));
  }
  return course;
}

test('a whole chapter by the keyboard alone from load, every control visited with Tab on the way', async () => {
  const page = await openPage();
  try {
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the screen has the focus at load');
    const keys = fs.readFileSync(path.join(COURSE, 'tour.keys'), 'utf8');
    const reference = runHeadless(TUTOR, courseFolder('keyboard', COURSE), keys);
    assert.equal(reference.status, 0, reference.err);
    const presses = keyPresses(keys);
    // At the first question: the keys on the screen shown with Enter on their button, every
    // control visited with Tab and back to the screen, the keys shown no more with Space.
    const tabRoundAt = keyPresses(THROUGH_INTRODUCTION + '11').length;
    for (const [i, key] of presses.entries()) {
      if (i === tabRoundAt) {
        const trace = await page.evaluate(() => tutorPage.trace.length);
        const focused = () => page.evaluate(() => {
          const e = document.activeElement;
          return e.id || (e.classList.contains('key') ? 'keys' : e.tagName);
        });
        // To the button of the keys on the screen and back.
        while (await focused() !== 'show-keyboard') await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        while (await focused() !== 'screen') await page.keyboard.press('Shift+Tab');
        const visited = [];
        for (let n = 0; n < 60; n++) {
          await page.keyboard.press('Tab');
          const at = await focused();
          if (at === 'show-text' && !visited.includes(at)) await page.keyboard.press('Space');
          visited.push(at);
          if (at === 'screen') break;
        }
        assert.equal(visited.at(-1), 'screen', `Tab comes round to the screen: ${visited}`);
        const controls = await page.evaluate(() => [...document.querySelectorAll('button, select, [tabindex="0"]')]
          .filter(e => e.offsetParent !== null && !e.classList.contains('key') && e.id !== 'screen').map(e => e.id));
        for (const id of [...controls, 'keys']) assert.ok(visited.includes(id), `${id} is visited: ${visited}`);
        assert.equal(await page.getAttribute('#show-keyboard', 'aria-pressed'), 'true', 'Enter pressed the button');
        assert.equal(await page.getAttribute('#show-text', 'aria-pressed'), 'true', 'Space pressed the button');
        assert.equal(await page.evaluate(() => tutorPage.trace.length), trace, 'the tutor took none of these keys');
        // Shift+Tab goes back the same way.
        await page.keyboard.press('Tab');
        assert.notEqual(await focused(), 'screen');
        await page.keyboard.press('Shift+Tab');
        assert.equal(await focused(), 'screen');
      }
      await pressKey(page, key);
    }
    await page.waitForFunction(() => tutorPage.status === 0, null, WAIT);
    assert.deepEqual(await page.evaluate(() => tutorPage.trace), reference.trace);
    assert.deepEqual(await page.evaluate(() => window.drawnFrames), reference.screens.map(s => frameHash(s.rgba)));
  } finally {
    await page.context().close();
  }
});

// The stops of Tab from the screen round to it again, and those that stand out of the page's reading
// order: a stop that comes after another it stands above, in a column both share, or before, on a
// line both share (in the direction of the part of the page that holds both). The keys on the
// screen, one stop, stand as their whole block; the page itself, which the focus passes between the
// last control and the screen, is none.
async function tabOrderFaults(page) {
  await page.focus('#screen');
  await page.evaluate(() => { window.tabStops = [document.activeElement]; });
  for (let n = 0; n < 80; n++) {
    await page.keyboard.press('Tab');
    const round = await page.evaluate(() => {
      const e = document.activeElement;
      if (e.id === 'screen') return true;
      if (e !== document.body) window.tabStops.push(e.classList.contains('key') ? document.getElementById('touch-keyboard') : e);
      return false;
    });
    if (round) break;
  }
  return page.evaluate(() => {
    const name = e => e.id || e.tagName.toLowerCase();
    const boxes = window.tabStops.map(e => {
      const box = e.getBoundingClientRect();
      return { top: box.top + scrollY, bottom: box.bottom + scrollY, left: box.left + scrollX, right: box.right + scrollX };
    });
    const sharedDirection = (a, b) => {
      let holder = a.parentElement;
      while (!holder.contains(b)) holder = holder.parentElement;
      return getComputedStyle(holder).direction;
    };
    // Whether b comes before a in the reading order.
    const before = (a, b, i, j) => {
      const [p, q] = [boxes[i], boxes[j]];
      const column = q.left < p.right - 1 && p.left < q.right - 1;
      const line = q.top < p.bottom - 1 && p.top < q.bottom - 1;
      if (column && q.bottom <= p.top + 1) return true;
      if (!line) return false;
      return sharedDirection(a, b) === 'rtl' ? q.left >= p.right - 1 : q.right <= p.left + 1;
    };
    const stops = window.tabStops;
    const faults = [];
    for (let i = 0; i < stops.length; i++)
      for (let j = i + 1; j < stops.length; j++)
        if (before(stops[i], stops[j], i, j)) faults.push(`${name(stops[j])} after ${name(stops[i])}`);
    return { stops: stops.map(name), faults };
  });
}

test('Tab visits the page in its reading order on a wide window, phones either way up and tablets, in both languages', async () => {
  const layouts = [
    { what: 'a wide window, the keys shown', viewport: { width: 1280, height: 800 }, showKeys: true },
    { what: 'a wide window', viewport: { width: 1366, height: 768 } },
    { what: 'a phone upright', viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true },
    { what: 'a phone on its side', viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true },
    { what: 'a tablet upright', viewport: { width: 800, height: 1280 }, hasTouch: true },
    { what: 'a tablet on its side', viewport: { width: 1280, height: 800 }, hasTouch: true },
  ];
  for (const locale of ['he-IL', 'en-US']) {
    for (const { what, showKeys, ...options } of layouts) {
      const page = await openPage({ ...options, locale });
      try {
        if (showKeys) await page.click('#show-keyboard');
        const keys = Boolean(showKeys || options.hasTouch);
        assert.equal(await page.isVisible('#touch-keyboard'), keys, `${what}: the keys`);
        const { stops, faults } = await tabOrderFaults(page);
        assert.ok(stops.length > 8 && stops.includes('touch-keyboard') === keys,
          `${locale}, ${what}: Tab comes round to the screen: ${stops}`);
        assert.deepEqual(faults, [], `${locale}, ${what}: ${stops}`);
      } finally {
        await page.context().close();
      }
    }
  }
});

test('each screen of the tour is read from the accessibility tree as the course source writes its texts', async () => {
  const page = await openPage({ locale: 'he-IL' });
  const course = courseSource(path.join(SOURCE, 'course/sample-course.toml'));
  try {
    const screens = [await screenTextRead(page)];
    for (const key of keyPresses(fs.readFileSync(path.join(COURSE, 'tour.keys'), 'utf8'))) {
      await pressKey(page, key);
      if (await page.evaluate(() => tutorPage.running)) screens.push(await screenTextRead(page));
    }
    const shownTogether = (lines, what) =>
      assert.ok(screens.some(screen => lines.every(line => screen.includes(line))), `${what}: ${lines.join(' | ')}`);
    const numbered = (items, leave) => [...items, leave].map((item, i) => `${i + 1}. ${item}`);
    shownTogether([course.title, ...numbered(course.subjects.map(s => s.name), course.leave)], 'the subject menu');
    const subject = course.subjects[0];
    shownTogether([subject.title, ...numbered(subject.chapters.map(c => c.name), subject.leave)], 'a chapter menu');
    const questions = subject.chapters[0].questions;
    for (const [q, question] of questions.entries())
      shownTogether(question.text.filter(Boolean), `question ${q + 1}`);
    shownTogether([`רמז : ${questions[1].hint}`], 'the hint bought');
    assert.ok(questions.some(question =>
      screens.some(screen => question.solution.filter(Boolean).every(line => screen.includes(line)))),
      'a solution shown on a correction');
    // The screen's text is Hebrew, right to left; the canvas is described by it.
    assert.equal(await page.getAttribute('#screen-text', 'lang'), 'he');
    assert.equal(await page.getAttribute('#screen-text', 'dir'), 'rtl');
    assert.equal(await page.getAttribute('#screen', 'aria-describedby'), 'screen-text');
    assert.equal(await page.getAttribute('#screen-news', 'aria-live'), 'polite');
  } finally {
    await page.context().close();
  }
});

test('the reply is announced as it is typed, and each new screen\'s new lines', async () => {
  const page = await openPage();
  try {
    for (const key of keyPresses(THROUGH_INTRODUCTION + '11x=')) await pressKey(page, key);
    assert.equal((await page.textContent('#screen-news')).trim(), '> x=');
    await pressKey(page, { text: '4', codes: 1 });
    assert.equal((await page.textContent('#screen-news')).trim(), '> x=4');
  } finally {
    await page.context().close();
  }
});

// A tablet, held sideways: the keys on the screen stand.
const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true };

const tapCommand = (page, letter) => page.tap(`#touch-keyboard [data-command="${letter}"]`);

test('the hint and leave keys after a typed reply give the screens of c and q typed on an empty line', async () => {
  const page = await openPage(TABLET);
  try {
    const commandsShown = () => page.$$eval('#touch-keyboard [data-command]', keys => keys.map(k => !k.classList.contains('unused')));
    assert.deepEqual(await commandsShown(), [false, false], 'no commands on the title screen');
    for (const key of keyPresses(THROUGH_INTRODUCTION + '11x=5')) await pressKey(page, key);
    assert.deepEqual(await commandsShown(), [true, true]);
    const taken = await keysTaken(page);
    await tapCommand(page, 'c');
    await untilTaken(page, taken + 5);  // three erased, c and Enter
    const hint = runHeadless(TUTOR, courseFolder('hint', COURSE), THROUGH_INTRODUCTION + '11c<Enter>');
    assert.equal(await canvasHash(page), frameHash(hint.screens.at(-1).rgba), 'the hint screen of c on an empty line');
    assert.deepEqual(await commandsShown(), [false, false], 'after the hint a c or q is an answer');

    // The leave key, on the next start.
    await page.click('#start-again');
    await page.click('#confirm-yes');
    await page.waitForFunction(() => tutorPage.starts === 2 && tutorPage.waiting === 'key', null, WAIT);
    await page.focus('#screen');
    for (const key of keyPresses(THROUGH_INTRODUCTION + '11ab')) await pressKey(page, key);
    const typed = await keysTaken(page);
    await tapCommand(page, 'q');
    await untilTaken(page, typed + 4);
    const left = runHeadless(TUTOR, courseFolder('leave', COURSE), THROUGH_INTRODUCTION + '11q<Enter>');
    assert.equal(await canvasHash(page), frameHash(left.screens.at(-1).rgba), 'the chapter menu, the chapter left');
    assert.deepEqual((await page.evaluate(() => tutorPage.trace.filter(e => e.startsWith('key')))).slice(-4),
      ['key 8', 'key 8', 'key 113', 'key 13']);
  } finally {
    await page.context().close();
  }
});

test('a key on the screen answers a click as a tap does, once', async () => {
  const page = await openPage(TABLET);
  try {
    for (const key of keyPresses(THROUGH_INTRODUCTION + '11')) await pressKey(page, key);
    const before = await page.evaluate(() => tutorPage.trace.length);
    const typed = () => page.evaluate(n => tutorPage.trace.slice(n), before);
    await page.tap('#touch-keyboard [data-key="7"]');           // a tap: pointer down, then its click
    await page.click('#touch-keyboard [data-key="8"]');         // a mouse's click
    await page.dispatchEvent('#touch-keyboard [data-key="9"]', 'click');  // a click alone (assistive technology)
    await page.waitForFunction(n => tutorPage.trace.length >= n + 3, before, WAIT);
    assert.deepEqual(await typed(), ['key 55', 'key 56', 'key 57']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the taps took no focus');
  } finally {
    await page.context().close();
  }
});

// axe-core's rules of WCAG 2.2 A and AA and its best practices, on the page as it stands.
async function axeViolations(page, state) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
  }).then(result => result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`)));
  assert.deepEqual(found, [], state);
}

test('axe-core finds no violation in any state the page reaches, in Hebrew and in English', async () => {
  for (const locale of ['he-IL', 'en-US']) {
    const page = await openPage({ ...TABLET, locale });
    try {
      await axeViolations(page, `${locale}: the first screen`);
      for (const key of keyPresses(THROUGH_INTRODUCTION + '11')) await pressKey(page, key);
      await axeViolations(page, `${locale}: a question, the keys on the screen shown`);
      await page.click('#show-text');
      await axeViolations(page, `${locale}: the screen's text shown`);
      await page.click('#show-text');
      await page.focus('#screen');
      for (const key of keyPresses('c<Enter>')) await pressKey(page, key);
      await axeViolations(page, `${locale}: the hint`);
      for (const key of keyPresses('0<Enter>')) await pressKey(page, key);
      await axeViolations(page, `${locale}: the correction`);
      await page.click('#start-again');
      await axeViolations(page, `${locale}: the question before starting again`);
      await page.click('#confirm-no');
      for (const key of keyPresses('<Enter>q<Enter>5')) await pressKey(page, key);
      await axeViolations(page, `${locale}: the subject's report`);
      // Stopped: a course whose question bank is cut short.
      const files = COURSE_FILES.map(name => {
        const bytes = fs.readFileSync(path.join(DEMO, name));
        return { name, mimeType: 'application/octet-stream', buffer: name === 'ftx1.que' ? bytes.subarray(0, 100) : bytes };
      });
      await page.setInputFiles('#course-files', files);
      await page.waitForFunction(() => tutorPage.starts === 2 && tutorPage.waiting === 'key', null, WAIT);
      await page.focus('#screen');
      for (const key of keyPresses(THROUGH_INTRODUCTION + '11')) await pressKey(page, key);
      await page.waitForFunction(() => tutorPage.state === 'stopped', null, WAIT);
      await axeViolations(page, `${locale}: stopped`);
      assert.equal(await page.getAttribute('#console', 'tabindex'), '0', 'the stopped box takes the focus');
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('console')).whiteSpace), 'pre-wrap');
    } finally {
      await page.context().close();
    }
  }
});

test('Start again and another course ask first in a chapter, and No keeps the chapter going', async () => {
  const page = await openPage();
  try {
    await page.click('#start-again');
    await page.waitForFunction(() => tutorPage.starts === 2, null, WAIT);
    assert.equal(await page.isVisible('#confirm'), false, 'no question outside a chapter');
    await untilKeyWait(page);
    await page.focus('#screen');
    for (const key of keyPresses(THROUGH_INTRODUCTION + '11')) await pressKey(page, key);
    await page.click('#start-again');
    assert.equal(await page.isVisible('#confirm'), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'confirm-no');
    assert.match(await page.textContent('#confirm-question'), /chapter is in progress: start again/);
    await page.keyboard.press('Enter');
    assert.equal(await page.isVisible('#confirm'), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'back to the chapter');
    await pressKey(page, { text: 'x', codes: 1 });
    assert.equal(await page.evaluate(() => tutorPage.starts), 2);
  } finally {
    await page.context().close();
  }
});

test('a course file of more than a few megabytes, a zip bomb and an entry unpacking past its size are refused; the course goes on', async () => {
  const page = await openPage();
  try {
    for (const key of keyPresses(THROUGH_INTRODUCTION)) await pressKey(page, key);
    const folder = scratchFolder('bad-input');
    const bomb = makeZip(path.join(folder, 'bomb.zip'), [{ name: 'f_tab.dat', bytes: Buffer.alloc(64 << 20) }]);
    assert.ok(bomb.length < 1 << 20, 'a small archive');
    await page.setInputFiles('#course-files', { name: 'bomb.zip', mimeType: 'application/zip', buffer: Buffer.from(bomb) });
    await page.waitForFunction(() => document.getElementById('files-note').textContent !== '', null, WAIT);
    assert.equal(await page.textContent('#files-note'), 'bomb.zip could not be read: its files are larger than any course.');
    // A bomb that claims a small size: unpacked no further than the size it claims.
    const files = COURSE_FILES.map(name => ({ name, bytes: name === 'f_tab.dat' ? Buffer.alloc(64 << 20) : fs.readFileSync(path.join(COURSE, name)) }));
    const lying = claimSize(makeZip(path.join(folder, 'lying.zip'), files), 'f_tab.dat', 1650);
    await page.setInputFiles('#course-files', { name: 'lying.zip', mimeType: 'application/zip', buffer: Buffer.from(lying) });
    await page.waitForFunction(() => /lying/.test(document.getElementById('files-note').textContent), null, WAIT);
    assert.equal(await page.textContent('#files-note'),
      'lying.zip could not be read: f_tab.dat unpacks to more than the size its archive gives it.');
    await page.setInputFiles('#course-files', { name: 'big.zip', mimeType: 'application/zip', buffer: Buffer.alloc(5 << 20) });
    await page.waitForFunction(() => /too large/.test(document.getElementById('files-note').textContent), null, WAIT);
    assert.equal(await page.textContent('#files-note'),
      'big.zip is too large for a course (5.0 MB; a whole course is far below 4 MB), so it was not loaded.');
    assert.deepEqual(await page.evaluate(() => [tutorPage.starts, tutorPage.course, tutorPage.state]), [1, 'bundled', 'playing']);
    await page.focus('#screen');
    await pressKey(page, { text: '1', codes: 1 });
  } finally {
    await page.context().close();
  }
});

test('phones and tablets either way up: the screen and the keys in view, keys of 44 x 44 px on tablets, no label cut, no layout shift', async () => {
  const sizes = [
    { width: 844, height: 390, phone: true }, { width: 390, height: 844, phone: true },
    { width: 1280, height: 800 }, { width: 800, height: 1280 }, { width: 1024, height: 768 }, { width: 768, height: 1024 },
  ];
  for (const locale of ['he-IL', 'en-US']) {
    for (const size of sizes) {
      const context = await browser.newContext({ locale, viewport: { width: size.width, height: size.height },
        hasTouch: true, isMobile: Boolean(size.phone) });
      await context.addInitScript(() => {
        window.layoutShift = 0;
        new PerformanceObserver(list => {
          for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.layoutShift += entry.value;
        }).observe({ type: 'layout-shift', buffered: true });
      });
      const page = await context.newPage();
      try {
        await page.goto(server.url);
        await page.waitForFunction(() => window.tutorPage && tutorPage.waiting === 'key', null, WAIT);
        await page.evaluate(() => TutorTouchKeyboard.showCommands(document.getElementById('touch-keyboard'), true));
        const fit = await page.evaluate(() => {
          const keys = [...document.querySelectorAll('#touch-keyboard .key')].filter(k => k.offsetParent);
          const box = id => document.getElementById(id).getBoundingClientRect();
          return { narrowest: Math.min(...keys.map(k => k.getBoundingClientRect().width)),
            lowest: Math.min(...keys.map(k => k.getBoundingClientRect().height)),
            cut: keys.filter(k => k.scrollWidth > k.clientWidth + 1 || k.scrollHeight > k.clientHeight + 1).map(k => k.textContent),
            inView: box('screen').bottom <= innerHeight + 0.5 && box('touch-keyboard').bottom <= innerHeight + 0.5 &&
              box('screen').right <= innerWidth + 0.5 && box('touch-keyboard').right <= innerWidth + 0.5,
            shift: window.layoutShift };
        });
        const where = `${locale} at ${size.width} x ${size.height}`;
        assert.ok(fit.inView, `${where}: the screen and the keys in view`);
        assert.deepEqual(fit.cut, [], `${where}: no label cut`);
        assert.ok(fit.lowest >= 44, `${where}: keys ${fit.lowest} px high`);
        if (!size.phone) assert.ok(fit.narrowest >= 44, `${where}: keys ${fit.narrowest} px wide`);
        assert.ok(fit.shift < 0.1, `${where}: layout shift ${fit.shift}`);
      } finally {
        await context.close();
      }
    }
  }
});
