// The tutor's web page end to end in headless Chromium: lessons played with keys and with the
// keys on the screen, screen for screen against headless runs of the native tutor with the same
// keys; the grades kept in the browser's storage across reloads and restarts; courses and grades
// files loaded on the page; the page's two languages, its fit on the screen, its use offline.
//
// Environment: TUTOR_WEB_SITE (the built site), TUTOR_WEB_SITE_TWO (a site built with two
// courses: the sample as "sample", the demonstration course as "demo"), TUTOR_BINARY (the
// native tutor), TUTOR_COURSE (the bundled course's folder), TUTOR_DEMO_COURSE (another
// course), CHROMIUM (the browser); TUTOR_WEB_SCREENSHOTS, when set, a folder for the page's
// screenshots in both languages.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import {
  COURSE_FILES, courseFolder, filesUnder, frameHash, gradesFile, keyPresses, makeZip, plainFolder, runHeadless,
  watchFrames, scratchFolder, serve,
} from './support.mjs';

const SITE = path.resolve(process.env.TUTOR_WEB_SITE);
const SITE_TWO = path.resolve(process.env.TUTOR_WEB_SITE_TWO);
const TUTOR = path.resolve(process.env.TUTOR_BINARY);
const COURSE = path.resolve(process.env.TUTOR_COURSE);
const DEMO = path.resolve(process.env.TUTOR_DEMO_COURSE);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const SCREENSHOTS = process.env.TUTOR_WEB_SCREENSHOTS ? path.resolve(process.env.TUTOR_WEB_SCREENSHOTS) : null;
const BROWSER_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

const THROUGH_INTRODUCTION = '<Space><Space><Space>';
// Subject 1, leave its chapter menu (item 5), the subject report, leave the subjects (item 6),
// the overall report, then the end picture: the previous grades stand in both reports.
const TO_THE_REPORTS = THROUGH_INTRODUCTION + '15<Enter>6<Enter>';
// Signs typed as Alt and their code on the keypad.
const ALT_CODES = { '∩': 239 };
const WAIT = { timeout: 30000, polling: 50 };

let server;
let context;
// The page the helpers below act on: the persistent profile's, or for a while another
// (withPage).
let page;
let cdp;
let browser;  // for contexts of their own: a touch screen, another language, a fresh storage
// The headless runs' own course folder, which goes the same road as the page's storage.
let road;

before(async () => {
  for (const [name, value] of Object.entries({ SITE, SITE_TWO, TUTOR, COURSE, DEMO, CHROMIUM }))
    assert.ok(fs.existsSync(value), `${name}: ${value} is missing`);
  server = await serve(SITE);
  context = await chromium.launchPersistentContext(scratchFolder('profile'), {
    executablePath: CHROMIUM,
    headless: true,
    args: BROWSER_ARGS,
    viewport: { width: 1280, height: 900 },
    locale: 'en-US',
    acceptDownloads: true,
  });
  await watchFrames(context);
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', err => console.error('page error:', err));
  cdp = await context.newCDPSession(page);
  road = courseFolder('road', COURSE);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: BROWSER_ARGS });
});

after(async () => {
  await context?.close();
  await browser?.close();
  await server?.close();
});

// A context of its own (a fresh storage), its frames watched, and a page in it.
async function newTab(options = {}) {
  const own = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US', acceptDownloads: true,
    ...options });
  await watchFrames(own);
  const tab = await own.newPage();
  tab.on('pageerror', err => console.error('page error:', err));
  return tab;
}

// Runs the steps with the helpers acting on another page.
async function withPage(other, steps) {
  const before = page;
  page = other;
  try {
    return await steps();
  } finally {
    page = before;
  }
}

// Loads the page, or reloads it when it is there: the storage stays.
async function load(action = () => (page.url().startsWith(server.url) ? page.reload() : page.goto(server.url))) {
  await Promise.all([page.waitForEvent('load'), action()]);
  await page.waitForFunction(() => window.tutorPage && window.tutorPage.running, null, WAIT);
}

// Does what starts the tutor again on the page, without a reload, and waits for the new start.
async function restarted(action) {
  const starts = await page.evaluate(() => {
    window.drawnFrames = [];
    window.stillThisPage = true;
    return tutorPage.starts;
  });
  await action();
  await page.waitForFunction(n => tutorPage.starts > n && tutorPage.running, starts, WAIT);
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'the page was not reloaded');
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

// Plays the keys on the page (pressed on the keyboard, or as given), comparing the canvas at
// each key wait with the headless run of the same keys, then every frame drawn and the whole
// trace.
async function play(keys, reference, pressed = press) {
  const keyWaits = reference.screens.flatMap((screen, i) => (screen.kind === 'key' ? [i + 1] : []));
  let code = 0;
  for (const key of keyPresses(keys)) {
    if (code >= keyWaits.length) break;  // the program has ended: the keys after are not taken
    await untilKeyWait(keyWaits[code]);
    await expectScreen(reference.screens[keyWaits[code] - 1]);
    await pressed(key);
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
async function downloadGrades(name = 'grades-sample') {
  const download = page.waitForEvent('download', WAIT).catch(() => null);
  await page.click('#download-grades');
  const none = page.waitForFunction(() => /no grades file/.test(document.getElementById('files-note').textContent),
    null, WAIT).then(() => null, () => null);
  const got = await Promise.race([download, none]);
  if (!got) return null;
  assert.equal(got.suggestedFilename(), name);
  return new Uint8Array(fs.readFileSync(await got.path()));
}

// Another course chosen on the picker and switched to with its button.
async function chooseCourse(tab, value) {
  await tab.selectOption('#course-picker', value);
  await tab.click('#switch-course');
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
  assert.equal(await page.evaluate(() => tutorPage.state), 'ended');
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
  assert.ok(differing.length > 0, 'the reports show grades');
  for (const screen of differing) assert.ok(['0008-key.png', '0011-key.png'].includes(screen.name), `${screen.name} is a report`);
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

  // F1-F10, Backspace and Enter are the tutor's: no help, no reload. Tab leaves the screen for the
  // page's controls (and Shift+Tab comes back), the tutor taking neither.
  await page.evaluate(() => {
    window.leftToTheBrowser = [];
    window.addEventListener('keydown', event => { if (!event.defaultPrevented) leftToTheBrowser.push(event.key); });
    window.stillThisPage = true;
  });
  const kept = ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Backspace', 'Enter'];
  for (const key of [...kept, 'F12', 'Tab']) await page.keyboard.press(key);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab left the screen');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Shift+Tab came back');
  assert.deepEqual(await page.evaluate(() => leftToTheBrowser), ['F12', 'Tab', 'Shift', 'Tab']);
  assert.equal(await page.evaluate(() => window.stillThisPage), true, 'F5 did not reload the page');
  await page.waitForFunction(n => tutorPage.trace.length >= n, trace.length + 3, WAIT);
  assert.deepEqual((await page.evaluate(() => tutorPage.trace)).slice(trace.length, trace.length + 3),
    ['key 0', 'key 59', 'key 0'], 'F1 as two codes');
});

