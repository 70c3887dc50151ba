// Writes the module's settings file from the engine's own description of its settings, so that
// their names, ranges, initial values and write order live only in the engine.
// Usage: node write-settings.mjs dotforge-single.js settings.mjs
import { readFileSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { dirname, resolve } from 'node:path';
import { createRequire } from 'node:module';

const [glue, output] = process.argv.slice(2);
// emscripten 3.1.6's ES module reads files in node through require and __dirname, which an ES
// module lacks: they are given to it here.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = dirname(resolve(glue));
const { default: createDotforge } = await import(pathToFileURL(resolve(glue)).href);
// Node's fetch reads no files: the module is given its bytes.
const engine = await createDotforge({
  wasmBinary: readFileSync(resolve(glue).replace(/\.js$/, '.wasm')),
});
const description = JSON.parse(engine.describeSettings());
writeFileSync(
  output,
  "// Made by scripts/build-web from the engine's settings description; do not edit.\n" +
    `export default ${JSON.stringify(description, null, 2)};\n`,
);
