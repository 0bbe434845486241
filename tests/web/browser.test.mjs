// The tutor's web page end to end in headless Chromium: lessons played with keys, screen for
// screen against headless runs of the native tutor with the same keys; the grades kept in the
// browser's storage across reloads; courses and grades files loaded on the page.
//
// Environment: TUTOR_WEB_SITE (the built site), TUTOR_BINARY (the native tutor), TUTOR_COURSE
// (the bundled course's folder), TUTOR_DEMO_COURSE (another course), CHROMIUM (the browser).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import {
  COURSE_FILES, FRAME_HASH_SOURCE, courseFolder, frameHash, gradesFile, keyPresses, makeZip, runHeadless,
  scratchFolder, serve,
} from './support.mjs';

const SITE = path.resolve(process.env.TUTOR_WEB_SITE);
const TUTOR = path.resolve(process.env.TUTOR_BINARY);
const COURSE = path.resolve(process.env.TUTOR_COURSE);
const DEMO = path.resolve(process.env.TUTOR_DEMO_COURSE);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

const THROUGH_INTRODUCTION = '<Space><Space><Space>';
// Subject 1, leave its chapter menu (item 5), the subject report, leave the subjects (item 6),
// the overall report, then the end picture: the previous grades stand in both reports.
const TO_THE_REPORTS = THROUGH_INTRODUCTION + '15<Enter>6<Enter>';
// Signs typed as Alt and their code on the keypad.
const ALT_CODES = { '∩': 239 };
const WAIT = { timeout: 30000, polling: 50 };

let server;
let context;
let page;
let cdp;
// The headless runs' own course folder, which goes the same road as the page's storage.
let road;

before(async () => {
  for (const [name, value] of Object.entries({ SITE, TUTOR, COURSE, DEMO, CHROMIUM }))
    assert.ok(fs.existsSync(value), `${name}: ${value} is missing`);
  server = await serve(SITE);
  context = await chromium.launchPersistentContext(scratchFolder('profile'), {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 900 },
    acceptDownloads: true,
  });
  // Every frame the page draws, as it stands on the canvas once drawn.
  await context.addInitScript({
    content: `(() => {
      const frameHash = ${FRAME_HASH_SOURCE};
      window.drawnFrames = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        put.apply(this, args);
        window.drawnFrames.push(frameHash(this.getImageData(0, 0, 320, 200).data));
      };
    })();`,
  });
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', err => console.error('page error:', err));
  cdp = await context.newCDPSession(page);
  road = courseFolder('road', COURSE);
});

after(async () => {
  await context?.close();
  await server?.close();
});

// Loads the page, or reloads it when it is there: the storage stays.
async function load(action = () => (page.url().startsWith(server.url) ? page.reload() : page.goto(server.url))) {
  await Promise.all([page.waitForEvent('load'), action()]);
  await page.waitForFunction(() => window.tutorPage && window.tutorPage.running, null, WAIT);
}

async function canvasPixels() {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

async function expectScreen(screen) {
  const shown = await canvasPixels();
  let differing = 0;
  let first = -1;
  for (let i = 0; i < shown.length; i += 4) {
    if (shown[i] !== screen.rgba[i] || shown[i + 1] !== screen.rgba[i + 1] || shown[i + 2] !== screen.rgba[i + 2] ||
        shown[i + 3] !== 255) {
      if (first < 0) first = i / 4;
      differing++;
    }
  }
  assert.equal(differing, 0,
    `the canvas differs from ${screen.name} in ${differing} pixels, the first at (${first % 320}, ${Math.floor(first / 320)})`);
}

// Until the page waits for a key on its n-th screen (counting key and pause waits from 1).
async function untilKeyWait(n) {
  await page.waitForFunction(n => tutorPage.waits > n || (tutorPage.waits === n && tutorPage.waiting === 'key'), n, WAIT);
  assert.equal(await page.evaluate(() => tutorPage.waits), n, 'the page has gone past the screen');
}

async function press(key) {
  if (key.press) await page.keyboard.press(key.press === ' ' ? 'Space' : key.press);
  else if (key.text.charCodeAt(0) < 0x80) await page.keyboard.type(key.text);
  else if (ALT_CODES[key.text]) {
    await page.keyboard.down('Alt');
    for (const digit of String(ALT_CODES[key.text])) await page.keyboard.press(`Numpad${digit}`);
    await page.keyboard.up('Alt');
  } else {
    // A character no US key types, as a keyboard of another layout sends it.
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: key.text, text: key.text, unmodifiedText: key.text });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: key.text });
  }
}

