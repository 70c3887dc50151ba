// @ts-check
// depthFromModel and depthFromText: depth pictures made in the browser as `dotforge-cli depth`
// makes them. Models are read on the calling thread (three.js's 3MF reader needs the DOM) and
// drawn by the scene rasteriser in a worker of their own; text is drawn with the browser's fonts
// and given its flat or round profile by the same code as the command line's.

import { ModelError } from './modelError.mjs';
import { textCoverage } from './textCoverage.mjs';
import { WorkerBridge } from '../workerBridge.mjs';

export { ModelError };

/** @typedef {typeof import('../dotforge.js')} Declared the module as dotforge.d.ts declares it */
/** @typedef {import('../dotforge.js').Mesh} Mesh */

// three.js's loaders are most of the download: they load with the first model.
/** @param {ArrayBuffer | Uint8Array} bytes @param {string} fileName */
export async function readModel(bytes, fileName) {
  return (await import('./readModel.mjs')).readModel(bytes, fileName);
}

/** @type {Promise<any> | null} the scene layer's description, once asked for */
let description = null;

const bridge = new WorkerBridge({
  create: () => new Worker(new URL('./sceneWorker.mjs', import.meta.url), { type: 'module' }),
  answerOf(reply) {
    if (reply.error)
      throw Object.assign(new ModelError('nothing-to-draw', reply.error.message), {
        name: reply.error.name === 'Error' ? 'ModelError' : reply.error.name,
      });
    return reply.answer;
  },
  failure: (event) => new Error(event.message || 'the scene worker failed to start'),
});

/**
 * @param {{ op: string, [field: string]: any }} message
 * @param {Transferable[]} [transfer]
 * @param {AbortSignal | null} [signal]
 */
function ask(message, transfer = [], signal = undefined) {
  return bridge.request(message, { transfer, signal });
}

// The scene settings' initial values and ranges, from the scene layer itself:
// { base, supersample, fill: { initial, min, max }, fov: { min, max } }.
export async function sceneSettings() {
  // A worker that failed to start is asked again next time.
  description ??= ask({ op: 'describe' }).catch((error) => {
    description = null;
    throw error;
  });
  return description;
}

/** @param {number} width @param {number} height */
function checkSize(width, height) {
  /** @type {[string, number][]} */
  const sides = [
    ['width', width],
    ['height', height],
  ];
  for (const [name, value] of sides)
    if (!Number.isInteger(value) || value < 1)
      throw new RangeError(`the ${name} must be a whole number of pixels, 1 or more`);
}

// The model the worker holds, and its token there: a model turning crosses over once.
/** @type {{ mesh: Mesh, token: number } | null} */
let sentMesh = null;
let nextToken = 1;

// A depth picture an earlier call gave, handed back: its buffer goes to the worker, and the new
// picture is written into it where it has the size.
/** @param {import('../dotforge.js').Picture | null | undefined} picture @param {Transferable[]} transfer */
function handedBack(picture, transfer) {
  const data = picture?.data;
  if (
    !(data instanceof Uint8Array) ||
    data.byteOffset !== 0 ||
    data.byteLength !== data.buffer.byteLength
  )
    return undefined;
  if (('detached' in data.buffer ? data.buffer.detached : undefined) ?? data.byteLength === 0)
    return undefined;
  transfer.push(data.buffer);
  return data;
}

// model: what readModel gives, or { bytes, name } of a file (a File works too: its name and
// bytes are taken). options: width, height (pixels), yaw, pitch, roll (degrees), fill, fov
// (degrees; none: orthographic), base, supersample, up ('x', 'y', 'z'), and reuse: a picture an
// earlier call gave that the caller is done with, whose memory the new one is written into;
// signal, an AbortSignal that refuses the call with an AbortError once it aborts. Resolves to a
// grey { width, height, data } picture, one byte a pixel.
/** @type {Declared['depthFromModel']} */
export async function depthFromModel(model, options = {}) {
  const mesh = await meshOf(model);
  const initial = await sceneSettings();
  const view = {
    width: options.width ?? 800,
    height: options.height ?? 600,
    yaw: options.yaw ?? 0,
    pitch: options.pitch ?? 0,
    roll: options.roll ?? 0,
    fill: options.fill ?? initial.fill.initial,
    fov: options.fov ?? 0,
    base: options.base ?? initial.base.initial,
    supersample: options.supersample ?? initial.supersample.initial,
    up: options.up ?? mesh.up,
  };
  checkSize(view.width, view.height);
  /** @type {Transferable[]} */
  const transfer = [];
  const into = handedBack(options.reuse, transfer);
  const { signal } = options;
  if (sentMesh?.mesh === mesh)
    return ask({ op: 'model', token: sentMesh.token, view, into }, transfer, signal);
  const sent = { mesh, token: nextToken++ };
  sentMesh = sent;
  try {
    return await ask({ op: 'model', token: sent.token, mesh, view, into }, transfer, signal);
  } catch (error) {
    sentMesh = null;
    throw error;
  }
}

/**
 * @param {Parameters<Declared['depthFromModel']>[0]} model
 * @returns {Promise<Mesh>}
 */
async function meshOf(model) {
  if (typeof Blob !== 'undefined' && model instanceof Blob)
    return readModel(await model.arrayBuffer(), model.name ?? '');
  // Whatever was given: callers in plain JavaScript may pass anything.
  const given = /** @type {Partial<Mesh> & { bytes?: ArrayBuffer | Uint8Array, name?: string }} */ (
    model ?? {}
  );
  if (given.vertices && given.triangles) return /** @type {Mesh} */ (given);
  if (given.bytes) return readModel(given.bytes, given.name ?? '');
  throw new TypeError('depthFromModel takes a File, { bytes, name } or what readModel gives');
}

// text: lines broken by a line feed (or the two characters \n, as on the command line).
// options: width, height, profile ('flat' or 'round'), fill, base, font ({ family, weight } as
// CSS has them; DejaVu Sans bold where the browser has it), signal (an AbortSignal).
/** @type {Declared['depthFromText']} */
export async function depthFromText(text, options = {}) {
  const initial = await sceneSettings();
  const width = options.width ?? 800;
  const height = options.height ?? 600;
  checkSize(width, height);
  if (typeof text !== 'string' || text.length === 0)
    throw new ModelError('nothing-to-draw', 'the text is empty');
  const fill = options.fill ?? initial.fill.initial;
  if (!(fill > 0 && fill <= initial.fill.max))
    throw new RangeError(`fill is not in (0, ${initial.fill.max}]`);
  const coverage = textCoverage(text, width, height, { fill, font: options.font });
  if (!coverage)
    throw new ModelError(
      'nothing-to-draw',
      'the text gives no ink to draw at this size: its letters fall below a pixel',
    );
  return ask(
    {
      op: 'text',
      coverage,
      profile: options.profile ?? 'flat',
      base: options.base ?? initial.base.initial,
    },
    [coverage.data.buffer],
    options.signal,
  );
}
