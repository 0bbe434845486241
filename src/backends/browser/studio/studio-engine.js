// The studio's engine: the course tool's own program (studio.js, studio.wasm) called from the
// page. It reads, checks and builds the course source, draws its screens through the tutor's
// engine, judges replies, writes the course's zip and dumps built courses back to a source; the
// page only shows what it answers. What the program needs of the browser it finds here: the
// Unicode Bidirectional Algorithm (bidi-js) and an indexed PNG codec (fast-png).
//
//   const engine = await openStudioEngine();
//   engine.check(source) -> { messages: [{ line, column, error, text }], summary, info }
//   engine.preview(source, "question 1.2.3") -> { pixels, colours, error }
//
// Every call after the opening is synchronous, and none throws: what goes wrong is said in the
// answer (a message, an error text).
import bidiFactory from './studio-lib/bidi-js/bidi.js';
import { decode as decodePng, encode as encodePng } from './studio-lib/fast-png/index.js';

const kWidth = 320;
const kHeight = 200;
const kZipPath = '/studio/out/course.zip';
const kTemplate = '/studio-template/course.toml';
const kTemplatePicture = 'title.png';
const kNoSource = Symbol('no source');

const bidi = bidiFactory();

// The visual order of the code points: embedding levels with the paragraph right to left (or as
// its first strong letter says), the mirrored characters of the right-to-left runs, then the runs
// reversed, as FriBidi's log2vis gives it.
function visualOrder(codePoints, rightToLeft) {
  let text = '';
  for (let i = 0; i < codePoints.length; i += 4096) {
    text += String.fromCodePoint(...codePoints.subarray(i, i + 4096));
  }
  const levels = bidi.getEmbeddingLevels(text, rightToLeft ? 'rtl' : 'auto');
  const units = text.split('');
  for (const [at, mirror] of bidi.getMirroredCharactersMap(text, levels.levels)) units[at] = mirror;
  for (const [start, end] of bidi.getReorderSegments(text, levels)) {
    for (let a = start, b = end; a < b; ++a, --b) [units[a], units[b]] = [units[b], units[a]];
  }
  const isHigh = (unit) => unit >= '\ud800' && unit <= '\udbff';
  const isLow = (unit) => unit >= '\udc00' && unit <= '\udfff';
  const visual = new Uint32Array(codePoints.length);
  let n = 0;
  for (let i = 0; i < units.length; ++i) {
    const a = units[i];
    const b = units[i + 1] ?? '';
    // A character of two units reversed with its run stands low unit first: put it back together.
    const pair = isLow(a) && isHigh(b) ? b + a : isHigh(a) && isLow(b) ? a + b : '';
    visual[n++] = (pair || a).codePointAt(0);
    if (pair) ++i;
  }
  return visual;
}

// How a PNG reads, in the program's numbers (tools/coursetool/indexed_png.h).
const kRead = 0;
const kUnreadable = 1;
const kNotIndexed = 2;
const kTooWide = 3;

let lastPixels = new Uint8Array(0);

// An indexed PNG's palette indices, one a byte, kept for the program to take.
function readPng(bytes, widest) {
  let png;
  try {
    png = decodePng(bytes);
  } catch {
    return { reading: kUnreadable, width: 0, height: 0 };
  }
  const { width, height, depth } = png;
  if (!png.palette || png.channels !== 1) return { reading: kNotIndexed, width, height };
  if (width > widest) return { reading: kTooWide, width, height };
  const pixels = new Uint8Array(width * height);
  const rowBytes = Math.ceil((width * depth) / 8);
  const perByte = 8 / depth;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const byte = png.data[y * rowBytes + Math.floor(x / perByte)];
      const shift = 8 - depth * ((x % perByte) + 1);
      pixels[y * width + x] = depth === 8 ? byte : (byte >> shift) & ((1 << depth) - 1);
    }
  }
  lastPixels = pixels;
  return { reading: kRead, width, height };
}

function writePng(pixels, width, height, paletteBytes) {
  const palette = [];
  for (let i = 0; i < 256; ++i) palette.push([paletteBytes[i * 3], paletteBytes[i * 3 + 1], paletteBytes[i * 3 + 2]]);
  return encodePng({ width, height, data: pixels, depth: 8, channels: 1, palette });
}