// Plays the keys on the page, comparing the canvas at each key wait with the headless run of
// the same keys, then every frame drawn and the whole trace.
async function play(keys, reference) {
  const keyWaits = reference.screens.flatMap((screen, i) => (screen.kind === 'key' ? [i + 1] : []));
  let code = 0;
  for (const key of keyPresses(keys)) {
    await untilKeyWait(keyWaits[code]);
    await expectScreen(reference.screens[keyWaits[code] - 1]);
    await press(key);
    code += key.codes;
  }
  if (reference.status === 120) {  // the keys are used up: the last screen waits for one more
    await untilKeyWait(reference.screens.length);
    await expectScreen(reference.screens[reference.screens.length - 1]);
  } else {
    await page.waitForFunction(status => tutorPage.status === status, reference.status, WAIT);
  }
  const drawn = await page.evaluate(() => window.drawnFrames);
  assert.deepEqual(drawn, reference.screens.map(screen => frameHash(screen.rgba)), 'every frame drawn, keys and pauses');
  assert.deepEqual(await page.evaluate(() => tutorPage.trace), reference.trace);
}

// The grades file through the page's control, or null when the page says there is none.
async function downloadGrades() {
  const download = page.waitForEvent('download', WAIT).catch(() => null);
  await page.click('#download-grades');
  const none = page.waitForFunction(() => /no grades file/.test(document.getElementById('files-note').textContent),
    null, WAIT).then(() => null, () => null);
  const got = await Promise.race([download, none]);
  if (!got) return null;
  assert.equal(got.suggestedFilename(), 'grades');
  return new Uint8Array(fs.readFileSync(await got.path()));
}

async function note() {
  return page.textContent('#files-note');
}

test('a whole lesson along the tour plays as headless, screen for screen, and keeps its grades', async () => {
  await load();
  // The screen: 320 x 200 pixels shown at 4:3, sharp.
  const shape = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, shown: box.width / box.height, shownWidth: box.width,
      rendering: getComputedStyle(canvas).imageRendering };
  });
  assert.equal(shape.width, 320);
  assert.equal(shape.height, 200);
  assert.ok(Math.abs(shape.shown - 4 / 3) < 0.01, `shown at ${shape.shown}:1`);
  assert.ok(shape.shownWidth >= 640, `shown ${shape.shownWidth} pixels wide`);
  assert.equal(shape.rendering, 'pixelated');
  assert.equal(await page.evaluate(() => tutorPage.storage), 'kept');

  const keys = fs.readFileSync(path.join(COURSE, 'tour.keys'), 'utf8');
  const reference = runHeadless(TUTOR, road, keys);
  assert.equal(reference.status, 0, reference.err);
  await untilKeyWait(1);
  assert.equal(await page.evaluate(() => tutorPage.consoleText()), 'No error', 'the graphics status on the console');
  await play(keys, reference);

  // The stop: the console cleared as the program left, the screen back to black.
  assert.equal(await page.evaluate(() => tutorPage.consoleText()), '');
  assert.match(await page.textContent('#status'), /lesson is over/);
  assert.ok((await canvasPixels()).every((v, i) => (i % 4 === 3 ? v === 255 : v === 0)), 'the screen is black');
  // Saved to the storage at start-up (made) and at each subject report.
  assert.ok(await page.evaluate(() => tutorPage.saves) >= 2);
  assert.deepEqual(await downloadGrades(), reference.grades);
});

test('after a reload the reports show the last visit\'s grades from the storage', async () => {
  await load();
  const reference = runHeadless(TUTOR, road, TO_THE_REPORTS);
  assert.equal(reference.status, 120);
  // The reports differ from those of a first visit, so the comparison says something.
  const fresh = runHeadless(TUTOR, courseFolder('fresh', COURSE), TO_THE_REPORTS);
  assert.equal(fresh.screens.length, reference.screens.length);
  const differing = fresh.screens.filter((screen, i) => frameHash(screen.rgba) !== frameHash(reference.screens[i].rgba));
  assert.deepEqual(differing.map(screen => screen.name), ['0008-key.png', '0011-key.png'], 'the two reports');
  await play(TO_THE_REPORTS, reference);
});

