// Times an 800 x 600 fast random-dot picture made through the module (in its worker, the picture
// back on the page and drawn) against Stereogram.js (on the page's thread, drawn), on the same
// depth picture: a sphere before a plane. run.mjs reads window.benchmark's answer.

import { render } from '/dotforge.mjs';
import { sphereDepth } from './sphereDepth.mjs';

const width = 800;
const height = 600;


function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function timeRuns(runs, once) {
  for (let i = 0; i < 3; ++i) await once(i); // warm up: compile, caches
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const start = performance.now();
    await once(i);
    times.push(performance.now() - start);
  }
  return { median: median(times), min: Math.min(...times) };
}

window.benchmark = async (runs = 15) => {
  const depth = sphereDepth(width, height);
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(Array.from(depth.data.subarray(y * width, (y + 1) * width), (v) => v / 255));
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d');
  // As a live page renders: the picture drawn is handed back for the next one to be written into.
  let drawn = null;
  const dotforge = await timeRuns(runs, async (i) => {
    const { image } = await render(depth, { kind: 'fast-random-dot', seed: i + 1, reuse: drawn });
    context.putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
    drawn = image;
  });
  const peer = await timeRuns(runs, async () => {
    window.Stereogram.render({ el: canvas, width, height, depthMap: rows });
  });
  const answer = { dotforge, peer, ratio: dotforge.median / peer.median };
  document.getElementById('out').textContent = JSON.stringify(answer, null, 2);
  return answer;
};
