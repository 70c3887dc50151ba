// The bridge the module's two worker clients share, against a stand-in worker on a MessageChannel
// (which detaches transferred buffers as a Worker does) whose answers the test releases: which
// answer goes to which request, requests stopped through their signal, transferred buffers,
// restarts and a worker that fails.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { WorkerBridge } from '../module/workerBridge.mjs';

// A worker that answers a request only when the test releases it: release(id, answer) or
// refuse(id, { name, message }). It records what reached it.
class HeldWorker {
  constructor() {
    const { port1, port2 } = new MessageChannel();
    this.outside = port1;
    this.inside = port2;
    this.onmessage = null;
    this.onerror = null;
    this.got = [];
    this.terminated = false;
    /** @type {Map<number, () => void>} */
    this.arrivals = new Map();
    port1.onmessage = (event) => this.onmessage?.(event);
    port2.onmessage = ({ data }) => {
      this.got.push(data);
      this.arrivals.get(data.id)?.();
    };
  }
  postMessage(message, transfer = []) {
    this.outside.postMessage(message, transfer);
  }
  // Resolves once the request numbered id reached the worker.
  arrived(id) {
    if (this.got.some((message) => message.id === id)) return Promise.resolve();
    return new Promise((done) => this.arrivals.set(id, done));
  }
  release(id, answer, transfer = []) {
    this.inside.postMessage({ id, answer }, transfer);
  }
  refuse(id, error) {
    this.inside.postMessage({ id, error });
  }
  terminate() {
    this.terminated = true;
    this.outside.close();
    this.inside.close();
  }
}

// A bridge whose workers are HeldWorkers, with what its hooks were told.
function heldBridge(options = {}) {
  const workers = [];
  const told = { received: [], aborted: [] };
  const bridge = new WorkerBridge({
    create() {
      workers.push(new HeldWorker());
      return workers.at(-1);
    },
    received: (reply) => told.received.push(reply.id),
    aborted: (id) => told.aborted.push(id),
    ...options,
  });
  return { bridge, workers, told };
}

const outcome = (promise) =>
  promise.then(
    (answer) => ({ answer }),
    (error) => ({ error: `${error.name}: ${error.message}` }),
  );

describe('requests and their answers', () => {
  test('each answer goes to its own request, in whatever order they come', async () => {
    const { bridge, workers } = heldBridge();
    const first = bridge.send({ op: 'a' });
    const second = bridge.send({ op: 'b' });
    assert.notEqual(first.id, second.id);
    const [worker] = workers;
    await worker.arrived(second.id);
    worker.release(second.id, 'to b');
    worker.refuse(first.id, { name: 'RangeError', message: 'a is out of range' });
    assert.deepEqual(await outcome(first.answer), { error: 'RangeError: a is out of range' });
    assert.deepEqual(await outcome(second.answer), { answer: 'to b' });
    assert.deepEqual(
      worker.got.map(({ op, id }) => [op, id]),
      [
        ['a', first.id],
        ['b', second.id],
      ],
    );
    assert.deepEqual(bridge.pending, []);
    bridge.stop(() => new Error('done'));
  });

  test('a greeting goes first to each new worker, and its answer is waited for by nobody', async () => {
    const { bridge, workers } = heldBridge({ greeting: () => ({ op: 'start' }) });
    const { id, answer } = bridge.send({ op: 'work' });
    await workers[0].arrived(id);
    assert.deepEqual(
      workers[0].got.map(({ op }) => op),
      ['start', 'work'],
    );
    workers[0].release(id, 'done');
    assert.equal(await answer, 'done');
    bridge.stop(() => new Error('done'));
  });

  test('answerOf words the answers and the refusals', async () => {
    const { bridge, workers } = heldBridge({
      answerOf(reply) {
        if (reply.answer?.stopped)
          throw Object.assign(new Error('stopped'), { name: 'AbortError' });
        return reply.answer * 2;
      },
    });
    const doubled = bridge.send({});
    const stopped = bridge.send({});
    workers[0].release(doubled.id, 21);
    workers[0].release(stopped.id, { stopped: true });
    assert.deepEqual(await outcome(doubled.answer), { answer: 42 });
    assert.deepEqual(await outcome(stopped.answer), { error: 'AbortError: stopped' });
    bridge.stop(() => new Error('done'));
  });
});