test('Hebrew letters and the keypad\'s Alt codes reach the answer line; the page keeps the tutor\'s keys', async () => {
  await load();
  const reference = runHeadless(TUTOR, courseFolder('hebrew', COURSE), THROUGH_INTRODUCTION + '11שא∩x');
  assert.equal(reference.status, 120);
  // To the first question; two Hebrew letters as a Hebrew keyboard sends them, then the sign of pi
  // as Alt held while 239 is typed on the keypad.
  await play(THROUGH_INTRODUCTION + '11שא∩x', reference);
  const trace = await page.evaluate(() => tutorPage.trace);
  assert.deepEqual(trace.slice(-4), ['key 153', 'key 128', 'key 239', 'key 120']);

  // F1-F10, Backspace, Tab and Enter are the tutor's: no help, no reload, no focus moving on.
  await page.evaluate(() => {
    window.leftToTheBrowser = [];
    window.addEventListener('keydown', event => { if (!event.defaultPrevented) leftToTheBrowser.push(event.key); });
    window.stillThisPage = true;
  });
  const kept = ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Backspace', 'Tab', 'Enter'];
  for (const key of [...kept, 'F12']) await page.keyboard.press(key);
  assert.deepEqual(await page.evaluate(() => leftToTheBrowser), ['F12']);
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'F5 did not reload the page');
  await page.waitForFunction(n => tutorPage.trace.length >= n, trace.length + 3, WAIT);
  assert.deepEqual((await page.evaluate(() => tutorPage.trace)).slice(trace.length, trace.length + 3),
    ['key 0', 'key 59', 'key 0'], 'F1 as two codes');
});

test('a grades file restored on the page is the previous grades after the restart', async () => {
  await load();
  await page.setInputFiles('#restore-grades', { name: 'empty', mimeType: 'application/octet-stream', buffer: Buffer.alloc(0) });
  await page.waitForFunction(() => document.getElementById('files-note').textContent !== '', null, WAIT);
  assert.match(await note(), /not a grades file/);

  const grades = gradesFile([[1, 0, 85], [1, 1, 90], [1, 2, 80], [3, 0, 40], [3, 4, 40]]);
  await load(() => page.setInputFiles('#restore-grades', { name: 'grades', mimeType: 'application/octet-stream',
    buffer: Buffer.from(grades) }));
  assert.deepEqual(await downloadGrades(), grades);
  const reference = runHeadless(TUTOR, courseFolder('restored', COURSE, grades), TO_THE_REPORTS);
  await play(TO_THE_REPORTS, reference);
  assert.deepEqual(await downloadGrades(), reference.grades, 'the subject report saved over them');
});

test('another course loads from a zip with its own grade book; the bundled course comes back with its own', async () => {
  await load();
  const bundledGrades = await downloadGrades();
  const folder = scratchFolder('zips');
  const demo = Object.fromEntries(COURSE_FILES.map(name => [name, fs.readFileSync(path.join(DEMO, name))]));

  // Not a whole course: nothing changes.
  const partial = makeZip(path.join(folder, 'partial.zip'),
    COURSE_FILES.filter(name => name !== 'end.pic').map(name => ({ name, bytes: demo[name] })));
  await page.setInputFiles('#course-files', { name: 'partial.zip', mimeType: 'application/zip', buffer: Buffer.from(partial) });
  await page.waitForFunction(() => document.getElementById('files-note').textContent !== '', null, WAIT);
  assert.match(await note(), /end\.pic is missing/);

  // In a folder, some names in capitals as an old system wrote them, some entries stored, other
  // files beside them.
  const entries = COURSE_FILES.map((name, i) => ({
    name: `demo/${i % 3 === 0 ? name.toUpperCase() : name}`, bytes: demo[name], stored: i % 2 === 0,
  }));
  entries.push({ name: 'demo/readme.txt', bytes: Buffer.from('the demonstration course') });
  const zip = makeZip(path.join(folder, 'demo.zip'), entries, 'a course');
  await load(() => page.setInputFiles('#course-files', { name: 'demo.zip', mimeType: 'application/zip', buffer: Buffer.from(zip) }));
  assert.equal(await page.evaluate(() => tutorPage.course), 'loaded');
  assert.match(await page.textContent('#course-name'), /loaded/);
  const keys = THROUGH_INTRODUCTION + '1';
  const demoRun = runHeadless(TUTOR, courseFolder('demo', DEMO), keys);
  await play(keys, demoRun);
  // The grades file the program made at start-up is in the storage, though no subject was left.
  await load();
  assert.deepEqual(await downloadGrades(), demoRun.grades);
  assert.deepEqual(demoRun.grades, new Uint8Array(60).fill(0xff));

  await load(() => page.click('#bundled-course'));
  assert.equal(await page.evaluate(() => tutorPage.course), 'bundled');
  await play('', runHeadless(TUTOR, courseFolder('bundled', COURSE, bundledGrades), ''));
  assert.deepEqual(await downloadGrades(), bundledGrades);
});

