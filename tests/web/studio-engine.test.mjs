// The studio's engine (site/studio-engine.js and its program) in Node.js, against the native
// course tool on the bundled course sources: the check's words, every kind of screen pixel for
// pixel, the zip byte for byte, the replies tried, the dump; and the visual order of every line
// the layout hands the bidirectional algorithm, bidi-js's against FriBidi's.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { plainFolder, readPng, scratchFolder, studioEngineForNode } from './support.mjs';

const SOURCE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// The engine from the site's files under their own names (the site names its own after their
// contents), as Node.js runs it.
const ENGINE = studioEngineForNode(plainFolder(process.env.TUTOR_WEB_SITE));
const SITE = path.dirname(ENGINE);
const COURSETOOL = process.env.TUTOR_COURSETOOL;
const VISUAL_ORDER_LINES = process.env.TUTOR_VISUAL_ORDER_LINES;
const COURSES = ['sample-course.toml', 'five-unit-course.toml'].map(name => path.join(SOURCE, 'course', name));

// Every line the engine's layout hands the bidirectional algorithm: [right to left, logical, visual].
const ordered = [];
let engine;

before(async () => {
  const { openStudioEngine } = await import(pathToFileURL(ENGINE).href);
  engine = await openStudioEngine({
    onVisualOrder: (logical, rightToLeft, visual) => ordered.push([rightToLeft, [...logical], [...visual]]),
  });
  // The pictures beside the sources, by their paths from the sources' folder.
  const folder = path.join(SOURCE, 'course');
  for (const entry of fs.readdirSync(folder, { recursive: true })) {
    if (entry.endsWith('.png')) engine.putFile(entry, fs.readFileSync(path.join(folder, entry)));
  }
});

function coursetool(...args) {
  return coursetoolIn(undefined, ...args);
}

function coursetoolIn(cwd, ...args) {
  const run = spawnSync(COURSETOOL, args, { cwd, encoding: 'utf8' });
  if (run.error) throw run.error;
  return run;
}

// The check's lines as `coursetool check` writes them on standard error.
function checkLines(file, answer) {
  const lines = answer.messages.map(m => {
    const where = m.at ? m.at : m.line > 0 ? `${file}:${m.line}:${m.column}` : file;
    return `${where}: ${m.error ? 'error' : 'warning'}: ${m.text}`;
  });
  return [...lines, answer.summary].join('\n') + '\n';
}

// A course source of one subject whose questions hold these texts, five lines a question.
function sourceOfTexts(texts) {
  let source = 'title = "נושאים"\nleave = "סיום"\n[[subject]]\nname = "נושא"\ntitle = "פרקים"\nleave = "חזרה"\n' +
    '[[subject.chapter]]\nname = "פרק"\n';
  for (let i = 0; i < texts.length; i += 5) {
    const lines = texts.slice(i, i + 5).map(text => JSON.stringify(text)).join(', ');
    source += `[[subject.chapter.question]]\ntext = [${lines}]\nanswer = "1"\nhint = ${JSON.stringify(texts[i])}\n`;
  }
  return source;
}

// Hard cases of the visual order, as a teacher types them.
const HARD_CASES = [
  'חשבו את `3 + 4 * 2`', 'המספר 12 גדול מ-5.', '.נקודה בראש השורה', 'שאלה: מהו x?', '`x^2 + 2x + 1 = 0`',
  '(שלוש) ועוד (ארבע)', 'הפתרון (`x = 3`) נכון', 'סכום של 1,000 ו-2.5 הוא 1,002.5', 'Hello שלום world', 'מחיר: 50% מ-80 ש"ח',
  '[1, 2] הם שני מספרים', '-5 הוא שלילי', 'a < b וגם b > c', 'כתבו `f(x) = (x+1)(x-1)` בצורה אחרת', '3.14 ≈ π בערך',
  '`sin(30°) = 0.5`', 'ראו סעיף (א) - `2(x+1)`:', 'הזווית היא 45°', 'x = 3 או x = -3', 'התשובה: -`1/2`',
  '1. פריט ראשון', 'מהי ההסתברות P(A|B)?', 'שאלה 2) חשבו', '«ציטוט» ועוד', 'שורה, עם פסיק בסוף,',
];

