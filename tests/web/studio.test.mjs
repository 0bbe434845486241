// The studio's page end to end in headless Chromium, against the native course tool: a course
// begun from the template and a Hebrew question typed, its check's message at its line until it
// is mended, the screen following as `coursetool preview` draws it; each bundled course's built
// zip byte for byte `coursetool build --zip`'s, played in the pupils' page; the sources kept by
// name across a reload and a closed tab, and bad files refused with the saved copy kept; the page
// without the network; axe-core's rules in its states in both languages.
//
// Environment: as browser.test.mjs, and TUTOR_COURSETOOL (the native course tool);
// TUTOR_WEB_SCREENSHOTS, when set, a folder for the studio's screenshots in both languages.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import { frameHash, keyPresses, readPng, runHeadless, scratchFolder, serve, watchFrames } from './support.mjs';

const SITE = path.resolve(process.env.TUTOR_WEB_SITE);
const TUTOR = path.resolve(process.env.TUTOR_BINARY);
const COURSETOOL = path.resolve(process.env.TUTOR_COURSETOOL);
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const SCREENSHOTS = process.env.TUTOR_WEB_SCREENSHOTS ? path.resolve(process.env.TUTOR_WEB_SCREENSHOTS) : null;
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const BROWSER_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
const WAIT = { timeout: 60000, polling: 50 };
const BUNDLED = ['sample-course', 'five-unit-course'];

let server;
let browser;

before(async () => {
  for (const [name, value] of Object.entries({ SITE, TUTOR, COURSETOOL, CHROMIUM }))
    assert.ok(fs.existsSync(value), `${name}: ${value} is missing`);
  server = await serve(SITE);
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: BROWSER_ARGS });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A context of its own (a fresh storage) and the studio loaded in it, its course checked.
async function openStudio(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US',
    acceptDownloads: true, ...options });
  await watchFrames(context);
  const page = await context.newPage();
  page.on('pageerror', err => console.error('page error:', err));
  await loaded(page, () => page.goto(server.url + 'studio.html'));
  return page;
}
async function loaded(page, action) {
  await action();
  await page.waitForFunction(() => window.studioPage && studioPage.ready, null, WAIT);
  await checked(page);
}
// Until the page has checked and drawn what the editor holds.
async function checked(page) {
  await page.waitForFunction(() => studioPage.checked === studioPage.editor.getValue() &&
    studioPage.drawn === studioPage.editor.getValue(), null, WAIT);
}

// Types the text in place of the line (0-based), as a teacher types it.
async function typeLine(page, line, text) {
  await page.evaluate(at => {
    const editor = studioPage.editor;
    editor.focus();
    editor.setSelection({ line: at, ch: 0 }, { line: at, ch: editor.getLine(at).length });
  }, line);
  await page.keyboard.type(text);
}

// The native course tool on a source in a folder of its own, with the files beside it.
function coursetool(source, files, ...args) {
  const dir = scratchFolder('studio-source');
  fs.writeFileSync(path.join(dir, 'course.toml'), source);
  for (const [name, bytes] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), bytes);
  }
  const run = spawnSync(COURSETOOL, [args[0], 'course.toml', ...args.slice(1)], { cwd: dir, encoding: 'utf8' });
  if (run.error) throw run.error;
  return { ...run, dir };
}
// The check's messages at a line of course.toml, and its summary, as `coursetool check` writes them.
function nativeCheck(source, files) {
  const lines = coursetool(source, files, 'check').stderr.trim().split('\n');
  const messages = lines.slice(0, -1).map(line => /^course\.toml:(\d+):\d+: (?:error|warning): (.*)$/.exec(line))
    .filter(Boolean).map(([, at, text]) => ({ line: Number(at), text }));
  return { messages, summary: lines[lines.length - 1] };
}

async function canvasRgba(page) {
  return new Uint8Array(await page.evaluate(() =>
    [...document.getElementById('preview').getContext('2d').getImageData(0, 0, 320, 200).data]));
}