test('a grades file restored on the page is the previous grades after the restart; another size only when confirmed', async () => {
  await load();
  const before = await downloadGrades();
  const restore = (name, bytes) =>
    page.setInputFiles('#restore-grades', { name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
  // Of another size than 60 bytes: refused with what a grades file is, unless restored all the same.
  for (const [name, size] of [['empty', 0], ['notes.txt', 5], ['grades-long', 61]]) {
    await restore(name, Buffer.alloc(size, 0x41));
    await page.waitForFunction(() => document.getElementById('files-note').textContent !== '', null, WAIT);
    assert.equal(await note(),
      `${name} is not a grades file: a grades file is the 60-byte file the tutor keeps beside the course, and this ` +
      `one has ${size} bytes. You may restore it all the same; the tutor reads what it holds.`);
    assert.equal(await page.isVisible('#restore-anyway'), true);
    assert.deepEqual(await downloadGrades(), before, 'nothing restored');
  }
  // Five bytes restored all the same: the tutor reads them as it reads any short grades file.
  const short = new Uint8Array([0x31, 0x32, 0x0d, 0x0a, 0x33]);
  await restore('notes.txt', short);
  await page.waitForSelector('#restore-anyway', { state: 'visible', ...WAIT });
  await restarted(() => page.click('#restore-anyway'));
  assert.equal(await page.isVisible('#restore-anyway'), false);
  const shortRun = runHeadless(TUTOR, courseFolder('short-grades', COURSE, short), TO_THE_REPORTS);
  await play(TO_THE_REPORTS, shortRun);

  const grades = gradesFile([[1, 0, 85], [1, 1, 90], [1, 2, 80], [3, 0, 40], [3, 4, 40]]);
  await restarted(() => restore('grades', grades));
  assert.equal(await note(), '');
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
  // Two names of one file, differing only in case: both named, nothing changes.
  const twins = makeZip(path.join(folder, 'twins.zip'), [...COURSE_FILES.map(name => ({ name, bytes: demo[name] })),
    { name: 'F_TAB.DAT', bytes: demo['f_tab.dat'] }]);
  await page.evaluate(() => { document.getElementById('files-note').textContent = ''; });
  await page.setInputFiles('#course-files', { name: 'twins.zip', mimeType: 'application/zip', buffer: Buffer.from(twins) });
  await page.waitForFunction(() => document.getElementById('files-note').textContent !== '', null, WAIT);
  assert.equal(await note(), 'That is more than one course: f_tab.dat, F_TAB.DAT came twice.');

  // In a folder, some names in capitals as an old system wrote them, some entries stored, other
  // files beside them.
  const entries = COURSE_FILES.map((name, i) => ({
    name: `demo/${i % 3 === 0 ? name.toUpperCase() : name}`, bytes: demo[name], stored: i % 2 === 0,
  }));
  entries.push({ name: 'demo/readme.txt', bytes: Buffer.from('the demonstration course') });
  const zip = makeZip(path.join(folder, 'demo.zip'), entries, 'a course');
  await restarted(() => page.setInputFiles('#course-files', { name: 'demo.zip', mimeType: 'application/zip', buffer: Buffer.from(zip) }));
  assert.equal(await page.evaluate(() => tutorPage.course), 'loaded');
  // The picker offers the bundled courses, the sample first, and the loaded one last.
  const choices = await page.$$eval('#course-picker option', options => options.map(o => [o.value, o.textContent]));
  assert.deepEqual(choices[0], ['bundled/sample', '4–5 units']);
  assert.deepEqual(choices[choices.length - 1], ['loaded', 'Loaded course: demo']);
  assert.equal(await page.inputValue('#course-picker'), 'loaded');
  const keys = THROUGH_INTRODUCTION + '1';
  const demoRun = runHeadless(TUTOR, courseFolder('demo', DEMO), keys);
  await play(keys, demoRun);
  // The grades file the program made at start-up is in the storage, though no subject was left.
  await load();
  assert.deepEqual(await downloadGrades('grades-demo'), demoRun.grades);
  assert.deepEqual(demoRun.grades, new Uint8Array(60).fill(0xff));

  await restarted(() => chooseCourse(page, 'bundled/sample'));
  assert.equal(await page.evaluate(() => tutorPage.course), 'bundled');
  await play('', runHeadless(TUTOR, courseFolder('bundled', COURSE, bundledGrades), ''));
  assert.deepEqual(await downloadGrades(), bundledGrades);

  // A loaded course's name, made safe as a file name, names its grades file.
  await restarted(() => page.setInputFiles('#course-files', { name: 'קורס שלי (2).zip', mimeType: 'application/zip',
    buffer: Buffer.from(zip) }));
  assert.equal(await page.inputValue('#course-picker'), 'loaded');
  await play('<Space>', runHeadless(TUTOR, courseFolder('demo-again', DEMO), '<Space>'));  // past the title: the grades file made
  assert.deepEqual(await downloadGrades('grades-קורס-שלי-2'), demoRun.grades);
  await restarted(() => chooseCourse(page, 'bundled/sample'));
});

test('a course whose question bank is cut short stops with the runtime error report on the page', async () => {
  const files = COURSE_FILES.map(name => {
    const bytes = fs.readFileSync(path.join(DEMO, name));
    return { name, mimeType: 'application/octet-stream', buffer: name === 'ftx1.que' ? bytes.subarray(0, 100) : bytes };
  });
  await restarted(() => page.setInputFiles('#course-files', files));
  const dir = courseFolder('short', DEMO);
  fs.writeFileSync(path.join(dir, 'ftx1.que'), files.find(file => file.name === 'ftx1.que').buffer);
  const keys = THROUGH_INTRODUCTION + '11';
  const reference = runHeadless(TUTOR, dir, keys);
  assert.notEqual(reference.status, 0);
  assert.notEqual(reference.status, 120);
  await play(keys, reference);
  assert.equal(await page.evaluate(() => tutorPage.consoleText()), reference.out.trimEnd());
  assert.equal((await page.textContent('#messages')).trim(), reference.err.trim());
  assert.equal(await page.evaluate(() => tutorPage.state), 'stopped');
  assert.equal(reference.status, 100);
  assert.equal(await page.textContent('#status'),
    'The tutor stopped: ftx1.que is too short: it is damaged or cut short. (exit status 100)');
  assert.equal(await page.isVisible('#console'), true, 'the console box shows the report');
  await restarted(() => chooseCourse(page, 'bundled/sample'));
});

test('the zip reader takes stored and deflated entries and names what is wrong with a damaged archive', async () => {
  const folder = scratchFolder('zip-reader');
  const read = bytes => page.evaluate(async base64 => {
    const data = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    try {
      return (await TutorZip.readZip(data)).map(file => `${file.name}:${file.bytes.length}:${file.bytes[0]}`);
    } catch (err) {
      return `error: ${err.reason} ${err.entry}`.trim();
    }
  }, Buffer.from(bytes).toString('base64'));
  const big = Buffer.alloc(5000, 7);
  const good = makeZip(path.join(folder, 'good.zip'), [
    { name: 'a/one', bytes: Buffer.from([1, 2, 3]), stored: true },
    { name: 'a/two', bytes: big },
    { name: 'empty', bytes: Buffer.alloc(0) },
  ], 'a comment');
  assert.deepEqual(await read(good), ['a/one:3:1', 'a/two:5000:7', 'empty:0:undefined']);
  assert.equal(await read(Buffer.from('not an archive at all, only text')), 'error: notZip');
  const damaged = Buffer.from(good);
  damaged[damaged.indexOf(Buffer.from([1, 2, 3]))] = 9;  // the stored entry's first byte
  assert.equal(await read(damaged), 'error: checksum a/one');
  assert.equal(await read(good.subarray(0, good.length - 30)), 'error: notZip');
  // On the page, in the page's words.
  await page.setInputFiles('#course-files', { name: 'damaged.zip', mimeType: 'application/zip', buffer: damaged });
  await page.waitForFunction(() => document.getElementById('files-note').textContent !== '', null, WAIT);
  assert.equal(await note(), 'damaged.zip could not be read: a/one is damaged (its check sum differs).');
});

test('without the browser\'s storage the tutor runs all the same and says that the grades will not be kept', async () => {
  const alone = await context.newPage();
  try {
    await alone.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await alone.goto(server.url);
    await alone.waitForFunction(() => window.tutorPage && tutorPage.waiting === 'key', null, WAIT);
    assert.equal(await alone.evaluate(() => tutorPage.storage), 'none');
    assert.match(await alone.textContent('#notice'), /keeps no storage/);
    await alone.keyboard.press('Space');
    await alone.waitForFunction(() => tutorPage.waits === 2 && tutorPage.waiting === 'key', null, WAIT);
    assert.equal(await alone.evaluate(() => tutorPage.readFile('grades').length), 60, 'the grades file, in memory');
    assert.equal(await alone.evaluate(() => tutorPage.saves), 0);
    // Started again, the tutor has the grades of the start before: a grades file restored, then
    // Start again.
    const grades = gradesFile([[2, 0, 70], [2, 3, 70]]);
    await withPage(alone, async () => {
      await restarted(() => alone.setInputFiles('#restore-grades', { name: 'grades', mimeType: 'application/octet-stream',
        buffer: Buffer.from(grades) }));
      await restarted(() => alone.click('#start-again'));
    });
    assert.deepEqual(await alone.evaluate(() => [...tutorPage.readFile('grades')]), [...grades]);
  } finally {
    await alone.close();
  }
});

// Chapter 1.1 of the sample course played along the tour's answers, back at its chapter menu.
const CHAPTER_PLAYED = THROUGH_INTRODUCTION + '11x=1<Enter>c<Enter>x = 10<Enter>x=3,y=1<Enter><Enter>a=3<Enter>x=-4<Enter>';

test('a page hidden or closed after a chapter keeps the grade book as leaving the subject would, and shows the saves', async () => {
  const reference = runHeadless(TUTOR, courseFolder('closing', COURSE), CHAPTER_PLAYED);
  assert.equal(reference.status, 120, reference.err);
  // What leaving the subject saves.
  const left = runHeadless(TUTOR, courseFolder('closing-left', COURSE), CHAPTER_PLAYED + '5');
  assert.equal(left.status, 120, left.err);
  const subjectGrade = left.grades[0] | (left.grades[1] << 8);
  assert.ok(subjectGrade > 0 && subjectGrade <= 100, `subject 1's grade: ${subjectGrade}`);
  const history = () => page.evaluate(() => new TextDecoder().decode(tutorPage.readFile('grades-history.csv')));

  // Hidden (another tab taken, the window minimised): saved at once, and the lesson goes on.
  const tab = await newTab();
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(server.url));
      await play(CHAPTER_PLAYED, reference);
      const hide = () => tab.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const saves = await tab.evaluate(() => tutorPage.saves);
      await hide();
      await tab.waitForFunction(n => tutorPage.saves > n, saves, WAIT);
      assert.deepEqual(await tab.evaluate(() => [...tutorPage.readFile('grades')]), [...left.grades]);
      assert.equal((await history()).split('\n').filter(Boolean).length, 2, 'the columns\' names and one save');
      await hide();
      assert.equal((await history()).split('\n').filter(Boolean).length, 2, 'hidden again with nothing new: no save');
      assert.equal(await tab.evaluate(() => tutorPage.waiting), 'key', 'the lesson waits on');
      // The record of progress: the save, as a chart and a table.
      await tab.click('#show-progress');
      assert.equal(await tab.evaluate(() => document.getElementById('progress').open), true);
      const rows = await tab.$$eval('#progress-table tbody tr', trs => trs.map(tr => [...tr.cells].map(td => td.textContent)));
      assert.equal(rows.length, 1);
      assert.deepEqual(rows[0].slice(1), [String(subjectGrade), '–', '–', '–', '–']);
      assert.match(rows[0][0], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
      await tab.click('#progress button');
      assert.equal(await tab.evaluate(() => document.getElementById('progress').open), false);
    });
  } finally {
    await tab.context().close();
  }

  // Closed: the next visit finds the grades saved.
  const closing = await newTab();
  const own = closing.context();
  try {
    await withPage(closing, async () => {
      await load(() => closing.goto(server.url));
      await play(CHAPTER_PLAYED, reference);
    });
    await closing.close({ runBeforeUnload: true });
    const next = await own.newPage();
    await withPage(next, async () => {
      await load(() => next.goto(server.url));
      assert.deepEqual(await next.evaluate(() => [...tutorPage.readFile('grades')]), [...left.grades]);
      assert.equal((await history()).split('\n').filter(Boolean).length, 2);
      assert.equal(await next.evaluate(() => tutorPage.progress.length), 1);
    });
  } finally {
    await own.close();
  }
});

