// The page around the tutor: the screen on the canvas, the console's text, the keyboard (the
// physical one and the keys on the screen), the page's language, and the files — the course in
// use and its grades file, kept in the browser's storage (IndexedDB).
//
// Each start of the tutor is a fresh instance of the program (createTutor, from tutor.js), which
// calls Module.page for everything it shows and waits for; Start again begins another, and the
// one before is left waiting for good. The files live under /save, which is the browser's
// storage: /save/bundled/NAME for each course packed with the page, /save/loaded for one loaded
// on the page (its name in /save/loaded-name), each folder with its own grades file; the file
// /save/course-in-use says which is in use ("bundled/NAME" or "loaded").
'use strict';

(() => {
  const WIDTH = 320;
  const HEIGHT = 200;
  const COURSE_FILES = ['f_tab.dat', 'ftx1.que', 'ftx2.que', 'ftx3.que', 'ftx4.que', 'ftx5.que',
    'forward1.pic', 'wolf.pic', 'blank.pic', 'end.pic'];
  const PACKED_COURSES = '/courses';
  const SAVE = '/save';
  const FOLDERS = { bundled: SAVE + '/bundled', loaded: SAVE + '/loaded' };
  const IN_USE = SAVE + '/course-in-use';
  const LOADED_NAME = SAVE + '/loaded-name';
  const GRADES_SIZE = 60;
  const GRADES_LIMIT = 1 << 20;  // larger than any file the tutor could take for its grades
  const LANGUAGE_KEY = 'tutor-language';
  const LONG_PAUSE = 400;  // milliseconds: a pause the status line speaks of

  const $ = id => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });

  // The page's language: the one chosen on the page, else the browser's first of Hebrew and
  // English, else Hebrew.
  function storedLanguage() {
    try {
      return window.localStorage.getItem(LANGUAGE_KEY);
    } catch (err) {
      return null;  // storage the browser denies the page
    }
  }
  function firstLanguage() {
    const stored = storedLanguage();
    if (TutorTexts.tables[stored]) return stored;
    for (const tag of navigator.languages || [navigator.language || '']) {
      const base = String(tag).toLowerCase().split('-')[0];
      if (base === 'he' || base === 'iw') return 'he';
      if (base === 'en') return 'en';
    }
    return 'he';
  }
  let language = firstLanguage();
  const t = (key, values) => TutorTexts.text(TutorTexts.tables[language], key, values);

  function show(element, text) {
    element.textContent = text;
    element.hidden = text === '';
  }
  // The page's texts where they stand, each held as its key and values so that a change of
  // language says it again.
  const spoken = new Map();
  function speak(element, key = '', values = {}) {
    spoken.set(element, { key, values });
    show(element, key ? t(key, values) : '');
  }
  function note(key, values) { speak($('files-note'), key, values); }

  // The console: 80 columns by 25 rows, a cursor, and the old console's way with line ends.
  class TextConsole {
    constructor() { this.clear(); }
    clear() {
      this.rows = Array.from({ length: 25 }, () => new Array(80).fill(' '));
      this.row = 0;
      this.column = 0;
    }
    moveCursor(column, row) {
      this.column = Math.min(Math.max(column, 1), 80) - 1;
      this.row = Math.min(Math.max(row, 1), 25) - 1;
    }
    newLine() {
      this.column = 0;
      if (++this.row === 25) {
        this.rows.shift();
        this.rows.push(new Array(80).fill(' '));
        this.row = 24;
      }
    }
    write(text) {
      for (const c of text) {
        if (c === '\n') this.newLine();
        else if (c === '\r') this.column = 0;
        else {
          if (this.column === 80) this.newLine();
          this.rows[this.row][this.column++] = c;
        }
      }
    }
    text() {
      const lines = this.rows.map(r => r.join('').trimEnd());
      while (lines.length && lines[lines.length - 1] === '') lines.pop();
      return lines.join('\n');
    }
  }
  const textConsole = new TextConsole();
  // The console box stands only when it holds more than the start-up status.
  function showConsole() {
    const text = textConsole.text();
    show($('console'), text.trim() === 'No error' ? '' : text);
  }

  let Module = null;   // the program's instance in use
  let FS = null;       // its files
  let run = 0;         // the count of starts: an instance older than the last one is left waiting
  let wakeForKey = null;
  let syncing = Promise.resolve(true);
  let carried = null;  // without the browser's storage, the files of /save from one start to the next
  let bundledNames = [];

  function exists(path) {
    try {
      FS.stat(path);
      return true;
    } catch (err) {
      return false;
    }
  }
  function isFile(path) {
    try {
      return FS.isFile(FS.stat(path).mode);
    } catch (err) {
      return false;
    }
  }
  function makeFolder(path) {
    if (!exists(path)) FS.mkdir(path);
  }
  function emptyFolder(path) {
    makeFolder(path);
    for (const name of FS.readdir(path)) if (name !== '.' && name !== '..') FS.unlink(path + '/' + name);
  }
  function readText(path) { return isFile(path) ? FS.readFile(path, { encoding: 'utf8' }) : ''; }
  function wholeCourse(folder) { return COURSE_FILES.every(name => isFile(folder + '/' + name)); }

  // The files of a folder tree, {path: bytes}, and back.
  function filesUnder(path, into = {}) {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const inner = path + '/' + name;
      if (FS.isDir(FS.stat(inner).mode)) filesUnder(inner, into);
      else into[inner] = FS.readFile(inner);
    }
    return into;
  }
  function writeFiles(files) {
    for (const [path, bytes] of Object.entries(files)) {
      let folder = '';
      for (const part of path.split('/').slice(1, -1)) makeFolder(folder += '/' + part);
      FS.writeFile(path, bytes);
    }
  }

  // A name safe as a file name, of letters, digits, - and _.
  function safeName(name) {
    return String(name).normalize('NFC').replace(/[^\p{L}\p{N}_-]+/gu, '-').replace(/^-+|-+$/g, '').slice(0, 40) ||
      'course';
  }

  // Brings the storage up to date with the files (or, populating, the files with the storage).
  // One at a time, in the order asked.
  function sync(populate = false) {
    const fs = FS;
    const once = () => new Promise(resolve => {
      fs.syncfs(populate, err => {
        if (err) {
          page.storage = 'failed';
          speak($('notice'), 'storageFailed', { error: err });
        }
        resolve(!err);
      });
    });
    syncing = syncing.then(once, once);
    return syncing;
  }

  // The status line, in the pupil's words; the state as a word for tests.
  const touchDevice = () => $('touch-keyboard').dataset.touch === 'yes';
  function setState(state, values = {}) {
    page.state = state;
    speak($('status'), state === 'playing' && touchDevice() ? 'playingTouch' : state, values);
  }
  // Why the program stopped: the file its report names, and what its exit status means.
  function stopCause(status) {
    const report = $('messages').textContent;
    const named = /input\/output error \d+ \([^)]*\): (\S+)/.exec(report);
    const file = named ? named[1] : t('someFile');
    const cause = t(`causes.${status}`, { file });
    return cause === `causes.${status}` ? t('causes.other', { file }) : cause;
  }

  // What the program does, for the person at the page and for tests.
  const page = {
    waits: 0,          // screens waited on so far, keys and pauses, as the run log counts them
    waiting: null,     // 'key' or 'pause' while the program waits
    trace: [],         // "key N" and "pause MS", as the run log's trace has them
    saves: 0,          // files written to the storage
    storage: 'none',   // 'kept' once the browser's storage is in use
    course: null,      // 'bundled' or 'loaded'
    courseName: null,  // the bundled course's name, or the loaded one's
    folder: null,
    running: false,
    status: null,      // the exit status, once the program has ended
    state: 'loading',  // loading, playing, pause, ended, stopped, noScreen, cannotRun, starting
    starts: 0,         // starts of the tutor on this page: 1 for the first
    newVersion: () => newVersion,  // a new version of the site has taken over: the next start reloads
    language: () => language,

    consoleText: () => textConsole.text(),
    readFile: path => FS.readFile(path),
    gradesName: () => `grades-${safeName(page.courseName)}`,

    async prepareFiles(fs, IDBFS) {
      FS = fs;
      FS.mkdir(SAVE);
      let indexedDBThere = false;
      try {
        indexedDBThere = typeof window.indexedDB === 'object' && window.indexedDB !== null;
      } catch (err) {
        // storage the browser denies the page
      }
      page.storage = 'none';
      if (indexedDBThere) {
        try {
          FS.mount(IDBFS, {}, SAVE);
          if (await sync(true)) page.storage = 'kept';
        } catch (err) {
          page.storage = 'failed';
        }
      }
      if (page.storage !== 'kept') {
        speak($('notice'), 'noStorage');
        if (carried) writeFiles(carried);
      }
      bundledNames = readText(PACKED_COURSES + '/list').split('\n').filter(Boolean);
      keepOlderGrades();
      const inUse = readText(IN_USE);
      const loaded = inUse === 'loaded' && wholeCourse(FOLDERS.loaded);
      const bundled = bundledNames.includes(inUse.replace(/^bundled\//, '')) ? inUse.replace(/^bundled\//, '')
        : bundledNames[0];
      page.course = loaded ? 'loaded' : 'bundled';
      page.courseName = loaded ? readText(LOADED_NAME) || 'loaded' : bundled;
      page.folder = loaded ? FOLDERS.loaded : FOLDERS.bundled + '/' + bundled;
      makeFolder(FOLDERS.bundled);
      makeFolder(page.folder);
      if (!loaded)  // the course packed with this page, over whatever an older page left
        for (const name of COURSE_FILES)
          FS.writeFile(page.folder + '/' + name, FS.readFile(PACKED_COURSES + '/' + bundled + '/' + name));
      FS.chdir(page.folder);
      showCourses();
      page.running = true;
      setState('playing');
      keepOffline();
    },

    openGraphics() {
      if (!context) return -2;  // no graphics hardware detected
      context.fillStyle = '#000';
      context.fillRect(0, 0, WIDTH, HEIGHT);
      return 0;
    },
    closeGraphics() {
      if (!context) return;
      context.fillStyle = '#000';
      context.fillRect(0, 0, WIDTH, HEIGHT);
    },
    present(rgba, pause) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), WIDTH, HEIGHT), 0, 0);
      page.waits++;
      page.waiting = pause ? 'pause' : 'key';
      if (!pause && page.state !== 'playing') setState('playing');
    },
    keyArrives() {
      return new Promise(resolve => { wakeForKey = resolve; });
    },
    keyTaken(code) {
      page.trace.push('key ' + code);
      page.waiting = null;
    },
    pause(milliseconds) {
      page.trace.push('pause ' + milliseconds);
      if (milliseconds >= LONG_PAUSE) setState('pause');
      return new Promise(resolve => setTimeout(() => {
        page.waiting = null;
        resolve();
      }, milliseconds));
    },

    consoleWrite(text) {
      textConsole.write(text);
      showConsole();
      return true;
    },
    consoleMoveCursor(column, row) { textConsole.moveCursor(column, row); },
    consoleClear() {
      textConsole.clear();
      showConsole();
    },
    diagnostic(line) {
      console.warn(line);
      show($('messages'), ($('messages').textContent + '\n' + line).trim());
    },

    async fileChanged(name) {
      if (page.storage !== 'kept') return;
      if (await sync()) page.saves++;
    },

    ended(status) {
      page.running = false;
      page.waiting = null;
      page.status = status;
      if (status === 0) setState('ended');
      else if (status === 1) setState('noScreen');
      else setState('stopped', { status, cause: stopCause(status) });
    },
  };

  // The grades a page of one bundled course kept in /save/bundled itself belong to the first
  // course now.
  function keepOlderGrades() {
    const first = FOLDERS.bundled + '/' + bundledNames[0];
    if (!isFile(FOLDERS.bundled + '/f_tab.dat')) return;
    makeFolder(first);
    if (isFile(FOLDERS.bundled + '/grades') && !exists(first + '/grades'))
      FS.rename(FOLDERS.bundled + '/grades', first + '/grades');
    for (const name of [...COURSE_FILES, 'grades'])
      if (isFile(FOLDERS.bundled + '/' + name)) FS.unlink(FOLDERS.bundled + '/' + name);
  }

  // The instance's way to the page: its waits come back only while it is the instance in use.
  const ASYNC_CALLS = ['prepareFiles', 'keyArrives', 'pause', 'fileChanged'];
  function bridgeFor(start) {
    const forever = () => new Promise(() => {});
    const current = () => start === run;
    const bridge = Object.create(page);
    for (const name of ASYNC_CALLS)
      bridge[name] = (...args) => (current() ? page[name](...args).then(v => (current() ? v : forever())) : forever());
    bridge.ended = status => { if (current()) page.ended(status); };
    return bridge;
  }

  // Starts the tutor: a fresh instance of the program, which reads the files from the storage.
  function startTutor() {
    const start = ++run;
    Object.assign(page, { waits: 0, waiting: null, trace: [], saves: 0, running: false, status: null });
    page.starts++;
    wakeForKey = null;
    textConsole.clear();
    showConsole();
    show($('messages'), '');
    speak($('notice'));
    if (typeof createTutor !== 'function') {
      setState('cannotRun');
      return;
    }
    Module = {
      page: bridgeFor(start),
      print: text => console.log(text),
      printErr: text => console.warn(text),
      setStatus: () => {},
      onAbort: what => {
        if (start !== run) return;
        page.running = false;
        setState('cannotRun');
        show($('messages'), String(what));
      },
    };
    createTutor(Module);
  }

  // Starts again once what the last instance wrote is in the storage (or, with no storage, in
  // hand for the next).
  async function startAgain() {
    page.running = false;
    setState('starting');
    if (FS) {
      if (page.storage === 'kept') await sync();
      else carried = filesUnder(SAVE);
    }
    FS = null;
    page.folder = null;
    if (newVersion) location.reload();
    else startTutor();
  }

  // The keyboard: the event's key and code names go to the program, which says what it took.
  const KEY_KEPT = 1;
  const KEY_QUEUED = 2;
  const KEY_FULL_SCREEN = 4;

  function isFormField(target) {
    return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement ||
      target instanceof HTMLSelectElement || (target instanceof HTMLElement && target.isContentEditable);
  }

  function switchFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else $('screen-box').requestFullscreen().catch(() => {});
  }

  function keyEvent(down, event) {
    if (!page.running || event.isComposing || isFormField(event.target)) return;
    const names = Module._tutor_key_names();
    Module.stringToUTF8(event.key || '', names, 64);
    Module.stringToUTF8(event.code || '', names + 64, 64);
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
      (event.repeat ? 8 : 0);
    const actions = down ? Module._tutor_key_down(modifiers) : Module._tutor_key_up(modifiers);
    if (actions & KEY_KEPT) event.preventDefault();
    if (actions & KEY_FULL_SCREEN) switchFullScreen();
    if ((actions & KEY_QUEUED) && wakeForKey) {
      const wake = wakeForKey;
      wakeForKey = null;
      wake();
    }
  }
  window.addEventListener('keydown', event => keyEvent(true, event));
  window.addEventListener('keyup', event => keyEvent(false, event));
  window.addEventListener('blur', () => { if (page.running) Module._tutor_keyboard_lost(); });

  // A key on the screen is the key pressed and let go, as its key event names it.
  function touchKey(key) {
    const event = { key, code: '', target: null, preventDefault() {} };
    keyEvent(true, event);
    keyEvent(false, event);
  }
  const touchKeys = TutorTouchKeyboard.build($('touch-keyboard'), { press: touchKey, text: key => t(key) });
  function showTouchKeyboard(shown) {
    $('touch-keyboard').hidden = !shown;
    $('show-keyboard').setAttribute('aria-pressed', String(shown));
    document.body.classList.toggle('with-keys', shown);
  }
  // On a touch screen the keys stand from the start, or from the first touch.
  function touchSeen() {
    if (touchDevice()) return;
    $('touch-keyboard').dataset.touch = 'yes';
    showTouchKeyboard(true);
    if (page.state === 'playing') setState('playing');
  }
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) touchSeen();
  window.addEventListener('touchstart', touchSeen, { passive: true, once: true });
  $('show-keyboard').addEventListener('click', () => showTouchKeyboard($('touch-keyboard').hidden));

  // The texts of the page in its language.
  function applyLanguage() {
    const table = TutorTexts.tables[language];
    document.documentElement.lang = table.lang;
    document.documentElement.dir = table.dir;
    for (const element of document.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
    for (const element of document.querySelectorAll('[data-text-label]'))
      element.setAttribute('aria-label', t(element.dataset.textLabel));
    const help = $('help');
    help.textContent = '';
    for (const paragraph of table.help) {
      const p = document.createElement('p');
      p.innerHTML = paragraph;  // the page's own texts, with their <kbd> marks
      help.append(p);
    }
    touchKeys.relabel();
    for (const [element, { key, values }] of spoken) speak(element, key, values);
    if (page.course) showCourses();
  }
  $('language').addEventListener('click', () => {
    language = language === 'he' ? 'en' : 'he';
    try {
      window.localStorage.setItem(LANGUAGE_KEY, language);
    } catch (err) {
      // the choice lasts while the page is open
    }
    applyLanguage();
  });

  // The courses: the bundled ones by name, and one loaded on the page.
  function courseLabel(name) {
    const label = t('courseNames.' + name);
    return label === 'courseNames.' + name ? name : label;
  }

  function showCourses() {
    const picker = $('course-picker');
    const choices = bundledNames.map(name => ({ value: 'bundled/' + name, label: courseLabel(name) }));
    const loadedName = readText(LOADED_NAME) || 'loaded';
    if (wholeCourse(FOLDERS.loaded)) choices.push({ value: 'loaded', label: t('loadedCourse', { name: loadedName }) });
    picker.textContent = '';
    for (const choice of choices) picker.append(new Option(choice.label, choice.value));
    picker.value = page.course === 'loaded' ? 'loaded' : 'bundled/' + page.courseName;
    picker.hidden = choices.length < 2;
    $('course-name').textContent = picker.hidden ? choices.find(c => c.value === picker.value)?.label || '' : '';
  }

  async function loadCourse(fileList) {
    // Each of the ten is found under its name in any case (F_TAB.DAT, Ftx1.Que), as old disks and
    // archives hold them, and stored under the name the tutor gives it.
    const found = new Map();
    const given = new Map();  // the names each came under, for a file that came twice
    const take = (path, bytes) => {
      const name = path.split(/[\\/]/).pop().toLowerCase();
      if (!COURSE_FILES.includes(name)) return;
      found.set(name, bytes);
      given.set(name, [...(given.get(name) || []), path]);
    };
    let courseName = '';
    for (const file of fileList) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        let entries;
        try {
          entries = await TutorZip.readZip(bytes);
        } catch (err) {
          const reason = err instanceof TutorZip.ZipError ? t(`zip.${err.reason}`, { entry: err.entry }) : String(err);
          note('zipUnread', { name: file.name, reason });
          return;
        }
        for (const entry of entries) take(entry.name, entry.bytes);
        courseName = courseName || file.name.replace(/\.zip$/i, '');
      } else {
        take(file.name, bytes);
        courseName = courseName || (file.webkitRelativePath || '').split('/').slice(-2, -1)[0] || '';
      }
    }
    const missing = COURSE_FILES.filter(name => !found.has(name));
    if (missing.length) {
      note('notWhole', { names: missing.join(', '), count: missing.length });
      return;
    }
    const twice = [...given.values()].filter(paths => paths.length > 1);
    if (twice.length) {
      note('twice', { names: twice.map(paths => paths.join(', ')).join('; ') });
      return;
    }
    // A new course begins a new grade book.
    emptyFolder(FOLDERS.loaded);
    for (const name of COURSE_FILES) FS.writeFile(FOLDERS.loaded + '/' + name, found.get(name));
    FS.writeFile(LOADED_NAME, safeName(courseName || 'loaded'));
    FS.writeFile(IN_USE, 'loaded');
    await startAgain();
  }

  function downloadGrades() {
    const path = page.folder + '/grades';
    if (!exists(path)) {
      note('noGrades');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
    link.download = page.gradesName();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // A file of another size than a grades file's is taken only when the pupil says so.
  let heldGrades = null;
  async function restoreGrades(file, confirmed = false) {
    heldGrades = null;
    $('restore-anyway').hidden = true;
    if (file.size > GRADES_LIMIT) {
      note('tooLarge', { name: file.name });
      return;
    }
    if (file.size !== GRADES_SIZE && !confirmed) {
      note('notGrades', { name: file.name, size: file.size });
      heldGrades = file;
      $('restore-anyway').hidden = false;
      return;
    }
    FS.writeFile(page.folder + '/grades', new Uint8Array(await file.arrayBuffer()));
    await startAgain();
  }

  function whenReady(action) {
    return (...args) => {
      if (!FS || !page.folder) {
        note('stillLoading');
        return;
      }
      note();
      Promise.resolve(action(...args)).catch(err => show($('files-note'), String(err.message || err)))
        .finally(() => canvas.focus({ preventScroll: true }));
    };
  }

  $('course-files').addEventListener('change', whenReady(async event => {
    const files = [...event.target.files];
    event.target.value = '';
    if (files.length) await loadCourse(files);
  }));
  $('restore-grades').addEventListener('change', whenReady(async event => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) await restoreGrades(file);
  }));
  $('restore-anyway').addEventListener('click', whenReady(() => heldGrades && restoreGrades(heldGrades, true)));
  $('download-grades').addEventListener('click', whenReady(downloadGrades));
  $('course-picker').addEventListener('change', whenReady(() => {
    FS.writeFile(IN_USE, $('course-picker').value);
    return startAgain();
  }));
  $('start-again').addEventListener('click', () => {
    note();
    if (page.state !== 'loading' && page.state !== 'starting') startAgain().finally(() => canvas.focus({ preventScroll: true }));
  });
  canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));

  // Kept for use without the network, and to be installed as an app. Asked once the program
  // and its course are loaded: a new version of the site then takes over at once, and the next
  // start is a reload of the page, so that the page never joins files of two versions.
  const offline = 'serviceWorker' in navigator && window.isSecureContext;
  let newVersion = false;
  let offlineAsked = false;
  let leaving = false;  // a page on its way out asks no new version to take over
  if (offline) {
    let controller = navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (controller) newVersion = true;  // not the first visit's own worker taking the page
      controller = navigator.serviceWorker.controller;
    });
    window.addEventListener('pagehide', () => { leaving = true; });
  }
  function keepOffline() {
    if (offlineAsked || !offline) return;
    offlineAsked = true;
    const takeOver = worker => { if (worker && !leaving) worker.postMessage('take-over'); };
    navigator.serviceWorker.register('service-worker.js').then(registration => {
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => { if (worker.state === 'installed') takeOver(worker); });
      });
    }).catch(err => console.warn('no service worker:', err));
  }

  window.tutorPage = page;
  applyLanguage();
  setState('loading');
  startTutor();
})();