// What the editor shows at a line: the messages under it and whether its gutter is marked.
function marksAt(page, line) {
  return page.evaluate(at => {
    const info = studioPage.editor.lineInfo(at);
    return { texts: (info.widgets || []).map(widget => widget.node.textContent),
      marked: Boolean(info.gutterMarkers && info.gutterMarkers['check-marks']) };
  }, line);
}

test('a new course from the template: a Hebrew question typed, its check message at its line until mended, the screen following', async () => {
  const page = await openStudio();
  try {
    const template = await page.evaluate(() => studioPage.editor.getValue());
    const pictures = { 'title.png': fs.readFileSync(path.join(SOURCE, 'docs/example/title.png')) };
    assert.equal(template, fs.readFileSync(path.join(SOURCE, 'docs/example/course.toml'), 'utf8'));
    assert.equal(await page.textContent('#summary'), nativeCheck(template, pictures).summary);

    // The first question's text, a line too long for the screen.
    const line = template.split('\n').findIndex(text => text.startsWith('text = '));
    await typeLine(page, line, 'text = ["מה מקבלים כשכופלים את שבע בשמונה ומוסיפים אחת?", "כתבו מספר בלבד"]');
    await checked(page);
    let source = await page.evaluate(() => studioPage.editor.getValue());
    const native = nativeCheck(source, pictures);
    assert.ok(native.messages.some(m => m.line === line + 1), 'the native check finds the line');
    assert.equal(await page.textContent('#summary'), native.summary);
    assert.deepEqual(await marksAt(page, line),
      { texts: native.messages.filter(m => m.line === line + 1).map(m => m.text), marked: true });
    assert.match(await page.textContent('#messages'), new RegExp(`line ${line + 1}:`));

    // Mended, in Hebrew with a formula: the message goes, the screen is the new question's.
    await typeLine(page, line, 'text = ["כמה הם `7 * 8 + 1`?", "כתבו מספר בלבד"]');
    await checked(page);
    source = await page.evaluate(() => studioPage.editor.getValue());
    assert.equal(await page.textContent('#summary'), nativeCheck(source, pictures).summary);
    assert.deepEqual(await marksAt(page, line), { texts: [], marked: false });
    // The Hebrew reads right to left as typed: each letter stands left of the one before it.
    const lefts = await page.evaluate(at => {
      const text = studioPage.editor.getLine(at);
      const first = text.indexOf('כ');
      return [0, 1, 2].map(i => studioPage.editor.charCoords({ line: at, ch: first + i }, 'local').left);
    }, line);
    assert.ok(lefts[0] > lefts[1] && lefts[1] > lefts[2], `the letters stand at ${lefts}`);
    assert.equal(await page.evaluate(() => studioPage.shown), 'question 1.1.1');
    const drawn = coursetool(source, pictures, 'preview', 'question', '1.1.1', '-o', 'question.png');
    assert.equal(drawn.status, 0, drawn.stderr);
    assert.deepEqual(await canvasRgba(page), readPng(path.join(drawn.dir, 'question.png')).rgba);

    // Its hint line shows the hint screen; a reply tried says whether it is taken.
    await page.evaluate(at => studioPage.editor.setCursor({ line: at + 3, ch: 3 }), line);
    await page.waitForFunction(() => studioPage.shown === 'hint 1.1.1', null, WAIT);
    await page.fill('#try-reply', '11');
    await page.click('#try button');
    assert.equal(await page.textContent('#try-verdict'), 'The tutor takes this reply.');
    assert.match(await page.textContent('#try-text'), /taken +"11"/);

    // The proof sheet: a chapter a page, each question's screens, the answer key.
    await page.evaluate(() => { window.print = () => { window.printed = true; }; });
    await page.click('#print');
    await page.waitForFunction(() => window.printed, null, WAIT);
    const proof = await page.evaluate(() => ({ chapters: document.querySelectorAll('#proof .chapter').length,
      screens: document.querySelectorAll('#proof .chapter img').length,
      key: document.querySelector('#proof .answer-key pre').textContent.split('\n').length }));
    assert.deepEqual(proof, { chapters: 5, screens: 5 * 5 * 3, key: 25 });
  } finally {
    await page.context().close();
  }
});

