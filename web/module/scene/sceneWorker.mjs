// @ts-check
// The worker that draws models and text reliefs with the module's WebAssembly (the single-threaded
// build: the rasteriser runs on one thread). It keeps the last model it was sent, so that a model
// turning before the camera crosses over once, not on every picture.

import createDotforge from '../dotforge-single.js';
import { keepModelIn, modelDepthIn, textReliefIn } from './sceneRaster.mjs';

/** @typedef {import('../../types/engine.js').Engine} Engine */

// This worker's own scope: the DOM's typings see a window, whose postMessage takes an origin.
const scope =
  /** @type {{ postMessage(message: unknown, transfer?: Transferable[]): void, onmessage: ((event: MessageEvent) => void) | null }} */ (
    /** @type {unknown} */ (self)
  );

const engine = createDotforge();
/** @type {number | null} */
let keptToken = null; // the model kept in the module's memory

/** @param {Engine} wasm */
function describe(wasm) {
  const at = wasm._dotforge_scene_describe();
  return JSON.parse(
    wasm.UTF8ToString ? wasm.UTF8ToString(at) : new TextDecoder().decode(cString(wasm, at)),
  );
}

/** @param {Engine} wasm @param {number} at */
function cString(wasm, at) {
  const heap = wasm.HEAPU8;
  let end = at;
  while (heap[end] !== 0) ++end;
  return heap.slice(at, end);
}

/** @param {{ op: string, [field: string]: any }} message */
async function answer(message) {
  const wasm = await engine;
  switch (message.op) {
    case 'describe':
      return describe(wasm);
    case 'model': {
      if (message.mesh) {
        keptToken = null;
        keepModelIn(wasm, message.mesh);
        keptToken = message.token;
      }
      if (keptToken !== message.token) throw new Error('the model was not sent to the worker');
      return modelDepthIn(wasm, message.view, message.into);
    }
    case 'text':
      return textReliefIn(
        wasm,
        message.coverage.data,
        message.coverage.width,
        message.coverage.height,
        message.profile,
        message.base,
      );
    default:
      throw new Error(`unknown request ${message.op}`);
  }
}

scope.onmessage = async ({ data: message }) => {
  try {
    const result = await answer(message);
    scope.postMessage({ id: message.id, answer: result }, result?.data ? [result.data.buffer] : []);
  } catch (error) {
    const { name, message: words } =
      error instanceof Error ? error : { name: 'Error', message: String(error) };
    scope.postMessage({ id: message.id, error: { name, message: words } });
  }
};
