// Dotforge in a web page: autostereograms rendered by the same engine as dotforge-cli, compiled
// to WebAssembly and run in a Web Worker, so the page's thread never waits for it.
//
//   import { render, encodePng } from './dotforge.mjs';
//   const { image, notes, problems } = await render(depth, { kind: 'textured', texture, seed: 1 });
//
// Settings go by the Python module's keyword names; `settings` below describes them (names,
// types, units, ranges, initial values, in the order the engine writes them), generated from the
// engine when the module is built.
import description from './settings.mjs';

export const settings = description;

// The threaded build needs memory shared between workers, which browsers give only to pages that
// are cross-origin isolated; elsewhere the single-threaded build runs.
const canShare = typeof SharedArrayBuffer !== 'undefined' && globalThis.crossOriginIsolated === true;

let chosenBuild = canShare ? 'threads' : 'single';
let worker = null;
let nextId = 1;
const waiting = new Map(); // id -> { resolve, reject, message, transfer }
// The renders counted so far, shared with the worker where memory can be shared: a render stops
// once a newer one is counted. Without it, a newer render ends the worker and starts another.
const renderCount = canShare ? new Int32Array(new SharedArrayBuffer(4)) : null;
let renders = 0;
let renderInFlight = null; // id of the render the worker has not answered yet

// Memory the pictures a render sends travel in: buffers that went to the worker and came back,
// by their length. A picture copied into one touches no new memory; a new buffer of megabytes
// costs a page fault every few kilobytes the first time it is written, about as long as the
// render itself.
const spareBuffers = new Map(); // byteLength -> ArrayBuffer[]
const sparesOfALength = 2;

function takeBuffer(length) {
    return spareBuffers.get(length)?.pop() ?? new ArrayBuffer(length);
}

function keepBuffers(buffers) {
    for (const buffer of buffers ?? []) {
        const spares = spareBuffers.get(buffer.byteLength) ?? [];
        if (spares.length < sparesOfALength) spares.push(buffer);
        spareBuffers.set(buffer.byteLength, spares);
    }
}

function detached(buffer) {
    return buffer.detached ?? buffer.byteLength === 0;
}

function stoppedError() {
    const error = new Error('stopped by a newer render');
    error.name = 'AbortError';
    return error;
}

function post(entry) {
    worker.postMessage(entry.message, entry.transfer ?? []);
}

function startWorker() {
    worker = new Worker(new URL('./worker.mjs', import.meta.url), { type: 'module' });
    worker.onmessage = ({ data }) => {
        const entry = waiting.get(data.id);
        if (!entry) return;
        waiting.delete(data.id);
        keepBuffers(data.spent);
        if (data.id === renderInFlight) renderInFlight = null;
        if (data.error) {
            const error = new Error(data.error.message);
            error.name = data.error.name;
            entry.reject(error);
        } else if (data.answer && data.answer.stopped) {
            entry.reject(stoppedError());
        } else {
            entry.resolve(data.answer);
        }
    };
    worker.onerror = (event) => {
        event.preventDefault?.();
        const error = new Error(`the engine's worker failed: ${event.message ?? 'unknown error'}`);
        for (const entry of waiting.values()) entry.reject(error);
        waiting.clear();
        worker.terminate();
        worker = null;
    };
    const id = nextId++;
    const message = { op: 'start', id, build: chosenBuild, counter: renderCount?.buffer };
    const entry = { message, resolve() {}, reject() {} };
    waiting.set(id, entry);
    post(entry);
}

function request(op, fields, transfer) {
    if (!worker) startWorker();
    return new Promise((resolve, reject) => {
        const id = nextId++;
        const entry = { message: { op, id, ...fields }, transfer, resolve, reject };
        waiting.set(id, entry);
        post(entry);
    });
}

// Ends the worker and starts another with the requests it had not answered, but the render in
// progress, which is refused.
function restartWithout(renderId) {
    const entries = [...waiting.entries()].filter(([id, entry]) => entry.message.op !== 'start');
    worker.terminate();
    worker = null;
    waiting.clear();
    startWorker();
    for (const [id, entry] of entries) {
        // What went to the ended worker in a transfer is gone with it.
        if (id === renderId || (entry.transfer ?? []).some(detached)) {
            entry.reject(stoppedError());
            continue;
        }
        waiting.set(id, entry);
        post(entry);
    }
}

// ImageData, or { width, height, data } with data width*height grey values or width*height*4
// RGBA values, as the engine takes it; the caller's picture is copied, never taken.
function picture(value, role) {
    if (value === undefined || value === null) return null;
    if (typeof value !== 'object' || !('data' in value))
        throw new TypeError(`${role} is not a picture: give an ImageData or { width, height, data }`);
    return { width: value.width, height: value.height, data: value.data };
}

