// @ts-check
// The module's worker: loads the WebAssembly build it is told to and answers the page's
// requests one at a time, off the page's thread.
import { pngBytes } from './png.mjs';

/** @typedef {import('./dotforge.js').Picture} Picture */

// This worker's own scope: the DOM's typings see a window, whose postMessage takes an origin.
const scope =
  /** @type {{ postMessage(message: unknown, transfer?: Transferable[]): void, onmessage: ((event: MessageEvent) => void) | null }} */ (
    /** @type {unknown} */ (self)
  );

/** @type {import('../types/engine.js').Engine} */

let engine;
let threaded = false;
// Rows rendered at once in the threaded build at most: this worker's thread and a pool of helpers
// made at start, one fewer. More than eight gain little next to the memory each helper costs.
const threadsAtOnce = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 8));
// Unless a render says otherwise, one core is left to the page's own thread, which would
// otherwise take turns with the rows: on two cores an 800 x 600 picture took a quarter longer on
// two threads than on one.
const threadsByDefault = Math.max(1, threadsAtOnce - 1);
// Where the page counts its renders (a SharedArrayBuffer, where the page has one): a render
// stops between rows once a newer one is counted.
/** @type {Int32Array | null} */
let renderCount = null;
// Memory for the next picture, written once while the page draws the last one: each picture
// leaves in a transfer, and writing a new buffer of megabytes the first time costs a page fault
// every few kilobytes, as long as the render itself.
/** @type {Uint8ClampedArray | null} */
let spare = null;

/** @param {number} length */
function prepareSpare(length) {
  spare = new Uint8ClampedArray(length);
  spare.fill(255);
}

/**
 * @template {{ error?: { name: string, message: string } }} T
 * @param {T} answer
 */
function checked(answer) {
  if (answer && answer.error) {
    const error = new Error(answer.error.message);
    error.name = answer.error.name;
    throw error;
  }
  return answer;
}

const operations = {
  /**
   * @param {{ depth: Picture, texture?: Picture | null, settings: Record<string, unknown>, count: number,
   *   into?: Uint8ClampedArray<ArrayBuffer> }} request
   */
  render({ depth, texture, settings, count, into }) {
    const given = { ...settings };
    given.threads ??= threadsByDefault;
    // Without threads the engine renders on this worker alone.
    if (!threaded) given.threads = 1;
    const counted = renderCount;
    const shouldStop = counted ? () => Atomics.load(counted, 0) !== count : undefined;
    // The page's buffers go back to it, for its next pictures.
    const spent = [depth, texture]
      .map((picture) => picture?.data?.buffer)
      .filter((buffer) => buffer instanceof ArrayBuffer);
    // A picture the page handed back is written over; else the one made ready after the last.
    const target = into ?? spare;
    if (!into) spare = null;
    const answer = checked(engine.render(depth, texture ?? null, given, shouldStop, target));
    // A picture handed back that was not of the size goes back to the page's spares.
    if (into && answer.image?.data !== into) spent.push(into.buffer);
    if (!answer.image) return { answer, spent, transfer: spent };
    const { length } = answer.image.data;
    const transfer = [answer.image.data.buffer, ...spent];
    return { answer, spent, transfer, after: into ? undefined : () => prepareSpare(length) };
  },
  /** @param {{ depth?: Picture | null, texture?: Picture | null, settings: Record<string, unknown> }} request */
  geometry({ depth, texture, settings }) {
    return { answer: checked(engine.geometry(depth ?? null, texture ?? null, settings)) };
  },
  /** @param {{ picture: Picture, settings: Record<string, unknown> }} request */
  reveal({ picture, settings }) {
    const given = { ...settings };
    given.threads ??= threadsAtOnce;
    if (!threaded) given.threads = 1;
    const answer = checked(engine.reveal(picture, given));
    const transfer = [
      answer.depth.data.buffer,
      answer.confidence.data.buffer,
      answer.overlay.data.buffer,
    ];
    return { answer, transfer };
  },
  /** @param {{ image: Picture, dpi?: number }} request */
  async encodePng({ image, dpi }) {
    const pixelsPerMetre = dpi === undefined ? 0 : checked(engine.pngDensity(dpi)).pixelsPerMetre;
    const bytes = await pngBytes(image, pixelsPerMetre);
    return { answer: bytes, transfer: [bytes.buffer] };
  },
};

/** @param {{ build: 'single' | 'threads', counter?: SharedArrayBuffer }} request */
async function start({ build, counter }) {
  threaded = build === 'threads';
  renderCount = counter ? new Int32Array(counter) : null;
  const { default: create } = await import(
    threaded ? './dotforge-threads.js' : './dotforge-single.js'
  );
  engine = await create({ dotforgeHelpers: threadsAtOnce - 1 });
}

/** @type {Promise<void> | undefined} */
let started;

/** @param {unknown} error */
const worded = (error) =>
  error instanceof Error
    ? { name: error.name, message: error.message }
    : { name: 'Error', message: String(error) };

scope.onmessage = async ({ data }) => {
  if (data.op === 'start') {
    started = start(data);
    try {
      await started;
      scope.postMessage({ id: data.id, answer: true });
    } catch (error) {
      scope.postMessage({ id: data.id, error: worded(error) });
    }
    return;
  }
  try {
    await started;
    const operation = operations[/** @type {keyof typeof operations} */ (data.op)];
    /** @type {{ answer: unknown, spent?: ArrayBuffer[], transfer?: Transferable[], after?: () => void }} */
    const { answer, spent, transfer = [], after } = await operation(data);
    scope.postMessage({ id: data.id, answer, spent }, transfer);
    if (after) setTimeout(after);
  } catch (error) {
    scope.postMessage({ id: data.id, error: worded(error) });
  }
};
