// depthFromModel and depthFromText: depth pictures made in the browser as `dotforge-cli depth`
// makes them. Models are read on the calling thread (three.js's 3MF reader needs the DOM) and
// drawn by the scene rasteriser in a worker of their own; text is drawn with the browser's fonts
// and given its flat or round profile by the same code as the command line's.

import { ModelError } from './modelError.mjs';
import { textCoverage } from './textCoverage.mjs';

export { ModelError };

// three.js's loaders are most of the download: they load with the first model.
export async function readModel(bytes, fileName) {
  return (await import('./readModel.mjs')).readModel(bytes, fileName);
}

let worker = null;
let nextId = 1;
const waiting = new Map();
let description = null;

function sceneWorker() {
  if (worker) return worker;
  worker = new Worker(new URL('./sceneWorker.mjs', import.meta.url), { type: 'module' });
  worker.onmessage = ({ data }) => {
    const pending = waiting.get(data.id);
    if (!pending) return;
    waiting.delete(data.id);
    if (data.error) pending.reject(Object.assign(new ModelError('nothing-to-draw', data.error.message), { name: data.error.name === 'Error' ? 'ModelError' : data.error.name }));
    else pending.resolve(data.result);
  };
  worker.onerror = (event) => {
    for (const pending of waiting.values()) pending.reject(new Error(event.message || 'the scene worker failed to start'));
    waiting.clear();
  };
  return worker;
}

function ask(message, transfer = []) {
  return new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject });
    sceneWorker().postMessage({ ...message, id }, transfer);
  });
}

// The scene settings' initial values and ranges, from the scene layer itself:
// { base, supersample, fill: { initial, min, max }, fov: { min, max } }.
export async function sceneSettings() {
  description ??= ask({ op: 'describe' });
  return description;
}

function checkSize(width, height) {
  for (const [name, value] of [['width', width], ['height', height]])
    if (!Number.isInteger(value) || value < 1) throw new RangeError(`the ${name} must be a whole number of pixels, 1 or more`);
}

// The model the worker holds, and its token there: a model turning crosses over once.
let sentMesh = null;
let nextToken = 1;

// A depth picture an earlier call gave, handed back: its buffer goes to the worker, and the new
// picture is written into it where it has the size.
function handedBack(picture, transfer) {
  const data = picture?.data;
  if (!(data instanceof Uint8Array) || data.byteOffset !== 0 || data.byteLength !== data.buffer.byteLength) return undefined;
  if (data.buffer.detached ?? data.byteLength === 0) return undefined;
  transfer.push(data.buffer);
  return data;
}

// model: what readModel gives, or { bytes, name } of a file (a File works too: its name and
// bytes are taken). options: width, height (pixels), yaw, pitch, roll (degrees), fill, fov
// (degrees; none: orthographic), base, supersample, up ('x', 'y', 'z'), and reuse: a picture an
// earlier call gave that the caller is done with, whose memory the new one is written into.
// Resolves to a grey { width, height, data } picture, one byte a pixel.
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
  const transfer = [];
  const into = handedBack(options.reuse, transfer);
  if (sentMesh?.mesh === mesh) return ask({ op: 'model', token: sentMesh.token, view, into }, transfer);
  sentMesh = { mesh, token: nextToken++ };
  try {
    return await ask({ op: 'model', token: sentMesh.token, mesh, view, into }, transfer);
  } catch (error) {
    sentMesh = null;
    throw error;
  }
}

async function meshOf(model) {
  if (model?.vertices && model?.triangles) return model;
  if (typeof Blob !== 'undefined' && model instanceof Blob) return readModel(await model.arrayBuffer(), model.name ?? '');
  if (model?.bytes) return readModel(model.bytes, model.name ?? '');
  throw new TypeError('depthFromModel takes a File, { bytes, name } or what readModel gives');
}

// text: lines broken by a line feed (or the two characters \n, as on the command line).
// options: width, height, profile ('flat' or 'round'), fill, base, font ({ family, weight } as
// CSS has them; DejaVu Sans bold where the browser has it).
export async function depthFromText(text, options = {}) {
  const initial = await sceneSettings();
  const width = options.width ?? 800;
  const height = options.height ?? 600;
  checkSize(width, height);
  if (typeof text !== 'string' || text.length === 0) throw new ModelError('nothing-to-draw', 'the text is empty');
  const fill = options.fill ?? initial.fill.initial;
  if (!(fill > 0 && fill <= initial.fill.max)) throw new RangeError(`fill is not in (0, ${initial.fill.max}]`);
  const coverage = textCoverage(text, width, height, { fill, font: options.font });
  if (!coverage) throw new ModelError('nothing-to-draw', 'the text gives no ink to draw at this size: its letters fall below a pixel');
  return ask({ op: 'text', coverage, profile: options.profile ?? 'flat', base: options.base ?? initial.base.initial }, [coverage.data.buffer]);
}
