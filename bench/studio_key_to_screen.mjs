// The studio's key-to-screen time: from a source changed by one key to the new preview screen of
// the line being edited, in the studio's engine (the site's studio-engine.js and its program) under
// Node.js, on the 5-unit course. The keys type a letter into a question's text and take it back
// again, by turns (a line of the course is as long as its place takes); the time takes the check of
// the source (its messages stand at their lines), the screen of the line and the preview of that
// screen.
//
//   node bench/studio_key_to_screen.mjs [SITE] [KEYS]    (SITE: build-web/site-plain, KEYS: 60)
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const top = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const site = path.resolve(process.argv[2] ?? path.join(top, 'build-web/site-plain'));
const keys = Number(process.argv[3] ?? 60);
const courseFolder = path.join(top, 'course');

const { studioEngineForNode } = await import(pathToFileURL(path.join(top, 'tests/web/support.mjs')).href);
const { openStudioEngine } = await import(pathToFileURL(studioEngineForNode(site)).href);
const engine = await openStudioEngine();
for (const entry of fs.readdirSync(courseFolder, { recursive: true })) {
  if (entry.endsWith('.png')) engine.putFile(entry, fs.readFileSync(path.join(courseFolder, entry)));
}
const original = fs.readFileSync(path.join(courseFolder, 'five-unit-course.toml'), 'utf8');

// The keys go into the first line of the text of a question deep in the course (subject 4),
// after its opening quote.
const lines = original.split('\n');
const questions = lines.flatMap((line, i) => (line.startsWith('[[subject.chapter.question]]') ? [i] : []));
const edited = lines.findIndex((line, i) => i > questions[questions.length - 30] && line.startsWith('text = [')) + 1;
const column = lines[edited].indexOf('"') + 1;

function sourceWith(typed) {
  const copy = lines.slice();
  copy[edited] = copy[edited].slice(0, column) + typed + copy[edited].slice(column);
  return copy.join('\n');
}

function keyToScreen(source) {
  const start = performance.now();
  const check = engine.check(source);
  const words = engine.screenAt(source, edited + 1);
  const screen = engine.preview(source, words);
  const time = performance.now() - start;
  if (screen.error || !screen.colours) throw new Error(`${words}: ${screen.error} (${check.summary})`);
  return time;
}

keyToScreen(sourceWith(''));  // the program's first build compiles and warms it
const times = [];
for (let k = 0; k < keys; ++k) times.push(keyToScreen(sourceWith(k % 2 === 0 ? 'אבגדהוזחטי'[(k / 2) % 10] : '')));
times.sort((a, b) => a - b);
const at = q => times[Math.min(times.length - 1, Math.floor(q * times.length))];
console.log(`studio key to screen, 5-unit course (${original.length} characters), line ${edited + 1} ` +
  `(${engine.screenAt(original, edited + 1)}), ${keys} keys: median ${at(0.5).toFixed(1)} ms, ` +
  `90th percentile ${at(0.9).toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms`);