describe('a request whose signal aborts', () => {
  // Aborted before it goes, it never reaches the worker; aborted while the worker works on it,
  // the client is told, to stop the work, and the answer that comes late is only received.
  const cases = [
    { name: 'before it is sent', abortBefore: true },
    { name: 'while the worker works on it', abortBefore: false },
  ];
  for (const { name, abortBefore } of cases)
    test(`${name} is refused with an AbortError, and the next request is answered`, async () => {
      const { bridge, workers, told } = heldBridge();
      const controller = new AbortController();
      if (abortBefore) controller.abort();
      const stopped = bridge.send({ op: 'long' }, { signal: controller.signal });
      if (!abortBefore) {
        await workers[0].arrived(stopped.id);
        controller.abort();
      }
      const refused = await outcome(stopped.answer);
      assert.deepEqual(refused, { error: 'AbortError: stopped by its signal' });
      assert.deepEqual(told.aborted, abortBefore ? [] : [stopped.id]);

      const next = bridge.send({ op: 'short' });
      const [worker] = workers;
      await worker.arrived(next.id);
      if (!abortBefore) worker.release(stopped.id, 'too late');
      worker.release(next.id, 'short answered');
      assert.equal(await next.answer, 'short answered');
      assert.deepEqual(
        worker.got.map(({ op }) => op),
        abortBefore ? ['short'] : ['long', 'short'],
      );
      if (!abortBefore)
        assert.ok(told.received.includes(stopped.id), 'the late answer was received');
      assert.deepEqual(bridge.pending, []);
      bridge.stop(() => new Error('done'));
    });

  test('that is answered before it aborts keeps its answer', async () => {
    const { bridge, workers, told } = heldBridge();
    const controller = new AbortController();
    const { id, answer } = bridge.send({}, { signal: controller.signal });
    workers[0].release(id, 'answered');
    assert.equal(await answer, 'answered');
    controller.abort();
    assert.deepEqual(told.aborted, []);
    bridge.stop(() => new Error('done'));
  });
});

describe('pixel buffers', () => {
  test('go to the worker in a transfer, and its answers come back the same way', async () => {
    const { bridge, workers } = heldBridge();
    const pixels = new Uint8Array(4096).fill(7);
    const { id, answer } = bridge.send({ pixels }, { transfer: [pixels.buffer] });
    // The caller's buffer went: nothing was copied.
    assert.equal(pixels.buffer.byteLength, 0);
    const [worker] = workers;
    await worker.arrived(id);
    const arrived = worker.got[0].pixels;
    assert.deepEqual([arrived.length, arrived[4095]], [4096, 7]);
    worker.release(id, arrived, [arrived.buffer]);
    assert.equal(arrived.buffer.byteLength, 0, 'the worker kept no copy');
    const back = await answer;
    assert.deepEqual([back.length, back[0]], [4096, 7]);
    bridge.stop(() => new Error('done'));
  });
});

describe('restart and failure', () => {
  test('a restart sends the kept requests to a new worker and refuses the others', async () => {
    const { bridge, workers } = heldBridge({ greeting: () => ({ op: 'start' }) });
    const dropped = bridge.send({ op: 'dropped' });
    const kept = bridge.send({ op: 'kept' });
    const pixels = new Uint8Array(16);
    // Its buffer went with the ended worker: it cannot be sent again.
    const gone = bridge.send({ op: 'gone', pixels }, { transfer: [pixels.buffer] });
    bridge.restart(
      (id) => id !== dropped.id,
      () => Object.assign(new Error('restarted'), { name: 'AbortError' }),
    );
    assert.equal(workers[0].terminated, true);
    assert.deepEqual(await outcome(dropped.answer), { error: 'AbortError: restarted' });
    assert.deepEqual(await outcome(gone.answer), { error: 'AbortError: restarted' });
    const fresh = workers[1];
    await fresh.arrived(kept.id);
    assert.deepEqual(
      fresh.got.map(({ op }) => op),
      ['start', 'kept'],
    );
    fresh.release(kept.id, 'kept answered');
    assert.equal(await kept.answer, 'kept answered');
    bridge.stop(() => new Error('done'));
  });

  test('a worker that fails refuses what it had and the next request starts another', async () => {
    const { bridge, workers } = heldBridge({
      failure: (event) => new Error(`failed: ${event.message}`),
    });
    const waiting = [bridge.send({}), bridge.send({})];
    workers[0].onerror({ message: 'out of memory', preventDefault() {} });
    for (const { answer } of waiting)
      assert.deepEqual(await outcome(answer), { error: 'Error: failed: out of memory' });
    assert.equal(workers[0].terminated, true);
    assert.equal(bridge.running, false);
    const next = bridge.send({});
    workers[1].release(next.id, 'answered');
    assert.equal(await next.answer, 'answered');
    bridge.stop(() => new Error('done'));
  });

  test('stop refuses every waiting request with its error', async () => {
    const { bridge } = heldBridge();
    const waiting = [bridge.send({}), bridge.send({})];
    bridge.stop(() => Object.assign(new Error('another build'), { name: 'AbortError' }));
    for (const { answer } of waiting)
      assert.deepEqual(await outcome(answer), { error: 'AbortError: another build' });
    assert.equal(bridge.running, false);
  });
});