test('a course whose question bank is cut short stops with the runtime error report on the page', async () => {
  const files = COURSE_FILES.map(name => {
    const bytes = fs.readFileSync(path.join(DEMO, name));
    return { name, mimeType: 'application/octet-stream', buffer: name === 'ftx1.que' ? bytes.subarray(0, 100) : bytes };
  });
  await load(() => page.setInputFiles('#course-files', files));
  const dir = courseFolder('short', DEMO);
  fs.writeFileSync(path.join(dir, 'ftx1.que'), files.find(file => file.name === 'ftx1.que').buffer);
  const keys = THROUGH_INTRODUCTION + '11';
  const reference = runHeadless(TUTOR, dir, keys);
  assert.notEqual(reference.status, 0);
  assert.notEqual(reference.status, 120);
  await play(keys, reference);
  assert.equal(await page.evaluate(() => tutorPage.consoleText()), reference.out.trimEnd());
  assert.equal((await page.textContent('#messages')).trim(), reference.err.trim());
  assert.match(await page.textContent('#status'), new RegExp(`exit status ${reference.status}`));
});

test('the zip reader takes stored and deflated entries and names what is wrong with a damaged archive', async () => {
  const folder = scratchFolder('zip-reader');
  const read = bytes => page.evaluate(async base64 => {
    const data = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    try {
      return (await TutorZip.readZip(data)).map(file => `${file.name}:${file.bytes.length}:${file.bytes[0]}`);
    } catch (err) {
      return `error: ${err.message}`;
    }
  }, Buffer.from(bytes).toString('base64'));
  const big = Buffer.alloc(5000, 7);
  const good = makeZip(path.join(folder, 'good.zip'), [
    { name: 'a/one', bytes: Buffer.from([1, 2, 3]), stored: true },
    { name: 'a/two', bytes: big },
    { name: 'empty', bytes: Buffer.alloc(0) },
  ], 'a comment');
  assert.deepEqual(await read(good), ['a/one:3:1', 'a/two:5000:7', 'empty:0:undefined']);
  assert.match(await read(Buffer.from('not an archive at all, only text')), /not a zip archive/);
  const damaged = Buffer.from(good);
  damaged[damaged.indexOf(Buffer.from([1, 2, 3]))] = 9;  // the stored entry's first byte
  assert.match(await read(damaged), /a\/one is damaged/);
  assert.match(await read(good.subarray(0, good.length - 30)), /not a zip archive/);
});

test('without the browser\'s storage the tutor runs all the same and says that the grades will not be kept', async () => {
  const alone = await context.newPage();
  try {
    await alone.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await alone.goto(server.url);
    await alone.waitForFunction(() => window.tutorPage && tutorPage.waiting === 'key', null, WAIT);
    assert.equal(await alone.evaluate(() => tutorPage.storage), 'none');
    assert.match(await alone.textContent('#messages'), /keeps no storage/);
    await alone.keyboard.press('Space');
    await alone.waitForFunction(() => tutorPage.waits === 2 && tutorPage.waiting === 'key', null, WAIT);
    assert.equal(await alone.evaluate(() => FS.readFile('grades').length), 60, 'the grades file, in memory');
    assert.equal(await alone.evaluate(() => tutorPage.saves), 0);
  } finally {
    await alone.close();
  }
});