// The pupils' page in the studio's frame, once it plays the course handed it.
async function playFrame(page) {
  await page.waitForFunction(() => {
    const frame = document.querySelector('#play-frame iframe');
    const pupil = frame && frame.contentWindow.tutorPage;
    return pupil && pupil.course === 'loaded' && pupil.running && pupil.waiting === 'key';
  }, null, WAIT);
  return page.frames().find(frame => frame.url().includes('index.html?studio'));
}

test('each bundled course\'s source gives the zip coursetool build --zip writes, and the pupils\' page in the studio plays it', async () => {
  const page = await openStudio();
  try {
    for (const name of BUNDLED) {
      await page.selectOption('#bundled-list', `${name}.toml`);
      await page.click('#open-bundled');
      await page.waitForFunction(wanted => studioPage.course === wanted, name, WAIT);
      await checked(page);
      const download = page.waitForEvent('download', WAIT);
      await page.click('#download-zip');
      const got = await download;
      assert.equal(got.suggestedFilename(), `${name}.zip`);
      const dir = scratchFolder('studio-built');
      const built = spawnSync(COURSETOOL, ['build', path.join(SOURCE, 'course', `${name}.toml`), '--zip', path.join(dir, 'course.zip')],
        { encoding: 'utf8' });
      assert.equal(built.status, 0, built.stderr);
      const zip = fs.readFileSync(path.join(dir, 'course.zip'));
      assert.ok(Buffer.compare(fs.readFileSync(await got.path()), zip) === 0, `${name}: the zip differs from the native build's`);

      // Played: the introduction and the first subject's chapter menu, frame for frame the
      // native tutor's on the unpacked zip.
      const unpacked = spawnSync('python3', ['-m', 'zipfile', '-e', path.join(dir, 'course.zip'), path.join(dir, 'course')]);
      assert.equal(unpacked.status, 0);
      const keys = '<Space><Space><Space>1';
      const reference = runHeadless(TUTOR, path.join(dir, 'course'), keys);
      await page.click('#play');
      const frame = await playFrame(page);
      await frame.focus('#screen');
      let taken = 0;
      for (const key of keyPresses(keys)) {
        await frame.waitForFunction(n => tutorPage.waiting === 'key' &&
          tutorPage.trace.filter(e => e.startsWith('key')).length >= n, taken, WAIT);
        await page.keyboard.press(key.press === ' ' ? 'Space' : key.press || key.text);
        taken += key.codes;
      }
      await frame.waitForFunction(n => tutorPage.waits === n && tutorPage.waiting === 'key', reference.screens.length, WAIT);
      const drawn = await frame.evaluate(() => window.drawnFrames);
      // The frames drawn since the course's start: the last of the reference's, in order.
      assert.deepEqual(drawn.slice(-reference.screens.length), reference.screens.map(screen => frameHash(screen.rgba)));
      await page.click('#play-box button');
      assert.equal(await page.evaluate(() => document.getElementById('play-box').open), false);
    }
  } finally {
    await page.context().close();
  }
});

// The sources the browser keeps, by name, as the database holds them.
function keptSources(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('tutor-studio');
    request.onsuccess = () => {
      const read = request.result.transaction('courses').objectStore('courses').getAll();
      read.onsuccess = () => resolve(Object.fromEntries(read.result.map(r => [r.name, r.source])));
      read.onerror = () => reject(read.error);
    };
    request.onerror = () => reject(request.error);
  }));
}

