// @ts-check
// Where the module's exports and its hand-written typings (dotforge.d.ts) part, tsc fails here:
// every export declared is there, and of the type declared.
import * as implementation from '../module/dotforge.mjs';

/** @type {typeof import('../module/dotforge.js')} */
export const declared = implementation;
