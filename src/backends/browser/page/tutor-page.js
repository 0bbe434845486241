// The page around the tutor: the screen on the canvas, the console's text, the keyboard, and the
// files — the course in use and its grades file, kept in the browser's storage (IndexedDB).
//
// The program (tutor.js) calls Module.page for everything it shows and waits for. Its files live
// under /save, which is the browser's storage: /save/bundled holds the course packed with the
// page, /save/loaded one that was loaded on the page, each with its own grades file; the file
// /save/course-in-use says "loaded" while the loaded one is in use.
'use strict';

(() => {
  const WIDTH = 320;
  const HEIGHT = 200;
  const COURSE_FILES = ['f_tab.dat', 'ftx1.que', 'ftx2.que', 'ftx3.que', 'ftx4.que', 'ftx5.que',
    'forward1.pic', 'wolf.pic', 'blank.pic', 'end.pic'];
  const PACKED_COURSE = '/course';
  const SAVE = '/save';
  const FOLDERS = { bundled: SAVE + '/bundled', loaded: SAVE + '/loaded' };
  const IN_USE = SAVE + '/course-in-use';
  const GRADES_LIMIT = 4096;  // a grades file is 60 bytes; anything much larger is something else

  const $ = id => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });

  function show(element, text) {
    element.textContent = text;
    element.hidden = text === '';
  }
  function say(text) { $('status').textContent = text; }
  function note(text) { $('files-note').textContent = text; }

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

  let FS = null;
  let wakeForKey = null;
  let syncing = Promise.resolve(true);

  function exists(path) {
    try {
      FS.stat(path);
      return true;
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

  // Brings the storage up to date with the files (or, populating, the files with the storage).
  // One at a time, in the order asked.
  function sync(populate = false) {
    const run = () => new Promise(resolve => {
      FS.syncfs(populate, err => {
        if (err) {
          page.storage = 'failed';
          show($('messages'), ($('messages').textContent + '\nThe browser\'s storage failed: ' + err).trim());
        }
        resolve(!err);
      });
    });
    syncing = syncing.then(run, run);
    return syncing;
  }

  // What the program does, for the person at the page and for tests.
  const page = {
    waits: 0,          // screens waited on so far, keys and pauses, as the run log counts them
    waiting: null,     // 'key' or 'pause' while the program waits
    trace: [],         // "key N" and "pause MS", as the run log's trace has them
    saves: 0,          // files written to the storage
    storage: 'none',   // 'kept' once the browser's storage is in use
    course: null,      // 'bundled' or 'loaded'
    folder: null,
    running: false,
    status: null,      // the exit status, once the program has ended

    consoleText: () => textConsole.text(),

    async prepareFiles(fs, IDBFS) {
      FS = fs;
      FS.mkdir(SAVE);
      let indexedDBThere = false;
      try {
        indexedDBThere = typeof window.indexedDB === 'object' && window.indexedDB !== null;
      } catch (err) {
        // storage the browser denies the page
      }
      if (indexedDBThere) {
        try {
          FS.mount(IDBFS, {}, SAVE);
          if (await sync(true)) page.storage = 'kept';
        } catch (err) {
          page.storage = 'failed';
        }
      }
      if (page.storage !== 'kept')
        show($('messages'), 'This browser keeps no storage for the page: the grades last only while it is open.');
      const loaded = exists(IN_USE) && FS.readFile(IN_USE, { encoding: 'utf8' }) === 'loaded' &&
        COURSE_FILES.every(name => exists(FOLDERS.loaded + '/' + name));
      page.course = loaded ? 'loaded' : 'bundled';
      page.folder = FOLDERS[page.course];
      makeFolder(page.folder);
      if (!loaded)  // the course packed with this page, over whatever an older page left
        for (const name of COURSE_FILES)
          FS.writeFile(page.folder + '/' + name, FS.readFile(PACKED_COURSE + '/' + name));
      FS.chdir(page.folder);
      $('course-name').textContent = loaded ? 'A course loaded on this page' : 'The bundled course';
      $('bundled-course').hidden = !loaded;
      page.running = true;
      say('Click the screen, then play with the keyboard.');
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
      return new Promise(resolve => setTimeout(() => {
        page.waiting = null;
        resolve();
      }, milliseconds));
    },

    consoleWrite(text) {
      textConsole.write(text);
      show($('console'), textConsole.text());
      return true;
    },
    consoleMoveCursor(column, row) { textConsole.moveCursor(column, row); },
    consoleClear() {
      textConsole.clear();
      show($('console'), '');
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
      if (status === 0) say('The lesson is over. Reload the page to start again.');
      else if (status === 1) say('The screen could not be opened.');
      else say(`The tutor stopped with exit status ${status}. Reload the page to start again.`);
    },
  };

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

  // The controls: another course, and the grades file out of the storage and back.
  function restartWith(message) {
    say(message);
    page.running = false;
    return sync().then(() => location.reload());
  }

  async function loadCourse(fileList) {
    const found = new Map();
    const twice = new Set();
    const take = (path, bytes) => {
      const name = path.split(/[\\/]/).pop().toLowerCase();
      if (!COURSE_FILES.includes(name)) return;
      if (found.has(name)) twice.add(name);
      found.set(name, bytes);
    };
    for (const file of fileList) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        let entries;
        try {
          entries = await TutorZip.readZip(bytes);
        } catch (err) {
          note(`${file.name} could not be read: ${err.message}.`);
          return;
        }
        for (const entry of entries) take(entry.name, entry.bytes);
      } else take(file.name, bytes);
    }
    const missing = COURSE_FILES.filter(name => !found.has(name));
    if (missing.length) {
      note(`That is not a whole course: ${missing.join(', ')} ${missing.length === 1 ? 'is' : 'are'} missing.`);
      return;
    }
    if (twice.size) {
      note(`That is more than one course: ${[...twice].join(', ')} came twice.`);
      return;
    }
    // A new course begins a new grade book.
    emptyFolder(FOLDERS.loaded);
    for (const name of COURSE_FILES) FS.writeFile(FOLDERS.loaded + '/' + name, found.get(name));
    FS.writeFile(IN_USE, 'loaded');
    await restartWith('Starting the loaded course…');
  }

  function downloadGrades() {
    const path = page.folder + '/grades';
    if (!exists(path)) {
      note('There is no grades file yet: the tutor makes it after its title screen.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
    link.download = 'grades';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  async function restoreGrades(file) {
    if (file.size === 0 || file.size > GRADES_LIMIT) {
      note(`${file.name} is not a grades file (a grades file is 60 bytes).`);
      return;
    }
    FS.writeFile(page.folder + '/grades', new Uint8Array(await file.arrayBuffer()));
    await restartWith('Starting again with the restored grades…');
  }

  function whenReady(action) {
    return (...args) => {
      if (!FS || !page.folder) {
        note('The tutor is still loading.');
        return;
      }
      note('');
      Promise.resolve(action(...args)).catch(err => note(String(err.message || err))).finally(() => canvas.focus());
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
  $('download-grades').addEventListener('click', whenReady(downloadGrades));
  $('bundled-course').addEventListener('click', whenReady(() => {
    FS.writeFile(IN_USE, 'bundled');
    return restartWith('Starting the bundled course…');
  }));
  canvas.addEventListener('pointerdown', () => canvas.focus());

  window.tutorPage = page;
  window.Module = {
    page,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    setStatus: text => { if (text && !page.running) say(text); },
    onAbort: what => {
      page.running = false;
      say('The tutor could not run in this browser.');
      show($('messages'), String(what));
    },
  };
})();
