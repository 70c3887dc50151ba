// @ts-check
// A model file's triangles, read by three.js's loaders (our OFF reader for OFF), flattened into one
// array of vertices and one of triangles with every node's transform applied, as the command line
// flattens what assimp reads. This file is bundled with three.js into build/web, so the page loads
// the loaders from its own site.
//
// The 3MF loader needs DOMParser, so this runs on the page's thread; reading is quick next to
// drawing, which goes to the worker.

import { Matrix4, Vector3 } from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { OBJLoader } from 'three/examples/jsm/loaders/OBJLoader.js';
import { PLYLoader } from 'three/examples/jsm/loaders/PLYLoader.js';
import { STLLoader } from 'three/examples/jsm/loaders/STLLoader.js';
import { ThreeMFLoader } from 'three/examples/jsm/loaders/3MFLoader.js';
import { ModelError } from './modelError.mjs';
import { readOff } from './offReader.mjs';

export { ModelError };

// The kinds by the file name's ending. STL and 3MF are made for printing, Z up; the rest Y up,
// as the command line takes them.
/** @type {{ [kind: string]: { up: 'x' | 'y' | 'z' } }} */
export const modelKinds = {
  obj: { up: 'y' },
  stl: { up: 'z' },
  ply: { up: 'y' },
  gltf: { up: 'y' },
  glb: { up: 'y' },
  off: { up: 'y' },
  '3mf': { up: 'z' },
};

/** @param {string} fileName */
export function modelKindOf(fileName) {
  const match = /\.([^./\\]+)$/.exec(fileName ?? '');
  const kind = match ? match[1].toLowerCase() : '';
  if (!(kind in modelKinds))
    throw new ModelError(
      'unknown-kind',
      `${fileName} is not a model file this page reads (OBJ, STL, PLY, glTF, GLB, OFF, 3MF)`,
    );
  return kind;
}

class MeshCollector {
  constructor() {
    /** @type {Float32Array[]} */
    this.positions = [];
    /** @type {Uint32Array[]} */
    this.triangles = [];
    this.vertexCount = 0;
  }

  /** @param {any} geometry three.js's BufferGeometry @param {any} matrix a Matrix4, or null */
  addGeometry(geometry, matrix) {
    const position = geometry.getAttribute('position');
    if (!position) return;
    const first = this.vertexCount;
    const point = new Vector3();
    const chunk = new Float32Array(3 * position.count);
    for (let i = 0; i < position.count; ++i) {
      point.fromBufferAttribute(position, i);
      if (matrix) point.applyMatrix4(matrix);
      chunk[3 * i] = point.x;
      chunk[3 * i + 1] = point.y;
      chunk[3 * i + 2] = point.z;
    }
    this.positions.push(chunk);
    this.vertexCount += position.count;
    const index = geometry.getIndex();
    const corners = index ? index.count : position.count;
    const tri = new Uint32Array(corners - (corners % 3));
    for (let c = 0; c < tri.length; ++c) tri[c] = first + (index ? index.getX(c) : c);
    this.triangles.push(tri);
  }

  // Meshes only: points and lines have no surface to draw.
  /** @param {any} root three.js's Object3D */
  addObject(root) {
    root.updateMatrixWorld(true);
    root.traverse((/** @type {any} */ node) => {
      if (node.isMesh && node.geometry)
        this.addGeometry(node.geometry, isIdentity(node.matrixWorld) ? null : node.matrixWorld);
    });
  }

  take() {
    return {
      vertices: concat(Float32Array, this.positions),
      triangles: concat(Uint32Array, this.triangles),
    };
  }
}

/** @param {any} matrix */
function isIdentity(matrix) {
  return matrix.equals(new Matrix4());
}

/**
 * @template {Float32Array | Uint32Array} T
 * @param {{ new (length: number): T }} Type
 * @param {T[]} parts
 * @returns {T}
 */
function concat(Type, parts) {
  const all = new Type(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

/** @param {ArrayBuffer | Uint8Array} bytes @returns {ArrayBuffer} */
function arrayBufferOf(bytes) {
  if (bytes instanceof ArrayBuffer) return bytes;
  // A copy of the view's bytes alone, in an ArrayBuffer even where the view's memory is shared.
  return bytes.slice().buffer;
}

/** @param {ArrayBuffer} buffer */
function parseGltf(buffer) {
  return new Promise((resolve, reject) => {
    new GLTFLoader().parse(buffer, '', (/** @type {any} */ gltf) => resolve(gltf.scene), reject);
  });
}

/**
 * @param {string} kind
 * @param {ArrayBuffer} buffer
 * @returns {Promise<{ vertices: Float32Array, triangles: Uint32Array }>}
 */
async function parsed(kind, buffer) {
  const collector = new MeshCollector();
  switch (kind) {
    case 'off':
      return readOff(new Uint8Array(buffer));
    case 'stl':
      collector.addGeometry(new STLLoader().parse(buffer), null);
      break;
    case 'ply':
      collector.addGeometry(new PLYLoader().parse(buffer), null);
      break;
    case 'obj':
      collector.addObject(new OBJLoader().parse(new TextDecoder().decode(buffer)));
      break;
    case 'gltf':
    case 'glb':
      collector.addObject(await parseGltf(buffer));
      break;
    case '3mf':
      collector.addObject(new ThreeMFLoader().parse(buffer));
      break;
  }
  return collector.take();
}

/** @param {{ vertices: Float32Array, triangles: Uint32Array }} mesh @param {string} fileName */
function checkMesh(mesh, fileName) {
  if (mesh.triangles.length === 0)
    throw new ModelError('nothing-to-draw', `model ${fileName} has no triangles to draw`);
  for (const value of mesh.vertices)
    if (!Number.isFinite(value))
      throw new ModelError(
        'nothing-to-draw',
        `model ${fileName} has vertex coordinates that are not finite numbers`,
      );
}

// bytes: ArrayBuffer or Uint8Array of the file; fileName gives the kind. Resolves to
// { vertices: Float32Array (x, y, z a vertex), triangles: Uint32Array (3 indices each), up }.
/**
 * @param {ArrayBuffer | Uint8Array} bytes
 * @param {string} fileName
 * @returns {Promise<import('../dotforge.js').Mesh>}
 */
export async function readModel(bytes, fileName) {
  const kind = modelKindOf(fileName);
  const buffer = arrayBufferOf(bytes);
  if (buffer.byteLength === 0)
    throw new ModelError('empty', `cannot read model ${fileName}: the file is empty`);
  let mesh;
  try {
    mesh = await parsed(kind, buffer);
  } catch (error) {
    if (error instanceof ModelError)
      throw new ModelError(error.fault, `cannot read model ${fileName}: ${error.message}`);
    const reason = error instanceof Error ? error.message : String(error);
    throw new ModelError('damaged', `cannot read model ${fileName}: ${reason}`);
  }
  checkMesh(mesh, fileName);
  return { ...mesh, up: modelKinds[kind].up };
}