// The picture as render() sends it: copied into a spare buffer that goes to the worker in a
// transfer and comes back with the answer. Arrays the engine does not take go as they are, for
// it to refuse.
function sentPicture(value, role, transfer) {
    const given = picture(value, role);
    const data = given?.data;
    if (!(data instanceof Uint8Array || data instanceof Uint8ClampedArray)) return given;
    const copy = new data.constructor(takeBuffer(data.length));
    copy.set(data);
    transfer.push(copy.buffer);
    return { width: given.width, height: given.height, data: copy };
}

// A picture a previous render gave, handed back for the next one to be written into.
function reusedData(image) {
    if (image === undefined || image === null) return undefined;
    const data = image.data;
    if (!(data instanceof Uint8ClampedArray))
        throw new TypeError('reuse is not a picture render() gave: its data is not a Uint8ClampedArray');
    if (detached(data.buffer)) throw new TypeError('reuse: its memory was handed back already');
    // Only a whole buffer can go to the worker.
    if (data.byteOffset !== 0 || data.byteLength !== data.buffer.byteLength) return undefined;
    return data;
}

// Chooses the build: 'threads' (the page must be cross-origin isolated) or 'single'. The module
// chooses by itself otherwise; a change ends the worker, refusing what it had not answered.
export function configure({ build } = {}) {
    if (build !== undefined) {
        if (build !== 'single' && build !== 'threads')
            throw new TypeError(`build: ${JSON.stringify(build)} is not 'single' or 'threads'`);
        if (build === 'threads' && !canShare)
            throw new RangeError("build: 'threads' needs a cross-origin isolated page");
        if (build !== chosenBuild && worker) {
            worker.terminate();
            worker = null;
            for (const entry of waiting.values()) entry.reject(stoppedError());
            waiting.clear();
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
// AbortError when a newer render stops this one. `reuse` hands back an image an earlier render
// gave, which the caller is done with (drawn, say): the new picture is written into its memory
// where it has the size, and the old one's data is emptied at once (its buffer leaves for the
// worker). A page that renders again and again saves a fresh buffer of megabytes each time.
export function render(depth, options = {}) {
    const { texture, reuse, ...rest } = options ?? {};
    let fields;
    const transfer = [];
    try {
        if (depth === undefined || depth === null) throw new TypeError('render() needs a depth picture');
        const into = reusedData(reuse);
        fields = { depth: sentPicture(depth, 'depth', transfer), texture: sentPicture(texture, 'texture', transfer), settings: rest };
        if (into) {
            fields.into = into;
            transfer.push(into.buffer);
        }
    } catch (error) {
        return Promise.reject(error);
    }
    renders += 1;
    fields.count = renders;
    if (renderCount) Atomics.store(renderCount, 0, renders);
    else if (renderInFlight !== null && worker) restartWithout(renderInFlight);
    const answer = request('render', fields, transfer);
    renderInFlight = nextId - 1;
    return answer;
}

// What `dotforge-cli geometry` prints, as an object with its keys: the settings after the
// engine's clamps and the geometry derived from them. `options` takes render's settings, and
// optionally the depth and texture pictures.
export function geometry(options = {}) {
    const { depth, texture, ...rest } = options ?? {};
    try {
        return request('geometry', { depth: picture(depth, 'depth'), texture: picture(texture, 'texture'), settings: rest });
    } catch (error) {
        return Promise.reject(error);
    }
}

// The depth back out of an autostereogram, as Python's dotforge.reveal gives it: { depth,
// confidence, overlay, pattern_width, unexplained, levels_from_settings, min_separation,
// max_separation }. The render settings the picture was made with, where known, give the
// engine's depth levels back.
export function reveal(stereogram, options = {}) {
    try {
        if (stereogram === undefined || stereogram === null) throw new TypeError('reveal() needs a stereogram');
        return request('reveal', { picture: picture(stereogram, 'picture'), settings: options ?? {} });
    } catch (error) {
        return Promise.reject(error);
    }
}

// The bytes of a PNG file of the picture, stating `dpi` pixels per inch where given.
export function encodePng(image, { dpi } = {}) {
    try {
        return request('encodePng', { image: picture(image, 'image'), dpi });
    } catch (error) {
        return Promise.reject(error);
    }
}

// A model or a text to a depth picture, as `dotforge-cli depth` makes it (web/module/scene/): its
// code and model loaders load on the first call only.
export async function depthFromModel(model, options) {
    return (await import('./scene/depth.mjs')).depthFromModel(model, options);
}

export async function depthFromText(text, options) {
    return (await import('./scene/depth.mjs')).depthFromText(text, options);
}
