// The studio's page: the course source in an editor, the course tool's check at its lines, the
// screen of the line being edited, replies tried, the course played in the pupils' page, and the
// sources kept in the browser's storage (IndexedDB) by name as they are typed. Everything that
// reads, checks, draws or builds a course is the course tool's own program (studio-engine.js);
// this page only shows what it answers.
'use strict';

const $ = id => document.getElementById(id);
const WIDTH = 320;
const HEIGHT = 200;
// Far larger than any course's source (the bundled ones are some 50 KB) or built course.
const SOURCE_LIMIT = 4 << 20;
const COURSE_LIMIT = 4 << 20;
const CHECK_DELAY = 250;     // milliseconds of no typing before the check
const PREVIEW_DELAY = 30;    // before the screen follows
const SAVE_DELAY = 400;      // before the storage takes what was typed
const MESSAGES_SHOWN = 300;  // marks in the editor at most: a file of thousands of problems stays usable

let language = TutorTexts.firstLanguage();
const t = (key, values) => StudioTexts.text(language, key, values);

// What the page does, for the person at it and for tests.
const studio = {
  engine: 'loading',  // 'ready', or 'failed'
  storage: 'none',    // 'kept' while the browser's storage takes the courses
  course: null,       // the name of the course being edited
  checks: 0,          // checks shown
  summary: '',
  shown: null,        // the words of the screen shown
  saves: 0,           // saves the storage has taken
  editor: null,
  keptOffline: false,  // the service worker has the studio's files
  language: () => language,
};
window.studioPage = studio;

function debounced(action, delay) {
  let timer = null;
  const run = () => {
    timer = null;
    action();
  };
  const later = () => {
    clearTimeout(timer);
    timer = setTimeout(run, delay);
  };
  later.now = () => {
    clearTimeout(timer);
    run();
  };
  later.pending = () => timer !== null;
  return later;
}

// The page's texts where they stand, each held as its key and values so that a change of language
// says it again.
const spoken = new Map();
function speak(element, key = '', values = {}) {
  spoken.set(element, { key, values });
  element.textContent = key ? t(key, values) : '';
}
const note = (key, values) => speak($('note'), key, values);

// A name safe as a file name.
function safeName(name) {
  return String(name).normalize('NFC').replace(/[^\p{L}\p{N}_-]+/gu, '-').replace(/^-+|-+$/g, '').slice(0, 60) ||
    'course';
}
function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// ---------------------------------------------------------------------------------------------
// The storage: one record a course, { name, source, pictures: { path: bytes }, changed }.

const DATABASE = 'tutor-studio';
const STORE = 'courses';
const CURRENT = 'tutor-studio-course';        // the name of the course last edited
const CLOSING_SAVE = 'tutor-studio-closing';  // what a closing page typed, until the database has it
let database = null;

