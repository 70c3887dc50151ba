// @ts-check
// Dotforge in a web page: autostereograms rendered by the same engine as dotforge-cli, compiled
// to WebAssembly and run in a Web Worker, so the page's thread never waits for it.
//
//   import { render, encodePng } from './dotforge.mjs';
//   const { image, notes, problems } = await render(depth, { kind: 'textured', texture, seed: 1 });
//
// Settings go by the Python module's keyword names; `settings` below describes them (names,
// types, units, ranges, initial values, in the order the engine writes them), generated from the
// engine when the module is built. Every call takes a `signal` among its options, an AbortSignal
// that refuses it with an AbortError once it aborts; a render is stopped in the worker too.
import description from './settings.mjs';
import { WorkerBridge, abortError, errorOf } from './workerBridge.mjs';

/** @typedef {import('./dotforge.js').Picture} Picture */
/** @typedef {typeof import('./dotforge.js')} Declared the module as dotforge.d.ts declares it */

export const settings = description;

// The threaded build needs memory shared between workers, which browsers give only to pages that
// are cross-origin isolated; elsewhere the single-threaded build runs.
const canShare =
  typeof SharedArrayBuffer !== 'undefined' && globalThis.crossOriginIsolated === true;

/** @type {'single' | 'threads'} */
let chosenBuild = canShare ? 'threads' : 'single';
// The renders counted so far, shared with the worker where memory can be shared: a render stops
// once a newer one is counted. Without it, a newer render ends the worker and starts another.
const renderCount = canShare ? new Int32Array(new SharedArrayBuffer(4)) : null;
let renders = 0;
/** @type {number | null} the render the worker has not answered yet */
let renderInFlight = null;

// Memory the pictures a render sends travel in: buffers that went to the worker and came back,
// by their length. A picture copied into one touches no new memory; a new buffer of megabytes
// costs a page fault every few kilobytes the first time it is written, about as long as the
// render itself.
/** @type {Map<number, ArrayBuffer[]>} */
const spareBuffers = new Map();
const sparesOfALength = 2;

/** @param {number} length */
function takeBuffer(length) {
  return spareBuffers.get(length)?.pop() ?? new ArrayBuffer(length);
}

/** @param {ArrayBuffer[] | undefined} buffers */
function keepBuffers(buffers) {
  for (const buffer of buffers ?? []) {
    const spares = spareBuffers.get(buffer.byteLength) ?? [];
    if (spares.length < sparesOfALength) spares.push(buffer);
    spareBuffers.set(buffer.byteLength, spares);
  }
}

/** @param {ArrayBufferLike} buffer */
function detached(buffer) {
  return ('detached' in buffer ? buffer.detached : undefined) ?? buffer.byteLength === 0;
}

function stoppedError() {
  return abortError('stopped by a newer render');
}

// Where memory is shared, the worker sees a newer count between two rows and stops the render in
// progress, answering that it stopped.
function countRender() {
  renders += 1;
  if (renderCount) Atomics.store(renderCount, 0, renders);
  return renders;
}

// Without shared memory the worker cannot be told mid-render: it is ended and another started
// with the requests it had not answered.
function stopRenderInFlight() {
  if (renderCount) countRender();
  else if (renderInFlight !== null && bridge.running) {
    const stopped = renderInFlight;
    bridge.restart((id) => id !== stopped, stoppedError);
  }
  renderInFlight = null;
}

const bridge = new WorkerBridge({
  create: () => new Worker(new URL('./worker.mjs', import.meta.url), { type: 'module' }),
  greeting: () => ({ op: 'start', build: chosenBuild, counter: renderCount?.buffer }),
  received(reply) {
    keepBuffers(reply.spent);
    if (reply.id === renderInFlight) renderInFlight = null;
  },
  answerOf(reply) {
    if (reply.error) throw errorOf(reply.error);
    if (reply.answer?.stopped) throw stoppedError();
    return reply.answer;
  },
  aborted(id) {
    if (id === renderInFlight) stopRenderInFlight();
  },
  failure: (event) => new Error(`the engine's worker failed: ${event.message ?? 'unknown error'}`),
});

// ImageData, or { width, height, data } with data width*height grey values or width*height*4
// RGBA values, as the engine takes it; the caller's picture is copied, never taken.
/**
 * @param {Picture | null | undefined} value
 * @param {string} role
 * @returns {Picture | null}
 */
function picture(value, role) {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'object' || !('data' in value))
    throw new TypeError(`${role} is not a picture: give an ImageData or { width, height, data }`);
  return { width: value.width, height: value.height, data: value.data };
}

// The picture as render() sends it: copied into a spare buffer that goes to the worker in a
// transfer and comes back with the answer. Arrays the engine does not take go as they are, for
// it to refuse.
/**
 * @param {Picture | null | undefined} value
 * @param {string} role
 * @param {Transferable[]} transfer
 */
function sentPicture(value, role, transfer) {
  const given = picture(value, role);
  const data = given?.data;
  if (!given || !(data instanceof Uint8Array || data instanceof Uint8ClampedArray)) return given;
  const buffer = takeBuffer(data.length);
  const copy = data instanceof Uint8Array ? new Uint8Array(buffer) : new Uint8ClampedArray(buffer);
  copy.set(data);
  transfer.push(copy.buffer);
  return { width: given.width, height: given.height, data: copy };
}