// The program's constructor: from the page's global when studio.js is loaded already, else loaded
// beside this module (a script in a browser, a CommonJS module in Node.js).
async function programMaker() {
  if (typeof globalThis.createStudio === 'function') return globalThis.createStudio;
  const url = new URL('studio.js', import.meta.url);
  if (typeof document !== 'undefined') {
    await new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = url.href;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`cannot load ${url.href}`));
      document.head.append(script);
    });
    return globalThis.createStudio;
  }
  const { createRequire } = await import('node:module');
  return createRequire(import.meta.url)('./studio.js');
}

// The program's WebAssembly where fetch cannot take it (a file in Node.js).
async function programBinary() {
  if (typeof process === 'undefined' || !process.versions?.node) return undefined;
  const { readFileSync } = await import('node:fs');
  return readFileSync(new URL('studio.wasm', import.meta.url));
}

// options: wasmBinary (the program's WebAssembly, where it is not fetched beside this module);
// onVisualOrder(logical, rightToLeft, visual), which sees every line the program orders (the
// tests set them against FriBidi's).
export async function openStudioEngine(options = {}) {
  const createStudio = options.createStudio ?? (await programMaker());
  const program = await createStudio({
    studioVisualOrder: options.onVisualOrder
      ? (logical, rightToLeft) => {
          const visual = visualOrder(logical, rightToLeft);
          options.onVisualOrder(logical, rightToLeft, visual);
          return visual;
        }
      : visualOrder,
    studioReadPng: readPng,
    studioPngPixels: (heap, at) => heap.set(lastPixels, at),
    studioWritePng: writePng,
    locateFile: (name) => new URL(name, import.meta.url).href,
    wasmBinary: options.wasmBinary ?? (await programBinary()),
    print: () => {},
    printErr: () => {},
  });
  return new StudioEngine(program);
}

class StudioEngine {
  #program;
  #FS;
  #kept = new Map();  // path beside the source -> bytes
  #source = { key: null, at: 0, size: 0 };
  #colours;
  #rgba;
  #broken = '';

  constructor(program) {
    this.#program = program;
    this.#FS = program.FS;
    this.#colours = program._malloc(kWidth * kHeight);
    this.#rgba = program._malloc(kWidth * kHeight * 4);
  }

  // The source (a string, or the bytes of a file, which may be no UTF-8) in the program's memory.
  #sourceArgs(source) {
    if (this.#source.key !== source) {
      const bytes = source instanceof Uint8Array ? source : new TextEncoder().encode(String(source ?? ''));
      if (this.#source.at) this.#program._free(this.#source.at);
      const at = this.#program._malloc(bytes.length + 1);
      this.#program.HEAPU8.set(bytes, at);
      this.#source = { key: source, at, size: bytes.length };
    }
    return [this.#source.at, this.#source.size];
  }

  // Calls the program's function `name` with the source (unless kNoSource), the strings (as C
  // strings, freed after the call) and the numbers; its answer is JSON, made a result by `read`.
  #call(name, source, strings, more, read) {
    if (this.#broken) throw new Error(this.#broken);
    const p = this.#program;
    const pointers = strings.map((text) => {
      const size = p.lengthBytesUTF8(text) + 1;
      const at = p._malloc(size);
      p.stringToUTF8(text, at, size);
      return at;
    });
    try {
      const args = source === kNoSource ? [] : this.#sourceArgs(source ?? '');
      const answer = p.UTF8ToString(p[`_${name}`](...args, ...pointers, ...more));
      const value = JSON.parse(answer);
      if (value && value.failed) throw new Error(value.failed);
      return read ? read(value) : value;
    } catch (error) {
      if (error instanceof WebAssembly.RuntimeError) this.#broken = `the studio's program stopped (${error.message}): reload the page`;
      throw error;
    } finally {
      for (const at of pointers) p._free(at);
    }
  }

  check(source) {
    try {
      return this.#call('studio_check', source, [], []);
    } catch (error) {
      return { messages: [{ line: 0, column: 0, error: true, text: String(error.message ?? error) }], summary: '1 error, 0 warnings', info: '' };
    }
  }

  screenAt(source, line) {
    try {
      return this.#call('studio_screen_at', source, [], [Number(line) | 0]);
    } catch {
      return null;
    }
  }

  screens(source) {
    try {
      return this.#call('studio_screens', source, [], []);
    } catch {
      return [];
    }
  }

  preview(source, words, answer = '?') {
    const screen = Array.isArray(words) ? words.join(' ') : String(words ?? '');
    try {
      return this.#call('studio_preview', source, [screen, String(answer ?? '')], [this.#colours, this.#rgba], (value) => {
        if (value.error) return { pixels: null, colours: null, error: value.error };
        const heap = this.#program.HEAPU8;
        return {
          pixels: new Uint8ClampedArray(heap.slice(this.#rgba, this.#rgba + kWidth * kHeight * 4).buffer),
          colours: heap.slice(this.#colours, this.#colours + kWidth * kHeight),
          error: '',
        };
      });
    } catch (error) {
      return { pixels: null, colours: null, error: String(error.message ?? error) };
    }
  }

  tryReply(source, place, reply) {
    try {
      return this.#call('studio_try', source, [String(place ?? ''), String(reply ?? '')], []);
    } catch (error) {
      return { accepted: false, text: '', error: String(error.message ?? error) };
    }
  }

  buildZip(source) {
    try {
      return this.#call('studio_build_zip', source, [kZipPath], [], (value) => {
        let zip = null;
        if (value.written) {
          zip = this.#FS.readFile(kZipPath);
          this.#FS.unlink(kZipPath);
        }
        return { zip, summary: value.summary, messages: value.messages };
      });
    } catch (error) {
      return { zip: null, summary: '1 error, 0 warnings', messages: [{ line: 0, column: 0, error: true, text: String(error.message ?? error) }] };
    }
  }