function openDatabase() {
  return new Promise(resolve => {
    let request;
    try {
      request = window.indexedDB.open(DATABASE, 1);
    } catch (err) {
      resolve(null);  // storage the browser denies the page
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: 'name' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
}
// Does `act` on the store in one transaction; resolves once the database has it all.
function stored(mode, act) {
  return new Promise((resolve, reject) => {
    if (!database) {
      reject(new Error('no storage'));
      return;
    }
    const transaction = database.transaction(STORE, mode);
    let answer;
    Promise.resolve(act(transaction.objectStore(STORE), value => { answer = value; })).catch(reject);
    transaction.oncomplete = () => resolve(answer);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error || new Error('aborted'));
  });
}
const courseNames = () => stored('readonly', (store, answer) => {
  const request = store.getAllKeys();
  request.onsuccess = () => answer(request.result);
});
const readCourse = name => stored('readonly', (store, answer) => {
  const request = store.get(name);
  request.onsuccess = () => answer(request.result);
});
const writeCourse = record => stored('readwrite', store => { store.put(record); });
const removeCourse = name => stored('readwrite', store => { store.delete(name); });
const renameCourse = (from, to) => stored('readwrite', store => {
  const request = store.get(from);
  request.onsuccess = () => {
    if (!request.result) return;
    store.put({ ...request.result, name: to });
    store.delete(from);
  };
});

// A record as read: a source of text and pictures of bytes, else an error.
function wholeRecord(record, name) {
  if (!record || typeof record !== 'object') throw new Error('missing');
  if (typeof record.source !== 'string') throw new Error('no source');
  const pictures = {};
  for (const [path, bytes] of Object.entries(record.pictures || {}))
    if (bytes instanceof Uint8Array) pictures[path] = bytes;
  return { name, source: record.source, pictures };
}

function keepLocally(key, value) {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch (err) {
    // no synchronous storage: the database alone
  }
}
function readLocally(key) {
  try {
    return localStorage.getItem(key);
  } catch (err) {
    return null;
  }
}

// The course being edited, as the storage is to have it. Nothing is saved of a course until it
// has been read whole: a read that failed never writes over the saved copy.
let current = null;
let savedSource = null;
async function saveCourse() {
  if (!current || studio.storage !== 'kept') return;
  const record = { name: current.name, source: current.source, pictures: current.pictures, changed: Date.now() };
  try {
    await writeCourse(record);
    studio.saves++;
    savedSource = record.source;
    if (current && current.name === record.name && current.source === record.source) speak($('saved-state'), 'saved');
    const closing = JSON.parse(readLocally(CLOSING_SAVE) || 'null');
    if (closing && closing.name === record.name && closing.source === record.source) keepLocally(CLOSING_SAVE, null);
  } catch (err) {
    speak($('saved-state'));
    note('storageFailed', { error: err.message || err });
  }
}
const saveSoon = debounced(saveCourse, SAVE_DELAY);

// A page closed or hidden saves at once; since the database takes it in its own time, which a
// closing page may not have, what was typed is also kept in the synchronous storage until the
// database has it, and the next start puts it back.
function saveOnLeaving() {
  if (!current || studio.storage !== 'kept') return;
  if (!saveSoon.pending() && savedSource === current.source) return;
  keepLocally(CLOSING_SAVE, JSON.stringify({ name: current.name, source: current.source }));
  saveSoon.now();
}
document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') saveOnLeaving(); });
window.addEventListener('pagehide', saveOnLeaving);

async function putBackClosingSave() {
  let closing;
  try {
    closing = JSON.parse(readLocally(CLOSING_SAVE) || 'null');
  } catch (err) {
    closing = null;
  }
  if (!closing || typeof closing.name !== 'string' || typeof closing.source !== 'string') return;
  let record = null;
  try {
    record = await readCourse(closing.name);
  } catch (err) {
    return;  // kept for the next start
  }
  await writeCourse({ ...(record || { pictures: {} }), name: closing.name, source: closing.source, changed: Date.now() });
  keepLocally(CLOSING_SAVE, null);
}

// ---------------------------------------------------------------------------------------------
// The editor.

const editor = CodeMirror.fromTextArea($('source'), {
  mode: 'toml',
  lineNumbers: true,
  lineWrapping: true,
  gutters: ['check-marks', 'CodeMirror-linenumbers'],
  direction: 'ltr',          // the keys are Latin; each Hebrew text stands right to left in its line
  rtlMoveVisually: false,    // the arrows move through a text in the order it is typed
  screenReaderLabel: t('editorLabel'),
  indentUnit: 2,
  extraKeys: { Tab: false, 'Shift-Tab': false },  // Tab moves on through the page
});
studio.editor = editor;
// The editor's scrolled view is a stop of the Tab order of its own, so that it scrolls by the keyboard too.
editor.getScrollerElement().tabIndex = 0;

let engine = null;
let loading = false;  // a source being put in the editor is not a change typed
editor.on('changes', () => {
  if (!current) return;
  current.source = editor.getValue();
  if (loading) return;
  speak($('saved-state'));
  saveSoon();
  checkSoon();
  previewSoon();
});
editor.on('cursorActivity', () => previewSoon());

// The check's messages at their lines: a mark in the gutter and the message under the line, and
// every message in the list below the editor, each taking the cursor to its place.
let marks = [];
function clearMarks() {
  editor.operation(() => {
    for (const mark of marks) mark.clear();
    editor.clearGutter('check-marks');
  });
  marks = [];
}
function showCheck(result) {
  clearMarks();
  const list = $('messages');
  list.textContent = '';
  const lines = editor.lineCount();
  editor.operation(() => {
    result.messages.slice(0, MESSAGES_SHOWN).forEach(message => {
      const kind = message.error ? 'error' : 'warning';
      const item = document.createElement('li');
      item.className = kind;
      if (message.line >= 1 && message.line <= lines) {
        const at = message.line - 1;
        const sign = document.createElement('span');
        sign.className = `check-sign ${kind}`;
        sign.textContent = message.error ? '✖' : '▲';
        sign.setAttribute('aria-hidden', 'true');
        editor.setGutterMarker(at, 'check-marks', sign);
        const widget = document.createElement('div');
        widget.className = `check-message ${kind}`;
        widget.textContent = message.text;
        widget.dir = 'auto';
        widget.lang = 'en';  // the course tool's words
        marks.push(editor.addLineWidget(at, widget, { coverGutter: false, noHScroll: true }));
        const go = document.createElement('button');
        go.type = 'button';
        go.className = 'place';
        go.textContent = t('lineOf', { line: message.column ? `${message.line}:${message.column}` : message.line });
        go.lang = language;
        go.addEventListener('click', () => {
          editor.focus();
          editor.setCursor({ line: at, ch: Math.max(0, (message.column || 1) - 1) });
          editor.scrollIntoView(null, 80);
        });
        item.append(go, ' ');
      }
      const words = document.createElement('span');
      words.textContent = message.at ? `${message.at}: ${message.text}` : message.text;
      words.dir = 'auto';
      item.append(words);
      list.append(item);
    });
  });
  $('summary').textContent = result.summary;
  $('summary').className = result.messages.some(m => m.error) ? 'error' : '';
  studio.summary = result.summary;
  studio.checks++;
}

function check() {
  if (!engine || !current) return;
  showCheck(engine.check(current.source));
  showScreens();
  studio.checked = current.source;
}
const checkSoon = debounced(check, CHECK_DELAY);

// ---------------------------------------------------------------------------------------------
// The screen: the one of the line under the cursor, or one picked in the list.

const preview = $('preview').getContext('2d', { alpha: false });
preview.fillStyle = '#000';
preview.fillRect(0, 0, WIDTH, HEIGHT);

const questionOf = words => /^(?:question|correction|hint) (\d+\.\d+\.\d+)$/.exec(words || '')?.[1] || null;

function drawScreen(words) {
  if (!engine || !current || !words) return;
  // A source with errors draws nothing: the last screen drawn stays, with why beside it.
  const drawn = engine.preview(current.source, words, $('wrong-reply').value || '?');
  if (drawn.pixels) preview.putImageData(new ImageData(new Uint8ClampedArray(drawn.pixels), WIDTH, HEIGHT), 0, 0);
  studio.shown = words;
  studio.drawn = current.source;
  studio.previewError = drawn.error || '';
  const name = StudioTexts.screenName(language, words);
  speak($('preview-name'), 'previewOf', { screen: drawn.error ? `${name}: ${drawn.error}` : name });
  $('preview').setAttribute('aria-label', `${t('previewLabel')}: ${name}`);
  if ($('screen-list').querySelector(`option[value="${CSS.escape(words)}"]`)) $('screen-list').value = words;
  const question = questionOf(words);
  tryQuestion = question;
  speak($('try-label'), question ? 'tryLabel' : 'tryNone', { question });
}

let picked = null;  // a screen picked in the list, shown until the cursor moves to another line
let pickedLine = -1;
function showScreenHere() {
  if (!engine || !current) return;
  const line = editor.getCursor().line;
  if (picked && line === pickedLine) {
    drawScreen(picked);
    return;
  }
  picked = null;
  drawScreen(engine.screenAt(current.source, line + 1) || studio.shown || 'title');
}
const previewSoon = debounced(showScreenHere, PREVIEW_DELAY);

let screensShown = '';
function showScreens() {
  const screens = engine.screens(current.source);
  const listed = screens.map(screen => screen.words).join('\n');
  if (listed === screensShown) return;
  screensShown = listed;
  const list = $('screen-list');
  list.textContent = '';
  for (const screen of screens) {
    const option = new Option(StudioTexts.screenName(language, screen.words), screen.words);
    option.dataset.line = screen.line;
    list.append(option);
  }
  if (studio.shown) list.value = studio.shown;
}
$('screen-list').addEventListener('change', () => {
  const option = $('screen-list').selectedOptions[0];
  if (!option) return;
  picked = option.value;
  const line = Number(option.dataset.line);
  if (line >= 1) {
    pickedLine = line - 1;
    editor.setCursor({ line: line - 1, ch: 0 });
    editor.scrollIntoView(null, 80);
  } else pickedLine = editor.getCursor().line;
  previewSoon.now();
});
$('wrong-reply').addEventListener('input', () => previewSoon());

// A reply tried: whether the tutor takes it, and the normal forms compared, in the tool's words.
let tryQuestion = null;
$('try').addEventListener('submit', event => {
  event.preventDefault();
  if (!engine || !current) return;
  if (!tryQuestion) {
    speak($('try-verdict'), 'tryNoQuestion');
    $('try-text').textContent = '';
    return;
  }
  const tried = engine.tryReply(current.source, tryQuestion, $('try-reply').value);
  speak($('try-verdict'), tried.error ? '' : tried.accepted ? 'accepted' : 'refused');
  $('try-verdict').className = tried.accepted ? 'taken' : 'refused';
  $('try-text').textContent = tried.error || tried.text;
});

// ---------------------------------------------------------------------------------------------
// The courses: the one being edited, the others kept, and the ways to open one.

// The engine keeps the course's pictures beside its source, by the paths the source names.
function giveEnginePictures() {
  if (!engine || !current) return;
  for (const path of Object.keys(engine.files())) engine.putFile(path, null);
  for (const [path, bytes] of Object.entries(current.pictures)) engine.putFile(path, bytes);
}

function showCourse(record) {
  current = record;
  savedSource = record.source;
  studio.course = record.name;
  keepLocally(CURRENT, record.name);
  picked = null;
  giveEnginePictures();
  loading = true;
  editor.setValue(record.source);
  loading = false;
  editor.clearHistory();
  editor.setCursor({ line: 0, ch: 0 });
  clearMarks();
  screensShown = '';
  studio.shown = null;
  check();
  showScreenHere();
}

async function showCourseList() {
  const list = $('course-list');
  let names = current ? [current.name] : [];
  if (studio.storage === 'kept') {
    try {
      names = await courseNames();
      if (current && !names.includes(current.name)) names.push(current.name);
    } catch (err) {
      // the course in hand alone
    }
  }
  names.sort((a, b) => a.localeCompare(b));
  list.textContent = '';
  for (const name of names) list.append(new Option(name, name));
  if (current) list.value = current.name;
}

// A name no kept course has: the one wished, else with a number after it.
async function freeName(wished) {
  const base = String(wished).trim().slice(0, 80) || t('newName');
  let taken = current ? [current.name] : [];
  if (studio.storage === 'kept') taken = taken.concat(await courseNames().catch(() => []));
  if (!taken.includes(base)) return base;
  for (let n = 2; ; n++) if (!taken.includes(`${base} (${n})`)) return `${base} (${n})`;
}

// Opens a new course: the one being edited is saved first, the new one saved at once.
async function openCourse(name, source, pictures = {}, quiet = false) {
  if (saveSoon.pending()) saveSoon.now();
  const record = { name: await freeName(name), source, pictures };
  showCourse(record);
  await saveCourse();
  await showCourseList();
  if (quiet) return;
  note('opened', { name: record.name });
  editor.focus();
}

async function switchTo(name) {
  if (current && name === current.name) return;
  if (saveSoon.pending()) saveSoon.now();
  let record;
  try {
    record = wholeRecord(await readCourse(name), name);
  } catch (err) {
    note('readFailed', { name, error: err.message || err });
    await showCourseList();
    return;
  }
  showCourse(record);
  await showCourseList();
  note();
}
$('course-list').addEventListener('change', () => switchTo($('course-list').value));

function engineNeeded() {
  if (engine) return true;
  note(studio.engine === 'failed' ? 'engineFailed' : 'engineLoading', { error: engineError });
  return false;
}

// A new course: the template's source and its picture.
function newCourse(quiet = false) {
  for (const path of Object.keys(engine.files())) engine.putFile(path, null);
  const source = engine.template();
  return openCourse(t('newName'), source, engine.files(), quiet);
}
$('new-course').addEventListener('click', () => {
  if (engineNeeded()) newCourse();
});

const tooLarge = (file, limit, kind) => note('tooLarge', {
  name: file.name, size: (file.size / (1 << 20)).toFixed(1), limit: limit >> 20, kind: t(kind) });

// A source from the computer, with the pictures picked beside it (or the folder it stands in):
// each picture is kept by the path the source names it by.
async function openSource(files, inFolder) {
  const sources = files.filter(file => /\.toml$/i.test(file.name));
  if (sources.length !== 1) {
    note('oneSource');
    return;
  }
  const [file] = sources;
  const large = files.find(f => f.size > SOURCE_LIMIT);
  if (large) {
    tooLarge(large, SOURCE_LIMIT, large === file ? 'aSource' : 'aCourse');
    return;
  }
  // A file that is not UTF-8 is not opened: the check's own message says where and what to do.
  const bytes = new Uint8Array(await file.arrayBuffer());
  let source;
  try {
    source = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (err) {
    const [first] = engine.check(bytes).messages;
    note('notOpened', { name: file.name, why: first ? first.text : t('notUtf8', { name: file.name }) });
    return;
  }
  const folder = inFolder ? (file.webkitRelativePath || '').replace(/[^/]*$/, '') : '';
  const quoted = [...source.matchAll(/"([^"\n]+\.png)"/gi)].map(match => match[1]);
  const pictures = {};
  for (const picture of files.filter(f => /\.png$/i.test(f.name))) {
    const bytes = new Uint8Array(await picture.arrayBuffer());
    if (inFolder) {
      const path = picture.webkitRelativePath || picture.name;
      if (path.startsWith(folder)) pictures[path.slice(folder.length)] = bytes;
      continue;
    }
    const named = quoted.filter(path => path === picture.name || path.endsWith('/' + picture.name));
    for (const path of named.length ? named : [picture.name]) pictures[path] = bytes;
  }
  await openCourse(file.name.replace(/\.toml$/i, ''), source, pictures);
}

// A built course, a zip or its ten files, turned back into a source by the course tool.
async function openBuilt(files) {
  const large = files.find(file => file.size > COURSE_LIMIT);
  if (large) {
    tooLarge(large, COURSE_LIMIT, 'aCourse');
    return;
  }
  const given = {};
  let name = '';
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!/\.zip$/i.test(file.name)) {
      given[file.name] = bytes;
      continue;
    }
    let entries;
    try {
      entries = await TutorZip.readZip(bytes, { limit: COURSE_LIMIT });
    } catch (err) {
      const reason = err instanceof TutorZip.ZipError ? t(`zip.${err.reason}`, { entry: err.entry }) : String(err);
      note('zipUnread', { name: file.name, reason });
      return;
    }
    for (const entry of entries) given[entry.name.split('/').pop()] = entry.bytes;
    name = name || file.name.replace(/\.zip$/i, '');
  }
  const dumped = engine.dump(given, name || undefined);
  if (typeof dumped.source !== 'string') {
    note('dumpFailed', { error: dumped.error });
    return;
  }
  await openCourse(name || (files[0].webkitRelativePath || '').split('/')[0] || 'course', dumped.source,
    dumped.pictures || {});
}

// The bundled courses' sources, with every picture that stands beside them: each by its path
// beside the sources ("/" and the path) and the site's file of it (studio-courses/list.json).
let bundled = { sources: [], pictures: [] };
async function showBundled() {
  try {
    const response = await fetch('studio-courses/list.json');
    if (!response.ok) throw new Error(response.status);
    const entries = (await response.json()).map(entry => ({ path: String(entry.path).slice(1), file: entry.file }));
    bundled = { sources: entries.filter(e => e.path.endsWith('.toml')), pictures: entries.filter(e => e.path.endsWith('.png')) };
  } catch (err) {
    bundled = { sources: [], pictures: [] };
  }
  const list = $('bundled-list');
  list.textContent = '';
  for (const { path } of bundled.sources) {
    const stem = path.replace(/\.toml$/, '');
    const label = t(`bundledNames.${stem}`);
    list.append(new Option(label === `bundledNames.${stem}` ? stem : label, path));
  }
}
async function openBundled(path) {
  const fetched = async entry => {
    const response = await fetch('studio-courses/' + entry.file);
    if (!response.ok) throw new Error(`${entry.path}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  };
  try {
    const source = new TextDecoder().decode(await fetched(bundled.sources.find(entry => entry.path === path)));
    const pictures = {};
    for (const entry of bundled.pictures) pictures[entry.path] = await fetched(entry);
    await openCourse(path.replace(/\.toml$/, ''), source, pictures);
  } catch (err) {
    note('bundledFailed', { error: err.message || err });
  }
}

// The file pickers behind their buttons.
function picker(button, input, action) {
  $(button).addEventListener('click', () => {
    if (engineNeeded()) $(input).click();
  });
  $(input).addEventListener('change', () => {
    const files = [...$(input).files];
    $(input).value = '';
    note();
    if (files.length) action(files).catch(err => note('dumpFailed', { error: err.message || err }));
  });
}
picker('open-source', 'source-files', files => openSource(files, false));
picker('open-folder', 'folder-files', files => openSource(files, true));
picker('open-built', 'built-files', openBuilt);
$('open-bundled').addEventListener('click', () => {
  if (engineNeeded() && $('bundled-list').value) openBundled($('bundled-list').value);
});

// Rename and delete, the latter asked first.
$('rename').addEventListener('click', () => {
  if (!current) return;
  $('rename-box').hidden = false;
  $('new-name').value = current.name;
  $('new-name').select();
  $('new-name').focus();
});
$('rename-cancel').addEventListener('click', () => {
  $('rename-box').hidden = true;
  $('rename').focus();
});
$('rename-box').addEventListener('submit', async event => {
  event.preventDefault();
  const name = $('new-name').value.trim();
  if (!current || !name) return;
  if (name !== current.name) {
    const taken = studio.storage === 'kept' ? await courseNames().catch(() => []) : [];
    if (taken.includes(name)) {
      note('nameTaken', { name });
      return;
    }
    if (saveSoon.pending()) saveSoon.now();
    if (studio.storage === 'kept') await renameCourse(current.name, name).catch(() => {});
    current.name = name;
    studio.course = name;
    keepLocally(CURRENT, name);
    await saveCourse();
    await showCourseList();
  }
  $('rename-box').hidden = true;
  $('rename').focus();
});

let asked = null;
function askFirst(key, values) {
  if (asked) asked(false);
  speak($('confirm-question'), key, values);
  $('confirm').hidden = false;
  $('confirm-no').focus();
  return new Promise(resolve => {
    asked = answer => {
      asked = null;
      $('confirm').hidden = true;
      resolve(answer);
    };
  });
}
$('confirm-yes').addEventListener('click', () => asked && asked(true));
$('confirm-no').addEventListener('click', () => asked && asked(false));
$('confirm').addEventListener('keydown', event => { if (event.key === 'Escape' && asked) asked(false); });
$('delete').addEventListener('click', async () => {
  if (!current) return;
  const name = current.name;
  const yes = await askFirst('askDelete', { name });
  $('delete').focus();
  if (!yes) return;
  saveSoon.now();  // nothing of it left to be saved later
  if (studio.storage === 'kept') await removeCourse(name).catch(() => {});
  current = null;
  const left = studio.storage === 'kept' ? await courseNames().catch(() => []) : [];
  if (left.length) await switchTo(left.sort((a, b) => a.localeCompare(b))[0]);
  else if (engine) await newCourse();
  else await showCourseList();
});

// ---------------------------------------------------------------------------------------------
// The course handed on: its source, its built zip, a proof sheet, and a play in the pupils' page.

function builtZip() {
  const built = engine.buildZip(current.source);
  if (!built.zip) note('notBuilt');
  return built.zip;
}
$('download-source').addEventListener('click', () => {
  if (current) download(new TextEncoder().encode(current.source), `${safeName(current.name)}.toml`, 'text/plain;charset=utf-8');
});
$('download-zip').addEventListener('click', () => {
  if (!current || !engineNeeded()) return;
  const zip = builtZip();
  if (zip) download(zip, `${safeName(current.name)}.zip`, 'application/zip');
});

// The pupils' page in a frame of its own (its storage apart from the pupils'), handed the built
// course as "Load another course…" takes it.
let playing = null;
$('play').addEventListener('click', () => {
  if (!current || !engineNeeded()) return;
  const zip = builtZip();
  if (!zip) return;
  const frame = document.createElement('iframe');
  frame.title = t('playTitle');
  frame.src = 'index.html?studio';
  playing = { frame, zip, name: current.name };
  $('play-frame').replaceChildren(frame);
  $('play-box').showModal();
});
window.addEventListener('message', event => {
  if (event.origin !== location.origin || !playing || event.source !== playing.frame.contentWindow) return;
  if (event.data && event.data.type === 'tutor-ready' && !playing.sent) {
    playing.sent = true;  // once: the frame's next start is of the course handed it
    const { zip, name } = playing;
    playing.frame.contentWindow.postMessage({ type: 'tutor-course', name, zip }, location.origin);
  }
});
$('play-box').addEventListener('close', () => {
  playing = null;
  $('play-frame').replaceChildren();
  $('play').focus();
});

// The proof sheet: a chapter a page, each question's screens as the tutor draws them, then the
// answer key in the course tool's words; printed by the browser.
function screenImage(words, canvas, context) {
  const drawn = engine.preview(current.source, words, $('wrong-reply').value || '?');
  if (!drawn.pixels) return null;
  context.putImageData(new ImageData(new Uint8ClampedArray(drawn.pixels), WIDTH, HEIGHT), 0, 0);
  const image = new Image(WIDTH, HEIGHT);
  image.src = canvas.toDataURL('image/png');
  image.alt = StudioTexts.screenName(language, words);
  return image;
}
function makeProofSheet() {
  const proof = $('proof');
  proof.textContent = '';
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  const context = canvas.getContext('2d');
  const element = (tag, text, className) => {
    const made = document.createElement(tag);
    if (text) made.textContent = text;
    if (className) made.className = className;
    return made;
  };
  const words = new Set(engine.screens(current.source).map(screen => screen.words));
  const questions = [...words].map(w => /^question (\d+)\.(\d+)\.(\d+)$/.exec(w)).filter(Boolean);
  const chapters = new Map();
  for (const [, s, c, q] of questions) {
    const key = `${s}.${c}`;
    if (!chapters.has(key)) chapters.set(key, { s, c, places: [] });
    chapters.get(key).places.push(`${s}.${c}.${q}`);
  }
  for (const { s, c, places } of chapters.values()) {
    const page = element('section', '', 'chapter');
    page.append(element('h2', `${t('proofTitle', { name: current.name })} · ${t('proofChapter', { s, c })}`));
    for (const place of places) {
      const block = element('div', '', 'question');
      block.append(element('h3', t('proofQuestion', { place })));
      const row = element('div', '', 'screens');
      for (const kind of ['question', 'correction', 'hint']) {
        if (!words.has(`${kind} ${place}`)) continue;
        const image = screenImage(`${kind} ${place}`, canvas, context);
        if (!image) continue;
        const figure = element('figure');
        figure.append(image, element('figcaption', t(`proofScreens.${kind}`)));
        row.append(figure);
      }
      block.append(row);
      page.append(block);
    }
    proof.append(page);
  }
  const key = element('section', '', 'answer-key');
  key.append(element('h2', `${t('proofTitle', { name: current.name })} · ${t('answerKey')}`));
  const table = element('pre', '', '');
  table.dir = 'ltr';
  table.textContent = questions.map(([, s, c, q]) => engine.tryReply(current.source, `${s}.${c}.${q}`, '?').text
    .split('\n')[0]).join('\n');
  key.append(table);
  proof.append(key);
  studio.proofPages = proof.querySelectorAll('section').length;
}
$('print').addEventListener('click', () => {
  if (!current || !engineNeeded()) return;
  if (!engine.buildZip(current.source).zip) {
    note('notBuilt');
    return;
  }
  makeProofSheet();
  window.print();
});

// ---------------------------------------------------------------------------------------------
// The page's language, and the start.

function applyLanguage() {
  TutorTexts.applyTexts(document, language, StudioTexts.tables);
  for (const [element, { key, values }] of spoken) speak(element, key, values);
  editor.setOption('screenReaderLabel', t('editorLabel'));
  editor.setOption('phrases', StudioTexts.tables[language].editorPhrases);
  screensShown = '';
  if (engine && current) {
    showScreens();
    if (studio.shown) drawScreen(studio.shown);
  }
  showBundled();
}
$('language').addEventListener('click', () => {
  language = language === 'he' ? 'en' : 'he';
  TutorTexts.keepLanguage(language);
  applyLanguage();
});

// Kept for use without the network, by the site's one service worker (the pupils' page's), which
// keeps the studio's files once the studio asks (studio.keptOffline: they are kept); a new
// version of the site takes over at once, and serves this page from its next load.
function keepOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const takeOver = worker => { if (worker) worker.postMessage('take-over'); };
  navigator.serviceWorker.addEventListener('message', event => {
    if (event.data === 'studio-kept') studio.keptOffline = true;
  });
  navigator.serviceWorker.ready.then(registration => registration.active.postMessage('keep-studio'));
  navigator.serviceWorker.register('service-worker.js').then(registration => {
    takeOver(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(worker); });
    });
  }).catch(err => console.warn('no service worker:', err));
}

let engineError = '';
async function loadEngine() {
  try {
    const { openStudioEngine } = await import('./studio-engine.js');
    engine = await openStudioEngine();
    studio.engine = 'ready';
  } catch (err) {
    engineError = String(err.message || err);
    studio.engine = 'failed';
    speak($('summary'), 'engineFailed', { error: engineError });
  }
}

// The course last edited, as the storage holds it; a new one from the template when there is none
// (or when it cannot be read, which leaves the saved copy as it is).
async function start() {
  speak($('summary'), 'engineLoading');
  const engineLoaded = loadEngine();
  await showBundled();
  database = await openDatabase();
  studio.storage = database ? 'kept' : 'none';
  if (!database) note('noStorage');
  let record = null;
  if (database) {
    await putBackClosingSave().catch(() => {});
    // The course last edited first, then the others, until one reads whole.
    const names = (await courseNames().catch(() => [])).sort((a, b) => a.localeCompare(b));
    const wished = readLocally(CURRENT);
    if (names.includes(wished)) names.unshift(...names.splice(names.indexOf(wished), 1));
    for (const name of names) {
      try {
        record = wholeRecord(await readCourse(name), name);
        break;
      } catch (err) {
        if (!$('note').textContent) note('readFailed', { name, error: err.message || err });
      }
    }
  }
  if (record) {
    showCourse(record);  // typed on at once, checked once the engine is there
    await showCourseList();
  }
  await engineLoaded;
  if (!engine) {
    if (!record) showCourse({ name: await freeName(t('newName')), source: '', pictures: {} });
    await showCourseList();
    keepOffline();
    return;
  }
  if (record) {
    giveEnginePictures();
    check();
    showScreenHere();
  } else {
    await newCourse(true);  // what the start found to say stays said
  }
  studio.ready = true;
  keepOffline();
}

applyLanguage();
start();
