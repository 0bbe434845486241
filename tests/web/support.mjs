// What the browser tests stand on: a static server for the site, headless runs of the native
// tutor to compare with, its PNG screens read back, key scripts as key presses, and fixtures
// (grades files, zip archives) made here.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const COURSE_FILES = ['f_tab.dat', 'ftx1.que', 'ftx2.que', 'ftx3.que', 'ftx4.que', 'ftx5.que',
  'forward1.pic', 'wolf.pic', 'blank.pic', 'end.pic'];

// The folder the build makes a site's files in under their own names, before it writes the site
// from them, the files named after their contents (src/backends/browser/write_site.cmake).
export const plainFolder = site => `${site}-plain`;

// The files of a folder, as their paths under it.
export function filesUnder(folder, under = '') {
  return fs.readdirSync(path.join(folder, under), { withFileTypes: true }).flatMap(entry =>
    (entry.isDirectory() ? filesUnder(folder, path.join(under, entry.name)) : [path.join(under, entry.name)]));
}

export function scratchFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `tutor-web-${name}-`));
}

// The studio's engine as Node.js runs it: the path of its module in a copy of the site's files
// under their own names (PLAIN). Before Node.js 20.19 (Debian 12 has 18) a .js file is taken for a
// CommonJS one unless a package.json above it says otherwise, so the engine stands there as a .mjs
// and its libraries' folder is marked as ES modules; the program, studio.js, is the CommonJS
// module it is.
export function studioEngineForNode(plain) {
  const copy = scratchFolder('studio');
  fs.cpSync(plain, copy, { recursive: true });
  fs.copyFileSync(path.join(copy, 'studio-engine.js'), path.join(copy, 'studio-engine.mjs'));
  fs.writeFileSync(path.join(copy, 'studio-lib', 'package.json'), '{ "type": "module" }\n');
  return path.join(copy, 'studio-engine.mjs');
}

// The site on 127.0.0.1, on a port of the system's choosing. Resolves to {url, close}.
export function serve(root) {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css', '.toml': 'text/plain; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
  };
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise(done => server.close(done)),
    }));
  });
}

// A course folder of its own for a run: the ten files, and a grades file when one is given.
export function courseFolder(name, course, grades = null) {
  const dir = scratchFolder(name);
  for (const file of COURSE_FILES) fs.copyFileSync(path.join(course, file), path.join(dir, file));
  if (grades) fs.writeFileSync(path.join(dir, 'grades'), grades);
  return dir;
}

// The native tutor, headless, in the folder: its exit status, console, diagnostics, trace,
// screens (in order, with their names) and the grades file it leaves.
export function runHeadless(tutor, dir, keys) {
  const shots = `shots-${Date.now()}-${Math.random().toString(36).slice(2)}`;
  fs.writeFileSync(path.join(dir, 'run.keys'), keys);
  const run = spawnSync(tutor, ['--headless', '--keys', 'run.keys', '--screens', shots, '--trace', 'trace.txt'],
    { cwd: dir, encoding: 'utf8' });
  if (run.error) throw run.error;
  const names = fs.existsSync(path.join(dir, shots)) ? fs.readdirSync(path.join(dir, shots)).sort() : [];
  const gradesPath = path.join(dir, 'grades');
  return {
    status: run.status,
    out: run.stdout,
    err: run.stderr,
    trace: fs.readFileSync(path.join(dir, 'trace.txt'), 'utf8').split('\n').filter(Boolean),
    screens: names.map(name => ({ name, kind: name.includes('-key') ? 'key' : 'pause', ...readPng(path.join(dir, shots, name)) })),
    grades: fs.existsSync(gradesPath) ? new Uint8Array(fs.readFileSync(gradesPath)) : null,
  };
}

