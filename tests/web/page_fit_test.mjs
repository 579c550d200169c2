// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page's fit module (web/PageFit.cpp) as first-paint.js runs it, with a
// stand-in for the page's measure, and first-paint.js that carries it:
//   NODE_PATH=/usr/share/nodejs node page_fit_test.mjs trafocalc-fit.wasm first-paint.js
// It must import nothing but the measure, ask for every label's and frame's
// caption by its element's id, and give the smallest scale at which each fits:
// a label its rectangle, a frame's legend the band above the frame's first row.
// It stays small enough for any browser to compile at once, and the script
// parses in any browser that runs a script at all.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import test from 'node:test';

const bytes = fs.readFileSync(process.argv[2]);
const module = new WebAssembly.Module(bytes);

// Chromium before 115 refuses to compile more than 4 KB at once on the page's
// main thread, which the fit must do before the first paint.
test('the module is at most 4096 bytes', () => {
  assert.ok(bytes.length <= 4096, `${bytes.length} bytes`);
});

// Debian's acorn, as emcc uses it: ES5 is what every browser parses.
test('first-paint.js is ES5', () => {
  const acorn = createRequire(import.meta.url)('acorn');
  assert.doesNotThrow(() => acorn.parse(fs.readFileSync(process.argv[3], 'utf8'), { ecmaVersion: 5 }));
});

// Runs fit(floor) with `sizes(id)` giving a caption's [width, height], and
// returns the scale and the ids measured, in order.
function fit(floor, sizes) {
  const measured = [];
  let instance;
  const measureCaption = (name, need) => {
    const memory = new Uint8Array(instance.exports.memory.buffer, name);
    const id = String.fromCharCode(...memory.subarray(0, memory.indexOf(0)));
    measured.push(id);
    new Float64Array(instance.exports.memory.buffer, need, 2).set(sizes(id));
  };
  instance = new WebAssembly.Instance(module, { env: { measure_caption: measureCaption } });
  return [instance.exports.fit(floor), measured];
}

const CAPTIONS = ['Frame1', 'Frame2', ...Array.from({ length: 20 }, (_, i) => `Label${i + 1}`)];
const isFrame = (id) => id.startsWith('Frame');

test('imports the measure alone and exports the fit and its memory', () => {
  assert.deepEqual(WebAssembly.Module.imports(module),
    [{ module: 'env', name: 'measure_caption', kind: 'function' }]);
  assert.deepEqual(WebAssembly.Module.exports(module).map((e) => e.name).sort(), ['fit', 'memory']);
});

test('measures every caption once, by its id', () => {
  const [, measured] = fit(1 / 15, () => [0, 0]);
  assert.deepEqual([...measured].sort(), [...CAPTIONS].sort());
});

// Label11 is 1575 twips wide, Frame2 4455; labels are 255 high and the
// frames' first rows start at 240.
const cases = [
  { name: 'small captions keep the floor', floor: 1 / 15, sizes: () => [10, 10], expected: 1 / 15 },
  { name: "a high DPI's floor", floor: 144 / 1440, sizes: () => [20, 20], expected: 144 / 1440 },
  { name: "a label's width", floor: 1 / 15, sizes: (id) => (id === 'Label11' ? [210, 0] : [0, 0]),
    expected: 210 / 1575 },
  { name: "a label's line", floor: 1 / 15, sizes: (id) => (isFrame(id) ? [0, 0] : [0, 40]),
    expected: 40 / 255 },
  { name: "a frame's width, beside its legend", floor: 1 / 15,
    sizes: (id) => (id === 'Frame2' ? [600, 0] : [0, 0]), expected: 600 / 4455 },
  { name: "a frame's legend in the band above its first row", floor: 1 / 15,
    sizes: (id) => (isFrame(id) ? [0, 24] : [0, 0]), expected: 24 / 240 },
  // Label6's "В" has 255 twips, the least of all.
  { name: 'the caption with the least room decides', floor: 1 / 15, sizes: () => [30, 24],
    expected: 30 / 255 },
];
for (const c of cases) {
  test(c.name, () => {
    const [pixelsPerTwip] = fit(c.floor, c.sizes);
    // The band is applied as a frame's height in proportion, to an ulp.
    assert.ok(Math.abs(pixelsPerTwip - c.expected) <= 2 * Number.EPSILON * c.expected,
      `${pixelsPerTwip} != ${c.expected}`);
  });
}
