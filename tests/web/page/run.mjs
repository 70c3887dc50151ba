// Runs the page's tests (node --test) where their tools are: the web build with the page
// (scripts/build-web), playwright-core (npm ci in web/) and Chromium; exits 77, which ctest
// reports as skipped, where one is missing.
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

const here = import.meta.dirname;
const dist = resolve(process.env.DOTFORGE_WEB_DIST ?? 'build/web/dist');
const missing = [
  [join(dist, 'index.html'), 'the web build with the page (scripts/build-web)'],
  [join(here, '../../../web/node_modules/playwright-core'), 'playwright-core (scripts/install-deps web)'],
  [process.env.DOTFORGE_CHROMIUM ?? '/usr/bin/chromium', 'chromium (scripts/install-deps web)'],
].filter(([path]) => !existsSync(path));
if (missing.length > 0) {
  console.log(`page tests skipped: no ${missing.map(([, what]) => what).join(', ')}`);
  process.exit(77);
}
const files = readdirSync(here).filter((name) => name.endsWith('.test.mjs')).map((name) => join(here, name));
const run = spawnSync(process.execPath, ['--test', '--test-concurrency=1', ...files], { stdio: 'inherit', env: { ...process.env, DOTFORGE_WEB_DIST: dist } });
process.exit(run.status ?? 1);