test('the check says of each bundled source, the hard cases and a source with mistakes what coursetool check says', () => {
  const dir = scratchFolder('studio-words');
  const sample = fs.readFileSync(COURSES[0], 'utf8');
  // Mistakes the reading finds, and mistakes the build finds (in a source with its author).
  const unread = sample.replace('answer = "', 'answer = 5\nanswr = "');
  const unbuilt = sample.replace('hint = "', 'hint = "`x+1 ').replace(/^name = "(.*)"$/m, 'name = "$1 $1 $1 $1 $1 $1"')
    .replace(/^answer = ".*"$/m, 'answer = "  "') + '\n[course]\nauthor = "דנה"\nedition = 3\n';
  const sources = [...COURSES];
  for (const [name, text] of [['hard.toml', sourceOfTexts(HARD_CASES)], ['unread.toml', unread], ['unbuilt.toml', unbuilt]]) {
    fs.writeFileSync(path.join(dir, name), text);
    sources.push(path.join(dir, name));
  }
  for (const file of sources) {
    const native = coursetool('check', file);
    const answer = engine.check(fs.readFileSync(file, 'utf8'));
    assert.equal(checkLines(file, answer), native.stderr, file);
    assert.equal(answer.info ? `${file}: ${answer.info}\n` : '', native.stdout, file);
  }
});

test('a source that is not TOML, not UTF-8 or of 10 MB gives the check\'s messages, never an exception', () => {
  const dir = scratchFolder('studio-check');
  const cases = [
    ['not-toml.toml', Buffer.from('title = "נושאים\nleave = \n[[subject')],
    ['not-utf8.toml', Buffer.from([0x74, 0x69, 0x74, 0x6c, 0x65, 0x20, 0x3d, 0x20, 0x22, 0xe0, 0xf9, 0x22, 0x0a])],
    ['empty.toml', Buffer.alloc(0)],
    ['huge.toml', Buffer.from('# ' + 'x'.repeat(10 * 1024 * 1024) + '\ntitle = "a"\n')],
    ['huge-line.toml', Buffer.from('title = "' + 'אב `x+1` '.repeat(1024 * 1024) + '"\nleave = "סיום"\n')],
  ];
  for (const [name, bytes] of cases) {
    fs.writeFileSync(path.join(dir, name), bytes);
    const native = coursetool('check', path.join(dir, name));
    const answer = engine.check(new Uint8Array(bytes));
    assert.equal(checkLines(path.join(dir, name), answer), native.stderr, name);
    assert.equal(engine.buildZip(new Uint8Array(bytes)).zip, null, name);
    assert.equal(engine.preview(new Uint8Array(bytes), 'title').pixels, null, name);
  }
  // Whatever the page hands over.
  for (const odd of [undefined, null, 42, {}]) {
    assert.ok(engine.check(odd).messages.some(m => m.error));
    assert.notEqual(engine.preview(odd, odd, odd).error, '');
    assert.notEqual(engine.tryReply(odd, odd, odd).error, '');
    assert.equal(engine.buildZip(odd).zip, null);
    assert.notEqual(engine.dump(odd).error, '');
  }
  for (const path of [undefined, null, '', '/etc/passwd', '../../../outside.png']) {
    assert.notEqual(engine.putFile(path, new Uint8Array(1)), '', String(path));
  }
});

test('a picture of any bit depth, interlaced or not, damaged or of the wrong kind, builds and fails as natively', async () => {
  const { encode } = await import(pathToFileURL(path.join(SITE, 'studio-lib/fast-png/index.js')).href);
  const palette = [[0, 0, 0], [85, 255, 85], [255, 85, 85], [255, 255, 85], [9, 9, 9], [8, 8, 8]];
  // A picture of stripes of colours 0-3 (or of one colour), packed at the depth.
  const indexed = (width, height, { depth = 8, colour = -1, interlace = 'null' } = {}) => {
    const rowBytes = Math.ceil((width * depth) / 8);
    const data = new Uint8Array(rowBytes * height);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const index = colour >= 0 ? colour : (x >> 3) + y & 3;
        const bit = x * depth;
        data[y * rowBytes + (bit >> 3)] |= index << (8 - depth - (bit & 7));
      }
    }
    return encode({ width, height, depth, channels: 1, palette, data }, { interlace });
  };
  const pictures = [
    ['8 bits', indexed(198, 30)],
    ['4 bits', indexed(97, 11, { depth: 4 })],
    ['2 bits', indexed(61, 7, { depth: 2 })],
    ['interlaced', indexed(50, 9, { interlace: 'Adam7' })],
    ['damaged', Buffer.concat([Buffer.from(indexed(4, 4)).subarray(0, 40), Buffer.alloc(20, 7)])],
    ['truecolour', encode({ width: 4, height: 4, depth: 8, channels: 3, data: new Uint8Array(48) })],
    ['too wide', indexed(199, 2)],
    ['colour 5', indexed(4, 4, { colour: 5 })],
  ];
  const dir = scratchFolder('studio-pictures');
  const source = fs.readFileSync(COURSES[0], 'utf8') + '\n[pictures]\nwolf = "picture.png"\n';
  fs.writeFileSync(path.join(dir, 'course.toml'), source);
  for (const [what, bytes] of pictures) {
    fs.writeFileSync(path.join(dir, 'picture.png'), bytes);
    engine.putFile('picture.png', bytes);
    // (The source checked in its own folder, as the studio reads it.)
    const native = coursetoolIn(dir, 'check', 'course.toml');
    assert.equal(checkLines('course.toml', engine.check(source)), native.stderr, what);
    if (native.status !== 0) continue;
    assert.equal(coursetoolIn(dir, 'build', 'course.toml', '--zip', 'course.zip').status, 0);
    assert.deepEqual(Buffer.from(engine.buildZip(source).zip), fs.readFileSync(path.join(dir, 'course.zip')), what);
  }
  engine.putFile('picture.png', null);
  assert.equal(engine.check(source).messages.length, 1, 'a picture taken away is missing');
});

