// Our OFF reader, the one model reader that is not three.js's: faces fanned into triangles,
// counts on the OFF line or the next, colours after a face ignored, and damaged files refused
// with a reason.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readOff } from '../../module/scene/offReader.mjs';

const bytes = (text) => new TextEncoder().encode(text);

test('faces become triangles fanned from their first corner', () => {
  const square =
    'OFF\n# a square and a triangle, coloured\n5 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 1\n4 0 1 2 3 255 0 0\n3 1 4 2\n';
  const mesh = readOff(bytes(square));
  assert.deepEqual(Array.from(mesh.triangles), [0, 1, 2, 0, 2, 3, 1, 4, 2]);
  assert.deepEqual(Array.from(mesh.vertices.slice(12)), [2, 2, 1]);
  assert.deepEqual(
    Array.from(readOff(bytes('OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n')).triangles),
    [0, 1, 2],
  );
});

test('damaged files are refused with their fault', () => {
  const cases = [
    ['not OFF at all', 'ply\n', 'damaged', /does not start with OFF/],
    [
      'a variant we do not read',
      'COFF\n1 0 0\n0 0 0 1 1 1 1\n',
      'damaged',
      /COFF is not plain OFF/,
    ],
    ['fewer lines than counted', 'OFF\n3 1 0\n0 0 0\n1 0 0\n', 'truncated', /ends before/],
    [
      'an index past the vertices',
      'OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n',
      'damaged',
      /past its vertices/,
    ],
    ['counts that are not numbers', 'OFF\nthree 1 0\n', 'damaged', /vertex count/],
  ];
  for (const [name, text, fault, message] of cases)
    assert.throws(
      () => readOff(bytes(text)),
      (error) => error.fault === fault && message.test(error.message),
      name,
    );
});