// A picture a previous render gave, handed back for the next one to be written into.
/** @param {import('./dotforge.js').RgbaImage | null | undefined} image */
function reusedData(image) {
  if (image === undefined || image === null) return undefined;
  const data = image.data;
  if (!(data instanceof Uint8ClampedArray))
    throw new TypeError(
      'reuse is not a picture render() gave: its data is not a Uint8ClampedArray',
    );
  if (detached(data.buffer)) throw new TypeError('reuse: its memory was handed back already');
  // Only a whole buffer can go to the worker.
  if (data.byteOffset !== 0 || data.byteLength !== data.buffer.byteLength) return undefined;
  return data;
}

// Chooses the build: 'threads' (the page must be cross-origin isolated) or 'single'. The module
// chooses by itself otherwise; a change ends the worker, refusing what it had not answered.
/** @type {Declared['configure']} */
export function configure({ build } = {}) {
  if (build !== undefined) {
    if (build !== 'single' && build !== 'threads')
      throw new TypeError(`build: ${JSON.stringify(build)} is not 'single' or 'threads'`);
    if (build === 'threads' && !canShare)
      throw new RangeError("build: 'threads' needs a cross-origin isolated page");
    if (build !== chosenBuild && bridge.running) {
      bridge.stop(stoppedError);
      renderInFlight = null;
    }
    chosenBuild = build;
  }
  return { build: chosenBuild, canShare };
}

// Renders an autostereogram. `options` holds the texture (or colour picture) and the settings;
// resolves to { image, dpi, notes, problems }: image an ImageData-like { width, height, data }
// (RGBA), notes the sizes the engine cut down, problems the reasons the picture may not be
// viewable ({ kind, severity, message }). Rejects with TypeError or RangeError for settings it
// does not take, an Error named DotforgeError where the settings give no picture, and an
// AbortError when a newer render stops this one or `signal` (an AbortSignal) aborts. `reuse` hands back an image an earlier render
// gave, which the caller is done with (drawn, say): the new picture is written into its memory
// where it has the size, and the old one's data is emptied at once (its buffer leaves for the
// worker). A page that renders again and again saves a fresh buffer of megabytes each time.
/** @type {Declared['render']} */
export function render(depth, options = {}) {
  const { texture, reuse, signal, ...rest } = options ?? {};
  /** @type {{ depth: Picture | null, texture: Picture | null, settings: object, into?: Uint8ClampedArray, count?: number }} */
  let fields;
  /** @type {Transferable[]} */
  const transfer = [];
  try {
    if (depth === undefined || depth === null)
      throw new TypeError('render() needs a depth picture');
    const into = reusedData(reuse);
    fields = {
      depth: sentPicture(depth, 'depth', transfer),
      texture: sentPicture(texture, 'texture', transfer),
      settings: rest,
    };
    if (into) {
      fields.into = into;
      transfer.push(into.buffer);
    }
  } catch (error) {
    return Promise.reject(error);
  }
  // Stopped before it started: the render in progress goes on.
  if (signal?.aborted) return Promise.reject(abortError('stopped by its signal', signal.reason));
  if (!renderCount) stopRenderInFlight();
  fields.count = countRender();
  const { id, answer } = bridge.send({ op: 'render', ...fields }, { transfer, signal });
  renderInFlight = id;
  return answer;
}

// What `dotforge-cli geometry` prints, as an object with its keys: the settings after the
// engine's clamps and the geometry derived from them. `options` takes render's settings, and
// optionally the depth and texture pictures.
/** @type {Declared['geometry']} */
export function geometry(options = {}) {
  const { depth, texture, signal, ...rest } = options ?? {};
  try {
    const fields = {
      depth: picture(depth, 'depth'),
      texture: picture(texture, 'texture'),
      settings: rest,
    };
    return bridge.request({ op: 'geometry', ...fields }, { signal });
  } catch (error) {
    return Promise.reject(error);
  }
}

// The depth back out of an autostereogram, as Python's dotforge.reveal gives it: { depth,
// confidence, overlay, pattern_width, unexplained, levels_from_settings, min_separation,
// max_separation }. The render settings the picture was made with, where known, give the
// engine's depth levels back.
/** @type {Declared['reveal']} */
export function reveal(stereogram, options = {}) {
  const { signal, ...settings } = options ?? {};
  try {
    if (stereogram === undefined || stereogram === null)
      throw new TypeError('reveal() needs a stereogram');
    return bridge.request(
      { op: 'reveal', picture: picture(stereogram, 'picture'), settings },
      { signal },
    );
  } catch (error) {
    return Promise.reject(error);
  }
}

// The bytes of a PNG file of the picture, stating `dpi` pixels per inch where given.
/** @type {Declared['encodePng']} */
export function encodePng(image, { dpi, signal } = {}) {
  try {
    return bridge.request({ op: 'encodePng', image: picture(image, 'image'), dpi }, { signal });
  } catch (error) {
    return Promise.reject(error);
  }
}

// A model or a text to a depth picture, as `dotforge-cli depth` makes it (web/module/scene/): its
// code and model loaders load on the first call only.
/** @type {Declared['depthFromModel']} */
export async function depthFromModel(model, options) {
  return (await import('./scene/depth.mjs')).depthFromModel(model, options);
}

/** @type {Declared['depthFromText']} */
export async function depthFromText(text, options) {
  return (await import('./scene/depth.mjs')).depthFromText(text, options);
}