test('every kind of screen of both bundled courses is coursetool preview\'s, pixel for pixel', () => {
  const dir = scratchFolder('studio-preview');
  const screens = [
    ['title'], ['intro1'], ['intro2'], ['menu'], ['menu 2'], ['question 1.1.1'], ['question 2.3.4'],
    ['correction 1.2.3', '5'], ['hint 1.1.2'], ['report 1'], ['report'],
  ];
  for (const file of COURSES) {
    const source = fs.readFileSync(file, 'utf8');
    const words = engine.screens(source).map(screen => screen.words);
    for (const [screen, answer] of screens) {
      assert.ok(words.includes(screen), `${file} has ${screen}`);
      const png = path.join(dir, 'screen.png');
      const native = coursetool('preview', file, ...screen.split(' '), '-o', png, ...(answer ? ['--answer', answer] : []));
      assert.equal(native.status, 0, native.stderr);
      const expected = readPng(png);
      const drawn = engine.preview(source, screen, answer);
      assert.equal(drawn.error, '', `${file} ${screen}`);
      assert.deepEqual(drawn.colours, expected.indices, `${file} ${screen}`);
      assert.deepEqual(new Uint8Array(drawn.pixels.buffer), expected.rgba, `${file} ${screen}: the page's colours`);
    }
  }
});

test('the screen of a source line is the one that shows it, as the preview names it', () => {
  const source = fs.readFileSync(path.join(SOURCE, 'docs/example/course.toml'), 'utf8');
  const lines = source.split('\n');
  const lineOf = (text, from = 0) => lines.findIndex((line, i) => i >= from && line.startsWith(text)) + 1;
  const question = lineOf('[[subject.chapter.question]]');
  const cases = [
    [lineOf('title = '), 'menu'],
    [lineOf('forward1 = '), 'title'],
    [lineOf('name = '), 'menu'],
    [lineOf('title = ', lineOf('[[subject]]')), 'menu 1'],
    [lineOf('name = ', lineOf('[[subject.chapter]]')), 'menu 1'],
    [question, 'question 1.1.1'],
    [lineOf('text = ', question), 'question 1.1.1'],
    [lineOf('solution = ', question), 'correction 1.1.1'],
    [lineOf('answer = ', question), 'question 1.1.1'],
    [lineOf('hint = ', question), 'hint 1.1.1'],
    [lineOf('hint = ', lineOf('[[subject.chapter.question]]', question)), 'hint 1.1.2'],
  ];
  for (const [line, words] of cases) assert.equal(engine.screenAt(source, line), words, `line ${line}`);
  assert.equal(engine.screenAt('not = [toml', 1), null);
  const screens = engine.screens(source);
  assert.deepEqual(screens.slice(0, 4).map(s => s.words), ['title', 'intro1', 'intro2', 'menu']);
  assert.equal(screens.at(-1).words, 'report');
});

test('the zip of each bundled source is coursetool build --zip\'s, byte for byte', () => {
  const dir = scratchFolder('studio-zip');
  for (const file of COURSES) {
    const zip = path.join(dir, 'course.zip');
    assert.equal(coursetool('build', file, '--zip', zip).status, 0);
    const built = engine.buildZip(fs.readFileSync(file, 'utf8'));
    assert.ok(built.zip, built.summary);
    assert.deepEqual(Buffer.from(built.zip), fs.readFileSync(zip), file);
  }
});

