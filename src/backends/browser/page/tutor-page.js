// The page around the tutor: the screen on the canvas, the console's text, the keyboard (the
// physical one and the keys on the screen), the page's language, and the files — the course in
// use, its grades file and the grade history, kept in the browser's storage (IndexedDB). A page
// closed or hidden keeps the grade book as leaving the subject would.
//
// Each start of the tutor is a fresh instance of the program (createTutor, from its own script),
// which calls Module.page for everything it shows and waits for; Start again begins another, and
// the one before is left waiting for good. The files live under /save, which is the browser's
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
  // In the studio (studio.html) the page plays the course being written, in a frame: the studio
  // hands it the built course, which goes the way of "Load another course…". Its files are kept
  // apart from the pupils' (another folder of the storage), so that no pupil's course or grades
  // change.
  const IN_STUDIO = window.parent !== window && new URLSearchParams(location.search).has('studio');
  const SAVE = IN_STUDIO ? '/studio-play' : '/save';
  const FOLDERS = { bundled: SAVE + '/bundled', loaded: SAVE + '/loaded' };
  const IN_USE = SAVE + '/course-in-use';
  const LOADED_NAME = SAVE + '/loaded-name';
  const GRADES_SIZE = 60;
  const GRADES_LIMIT = 1 << 20;  // larger than any file the tutor could take for its grades
  // Larger than any course: ten files of records and pictures, a few hundred kilobytes at most.
  const COURSE_LIMIT = 4 << 20;
  const LONG_PAUSE = 400;  // milliseconds: a pause the status line speaks of
  const HISTORY = 'grades-history.csv';  // the grade history beside the grades file

  const $ = id => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });

  // The page's language, settled before the first paint (TutorTexts).
  let language = TutorTexts.firstLanguage();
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

  // The screen's text beside the canvas, as the program says it stands (one line a line: "R" or
  // "L" for its direction, "T" for the answer line, then the text), and a polite announcement of
  // what is new on it: the lines of a new screen, the reply as it is typed.
  // A line's formulas come between U+2066 and U+2069: each stands in an element of its own, left to
  // right, so that the line shows as on the screen and reads as it is written.
  let shownLines = [];
  function lineElement(line) {
    const p = document.createElement('p');
    p.dir = line.dir;
    line.marked.split(/(\u2066[^\u2069]*\u2069)/).forEach(part => {
      if (!part.startsWith('\u2066')) {
        p.append(part);
        return;
      }
      const formula = document.createElement('span');
      formula.dir = 'ltr';
      formula.textContent = part.slice(1, -1);
      p.append(formula);
    });
    return p;
  }
  function showScreenText(given) {
    const lines = given.split('\n').filter(Boolean).map(line => ({ dir: line[0] === 'R' ? 'rtl' : 'ltr',
      typed: line[1] === 'T', marked: line.slice(2), text: line.slice(2).replace(/[\u2066\u2069]/g, '') }));
    const box = $('screen-text');
    box.textContent = '';
    for (const line of lines) box.append(lineElement(line));
    const before = new Map();
    for (const line of shownLines) before.set(line.text, (before.get(line.text) || 0) + 1);
    const news = lines.filter(line => {
      const left = before.get(line.text) || 0;
      before.set(line.text, left - 1);
      return left <= 0;
    });
    shownLines = lines;
    page.screenText = lines.map(line => line.text);
    if (!news.length) return;
    const region = $('screen-news');
    region.textContent = '';
    for (const line of news) region.append(lineElement(line));
  }

  // What the program does, for the person at the page and for tests.
  const page = {
    waits: 0,          // screens waited on so far, keys and pauses, as the run log counts them
    waiting: null,     // 'key' or 'pause' while the program waits
    trace: [],         // "key N" and "pause MS", as the run log's trace has them
    saves: 0,          // files written to the storage
    progress: [],      // the saves of the grade history as the page shows them
    storage: 'none',   // 'kept' once the browser's storage is in use
    course: null,      // 'bundled' or 'loaded'
    courseName: null,  // the bundled course's name, or the loaded one's
    folder: null,
    running: false,
    status: null,      // the exit status, once the program has ended
    state: 'loading',  // loading, playing, pause, ended, stopped, noScreen, cannotRun, starting
    screenText: [],    // the screen's lines as the page shows them beside the canvas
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
          const closed = page.storage === 'kept' ? closingSaveKept() : null;
          if (closed) {  // a page closed before the database took its last save
            writeFiles(closed);
            if (await sync()) forgetClosingSave();
          }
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
      Promise.resolve().then(showProgress);  // once the program is held in this wait
      page.running = true;
      setState('playing');
      keepOffline();
      if (IN_STUDIO) window.parent.postMessage({ type: 'tutor-ready' }, location.origin);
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
    present(rgba, pause, lines) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), WIDTH, HEIGHT), 0, 0);
      page.waits++;
      page.waiting = pause ? 'pause' : 'key';
      showScreenText(lines);
      TutorTouchKeyboard.showCommands($('touch-keyboard'), !pause && Module._tutor_takes_commands() === 1);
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
      if (page.storage === 'kept' && await sync()) page.saves++;
      if (name !== HISTORY) return;
      await null;  // the program is held in its wait before the page asks it for the history
      showProgress();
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

  // The record of progress of the course in use, as the program reads its grade history.
  function showProgress() {
    if (!Module || !Module._tutor_grade_history || !FS) return;
    const words = { saved: t('progressSaved'), none: t('progressNone'), subject: n => t('progressSubject', { n }) };
    page.progress = TutorProgress.show($('progress-chart'), $('progress-table'),
      Module.UTF8ToString(Module._tutor_grade_history()), words);
  }

  // The page closed or hidden while a lesson runs: the program keeps the grade book as leaving the
  // subject would, and the storage is brought up to date at once.
  function keepOnLeaving() {
    if (!page.running || !Module || !Module._tutor_closing) return;
    if (Module._tutor_closing() === 0) return;
    showProgress();
    if (page.storage !== 'kept') return;
    keepUntilStored();
    sync().then(kept => {
      if (!kept) return;
      page.saves++;
      forgetClosingSave();
    });
  }

  // The database takes the files in its own time, which a closed page may not have: what the
  // closing save wrote is also kept in the page's synchronous storage until the database has it,
  // and a start that finds it there puts it back.
  const CLOSING_SAVE = IN_STUDIO ? 'tutor-studio-play-closing-save' : 'tutor-closing-save';
  function keepUntilStored() {
    try {
      const files = {};
      for (const name of ['grades', 'grades-history.csv']) {
        const path = page.folder + '/' + name;
        let held;
        try {
          held = FS.readFile(path);
        } catch (err) {
          continue;  // not made yet
        }
        let text = '';
        for (const byte of held) text += String.fromCharCode(byte);
        files[path] = btoa(text);
      }
      localStorage.setItem(CLOSING_SAVE, JSON.stringify(files));
    } catch (err) {
      // no synchronous storage: the database alone
    }
  }
  function forgetClosingSave() {
    try {
      localStorage.removeItem(CLOSING_SAVE);
    } catch (err) {
      // no synchronous storage
    }
  }
  function closingSaveKept() {
    try {
      const files = JSON.parse(localStorage.getItem(CLOSING_SAVE) || 'null');
      if (!files || typeof files !== 'object') return null;
      const bytes = {};
      for (const [path, text] of Object.entries(files))
        if (typeof path === 'string' && path.startsWith(SAVE + '/') && typeof text === 'string')
          bytes[path] = Uint8Array.from(atob(text), c => c.charCodeAt(0));
      return bytes;
    } catch (err) {
      return null;
    }
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepOnLeaving(); });
  window.addEventListener('pagehide', keepOnLeaving);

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

  // Tab and Shift+Tab move the focus on, from the screen too.
  const movesFocus = event => event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;

  function switchFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else $('screen-box').requestFullscreen().catch(() => {});
  }

  function keyEvent(down, event) {
    if (!page.running || event.isComposing || movesFocus(event) || $('progress').open) return;
    const names = Module._tutor_key_names();
    Module.stringToUTF8(event.key || '', names, 64);
    Module.stringToUTF8(event.code || '', names + 64, 64);
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
      (event.repeat ? 8 : 0);
    const actions = down ? Module._tutor_key_down(modifiers) : Module._tutor_key_up(modifiers);
    if (actions & KEY_KEPT) event.preventDefault();
    if (actions & KEY_FULL_SCREEN) switchFullScreen();
    wake(actions);
  }
  // The keys are the tutor's while the screen has the focus, and only then.
  canvas.addEventListener('keydown', event => keyEvent(true, event));
  canvas.addEventListener('keyup', event => keyEvent(false, event));
  canvas.addEventListener('blur', () => { if (page.running) Module._tutor_keyboard_lost(); });
  function wake(actions) {
    if ((actions & KEY_QUEUED) && wakeForKey) {
      const awake = wakeForKey;
      wakeForKey = null;
      awake();
    }
  }

  // A key on the screen is the key pressed and let go, as its key event names it.
  function touchKey(key) {
    const event = { key, code: '', target: null, preventDefault() {} };
    keyEvent(true, event);
    keyEvent(false, event);
  }
  // The hint and leave keys: what is typed erased, then the command on the empty line.
  function touchCommand(letter) {
    if (!page.running) return;
    wake(Module._tutor_answer_command(letter.charCodeAt(0)));
  }
  TutorTouchKeyboard.connect({ press: touchKey, command: touchCommand });
  function showTouchKeyboard(shown) {
    $('touch-keyboard').hidden = !shown;
    $('show-keyboard').setAttribute('aria-pressed', String(shown));
    document.body.classList.toggle('with-keys', shown);
  }
  // On a touch screen the keys stand from the start (TutorTexts.settleBody), or from the first touch.
  function touchSeen() {
    if (touchDevice()) return;
    $('touch-keyboard').dataset.touch = 'yes';
    showTouchKeyboard(true);
    if (page.state === 'playing') setState('playing');
  }
  window.addEventListener('touchstart', touchSeen, { passive: true, once: true });
  $('show-keyboard').addEventListener('click', () => showTouchKeyboard($('touch-keyboard').hidden));

  // The screen's text shown beside it, in a large font, for a pupil who reads it better so.
  $('show-text').addEventListener('click', () => {
    const shown = $('screen-text').classList.toggle('out-of-sight') === false;
    $('show-text').setAttribute('aria-pressed', String(shown));
  });
  // The whole page in full screen, the keys on the screen with it.
  $('full-screen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  });

  // The texts of the page in its language.
  function applyLanguage() {
    TutorTexts.applyTexts(document, language);
    TutorTouchKeyboard.relabel($('touch-keyboard'), key => t(key));
    for (const [element, { key, values }] of spoken) speak(element, key, values);
    showProgress();
    if (page.course) showCourses();
  }
  $('language').addEventListener('click', () => {
    language = language === 'he' ? 'en' : 'he';
    TutorTexts.keepLanguage(language);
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
    $('switch-course').hidden = true;
    $('course-name').textContent = picker.hidden ? choices.find(c => c.value === picker.value)?.label || '' : '';
  }

  // Asks first when a chapter is in progress, for what would drop it. Resolves to whether to go on.
  let asked = null;
  function askFirst(key) {
    if (!page.running || !Module || Module._tutor_in_chapter() !== 1) return Promise.resolve(true);
    if (asked) asked(false);
    const box = $('confirm');
    speak($('confirm-question'), key);
    box.hidden = false;
    $('confirm-no').focus();
    return new Promise(resolve => {
      asked = answer => {
        asked = null;
        box.hidden = true;
        resolve(answer);
      };
    });
  }
  $('confirm-yes').addEventListener('click', () => asked && asked(true));
  $('confirm-no').addEventListener('click', () => {
    if (asked) asked(false);
    canvas.focus({ preventScroll: true });
  });
  $('confirm').addEventListener('keydown', event => {
    if (event.key !== 'Escape' || !asked) return;
    asked(false);
    canvas.focus({ preventScroll: true });
  });

  async function loadCourse(fileList) {
    // Refused before a byte is read: a file larger than any course.
    const large = fileList.find(file => file.size > COURSE_LIMIT);
    if (large) {
      note('courseTooLarge', { name: large.name, size: (large.size / (1 << 20)).toFixed(1), limit: COURSE_LIMIT >> 20 });
      return;
    }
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
          entries = await TutorZip.readZip(bytes, { limit: COURSE_LIMIT });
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
    if (!(await askFirst('askSwitch'))) return;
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
  // The studio's course, from the studio's page alone.
  window.addEventListener('message', event => {
    if (!IN_STUDIO || event.origin !== location.origin || event.source !== window.parent) return;
    const { type, name, zip } = event.data || {};
    if (type === 'tutor-course' && zip instanceof Uint8Array)
      whenReady(() => loadCourse([new File([zip], `${safeName(name)}.zip`)]))();
  });
  $('show-progress').addEventListener('click', () => {
    showProgress();
    $('progress').showModal();
  });
  $('progress').addEventListener('close', () => canvas.focus({ preventScroll: true }));
  // The picker chooses, its button switches: an arrow key on the picker switches nothing.
  const pickedCourse = () => $('course-picker').value !== (page.course === 'loaded' ? 'loaded' : 'bundled/' + page.courseName);
  $('course-picker').addEventListener('change', () => { $('switch-course').hidden = !pickedCourse(); });
  $('switch-course').addEventListener('click', whenReady(async () => {
    if (!pickedCourse() || !(await askFirst('askSwitch'))) return;
    FS.writeFile(IN_USE, $('course-picker').value);
    await startAgain();
  }));
  $('start-again').addEventListener('click', async () => {
    note();
    if (page.state === 'loading' || page.state === 'starting') return;
    if (!(await askFirst('askStartAgain'))) return;
    startAgain().finally(() => canvas.focus({ preventScroll: true }));
  });
  // The file pickers' own buttons.
  $('load-course').addEventListener('click', () => $('course-files').click());
  $('restore-grades-button').addEventListener('click', () => $('restore-grades').click());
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
  if (IN_STUDIO) $('to-studio').hidden = true;  // the studio stands around the page already
  applyLanguage();
  setState('loading');
  startTutor();
})();