// The first chapter left at once with q (its grade 0), then the subject: the subject report
// saves the grade.
const LEAVE_A_CHAPTER = THROUGH_INTRODUCTION + '11q<Enter>5<Enter>';

test('Start again restarts the tutor without a reload, also in a pause, and the next start reads the grades the last one wrote', async () => {
  const tab = await newTab();
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(server.url));
      const folder = courseFolder('again', COURSE);
      const first = runHeadless(TUTOR, folder, LEAVE_A_CHAPTER);
      assert.equal(first.status, 120);
      await play(LEAVE_A_CHAPTER, first);
      assert.deepEqual(await downloadGrades(), first.grades);

      // Started again while the tutor pauses: the pause of the start before ends in nothing.
      await restarted(() => tab.click('#start-again'));
      assert.equal(await tab.evaluate(() => tutorPage.starts), 2);
      for (const key of ['Space', 'Space', 'Space', '1']) await tab.keyboard.press(key);
      await tab.waitForFunction(() => tutorPage.waiting === 'pause', null, WAIT);
      assert.match(await tab.textContent('#status'), /A moment/);
      await restarted(() => tab.click('#start-again'));

      // The reports show the grade the first start saved.
      const reference = runHeadless(TUTOR, folder, TO_THE_REPORTS);
      const fresh = runHeadless(TUTOR, courseFolder('again-fresh', COURSE), TO_THE_REPORTS);
      assert.ok(reference.screens.some((screen, i) => frameHash(screen.rgba) !== frameHash(fresh.screens[i].rgba)),
        'the grade shows on a report');
      await play(TO_THE_REPORTS, reference);
      await tab.waitForTimeout(2500);  // longer than the abandoned pause
      assert.deepEqual(await tab.evaluate(() => window.drawnFrames.length), reference.screens.length, 'no frame drawn since');
      assert.equal(await tab.evaluate(() => tutorPage.state), 'playing');
      assert.match(await tab.textContent('#status'), /Your turn/);
    });
  } finally {
    await tab.context().close();
  }
});