test('the source is kept as typed across a reload and a closed tab, by name; bad files are refused and the saved copy stays', async () => {
  const page = await openStudio();
  const context = page.context();
  try {
    // Typed, then reloaded at once; typed, then the tab closed at once.
    await page.evaluate(() => studioPage.editor.setCursor({ line: 0, ch: 0 }));
    await page.evaluate(() => studioPage.editor.focus());
    await page.keyboard.type('# הקורס של המורה\n');
    await loaded(page, () => page.reload());
    assert.match(await page.evaluate(() => studioPage.editor.getLine(0)), /^# הקורס של המורה$/);
    await page.evaluate(() => { studioPage.editor.focus(); studioPage.editor.setCursor({ line: 1, ch: 0 }); });
    await page.keyboard.type('# כיתה י"א\n');
    await page.close({ runBeforeUnload: true });
    const again = await context.newPage();
    await loaded(again, () => again.goto(server.url + 'studio.html'));
    const source = await again.evaluate(() => studioPage.editor.getValue());
    assert.match(source, /^# הקורס של המורה\n# כיתה י"א\n/);
    const name = await again.evaluate(() => studioPage.course);

    // Bad files: each refused with words, or opened as a course of its own with the check's
    // messages; the course before is kept as it was.
    const bad = [
      ['#source-files', { name: 'latin1.toml', mimeType: 'text/plain', buffer: Buffer.from('title = "caf\xe9"\n', 'latin1') },
        /latin1\.toml was not opened: .*UTF-8/],
      ['#source-files', { name: 'huge.toml', mimeType: 'text/plain', buffer: Buffer.alloc(10 << 20, 0x61) },
        /huge\.toml is too large \(10\.0 MB/],
      ['#built-files', { name: 'damaged.zip', mimeType: 'application/zip', buffer: Buffer.from('PK\x03\x04 not a whole zip') },
        /damaged\.zip could not be read: it is not a zip archive/],
    ];
    for (const [input, file, said] of bad) {
      await again.setInputFiles(input, file);
      await again.waitForFunction(() => document.getElementById('note').textContent !== '', null, WAIT);
      assert.match(await again.textContent('#note'), said);
      assert.equal(await again.evaluate(() => studioPage.course), name);
    }
    // A source from the computer with its picture, and a built course: each a course of its own,
    // the first built as natively, the second turned back into a source.
    const fiveUnit = path.join(SOURCE, 'course/five-unit-course.toml');
    await again.setInputFiles('#source-files', [fiveUnit, path.join(SOURCE, 'course/five-unit-pictures/forward1.png')]);
    await again.waitForFunction(() => studioPage.course === 'five-unit-course', null, WAIT);
    await checked(again);
    const download = again.waitForEvent('download', WAIT);
    await again.click('#download-zip');
    const dir = scratchFolder('studio-opened');
    assert.equal(spawnSync(COURSETOOL, ['build', fiveUnit, '--zip', path.join(dir, 'course.zip')]).status, 0);
    assert.ok(Buffer.compare(fs.readFileSync(await (await download).path()), fs.readFileSync(path.join(dir, 'course.zip'))) === 0,
      'the zip of the source opened with its picture is the native build\'s');
    await again.setInputFiles('#built-files', { name: 'term.zip', mimeType: 'application/zip', buffer: fs.readFileSync(path.join(dir, 'course.zip')) });
    await again.waitForFunction(() => studioPage.course === 'term', null, WAIT);
    await checked(again);
    assert.match(await again.textContent('#summary'), /^0 errors/);
    assert.ok(await again.evaluate(() => document.querySelectorAll('#screen-list option').length) > 100);
    for (const opened of ['five-unit-course', 'term']) {
      await again.selectOption('#course-list', opened);
      await again.waitForFunction(wanted => studioPage.course === wanted, opened, WAIT);
      await again.click('#delete');
      await again.click('#confirm-yes');
      await again.waitForFunction(gone => studioPage.course !== gone, opened, WAIT);
    }

    await again.setInputFiles('#source-files', { name: 'notes.toml', mimeType: 'text/plain', buffer: Buffer.from('this is = = not toml\n') });
    await again.waitForFunction(() => studioPage.course === 'notes', null, WAIT);
    await checked(again);
    assert.equal(await again.textContent('#summary'), nativeCheck('this is = = not toml\n', {}).summary);
    assert.deepEqual(await keptSources(again), { [name]: source, notes: 'this is = = not toml\n' });

    // Renamed, switched, deleted when confirmed.
    await again.click('#rename');
    await again.fill('#new-name', 'טיוטה');
    await again.press('#new-name', 'Enter');
    await again.waitForFunction(() => studioPage.course === 'טיוטה' && !document.querySelector('#course-list option[value="notes"]'), null, WAIT);
    await again.selectOption('#course-list', name);
    await again.waitForFunction(wanted => studioPage.course === wanted, name, WAIT);
    assert.equal(await again.evaluate(() => studioPage.editor.getValue()), source);
    await again.selectOption('#course-list', 'טיוטה');
    await again.waitForFunction(() => studioPage.course === 'טיוטה', null, WAIT);
    await again.click('#delete');
    await again.click('#confirm-no');
    assert.deepEqual(Object.keys(await keptSources(again)).sort(), [name, 'טיוטה'].sort());
    await again.click('#delete');
    assert.match(await again.textContent('#confirm-question'), /Delete the course "טיוטה"/);
    await again.click('#confirm-yes');
    await again.waitForFunction(wanted => studioPage.course === wanted, name, WAIT);
    assert.deepEqual(await keptSources(again), { [name]: source });

    // A kept course that cannot be read is left as it is: the page says so and begins another.
    await again.evaluate(() => new Promise(resolve => {
      const request = indexedDB.open('tutor-studio');
      request.onsuccess = () => {
        const write = request.result.transaction('courses', 'readwrite');
        write.objectStore('courses').put({ name: 'damaged', source: 42 });
        write.oncomplete = () => { localStorage.setItem('tutor-studio-course', 'damaged'); resolve(); };
      };
    }));
    await loaded(again, () => again.reload());
    assert.match(await again.textContent('#note'), /The course "damaged" could not be read from the storage/);
    assert.equal(await again.evaluate(() => studioPage.course), name);
    const kept = await keptSources(again);
    assert.equal(kept.damaged, 42);
    assert.equal(kept[name], source);
  } finally {
    await context.close();
  }
});

// axe-core's rules of WCAG 2.2 A and AA and its best practices, on the page as it stands.
async function axeViolations(page, state) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
  }));
  const said = found.violations.map(v => `${v.id}: ${v.help} (${v.nodes.map(n => n.target.join(' ')).join(', ')})`);
  assert.deepEqual(said, [], `${state}`);
}

