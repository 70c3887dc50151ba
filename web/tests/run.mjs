// Runs a folder's tests (node --test) where their tools are: the web build (scripts/build-web),
// playwright-core (npm ci in web/) and Chromium; exits 77, which ctest reports as skipped, where
// one is missing. Usage: node run.mjs [FOLDER [BUILT_FILE]]: the tests of FOLDER (this one's by
// default), which need BUILT_FILE in the web build (dotforge.mjs, the module, by default).
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

const here = import.meta.dirname;
const [folder = here, builtFile = 'dotforge.mjs'] = process.argv
  .slice(2)
  .map((argument, i) => (i === 0 ? resolve(argument) : argument));
const dist = resolve(process.env.DOTFORGE_WEB_DIST ?? 'build/web/dist');
const missing = [
  [join(dist, builtFile), `${builtFile} in the web build (scripts/build-web)`],
  [
    join(here, '..', 'node_modules', 'playwright-core'),
    'playwright-core (scripts/install-deps web)',
  ],
  [process.env.DOTFORGE_CHROMIUM ?? '/usr/bin/chromium', 'chromium (scripts/install-deps web)'],
].filter(([path]) => !existsSync(path));
if (missing.length > 0) {
  console.log(`web tests skipped: no ${missing.map(([, what]) => what).join(', ')}`);
  process.exit(77);
}
const files = readdirSync(folder)
  .filter((name) => name.endsWith('.test.mjs'))
  .map((name) => join(folder, name));
const run = spawnSync(process.execPath, ['--test', '--test-concurrency=1', ...files], {
  stdio: 'inherit',
  env: { ...process.env, DOTFORGE_WEB_DIST: dist },
});
process.exit(run.status ?? 1);
