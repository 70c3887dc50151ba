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

// The warm-up lets the browser's compilers finish with both (WebAssembly starts on a baseline
// compiler and is optimised in the background, JavaScript likewise), as on a page that renders
// again and again. The timed renders then come in rounds, a run of each in turn, so that a change
// in the load of a shared machine falls on both alike, while each renders one picture after
// another as a live page does.
const warmUps = 10;
const rounds = 3;

async function timeInRounds(runs, contenders) {
  for (const once of Object.values(contenders)) for (let i = 0; i < warmUps; ++i) await once(i);
  const times = Object.fromEntries(Object.keys(contenders).map((name) => [name, []]));
  for (let round = 0; round < rounds; ++round)
    for (const [name, once] of Object.entries(contenders))
      for (let i = 0; i < Math.ceil(runs / rounds); ++i) {
        const start = performance.now();
        await once(warmUps + times[name].length);
        times[name].push(performance.now() - start);
      }
  return Object.fromEntries(Object.entries(times).map(([name, t]) => [name, { median: median(t), min: Math.min(...t) }]));
}

window.benchmark = async (runs = 33) => {
  const depth = sphereDepth(width, height);
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(Array.from(depth.data.subarray(y * width, (y + 1) * width), (v) => v / 255));
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d');
  // As a live page renders: the picture drawn is handed back for the next one to be written into.
  let drawn = null;
  const { dotforge, peer } = await timeInRounds(runs, {
    async dotforge(i) {
      const { image } = await render(depth, { kind: 'fast-random-dot', seed: i + 1, reuse: drawn });
      context.putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
      drawn = image;
    },
    async peer() {
      window.Stereogram.render({ el: canvas, width, height, depthMap: rows });
    },
  });
  const answer = { dotforge, peer, ratio: dotforge.median / peer.median };
  document.getElementById('out').textContent = JSON.stringify(answer, null, 2);
  return answer;
};