  // The ten files the source builds, { files: { "f_tab.dat": bytes, … } | null, summary, messages }
  // (null when the source has errors): what the pupils' engine plays.
  buildFiles(source) {
    try {
      return this.#call('studio_build_files', source, [], [], (value) => {
        let files = null;
        if (value.folder !== null) {
          files = {};
          for (const name of this.#FS.readdir(value.folder)) {
            if (name !== '.' && name !== '..') files[name] = this.#FS.readFile(`${value.folder}/${name}`);
          }
        }
        return { files, summary: value.summary, messages: value.messages };
      });
    } catch (error) {
      return { files: null, summary: '1 error, 0 warnings', messages: [{ line: 0, column: 0, error: true, text: String(error.message ?? error) }] };
    }
  }

  // files: { NAME: bytes } of the course's ten files (names in any case, folders left off);
  // origin: where they came from, for the source's first line.
  dump(files, origin = "the course's files") {
    try {
      if (this.#broken) throw new Error(this.#broken);
      const p = this.#program;
      const folder = p.UTF8ToString(p._studio_dump_folder());
      for (const [name, bytes] of Object.entries(files ?? {})) {
        const base = String(name).split(/[\\/]/).pop();
        if (!base || base === '.' || base === '..') continue;
        this.#FS.writeFile(`${folder}/${base}`, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
      }
      return this.#call('studio_dump', kNoSource, [String(origin)], [], (value) => {
        const pictures = {};
        if (value.source !== null) {
          let names = [];
          try {
            names = this.#FS.readdir(value.pictures).filter((name) => name.endsWith('.png'));
          } catch {}
          for (const name of names) pictures[`pictures/${name}`] = this.#FS.readFile(`${value.pictures}/${name}`);
        }
        return { source: value.source, pictures, error: value.error };
      });
    } catch (error) {
      return { source: null, pictures: {}, error: String(error.message ?? error) };
    }
  }

  // The docs' example course; its picture is kept beside it (files() lists it).
  template() {
    try {
      if (!this.#kept.has(kTemplatePicture)) this.putFile(kTemplatePicture, this.#FS.readFile(`/studio-template/${kTemplatePicture}`));
      return this.#FS.readFile(kTemplate, { encoding: 'utf8' });
    } catch {
      return '';
    }
  }

  // A file beside the source (bytes null: none); "" or why it cannot be kept.
  putFile(path, bytes) {
    try {
      const p = this.#program;
      const folder = p.UTF8ToString(p._studio_course_folder());
      const name = String(path ?? '');
      const full = normalPath(`${folder}/${name}`);
      if (!name || name.startsWith('/') || !full.startsWith('/studio/')) return `${name}: a file beside the course is named by a path relative to it`;
      if (bytes === null || bytes === undefined) {
        this.#kept.delete(name);
        try {
          this.#FS.unlink(full);
        } catch {}
      } else {
        const copy = new Uint8Array(bytes);
        this.#FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
        this.#FS.writeFile(full, copy);
        this.#kept.set(name, copy);
      }
      p._studio_files_changed();
      return '';
    } catch (error) {
      return String(error.message ?? error);
    }
  }

  files() {
    return Object.fromEntries([...this.#kept].map(([path, bytes]) => [path, new Uint8Array(bytes)]));
  }
}

// "/a/b/../c" as "/a/c".
function normalPath(path) {
  const parts = [];
  for (const part of path.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return `/${parts.join('/')}`;
}