test('the studio opens without the network after the first visit, and axe-core finds no violation in its states, in both languages', async () => {
  for (const locale of ['he-IL', 'en-US']) {
    const page = await openStudio({ locale });
    try {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await axeViolations(page, `${locale}: a new course`);
      const line = await page.evaluate(() => studioPage.editor.getValue().split('\n').findIndex(l => l.startsWith('answer = ')));
      await typeLine(page, line, 'answer = "×"');
      await checked(page);
      await axeViolations(page, `${locale}: a check message`);
      await page.click('#rename');
      await axeViolations(page, `${locale}: renaming`);
      await page.click('#rename-cancel');
      await page.click('#delete');
      await axeViolations(page, `${locale}: asked before deleting`);
      await page.click('#confirm-no');

      // Offline, once the service worker has the studio's files: the page, its editor, the course
      // tool and the course from the storage.
      await page.waitForFunction(() => studioPage.keptOffline);
      await page.context().setOffline(true);
      try {
        const typed = await page.evaluate(() => studioPage.editor.getValue());
        await loaded(page, () => page.reload());
        assert.equal(await page.evaluate(() => studioPage.engine), 'ready');
        assert.equal(await page.evaluate(() => studioPage.editor.getValue()), typed);
        assert.match(await page.textContent('#summary'), /^1 error/);
      } finally {
        await page.context().setOffline(false);
      }
      if (SCREENSHOTS) {
        // The 5-unit course at a question, for the README.
        await page.selectOption('#bundled-list', 'five-unit-course.toml');
        await page.click('#open-bundled');
        await page.waitForFunction(() => studioPage.course === 'five-unit-course', null, WAIT);
        const at = await page.evaluate(() => studioPage.editor.getValue().split('\n').findIndex(l => l.startsWith('text = ')));
        await page.evaluate(l => {
          studioPage.editor.focus();
          studioPage.editor.setCursor({ line: l + 1, ch: 8 });
          studioPage.editor.scrollIntoView(null, 220);
        }, at);
        await page.waitForFunction(() => /^question/.test(studioPage.shown), null, WAIT);
        fs.mkdirSync(SCREENSHOTS, { recursive: true });
        await page.screenshot({ path: path.join(SCREENSHOTS, `studio-${locale.slice(0, 2)}.png`) });
      }
    } finally {
      await page.context().close();
    }
  }
});
