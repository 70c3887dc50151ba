// Times the module's render on a cross-origin isolated page (the threaded build) with one
// thread against two, alternating render by render so that the load of a shared machine falls on
// both alike: the fast random-dot picture of run.mjs, at 800 x 600 unless given WIDTH HEIGHT.
// Usage: node bench/web/threads.mjs [WIDTH HEIGHT] (build/web/dist must be built: scripts/build-web).

import { resolve } from 'node:path';
import { loadavg } from 'node:os';
import { openBrowser } from '../../web/tests/page/browser.mjs';

const [width, height] = process.argv.length >= 4 ? process.argv.slice(2, 4).map(Number) : [800, 600];
const here = import.meta.dirname;
// The benchmark's page, without the peer: only the module is timed here.
const browser = await openBrowser({ isolated: true, extra: { '/bench/': resolve(here, 'index.html'), '/bench/bench.mjs': resolve(here, 'bench.mjs'), '/bench/sphereDepth.mjs': resolve(here, 'sphereDepth.mjs') } });
try {
  const page = await browser.browser.newPage();
  await page.goto(`${browser.server.url}/bench/`);
  const answer = await page.evaluate(async ([width, height]) => {
    const { render } = await import('/dotforge.mjs');
    const { sphereDepth } = await import('/bench/sphereDepth.mjs');
    const depth = sphereDepth(width, height);
    const times = { 1: [], 2: [] };
    let drawn = null;
    for (let i = 0; i < 66; ++i) {
      const threads = (i % 2) + 1;
      const start = performance.now();
      const { image } = await render(depth, { kind: 'fast-random-dot', seed: 7, threads, width, height, reuse: drawn });
      if (i >= 6) times[threads].push(performance.now() - start);
      drawn = image;
    }
    const summary = (values) => {
      const sorted = [...values].sort((a, b) => a - b);
      return { median: sorted[sorted.length >> 1], best: sorted[0] };
    };
    return { isolated: crossOriginIsolated, one: summary(times[1]), two: summary(times[2]) };
  }, [width, height]);
  if (!answer.isolated) throw new Error('the page is not cross-origin isolated');
  const show = ({ median, best }) => `${median.toFixed(2)} ms (best ${best.toFixed(2)})`;
  console.log(`${width} x ${height} fast random dots, threaded build, medians of 30: one thread ${show(answer.one)}, two threads ${show(answer.two)}`);
  console.log(`load average: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
}