// An 8-bit palette PNG, as the run log writes its screens: {width, height, rgba}.
export function readPng(file) {
  const data = fs.readFileSync(file);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file} is not a PNG`);
  let at = 8;
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  let palette = null;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const chunk = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (chunk === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (chunk === 'PLTE') palette = body;
    else if (chunk === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  if (depth !== 8 || type !== 3 || interlace !== 0 || !palette) throw new Error(`${file} is not an 8-bit palette PNG`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const indices = new Uint8Array(width * height);
  let previous = new Uint8Array(width);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (width + 1)];
    const row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const out = new Uint8Array(width);
    for (let x = 0; x < width; x++) {
      const a = x > 0 ? out[x - 1] : 0, b = previous[x], c = x > 0 ? previous[x - 1] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (row[x] + predictor) & 0xff;
    }
    indices.set(out, y * width);
    previous = out;
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < indices.length; i++) {
    rgba.set([palette[3 * indices[i]], palette[3 * indices[i] + 1], palette[3 * indices[i] + 2], 255], 4 * i);
  }
  return { width, height, indices, rgba };
}

// FNV-1a over the bytes: the same function runs in the page over what the canvas holds.
export function frameHash(bytes) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193) >>> 0;
  return hash;
}
export const FRAME_HASH_SOURCE = frameHash.toString();

// Every frame a page of the target (a context or a page) draws, as it stands on the canvas once
// drawn, in window.drawnFrames.
export async function watchFrames(target) {
  await target.addInitScript({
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
}

// A key script as the keys a person presses: each {press | text, codes} with the number of key
// codes it gives the program. Line breaks are ignored, as in the tutor's own key scripts.
const NAMED = {
  Enter: ['Enter', 1], Esc: ['Escape', 1], Backspace: ['Backspace', 1], Tab: ['Tab', 1], Space: [' ', 1],
  Up: ['ArrowUp', 2], Down: ['ArrowDown', 2], Left: ['ArrowLeft', 2], Right: ['ArrowRight', 2],
  Home: ['Home', 2], End: ['End', 2], PgUp: ['PageUp', 2], PgDn: ['PageDown', 2], Ins: ['Insert', 2],
  Del: ['Delete', 2],
};
for (let n = 1; n <= 10; n++) NAMED[`F${n}`] = [`F${n}`, 2];

export function keyPresses(script) {
  const keys = [];
  const text = script.replace(/\r?\n/g, '');
  for (let i = 0; i < text.length;) {
    if (text[i] === '<') {
      const close = text.indexOf('>', i);
      const name = text.slice(i + 1, close);
      i = close + 1;
      if (name === 'lt') keys.push({ text: '<', codes: 1 });
      else if (NAMED[name]) keys.push({ press: NAMED[name][0], codes: NAMED[name][1] });
      else throw new Error(`the key <${name}> is not pressed by these tests`);
      continue;
    }
    const c = String.fromCodePoint(text.codePointAt(i));
    i += c.length;
    keys.push({ text: c, codes: 1 });
  }
  return keys;
}

// A zip archive made by Python's zipfile: entries [{name, bytes, stored}] and a comment.
export function makeZip(file, entries, comment = '') {
  const dir = scratchFolder('zip');
  const list = entries.map((entry, i) => {
    const source = path.join(dir, String(i));
    fs.writeFileSync(source, entry.bytes);
    return [entry.name, source, entry.stored ? 'stored' : 'deflated'];
  });
  const program = `
import json, sys, zipfile
out, entries, comment = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3]
with zipfile.ZipFile(out, 'w') as z:
    for name, source, how in entries:
        z.write(source, name, zipfile.ZIP_STORED if how == 'stored' else zipfile.ZIP_DEFLATED)
    z.comment = comment.encode()
`;
  const run = spawnSync('python3', ['-c', program, file, JSON.stringify(list), comment], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`the zip could not be made: ${run.stderr}`);
  return new Uint8Array(fs.readFileSync(file));
}

// The archive with the size its headers give an entry (the local header's and the directory's)
// set to `size`: an entry that unpacks past the size it claims.
export function claimSize(zip, name, size) {
  const bytes = Buffer.from(zip);
  const named = (at, length) => bytes.toString('utf8', at, at + length) === name;
  let at = 0;
  while (bytes.readUInt32LE(at) === 0x04034b50) {  // the entries, each after its local header
    const nameLength = bytes.readUInt16LE(at + 26);
    if (named(at + 30, nameLength)) bytes.writeUInt32LE(size, at + 22);
    at += 30 + nameLength + bytes.readUInt16LE(at + 28) + bytes.readUInt32LE(at + 18);
  }
  while (bytes.readUInt32LE(at) === 0x02014b50) {  // the directory
    const nameLength = bytes.readUInt16LE(at + 28);
    if (named(at + 46, nameLength)) bytes.writeUInt32LE(size, at + 24);
    at += 46 + nameLength + bytes.readUInt16LE(at + 30) + bytes.readUInt16LE(at + 32);
  }
  return new Uint8Array(bytes);
}

// A grades file: 30 little-endian words, rows of the subject grade and four chapter grades.
export function gradesFile(cells) {
  const bytes = new Uint8Array(60).fill(0xff);
  for (const [row, column, grade] of cells) {
    const at = 2 * ((row - 1) * 5 + column);
    bytes[at] = grade & 0xff;
    bytes[at + 1] = (grade >> 8) & 0xff;
  }
  return bytes;
}