// A lesson on the keys on the screen: every character, digit and sign kind, the final letters,
// Backspace and Enter, the hint (c) and leaving the chapter (q) typed as letters (their own keys,
// which give the command with its Enter whatever is typed: access.test.mjs).
const TOUCH_LESSON = THROUGH_INTRODUCTION + '11שaπ(2^3)-1*4/5=.,+ךםןףץ<Backspace><Enter><Enter>c<Enter><Enter>zy<Enter>' +
  '<Enter>q<Enter>';

// Taps the key on the screen for a key of a key script.
async function tap(key) {
  const name = key.press || key.text;
  const selector = `#touch-keyboard [data-key="${name}"]`;
  if (!(await page.isVisible(selector))) await page.tap('#touch-keyboard [data-action=letters]');
  await page.tap(selector);
}

test('the keys on the screen play a lesson by touch alone, as the keyboard does; no focus taken, no scroll', async () => {
  // A phone held sideways: touch, a small screen; the tutor's screen takes the width.
  const tab = await newTab({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(server.url));
      assert.equal(await tab.isVisible('#touch-keyboard'), true, 'the keys stand on a touch screen');
      // The screen as tall as the window, the keys beside it.
      assert.deepEqual(await tab.evaluate(() => {
        const screen = document.getElementById('screen').getBoundingClientRect();
        const keys = document.getElementById('touch-keyboard').getBoundingClientRect();
        return [Math.round(screen.height), screen.right <= keys.left || keys.right <= screen.left];
      }), [390, true]);
      // Every key of the code page's Hebrew letters, 22 and the final forms, once each.
      const hebrew = await tab.$$eval('#touch-keyboard [data-group=hebrew] [data-key]', keys => keys.map(k => k.dataset.key));
      assert.deepEqual([...hebrew].sort(), [...'אבגדהוזחטיךכלםמןנסעףפץצקרשת']);
      assert.equal((await tab.$$eval('#touch-keyboard [data-group=latin] [data-key]', keys => keys.map(k => k.dataset.key)))
        .sort().join(''), 'abcdefghijklmnopqrstuvwxyz');
      assert.equal(await tab.textContent('#touch-keyboard [data-key="π"]'), 'π');
      assert.equal(await tab.textContent('#touch-keyboard [data-text=keyLeave]'), 'q · leave the chapter');
      assert.equal(await tab.textContent('#touch-keyboard [data-text=keyHint]'), 'c · buy a hint (5 points)');

      await tab.locator('#touch-keyboard').scrollIntoViewIfNeeded();
      await tab.evaluate(async () => {
        await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));  // its scroll event
        document.getElementById('screen').focus({ preventScroll: true });
        window.scrolled = 0;
        window.addEventListener('scroll', () => window.scrolled++);
        window.scrollAtStart = window.scrollY;
      });
      const reference = runHeadless(TUTOR, courseFolder('touch', COURSE), TOUCH_LESSON);
      assert.equal(reference.status, 120);
      await play(TOUCH_LESSON, reference, tap);
      // One code a tap: the trace holds exactly the reference's keys (play compares it).
      const after = await tab.evaluate(() => ({ focused: document.activeElement.id, scrolled: window.scrolled,
        moved: window.scrollY - window.scrollAtStart }));
      assert.deepEqual(after, { focused: 'screen', scrolled: 0, moved: 0 });
      assert.match(await tab.textContent('#status'), /keys on the page/);
    });
  } finally {
    await tab.context().close();
  }
});

