// Times engine.render of the single-threaded WebAssembly build directly in node, without the
// page, the worker or the browser: an 800 x 600 fast random-dot picture on the benchmark's depth
// picture (a sphere before a plane). Given two builds, it alternates them render by render in one
// process, so that the load of a shared machine falls on both alike, and checks that their
// pictures are the same.
// Usage: node bench/web/engine-ab.mjs BUILD.js [OTHER_BUILD.js] (dotforge-single.js files)

import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { dirname, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { loadavg } from 'node:os';
import { sphereDepth } from './sphereDepth.mjs';

const builds = process.argv.slice(2);
if (builds.length < 1 || builds.length > 2) {
  console.error('usage: node bench/web/engine-ab.mjs BUILD.js [OTHER_BUILD.js]');
  process.exit(2);
}
const width = 800;
const height = 600;
const renders = 200;
const warmUp = 20;

// emscripten's ES module reads files in node through require and __dirname (as in
// web/tools/write-settings.mjs); node's fetch reads no files, so it is given its bytes.
globalThis.require = createRequire(import.meta.url);
async function load(glue) {
  globalThis.__dirname = dirname(resolve(glue));
  const { default: create } = await import(pathToFileURL(resolve(glue)).href);
  return create({ wasmBinary: readFileSync(resolve(glue).replace(/\.js$/, '.wasm')) });
}


function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(q * (sorted.length - 1))];
}

const engines = [];
for (const build of builds) engines.push(await load(build));
const depth = sphereDepth(width, height);
// As the worker does: the picture is written into the same array every time.
const targets = engines.map(() => new Uint8ClampedArray(width * height * 4));
const times = engines.map(() => []);
const pictures = engines.map(() => null);
for (let i = 0; i < renders * engines.length; ++i) {
  const which = i % engines.length;
  const start = performance.now();
  const answer = engines[which].render(depth, null, { kind: 'fast-random-dot', seed: 7, threads: 1 }, undefined, targets[which]);
  const elapsed = performance.now() - start;
  if (answer.error) throw new Error(answer.error.message);
  if (i >= warmUp * engines.length) times[which].push(elapsed);
  pictures[which] ??= answer.image.data.slice();
}
builds.forEach((build, which) => {
  const t = times[which];
  console.log(`${build}: median ${quantile(t, 0.5).toFixed(2)} ms, tenth ${quantile(t, 0.1).toFixed(2)} ms, best ${Math.min(...t).toFixed(2)} ms`);
});
if (pictures.length === 2 && !pictures[0].every((value, i) => value === pictures[1][i])) {
  console.error('the two builds made different pictures');
  process.exitCode = 1;
}
console.log(`load average: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
