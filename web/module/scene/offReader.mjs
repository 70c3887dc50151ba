// @ts-check
// OFF (Object File Format) has no loader in three.js; the format is small enough to read here.
// Faces with more than three corners are fanned from their first corner; a colour after a face's
// corners is ignored.

import { ModelError } from './modelError.mjs';

/** @param {string} text */
function meaningfulLines(text) {
  return text
    .split('\n')
    .map((line) => line.replace(/#.*/, '').trim())
    .filter((line) => line.length > 0)
    .map((line) => line.split(/\s+/));
}

/** @param {string | undefined} word @param {string} what */
function wholeNumber(word, what) {
  const value = Number(word);
  if (!Number.isInteger(value) || value < 0)
    throw new ModelError('damaged', `${what} is not a whole number`);
  return value;
}

/** @param {Uint8Array} bytes */
export function readOff(bytes) {
  const lines = meaningfulLines(new TextDecoder().decode(bytes));
  if (lines.length === 0 || lines[0][0] !== 'OFF') {
    const kind = lines.length === 0 ? '' : lines[0][0];
    throw new ModelError(
      'damaged',
      /OFF$/.test(kind) ? `its kind ${kind} is not plain OFF` : 'it does not start with OFF',
    );
  }
  // The counts may follow OFF on its own line.
  const countWords = lines[0].length > 1 ? lines[0].slice(1) : (lines[1] ?? []);
  let at = lines[0].length > 1 ? 1 : 2;
  const vertexCount = wholeNumber(countWords[0], 'the vertex count');
  const faceCount = wholeNumber(countWords[1], 'the face count');
  if (at + vertexCount + faceCount > lines.length)
    throw new ModelError('truncated', 'it ends before its last face');
  const vertices = new Float32Array(3 * vertexCount);
  for (let v = 0; v < vertexCount; ++v, ++at) {
    const line = lines[at];
    if (line.length < 3)
      throw new ModelError('damaged', `vertex ${v} has fewer than three coordinates`);
    for (let k = 0; k < 3; ++k) vertices[3 * v + k] = Number(line[k]);
  }
  const triangles = [];
  for (let f = 0; f < faceCount; ++f, ++at) {
    const line = lines[at];
    const corners = wholeNumber(line[0], `the corner count of face ${f}`);
    if (line.length < corners + 1)
      throw new ModelError('damaged', `face ${f} lists fewer corners than it says`);
    const face = line.slice(1, corners + 1).map(Number);
    for (const index of face)
      if (!Number.isInteger(index) || index < 0 || index >= vertexCount)
        throw new ModelError('damaged', 'a face indexes past its vertices');
    for (let k = 1; k + 1 < corners; ++k) triangles.push(face[0], face[k], face[k + 1]);
  }
  return { vertices, triangles: Uint32Array.from(triangles) };
}