test('every key on the screen gives the code of the character it names, as a key script does', async () => {
  // All the keys that type a character, on the first question's answer line, a line at a time
  // and erased with the Backspace key, screen for screen against the same keys headless.
  const tab = await newTab({ hasTouch: true });
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(server.url));
      const characters = await tab.$$eval('#touch-keyboard [data-key]', keys => keys
        .filter(k => k.dataset.key.length === 1 && !(k.dataset.key in { q: 1, c: 1 } && k.dataset.text))
        .map(k => k.dataset.key));
      assert.equal(characters.length, 10 + 11 + 27 + 26 + 1, 'digits, signs with π, Hebrew, Latin letters, space');
      let keys = THROUGH_INTRODUCTION + '11';
      for (let i = 0; i < characters.length; i += 20) {
        const line = characters.slice(i, i + 20);
        keys += line.join('') + '<Backspace>'.repeat(line.length);
      }
      const reference = runHeadless(TUTOR, courseFolder('every-key', COURSE), keys);
      assert.equal(reference.status, 120);
      await play(keys, reference, tap);
    });
  } finally {
    await tab.context().close();
  }
});

// Every key of a table of texts, nested ones by their dotted path.
function textKeys(table, prefix = '') {
  return Object.entries(table).flatMap(([key, value]) =>
    (value && typeof value === 'object' && !Array.isArray(value) ? textKeys(value, `${prefix}${key}.`) : [prefix + key]));
}

// The page's texts as they stand: the page's language and direction, and each text element's words.
async function shownTexts(tab) {
  return tab.evaluate(() => ({
    lang: document.documentElement.lang,
    dir: document.documentElement.dir,
    title: document.title,
    texts: Object.fromEntries([...document.querySelectorAll('[data-text]')].map(e => [e.dataset.text, e.textContent])),
    status: document.getElementById('status').textContent,
    help: document.getElementById('help').textContent,
    canvas: getComputedStyle(document.getElementById('screen')).transform,
  }));
}

test('the page speaks Hebrew right to left, or English, by the browser\'s language; the choice on the page is kept', async () => {
  const tab = await newTab({ locale: 'he-IL' });
  try {
    await tab.goto(server.url);
    await tab.waitForFunction(() => tutorPage.state === 'playing', null, WAIT);
    const tables = await tab.evaluate(() => TutorTexts.tables);
    assert.deepEqual(textKeys(tables.he).sort(), textKeys(tables.en).sort(), 'every text in both languages');

    const hebrew = await shownTexts(tab);
    assert.equal(hebrew.lang, 'he');
    assert.equal(hebrew.dir, 'rtl');
    assert.equal(hebrew.title, 'מורה למתמטיקה');
    assert.equal(hebrew.status, 'תורך: הקלידו במקלדת (כשהמסך מסומן; לחצו עליו או הגיעו אליו ב-Tab).');
    assert.equal(hebrew.texts.startAgain, 'התחלה מחדש');
    assert.equal(hebrew.canvas, 'none', 'the screen is not mirrored');
    assert.equal(await tab.isVisible('#console'), false, 'the start-up status alone shows no console');
    assert.equal(await tab.evaluate(() => tutorPage.consoleText()), 'No error');

    await tab.click('#language');
    const english = await shownTexts(tab);
    assert.equal(english.lang, 'en');
    assert.equal(english.dir, 'ltr');
    assert.equal(english.status, 'Your turn: type on the keyboard (while the screen has the focus: click it or Tab to it).');
    assert.equal(english.texts.startAgain, 'Start again');
    // Each text in its own words in each language, but the names of the other language.
    for (const [key, words] of Object.entries(english.texts)) {
      assert.ok(words.trim() !== '', `${key} is said`);
      if (!['keyEnter', 'keyLetters', 'keyLettersHebrew'].includes(key))
        assert.notEqual(words, hebrew.texts[key], `${key} in English`);
    }
    assert.notEqual(english.help, hebrew.help);
    await tab.reload();
    await tab.waitForFunction(() => tutorPage.state === 'playing', null, WAIT);
    assert.equal((await shownTexts(tab)).lang, 'en', 'the choice is remembered');
    await tab.click('#language');
    assert.equal((await shownTexts(tab)).lang, 'he');
  } finally {
    await tab.context().close();
  }
  // A browser in English, of no choice on the page: English.
  const other = await newTab({ locale: 'en-GB' });
  try {
    await other.goto(server.url);
    assert.equal((await shownTexts(other)).lang, 'en');
  } finally {
    await other.context().close();
  }
});

