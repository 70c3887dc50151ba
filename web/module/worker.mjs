// The module's worker: loads the WebAssembly build it is told to and answers the page's
// requests one at a time, off the page's thread.
import { pngBytes } from './png.mjs';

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
let renderCount = null;
// Memory for the next picture, written once while the page draws the last one: each picture
// leaves in a transfer, and writing a new buffer of megabytes the first time costs a page fault
// every few kilobytes, as long as the render itself.
let spare = null;

function prepareSpare(length) {
    spare = new Uint8ClampedArray(length);
    spare.fill(255);
}

function checked(answer) {
    if (answer && answer.error) {
        const error = new Error(answer.error.message);
        error.name = answer.error.name;
        throw error;
    }
    return answer;
}

const operations = {
    render({ depth, texture, settings, count, into }) {
        const given = { ...settings };
        given.threads ??= threadsByDefault;
        // Without threads the engine renders on this worker alone.
        if (!threaded) given.threads = 1;
        const shouldStop = renderCount ? () => Atomics.load(renderCount, 0) !== count : undefined;
        // The page's buffers go back to it, for its next pictures.
        const spent = [depth, texture].map((picture) => picture?.data?.buffer).filter((buffer) => buffer instanceof ArrayBuffer);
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
    geometry({ depth, texture, settings }) {
        return { answer: checked(engine.geometry(depth ?? null, texture ?? null, settings)) };
    },
    reveal({ picture, settings }) {
        const given = { ...settings };
        given.threads ??= threadsAtOnce;
        if (!threaded) given.threads = 1;
        const answer = checked(engine.reveal(picture, given));
        const transfer = [answer.depth.data.buffer, answer.confidence.data.buffer, answer.overlay.data.buffer];
        return { answer, transfer };
    },
    async encodePng({ image, dpi }) {
        const pixelsPerMetre = dpi === undefined ? 0 : checked(engine.pngDensity(dpi)).pixelsPerMetre;
        const bytes = await pngBytes(image, pixelsPerMetre);
        return { answer: bytes, transfer: [bytes.buffer] };
    },
};

async function start({ build, counter }) {
    threaded = build === 'threads';
    renderCount = counter ? new Int32Array(counter) : null;
    const { default: create } = await import(threaded ? './dotforge-threads.js' : './dotforge-single.js');
    engine = await create({ dotforgeHelpers: threadsAtOnce - 1 });
}

let started;
self.onmessage = async ({ data }) => {
    if (data.op === 'start') {
        started = start(data);
        try {
            await started;
            self.postMessage({ id: data.id, answer: true });
        } catch (error) {
            self.postMessage({ id: data.id, error: { name: error.name, message: String(error.message ?? error) } });
        }
        return;
    }
    try {
        await started;
        const { answer, spent, transfer = [], after } = await operations[data.op](data);
        self.postMessage({ id: data.id, answer, spent }, transfer);
        if (after) setTimeout(after);
    } catch (error) {
        self.postMessage({ id: data.id, error: { name: error.name, message: String(error.message ?? error) } });
    }
};
