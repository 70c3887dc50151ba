// The web benchmark: in headless Chromium on this machine,
//  - an 800 x 600 fast random-dot picture through the module against Stereogram.js (loaded from the
//    shared peers folder, served for this run only, never part of the build);
//  - a model turning on the page at 640 x 480: pictures a second, each a new depth picture of the
//    model and a new stereogram on screen.
// Usage: node bench/web/run.mjs [--isolated] (build/web/dist must be built: scripts/build-web).

import { resolve } from 'node:path';
import { existsSync } from 'node:fs';
import { openBrowser } from '../../web/tests/page/browser.mjs';

const isolated = process.argv.includes('--isolated');
const here = import.meta.dirname;
const peer = process.env.DOTFORGE_PEER_STEREOGRAM ?? resolve(here, '../../../shared/peers/stereogram.js');
if (!existsSync(peer)) {
  console.error(`run.mjs: Stereogram.js is not at ${peer} (set DOTFORGE_PEER_STEREOGRAM)`);
  process.exit(1);
}

const browser = await openBrowser({
  isolated,
  extra: { '/bench/': resolve(here, 'index.html'), '/bench/bench.mjs': resolve(here, 'bench.mjs'), '/bench/sphereDepth.mjs': resolve(here, 'sphereDepth.mjs'), '/peers/stereogram.js': peer },
});

const runs = 33;

async function randomDots() {
  const page = await browser.browser.newPage();
  await page.goto(`${browser.server.url}/bench/`);
  await page.waitForFunction(() => typeof window.benchmark === 'function' && window.Stereogram);
  const answer = await page.evaluate((runs) => window.benchmark(runs), runs);
  await page.close();
  return answer;
}

// typed: the yaw box changes, each picture at the full supersampling; dragged: the pointer drags
// across the picture, which the page draws at one sample a pixel until the drag ends.
async function turning(model, how, frames = 60) {
  const page = await browser.page(`?source=model&model=${model}&width=640&height=480`);
  const answer = await page.evaluate(async ([frames, how]) => {
    const yaw = document.querySelector('#view-yaw');
    const canvas = document.querySelector('#result');
    const rendered = () => new Promise((done) => document.addEventListener('dotforge:rendered', done, { once: true }));
    const pointer = (type, x) => canvas.dispatchEvent(new PointerEvent(type, { pointerId: 7, clientX: x, clientY: 100, bubbles: true }));
    if (how === 'dragged') pointer('pointerdown', 0);
    const turnOnce = async (i) => {
      const drawn = rendered();
      if (how === 'dragged') {
        pointer('pointermove', 12 * i);
      } else {
        yaw.value = String((i * 6) % 360);
        yaw.dispatchEvent(new Event('input', { bubbles: true }));
      }
      await drawn;
    };
    for (let i = 1; i <= 5; ++i) await turnOnce(i);
    const start = performance.now();
    for (let i = 0; i < frames; ++i) await turnOnce(i + 6);
    const seconds = (performance.now() - start) / 1000;
    if (how === 'dragged') pointer('pointerup', 12 * (frames + 6));
    return { frames, seconds, perSecond: frames / seconds };
  }, [frames, how]);
  await page.close();
  return answer;
}

try {
  const dots = await randomDots();
  console.log(`800 x 600 fast random dots, median of ${runs} after a warm-up: Dotforge module ${dots.dotforge.median.toFixed(1)} ms, ` +
    `Stereogram.js ${dots.peer.median.toFixed(1)} ms: ${(dots.ratio).toFixed(3)} of its time` +
    ` (best: ${dots.dotforge.min.toFixed(1)} / ${dots.peer.min.toFixed(1)} ms)`);
  for (const model of ['trefoil.glb', 'pawn.stl'])
    for (const how of ['dragged', 'typed']) {
      const turn = await turning(model, how);
      console.log(`${model} turning at 640 x 480 on the page, ${how}: ${turn.perSecond.toFixed(1)} pictures a second (${turn.frames} in ${turn.seconds.toFixed(2)} s)`);
    }
  console.log(`load average while it ran: ${(await import('node:os')).loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
}