test('the screen and its controls fit 1280 x 800 and 1366 x 768 without scrolling, in both languages', async () => {
  for (const locale of ['he-IL', 'en-US']) {
    const tab = await newTab({ locale });
    try {
      await tab.goto(server.url);
      await tab.waitForFunction(() => tutorPage.state === 'playing', null, WAIT);
      for (const viewport of [{ width: 1280, height: 800 }, { width: 1366, height: 768 }]) {
        await tab.setViewportSize(viewport);
        const fit = await tab.evaluate(() => {
          const screen = document.getElementById('screen').getBoundingClientRect();
          const last = document.getElementById('help-box').getBoundingClientRect();
          return { height: document.documentElement.scrollHeight, width: document.documentElement.scrollWidth,
            screenWidth: screen.width, screenBottom: screen.bottom, helpBottom: last.bottom };
        });
        const where = `${locale} at ${viewport.width} x ${viewport.height}`;
        assert.ok(fit.height <= viewport.height, `${where}: the page is ${fit.height} px tall`);
        assert.ok(fit.width <= viewport.width, `${where}: the page is ${fit.width} px wide`);
        assert.ok(fit.helpBottom <= viewport.height, `${where}: the help ends at ${fit.helpBottom}`);
        assert.ok(fit.screenWidth >= 900, `${where}: the screen is ${fit.screenWidth} px wide`);
      }
      if (SCREENSHOTS) {
        // The page at the subject menu, for the README.
        await tab.setViewportSize({ width: 1280, height: 800 });
        await withPage(tab, () => play(THROUGH_INTRODUCTION,
          runHeadless(TUTOR, courseFolder('shot', COURSE), THROUGH_INTRODUCTION)));
        fs.mkdirSync(SCREENSHOTS, { recursive: true });
        await tab.screenshot({ path: path.join(SCREENSHOTS, `web-page-${locale.slice(0, 2)}.png`) });
      }
    } finally {
      await tab.context().close();
    }
  }
});

test('after the first visit the page and its course start with no network; the page can be installed', async () => {
  // Installable (asked of the profile's page: a context without a profile installs nothing).
  await load();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'installable');

  const tab = await newTab();
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(server.url));
      // The service worker has kept every file of the pupils' page, under the version the build
      // wrote; the studio's it keeps once the studio asks.
      const kept = await tab.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return { active: Boolean(registration.active), names,
          files: (await cache.keys()).map(request => new URL(request.url).pathname.slice(1)).sort() };
      });
      const worker = fs.readFileSync(path.join(SITE, 'service-worker.js'), 'utf8');
      assert.equal(kept.active, true);
      assert.deepEqual(kept.names, [/const CACHE = '([^']+)'/.exec(worker)[1]]);
      assert.ok(keptLater(SITE).includes('studio.html'));
      assert.deepEqual(kept.files, filesUnder(SITE)
        .filter(name => name !== 'service-worker.js' && !name.endsWith('.gz') && !keptLater(SITE).includes(name)).sort());

      const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
      assert.equal(manifest.lang, 'he');
      assert.ok(manifest.icons.every(icon => fs.existsSync(path.join(SITE, icon.src))));

      await tab.context().setOffline(true);
      try {
        await load(() => tab.reload());
        const reference = runHeadless(TUTOR, courseFolder('offline', COURSE), THROUGH_INTRODUCTION + '1');
        await play(THROUGH_INTRODUCTION + '1', reference);
        const data = fs.readdirSync(SITE).find(name => /^tutor\.[0-9a-f]{8}\.data$/.test(name));
        assert.equal(await tab.evaluate(name => fetch(`${name}?no-such-thing`).then(r => r.ok), data), true,
          'the course comes from the cache');
      } finally {
        await tab.context().setOffline(false);
      }
    });
  } finally {
    await tab.context().close();
  }
});