test('a reply tried is judged in coursetool try\'s words', () => {
  const [file] = COURSES;
  const source = fs.readFileSync(file, 'utf8');
  for (const [place, reply] of [['1.1.1', '7'], ['1.1.1', '?'], ['2.1.3', 'ש'], ['1.2.1', '€'], ['9.1.1', '1']]) {
    const native = coursetool('try', file, place, reply);
    const tried = engine.tryReply(source, place, reply);
    if (native.status === 2) {
      assert.equal(`coursetool: ${tried.error}\n`, native.stderr, `${place} ${reply}`);
      continue;
    }
    assert.equal(tried.text, native.stdout, `${place} ${reply}`);
    assert.equal(tried.accepted, native.status === 0);
  }
});

test('the ten files built for the pupils\' engine are coursetool build\'s', () => {
  const dir = scratchFolder('studio-files');
  const file = COURSES[0];
  assert.equal(coursetool('build', file, '-o', dir).status, 0);
  const built = engine.buildFiles(fs.readFileSync(file, 'utf8'));
  assert.deepEqual(Object.keys(built.files).sort(), fs.readdirSync(dir).sort());
  for (const name of fs.readdirSync(dir)) assert.deepEqual(Buffer.from(built.files[name]), fs.readFileSync(path.join(dir, name)), name);
  assert.equal(engine.buildFiles('title = ').files, null);
});

test('a built course is dumped back to coursetool dump\'s source and pictures', () => {
  const dir = scratchFolder('studio-dump');
  const file = COURSES[1];
  const built = path.join(dir, 'built');
  assert.equal(coursetool('build', file, '-o', built).status, 0);
  assert.equal(coursetool('dump', built, '-o', path.join(dir, 'dumped', 'course.toml')).status, 0);
  const files = {};
  for (const name of fs.readdirSync(built)) files[name.toUpperCase()] = new Uint8Array(fs.readFileSync(path.join(built, name)));
  const dumped = engine.dump(files, built);
  assert.equal(dumped.error, '');
  assert.equal(dumped.source, fs.readFileSync(path.join(dir, 'dumped', 'course.toml'), 'utf8'));
  const pictures = fs.readdirSync(path.join(dir, 'dumped', 'pictures')).sort();
  assert.deepEqual(Object.keys(dumped.pictures).sort(), pictures.map(name => `pictures/${name}`));
  for (const name of pictures) {
    fs.writeFileSync(path.join(dir, 'again.png'), dumped.pictures[`pictures/${name}`]);
    assert.deepEqual(readPng(path.join(dir, 'again.png')).indices, readPng(path.join(dir, 'dumped', 'pictures', name)).indices, name);
  }
  assert.match(engine.dump({ 'f_tab.dat': new Uint8Array(3) }).error, /f_tab\.dat/i);
});

test('the template is the docs\' example, and builds with its picture', () => {
  const source = engine.template();
  assert.equal(source, fs.readFileSync(path.join(SOURCE, 'docs/example/course.toml'), 'utf8'));
  assert.ok(engine.files()['title.png']);
  assert.equal(engine.check(source).summary, coursetool('check', path.join(SOURCE, 'docs/example/course.toml')).stderr.trim().split('\n').at(-1));
});

test('bidi-js and FriBidi give the same visual order of every line of both bundled sources and the hard cases', () => {
  const dir = scratchFolder('studio-order');
  ordered.length = 0;
  // Each line as the layout orders it (sources the engine has not built yet: a build it keeps
  // orders nothing again), and as the dump reads the built lines back.
  for (const file of COURSES) {
    engine.check(fs.readFileSync(file, 'utf8') + '\n# ordered again\n');
    assert.equal(coursetool('build', file, '-o', dir).status, 0);
    const files = Object.fromEntries(fs.readdirSync(dir).map(name => [name, fs.readFileSync(path.join(dir, name))]));
    assert.equal(engine.dump(files).error, '');
  }
  engine.check(sourceOfTexts(HARD_CASES));
  assert.ok(ordered.length > 4000, `${ordered.length} lines ordered`);
  const input = ordered.map(([rtl, codes]) => `${rtl ? 'R' : 'A'} ${codes.map(c => c.toString(16)).join(' ')}`).join('\n') + '\n';
  const native = spawnSync(VISUAL_ORDER_LINES, [], { input, encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.equal(native.status, 0, native.stderr);
  const fribidi = native.stdout.split('\n');
  const differ = [];
  ordered.forEach(([, codes, visual], i) => {
    const bidiJs = visual.map(c => c.toString(16).toUpperCase()).join(' ');
    if (bidiJs !== fribidi[i]) differ.push(`${String.fromCodePoint(...codes)}: bidi-js ${bidiJs}, FriBidi ${fribidi[i]}`);
  });
  assert.deepEqual(differ, []);
});
