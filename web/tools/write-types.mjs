// Writes the Settings interface of the module's typings (web/module/dotforge.d.ts) from the
// engine's and the operations' description, so that a setting or a run option added there is
// typed without a hand edit. Usage: node write-types.mjs settings.mjs dotforge.d.ts
import { readFileSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { resolve } from 'node:path';

export const begin = '// Written by web/tools/write-types.mjs from the settings description: begin';
export const end = '// Written by web/tools/write-types.mjs from the settings description: end';

// What the page's module does differently from the command line's words.
const webNotes = {
  paper: "A sheet, e.g. 'a4' or 'letter:landscape'; in place of width and height.",
  threads:
    'Rows rendered at once (threaded build): by default one fewer than the cores (1 to 7), ' +
    'leaving one to the page; 0 takes every worker.',
};

/** @param {{type: string, choices: string[], bareChoice?: string, name: string}} option */
function typeOf(option) {
  // A paper's name may carry ':landscape', which a union of names cannot say.
  if (option.name === 'paper') return 'string';
  const names = option.choices.map((choice) => `'${choice}'`).join(' | ');
  switch (option.type) {
    case 'flag':
      return 'boolean';
    case 'choice':
      return option.bareChoice ? `boolean | ${names}` : names;
    case 'whole':
    case 'distance':
    case 'real':
      return 'number';
    default:
      return 'string';
  }
}

/** @param {{name: string, description: string}} option */
function member(option) {
  const note = webNotes[option.name] ?? option.description;
  return `  /** ${note} */\n  ${option.name}?: ${typeOf(option)} | null;\n`;
}

/** The interface's text, between its markers. */
export function settingsInterface(description) {
  const members = [...description.settings, ...description.runOptions].map(member).join('');
  return (
    `${begin}\n` +
    "/** The settings, by the Python module's keyword names; null or undefined keeps the engine's value. */\n" +
    `export interface Settings {\n${members}}\n${end}`
  );
}

/** The typings with their Settings interface written anew. */
export function withSettings(typings, description) {
  const from = typings.indexOf(begin);
  const to = typings.indexOf(end);
  if (from < 0 || to < from) throw new Error('the typings have no Settings markers');
  return typings.slice(0, from) + settingsInterface(description) + typings.slice(to + end.length);
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const [settingsFile, typingsFile] = process.argv.slice(2);
  const { default: description } = await import(pathToFileURL(resolve(settingsFile)).href);
  writeFileSync(typingsFile, withSettings(readFileSync(typingsFile, 'utf8'), description));
}