// Until what the page works out (maybe asynchronously) holds.
async function until(tab, predicate, arg) {
  const deadline = Date.now() + WAIT.timeout;
  while (!(await tab.evaluate(predicate, arg))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${predicate}`);
    await new Promise(done => setTimeout(done, WAIT.polling));
  }
}

// The cache the service worker of a site keeps its files in.
// The files the site's service worker keeps only once a page asks for them (the studio's).
function keptLater(site) {
  const list = /const LATER = \[([^\]]*)\]/.exec(fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];
  return [...list.matchAll(/'([^']+)'/g)].map(m => m[1]);
}

function cacheName(site) {
  return /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];
}

// Writes a site from its files under their own names (a copy of what the build makes them in), as
// the build does; returns its cache's name.
function writeSite(plain, site) {
  const run = spawnSync('cmake', [`-DPLAIN=${plain}`, `-DSITE=${site}`, `-DNAMES=${filesUnder(plain).join(',')}`,
    `-DTEMPLATE=${path.join(SOURCE, 'src/backends/browser/page/service-worker.js.in')}`,
    '-P', path.join(SOURCE, 'src/backends/browser/write_site.cmake')], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return cacheName(site);
}

function copyFolder(folder) {
  const copy = scratchFolder('site');
  fs.cpSync(folder, copy, { recursive: true, preserveTimestamps: true });
  return copy;
}

// The files whose names stay from one build to the next, the pages (the pupils' and the studio's),
// the manifest and the worker; every other is NAME.HASH.EXT.
const keepsName = name => /\.(html|webmanifest)$/.test(name) || name === 'service-worker.js';
const sha256 = file => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
const unhashed = name => name.replace(/\.[0-9a-f]{8}(?=\.[^.]+(\.gz)?$)/, '');

test('the site\'s files are named after their contents, what refers to them too; a changed file is a new name and a new cache', () => {
  const plain = copyFolder(plainFolder(SITE));
  const site = scratchFolder('written');
  assert.equal(writeSite(plain, site), cacheName(SITE), 'the same files, the same cache');
  const files = filesUnder(site).filter(name => !name.endsWith('.gz'));
  assert.deepEqual(filesUnder(site).sort(), filesUnder(SITE).sort(), 'the same files, the same names');
  for (const name of files) {
    assert.ok(filesUnder(site).includes(`${name}.gz`), `${name} has its gzip copy`);
    if (keepsName(name)) continue;
    const hash = /\.([0-9a-f]{8})\.[^.]+$/.exec(name);
    assert.ok(hash, `${name} is named after its contents`);
    assert.equal(hash[1], sha256(path.join(site, name)).slice(0, 8), name);
  }
  assert.deepEqual(files.map(unhashed).sort(), filesUnder(plain).concat('service-worker.js').sort());
  // What the page, the manifest and the program load is there.
  const text = name => fs.readFileSync(path.join(site, files.find(file => unhashed(file) === name)), 'utf8');
  const loaded = [...text('index.html').matchAll(/(?:src|href)="([^"]+)"/g)].map(m => m[1])
    .concat(JSON.parse(text('manifest.webmanifest')).icons.map(icon => icon.src),
      [...text('tutor.js').matchAll(/"(tutor\.[0-9a-f]{8}\.(?:wasm|data))"/g)].map(m => m[1]));
  assert.deepEqual(loaded.map(unhashed).sort(), ['icon.png', 'icon.png', 'icon.png', 'manifest.webmanifest',
    'page-texts.js', 'progress-chart.js', 'studio.html', 'touch-keyboard.js', 'tutor-page.js', 'tutor.css', 'tutor.data',
    'tutor.js', 'tutor.wasm', 'zip-reader.js']);
  for (const name of loaded) assert.ok(files.includes(name), `${name} is in the site`);

  // A byte of the bundled course changed: a new name for it and for the program that loads it,
  // the page written again; the other files stand as they were, and the old names are gone.
  const dates = Object.fromEntries(filesUnder(site).map(name => [name, fs.statSync(path.join(site, name)).mtimeMs]));
  const data = fs.readFileSync(path.join(plain, 'tutor.data'));
  data[data.length - 1] ^= 1;
  fs.writeFileSync(path.join(plain, 'tutor.data'), data);
  assert.notEqual(writeSite(plain, site), cacheName(SITE));
  const now = filesUnder(site);
  const renamed = name => !now.includes(name);
  assert.deepEqual(Object.keys(dates).filter(renamed).map(unhashed).sort(), ['tutor.data', 'tutor.data.gz', 'tutor.js', 'tutor.js.gz']);
  assert.deepEqual(now.filter(name => !(name in dates)).map(unhashed).sort(), ['tutor.data', 'tutor.data.gz', 'tutor.js', 'tutor.js.gz']);
  const rewritten = now.filter(name => name in dates && fs.statSync(path.join(site, name)).mtimeMs !== dates[name]);
  assert.deepEqual(rewritten.sort(), ['index.html', 'index.html.gz', 'service-worker.js', 'service-worker.js.gz']);
  const program = now.find(name => /^tutor\.[0-9a-f]{8}\.js$/.test(name));
  assert.ok(fs.readFileSync(path.join(site, 'index.html'), 'utf8').includes(`<script src="${program}">`));
});

test('the site\'s writer follows references from folders and between them, and refuses files that refer to one another in a circle', () => {
  const plain = scratchFolder('plain');
  const files = {
    'index.html': '<script type="module" src="./lib/a.js"></script><link rel="stylesheet" href="b.css">b.css.',
    'lib/a.js': 'import "./c.js";\nfetch("../b.css");\nfetch("c.json");\n',
    'lib/c.js': 'export const picture = "../img/x.png";',
    'b.css': 'body { background: url(img/x.png) }',
    'img/x.png': Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 1, 2]),
  };
  for (const [name, contents] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(plain, name)), { recursive: true });
    fs.writeFileSync(path.join(plain, name), contents);
  }
  const site = scratchFolder('written');
  writeSite(plain, site);
  const written = filesUnder(site).filter(name => !name.endsWith('.gz'));
  const named = name => written.find(file => unhashed(file) === name);
  for (const name of written.filter(file => !keepsName(file)))
    assert.equal(/\.([0-9a-f]{8})\.[^.]+$/.exec(name)?.[1], sha256(path.join(site, name)).slice(0, 8), name);
  const text = name => fs.readFileSync(path.join(site, named(name)), 'utf8');
  const base = name => path.basename(named(name));
  assert.equal(text('index.html'), `<script type="module" src="./${named('lib/a.js')}"></script>` +
    `<link rel="stylesheet" href="${named('b.css')}">b.css.`);
  assert.equal(text('lib/a.js'), `import "./${base('lib/c.js')}";\nfetch("../${named('b.css')}");\nfetch("c.json");\n`);
  assert.equal(text('lib/c.js'), `export const picture = "../${named('img/x.png')}";`);
  assert.equal(text('b.css'), `body { background: url(${named('img/x.png')}) }`);

  fs.writeFileSync(path.join(plain, 'img/x.png'), 'see ../b.css');
  fs.renameSync(path.join(plain, 'img/x.png'), path.join(plain, 'img/x.svg'));
  fs.writeFileSync(path.join(plain, 'b.css'), 'body { background: url(img/x.svg) }');
  const run = spawnSync('cmake', [`-DPLAIN=${plain}`, `-DSITE=${scratchFolder('circle')}`, `-DNAMES=${filesUnder(plain).join(',')}`,
    `-DTEMPLATE=${path.join(SOURCE, 'src/backends/browser/page/service-worker.js.in')}`,
    '-P', path.join(SOURCE, 'src/backends/browser/write_site.cmake')], { encoding: 'utf8' });
  assert.notEqual(run.status, 0);
  assert.match(run.stderr, /files b\.css, img\/x\.svg, lib\/a\.js\s+cannot\s+be\s+named\s+after\s+their\s+contents/);
});

// A request to a server, with its headers: resolves to {status, headers, body}.
function ask(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, response => {
      const parts = [];
      response.on('data', part => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// scripts/serve-web, without a build, on the site of a build folder, on a port of its choosing.
// Resolves to {url, stop, log}: log() the requests it answered so far, as [path, status].
function serveWeb(build) {
  const server = spawn('bash', [path.join(SOURCE, 'scripts/serve-web'), '0'],
    { env: { ...process.env, SERVE_WEB_BUILD: 'no', BUILD_WEB: build }, stdio: ['ignore', 'pipe', 'pipe'] });
  let logged = '';
  server.stderr.on('data', part => { logged += part; });
  const log = () => [...logged.matchAll(/"GET (\S+) HTTP\/[\d.]+" (\d+)/g)].map(m => [m[1], Number(m[2])]);
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', part => {
      said += part;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(said);
      if (found) resolve({ url: found[0], stop: () => server.kill(), log });
    });
    server.on('exit', status => reject(new Error(`serve-web ended with ${status}: ${said}`)));
  });
}

test('scripts/serve-web lets a browser keep the files named after their contents for good, and check the others; gzip to a browser that takes it', async () => {
  const FOR_GOOD = 'public, max-age=31536000, immutable';
  const { url, stop, log } = await serveWeb(path.dirname(SITE));
  const files = filesUnder(SITE).filter(name => !name.endsWith('.gz'));
  const pupils = files.filter(name => !keptLater(SITE).includes(name));
  try {
    // A first visit, until the service worker keeps the pupils' page: each of its files sent
    // once, and none of the studio's.
    const tab = await newTab();
    try {
      await tab.goto(url);
      await until(tab, async count => {
        const names = await caches.keys();
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length === count;
      }, pupils.length - 1);
    } finally {
      await tab.context().close();
    }
    const sent = log().filter(([, status]) => status === 200).map(([address]) => address.slice(1) || 'index.html');
    assert.deepEqual(sent.sort(), pupils.slice().sort(), 'each file sent once on a first visit');

    for (const name of files) {
      const bytes = fs.readFileSync(path.join(SITE, name));
      const packed = await ask(url + name, { 'Accept-Encoding': 'gzip, deflate' });
      assert.equal(packed.status, 200, name);
      assert.equal(packed.headers['content-encoding'], 'gzip', name);
      assert.deepEqual(zlib.gunzipSync(packed.body), bytes, name);
      assert.equal(packed.headers['cache-control'], keepsName(name) ? 'no-cache' : FOR_GOOD, name);
      const plain = await ask(url + name);
      assert.deepEqual([plain.headers['content-encoding'], plain.body], [undefined, bytes], name);
      assert.equal(plain.headers['cache-control'], packed.headers['cache-control'], name);
    }
    // The page by its folder's address, checked again and answered "not modified" while it is the same.
    const page = await ask(url, { 'Accept-Encoding': 'gzip' });
    assert.deepEqual([page.status, page.headers['cache-control']], [200, 'no-cache']);
    assert.deepEqual(zlib.gunzipSync(page.body), fs.readFileSync(path.join(SITE, 'index.html')));
    assert.ok(page.headers['last-modified']);
    const again = await ask(url, { 'Accept-Encoding': 'gzip', 'If-Modified-Since': page.headers['last-modified'] });
    assert.equal(again.status, 304);
  } finally {
    stop();
  }
  // A file whose name carries another hash than its contents' is none to keep for good.
  const build = scratchFolder('build');
  fs.cpSync(SITE, path.join(build, 'site'), { recursive: true });
  const css = files.find(name => name.endsWith('.css'));
  fs.appendFileSync(path.join(build, 'site', css), '\n');
  const changed = await serveWeb(build);
  try {
    assert.equal((await ask(changed.url + css)).headers['cache-control'], 'no-cache');
  } finally {
    changed.stop();
  }
});

test('a new build of the site replaces the files the browser keeps; the next start is of the new version', async () => {
  const plain = copyFolder(plainFolder(SITE));
  const copy = copyFolder(SITE);
  const site = await serve(copy);
  const tab = await newTab();
  await tab.addInitScript(() => { window.startedControlled = Boolean(navigator.serviceWorker.controller); });
  const kept = () => tab.evaluate(() => caches.keys());
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(site.url));
      await until(tab, async () => (await caches.keys()).length === 1 && Boolean(navigator.serviceWorker.controller));
      assert.deepEqual(await kept(), [cacheName(copy)]);
      // A visit after the first: the page comes from the service worker.
      for (let visit = 0; visit < 3 && !(await tab.evaluate(() => window.startedControlled)); visit++)
        await load(() => tab.reload());
      assert.equal(await tab.evaluate(() => window.startedControlled), true);

      fs.appendFileSync(path.join(plain, 'tutor.css'), '\n#help { outline-offset: 7px; }\n');
      const next = writeSite(plain, copy);
      await load(() => tab.reload());
      await tab.waitForFunction(() => tutorPage.newVersion(), null, WAIT);
      await until(tab, name => caches.keys().then(names => names.join() === name), next);
      // Start again loads the page of the new version.
      await load(() => tab.click('#start-again'));
      assert.equal(await tab.evaluate(() => getComputedStyle(document.getElementById('help')).outlineOffset), '7px');
      assert.equal(await tab.evaluate(() => tutorPage.newVersion()), false);
    });
  } finally {
    await tab.context().close();
    await site.close();
  }
});

test('a site of two courses offers them by name, each with a grade book of its own', async () => {
  const two = await serve(SITE_TWO);
  const tab = await newTab();
  try {
    await withPage(tab, async () => {
      await load(() => tab.goto(two.url));
      assert.deepEqual(await tab.$$eval('#course-picker option', options => options.map(o => [o.value, o.textContent])),
        [['bundled/sample', '4–5 units'], ['bundled/demo', 'demo']]);
      assert.equal(await tab.isVisible('#course-picker'), true);
      const sample = courseFolder('two-sample', COURSE);
      const demo = courseFolder('two-demo', DEMO);
      await play(LEAVE_A_CHAPTER, runHeadless(TUTOR, sample, LEAVE_A_CHAPTER));

      const sampleGrades = new Uint8Array(fs.readFileSync(path.join(sample, 'grades')));
      assert.notDeepEqual(sampleGrades, new Uint8Array(60).fill(0xff), 'the sample course has a grade');

      await restarted(() => chooseCourse(tab, 'bundled/demo'));
      assert.equal(await tab.evaluate(() => tutorPage.courseName), 'demo');
      await play(TO_THE_REPORTS, runHeadless(TUTOR, demo, TO_THE_REPORTS));
      assert.deepEqual(await downloadGrades('grades-demo'), new Uint8Array(fs.readFileSync(path.join(demo, 'grades'))));

      // Back to the sample course: its grade book as it left it, its reports showing it.
      await restarted(() => chooseCourse(tab, 'bundled/sample'));
      assert.deepEqual(await downloadGrades('grades-sample'), sampleGrades);
      await play(TO_THE_REPORTS, runHeadless(TUTOR, sample, TO_THE_REPORTS));
    });
  } finally {
    await tab.context().close();
    await two.close();
  }
});
