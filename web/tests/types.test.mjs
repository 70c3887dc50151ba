// The module's typings say what the engine's and the operations' description says: a setting or
// a run option added there and not written into web/module/dotforge.d.ts fails here, with the
// command that writes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { withSettings } from '../tools/write-types.mjs';

const dist = process.env.DOTFORGE_WEB_DIST ?? 'build/web/dist';
const typingsFile = join(import.meta.dirname, '..', 'module', 'dotforge.d.ts');

test('the typings name every setting and run option as the description does', async () => {
  const { default: description } = await import(pathToFileURL(join(dist, 'settings.mjs')).href);
  const typings = readFileSync(typingsFile, 'utf8');
  assert.equal(
    typings,
    withSettings(typings, description),
    'run: node web/tools/write-types.mjs build/web/dist/settings.mjs web/module/dotforge.d.ts',
  );
});

test('a setting the engine adds reaches the typings with its type', () => {
  const description = {
    settings: [{ name: 'new_one', type: 'choice', choices: ['a', 'b'], description: 'New.' }],
    runOptions: [
      { name: 'guides', type: 'choice', choices: ['top'], bareChoice: 'top', description: 'G.' },
    ],
  };
  const typings = withSettings(
    'before\n// Written by web/tools/write-types.mjs from the settings description: begin\n' +
      '// Written by web/tools/write-types.mjs from the settings description: end\nafter',
    description,
  );
  assert.match(typings, /new_one\?: 'a' \| 'b' \| null;/);
  assert.match(typings, /guides\?: boolean \| 'top' \| null;/);
  assert.ok(typings.startsWith('before\n') && typings.endsWith('\nafter'));
});
