// @ts-check
// Calls into the scene rasteriser compiled into the module's WebAssembly (web/bindings/
// SceneBindings.cpp). `wasm` is the instantiated emscripten module; these run wherever it lives
// (the worker, or node in tests).

const upCodes = { x: 0, y: 1, z: 2 };

/** @typedef {import('../../types/engine.js').Engine} Engine */

/** @param {Engine} wasm */
function heap(wasm) {
  // Memory may have grown since the last call: take the view afresh.
  return new Uint8Array(
    (wasm.wasmMemory ?? wasm.asm?.memory ?? { buffer: wasm.HEAPU8.buffer }).buffer,
  );
}

/** @param {Engine} wasm @param {Float32Array | Uint32Array | Uint8Array} array */
function copyIn(wasm, array) {
  const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
  const at = wasm._dotforge_scene_alloc(bytes.length);
  heap(wasm).set(bytes, at);
  return at;
}

/** @param {Engine} wasm */
function failure(wasm) {
  const error = wasm._dotforge_scene_error();
  return new Error(wasm.UTF8ToString ? wasm.UTF8ToString(error) : cString(heap(wasm), error));
}

// The picture copied out of the module's memory, into `into` where it is a Uint8Array of its size.
/**
 * @param {Engine} wasm @param {number} at @param {number} width @param {number} height
 * @param {Uint8Array} [into]
 */
function pictureOut(wasm, at, width, height, into) {
  if (at === 0) throw failure(wasm);
  const length = width * height;
  const view = heap(wasm).subarray(at, at + length);
  const data = into instanceof Uint8Array && into.length === length ? into : new Uint8Array(length);
  data.set(view);
  wasm._dotforge_scene_free(at);
  return { width, height, data };
}

/** @param {Uint8Array} memory @param {number} at */
function cString(memory, at) {
  let end = at;
  while (memory[end] !== 0) ++end;
  return new TextDecoder().decode(memory.subarray(at, end));
}

// mesh: { vertices, triangles }, copied into the module, where it stays for modelDepthIn until
// the next one.
/** @param {Engine} wasm @param {{ vertices: Float32Array, triangles: Uint32Array }} mesh */
export function keepModelIn(wasm, mesh) {
  const vertices = copyIn(wasm, mesh.vertices);
  const triangles = copyIn(wasm, mesh.triangles);
  try {
    if (
      !wasm._dotforge_scene_keep_model(
        vertices,
        mesh.vertices.length / 3,
        triangles,
        mesh.triangles.length / 3,
      )
    )
      throw failure(wasm);
  } finally {
    wasm._dotforge_scene_free(vertices);
    wasm._dotforge_scene_free(triangles);
  }
}

// The kept model seen as view says: { width, height, yaw, pitch, roll, fill, fov, base,
// supersample, up } with the command line's defaults already in place. A grey picture
// { width, height, data } (one byte a pixel), written into `into` where it has the size.
/**
 * @param {Engine} wasm
 * @param {Required<Omit<import('../dotforge.js').ModelView, 'reuse' | 'signal' | 'fov'>> & { fov?: number }} view
 * @param {Uint8Array} [into]
 */
export function modelDepthIn(wasm, view, into) {
  const at = wasm._dotforge_scene_model_depth(
    upCodes[view.up],
    view.width,
    view.height,
    view.yaw,
    view.pitch,
    view.roll,
    view.fill,
    view.fov ?? 0,
    view.base,
    view.supersample,
  );
  return pictureOut(wasm, at, view.width, view.height, into);
}

// coverage: width * height ink values; profile 'flat' or 'round'.
/**
 * @param {Engine} wasm @param {Uint8Array} coverage @param {number} width @param {number} height
 * @param {'flat' | 'round'} profile @param {number} base
 */
export function textReliefIn(wasm, coverage, width, height, profile, base) {
  const ink = copyIn(wasm, coverage);
  try {
    const at = wasm._dotforge_scene_text_relief(
      ink,
      width,
      height,
      profile === 'round' ? 1 : 0,
      base,
    );
    return pictureOut(wasm, at, width, height);
  } finally {
    wasm._dotforge_scene_free(ink);
  }
}
