// @ts-check
// Requests to a Web Worker and their answers, matched by number: the module's render worker and
// its scene worker both talk through one of these. A request goes as { id, ...message } with the
// buffers it names transferred, not copied; the worker answers { id, answer } or
// { id, error: { name, message } }. A request whose AbortSignal aborts is refused at once with an
// AbortError; the worker's work on it goes on unless the client stops it (its `aborted` hook),
// and its answer, when it comes, goes to `received` only.

/**
 * @typedef {{ id: number, answer?: any, error?: { name: string, message: string }, [more: string]: any }} Reply
 * @typedef {{
 *   message: { id: number, [field: string]: any },
 *   transfer: Transferable[],
 *   resolve: (answer: any) => void,
 *   reject: (error: unknown) => void,
 *   unhook: () => void,
 *   greeting?: boolean,
 * }} Waiting
 * @typedef {{
 *   create: () => Worker,
 *   greeting?: () => { [field: string]: any },
 *   received?: (reply: Reply) => void,
 *   answerOf?: (reply: Reply) => any,
 *   aborted?: (id: number, message: { [field: string]: any }) => void,
 *   failure?: (event: ErrorEvent) => Error,
 * }} BridgeOptions
 */

/** An Error named AbortError, as the page and the tests tell a stopped request by its name. */
export function abortError(message = 'stopped', cause = undefined) {
  const error = new Error(message, cause === undefined ? undefined : { cause });
  error.name = 'AbortError';
  return error;
}

/** The worker's { name, message } as an Error of that name. */
export function errorOf(/** @type {{ name: string, message: string }} */ { name, message }) {
  const error = new Error(message);
  error.name = name;
  return error;
}

/** @param {Reply} reply */
function plainAnswer(reply) {
  if (reply.error) throw errorOf(reply.error);
  return reply.answer;
}

/** @param {ArrayBuffer} buffer */
function detached(buffer) {
  return buffer.detached ?? buffer.byteLength === 0;
}

export class WorkerBridge {
  /** @type {Worker | null} */
  #worker = null;
  #nextId = 1;
  /** @type {Map<number, Waiting>} */
  #waiting = new Map();
  /** @type {BridgeOptions} */
  #options;

  /**
   * create makes the worker, at the first request and again after a restart or a failure;
   * greeting, where given, is the first message each new worker gets, whose answer nobody
   * waits for. received sees every reply, also those to requests no longer waited for;
   * answerOf turns a reply into the answer or throws (by default: the answer, or the worker's
   * error as an Error of its name). aborted is told of a request whose signal aborted, to stop
   * its work where it can; failure words a worker that failed (it is ended, and the next
   * request starts another).
   * @param {BridgeOptions} options
   */
  constructor(options) {
    this.#options = options;
  }

  /** Whether a worker runs now. */
  get running() {
    return this.#worker !== null;
  }

  /** The requests the worker has not answered, in the order they went. */
  get pending() {
    return [...this.#waiting.keys()];
  }

  /**
   * Sends a request; `answer` settles with the worker's reply.
   * @param {{ [field: string]: any }} message
   * @param {{ transfer?: Transferable[], signal?: AbortSignal | null }} [options]
   * @returns {{ id: number, answer: Promise<any> }}
   */
  send(message, { transfer = [], signal } = {}) {
    const id = this.#nextId++;
    if (signal?.aborted) return { id, answer: Promise.reject(this.#abortedBy(signal)) };
    const worker = this.#started();
    /** @type {Promise<any>} */
    const answer = new Promise((resolve, reject) => {
      const entry = { message: { ...message, id }, transfer, resolve, reject, unhook() {} };
      if (signal) {
        const abort = () => {
          if (this.#waiting.get(id) !== entry) return;
          this.#waiting.delete(id);
          reject(this.#abortedBy(signal));
          this.#options.aborted?.(id, entry.message);
        };
        signal.addEventListener('abort', abort, { once: true });
        entry.unhook = () => signal.removeEventListener('abort', abort);
      }
      this.#waiting.set(id, entry);
      worker.postMessage(entry.message, transfer);
    });
    return { id, answer };
  }

  /**
   * @param {{ [field: string]: any }} message
   * @param {{ transfer?: Transferable[], signal?: AbortSignal | null }} [options]
   * @returns {Promise<any>}
   */
  request(message, options) {
    return this.send(message, options).answer;
  }

  /**
   * Ends the worker and starts another, sending it again the requests `keep` keeps; the others,
   * and those whose transferred buffers went with the ended worker, are refused with `error()`.
   * @param {(id: number, message: { [field: string]: any }) => boolean} keep
   * @param {() => Error} error
   */
  restart(keep, error) {
    const entries = [...this.#waiting.values()];
    this.#end();
    for (const entry of entries) {
      // The new worker gets a greeting of its own.
      if (entry.greeting) continue;
      const buffers = entry.transfer.filter((item) => item instanceof ArrayBuffer);
      if (!keep(entry.message.id, entry.message) || buffers.some(detached)) {
        entry.unhook();
        entry.reject(error());
        continue;
      }
      const worker = this.#started();
      this.#waiting.set(entry.message.id, entry);
      worker.postMessage(entry.message, entry.transfer);
    }
  }

  /**
   * Ends the worker, refusing every request it had not answered with `error()`; the next
   * request starts another.
   * @param {() => Error} error
   */
  stop(error) {
    const entries = [...this.#waiting.values()];
    this.#end();
    for (const entry of entries) {
      entry.unhook();
      entry.reject(error());
    }
  }

  #end() {
    this.#worker?.terminate();
    this.#worker = null;
    this.#waiting.clear();
  }

  /** @param {AbortSignal} signal */
  #abortedBy(signal) {
    return abortError('stopped by its signal', signal.reason);
  }

  /** @returns {Worker} */
  #started() {
    if (this.#worker) return this.#worker;
    const worker = this.#options.create();
    this.#worker = worker;
    worker.onmessage = ({ data }) => this.#receive(/** @type {Reply} */ (data));
    worker.onerror = (event) => {
      event.preventDefault?.();
      const error =
        this.#options.failure?.(event) ??
        new Error(`the worker failed: ${event.message || 'unknown error'}`);
      // A worker replaced since reports nothing about the new one's requests.
      if (this.#worker === worker) this.stop(() => error);
    };
    const greeting = this.#options.greeting?.();
    if (greeting) {
      const id = this.#nextId++;
      const entry = {
        message: { ...greeting, id },
        transfer: [],
        resolve() {},
        reject() {},
        unhook() {},
        greeting: true,
      };
      this.#waiting.set(id, entry);
      worker.postMessage(entry.message);
    }
    return worker;
  }

  /** @param {Reply} reply */
  #receive(reply) {
    this.#options.received?.(reply);
    const entry = this.#waiting.get(reply.id);
    if (!entry) return;
    this.#waiting.delete(reply.id);
    entry.unhook();
    try {
      entry.resolve((this.#options.answerOf ?? plainAnswer)(reply));
    } catch (error) {
      entry.reject(error);
    }
  }
}
