// The module in headless Chromium gives dotforge-cli's pixels, in both builds, and words what it
// refuses as the command line does.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  cliArguments,
  inKeywords,
  openModulePage,
  pagePixelDigest,
  pixelDigest,
  readPng,
  runCli,
  samples,
  scratchFolder,
  startServer,
} from './harness.mjs';

let server, browser, page, scratch;
// The names a setting's value can be, for reading the command line's messages.
let words;

before(async () => {
  server = await startServer();
  ({ browser, page } = await openModulePage(server.url));
  await page.evaluate(pagePixelDigest);
  scratch = scratchFolder();
  words = await page.evaluate(() => [
    ...dotforge.settings.settings.flatMap((rule) => rule.choices),
    ...dotforge.settings.papers,
  ]);
});

after(async () => {
  await browser?.close();
  await server?.close();
  scratch?.remove();
});

// A sample picture as raw RGBA bytes at the server, for the page to fetch.
function served(name) {
  const picture = readPng(readFileSync(join(samples, name)));
  const url = server.put(`${name}.rgba`, Buffer.from(picture.data));
  return { url, width: picture.width, height: picture.height };
}

// Renders in the page with the build given; the digest of the pixels and what came with them.
function renderInPage(build, depth, texture, settings) {
  return page.evaluate(
    async ({ build, depth, texture, settings }) => {
      const fetched = async (p) =>
        p && {
          width: p.width,
          height: p.height,
          data: new Uint8Array(await (await fetch(p.url)).arrayBuffer()),
        };
      dotforge.configure({ build });
      let result;
      try {
        result = await dotforge.render(await fetched(depth), {
          ...settings,
          texture: await fetched(texture),
        });
      } catch (error) {
        return { error: `${error.name}: ${error.message}` };
      }
      return {
        width: result.image.width,
        height: result.image.height,
        dpi: result.dpi,
        digest: await pixelDigest(result.image),
        notes: result.notes,
        problems: result.problems,
      };
    },
    { build, depth, texture, settings },
  );
}

async function renderWithCli(name, depth, texture, settings) {
  const output = join(scratch.folder, `${name}.png`);
  const args = [
    'render',
    '-q',
    '-d',
    join(samples, depth),
    '-o',
    output,
    ...cliArguments(settings),
  ];
  if (texture) args.push('-t', join(samples, texture));
  const run = await runCli(args);
  assert.equal(run.code, 0, run.stderr);
  return readPng(readFileSync(output));
}

const cases = [
  { name: 'fast random dots', depth: 'sphere.png', settings: { kind: 'fast-random-dot', seed: 1 } },
  {
    name: 'random-dot texture, coloured, blurred',
    depth: 'torus.png',
    settings: { kind: 'random-dot-textured', dot_color: 'rgb', blur: 'medium', seed: 2 },
  },
  {
    name: 'textured, oversampled',
    depth: 'pyramid.png',
    texture: 'stone.png',
    settings: { kind: 'textured', oversampling: 4, seed: 3 },
  },
  {
    name: 'coloured dots',
    depth: 'sphere.png',
    texture: 'sphere-colors.png',
    settings: { kind: 'colored-dot', seed: 4 },
  },
  {
    name: 'guides below, another seed',
    depth: 'torus.png',
    settings: { kind: 'fast-random-dot', guides: 'bottom', dot_intensity: 30, seed: 4000000000 },
  },
  {
    name: 'cross-eyed, texture scaled',
    depth: 'waves.png',
    texture: 'mosaic.png',
    settings: { kind: 'textured', cross_eyed: true, scale_texture: true, seed: 5 },
  },
  {
    name: 'a paper size, the depth fitted',
    depth: 'pyramid.png',
    settings: {
      kind: 'fast-random-dot',
      paper: 'a5:landscape',
      dpi: 90,
      fit: true,
      guides: true,
      seed: 6,
    },
  },
  {
    name: 'the distances and DPI',
    depth: 'sphere.png',
    settings: {
      kind: 'fast-random-dot',
      dpi: 100,
      max_depth: 12,
      min_depth: 6,
      observ_distance: 16,
      width: 700,
      seed: 7,
    },
  },
];

describe("render gives the command line's pixels", () => {
  for (const c of cases) {
    test(c.name, async () => {
      const expected = await renderWithCli(
        c.name.replaceAll(/\W+/g, '-'),
        c.depth,
        c.texture,
        c.settings,
      );
      const depth = served(c.depth);
      const texture = c.texture ? served(c.texture) : null;
      const single = await renderInPage('single', depth, texture, c.settings);
      assert.deepEqual([single.width, single.height], [expected.width, expected.height]);
      assert.equal(single.digest, pixelDigest(expected), 'single-threaded build');
      // Two threads on any machine: by default the module leaves a core to the page.
      const threads = await renderInPage('threads', depth, texture, { ...c.settings, threads: 2 });
      assert.equal(threads.digest, single.digest, 'threaded build');
      // The DPI the picture is for, as the command line's file states it.
      assert.equal(Math.round(single.dpi / 0.0254), expected.pixelsPerMetre);
    });
  }

  test('grey values give the pixels of the same picture in RGBA, with rows padded or not', async () => {
    const outcome = await page.evaluate(async () => {
      const results = [];
      for (const width of [800, 801, 803]) {
        const height = 41;
        const grey = new Uint8Array(width * height).map(
          (_, i) => (i * 7 + Math.floor(i / width) * 13) & 255,
        );
        const rgba = new Uint8Array(width * height * 4).map((_, i) =>
          i % 4 === 3 ? 255 : grey[i >> 2],
        );
        const settings = { kind: 'fast-random-dot', width, height, seed: 3 };
        const fromGrey = await dotforge.render({ width, height, data: grey }, settings);
        const fromRgba = await dotforge.render({ width, height, data: rgba }, settings);
        results.push([
          width,
          (await pixelDigest(fromGrey.image)) === (await pixelDigest(fromRgba.image)),
        ]);
      }
      return results;
    });
    assert.deepEqual(outcome, [
      [800, true],
      [801, true],
      [803, true],
    ]);
  });

  test('another seed gives other dots', async () => {
    const depth = served('sphere.png');
    const one = await renderInPage('single', depth, null, { seed: 1 });
    const two = await renderInPage('single', depth, null, { seed: 2 });
    assert.notEqual(one.digest, two.digest);
  });
});

describe("what cannot be rendered is told in the command line's words", () => {
  // Each in the module's and the command line's form; the messages must say the same.
  const refusals = [
    { name: 'no pattern width', settings: { separation: 0 } },
    {
      name: 'a texture for a kind that makes its own',
      settings: { kind: 'fast-random-dot' },
      texture: 'stone.png',
    },
    { name: 'a textured picture without its texture', settings: { kind: 'textured' } },
  ];
  for (const r of refusals) {
    test(r.name, async () => {
      const args = [
        'render',
        '-q',
        '-d',
        join(samples, 'sphere.png'),
        '-o',
        join(scratch.folder, 'refused.png'),
        ...cliArguments(r.settings),
      ];
      if (r.texture) args.push('-t', join(samples, r.texture));
      const run = await runCli(args);
      assert.notEqual(run.code, 0);
      const depth = served('sphere.png');
      const texture = r.texture ? served(r.texture) : null;
      const { error } = await renderInPage('single', depth, texture, r.settings);
      assert.match(error ?? 'rendered', /^DotforgeError: /);
      const said = error.replace(/^DotforgeError: /, '');
      assert.ok(inKeywords(run.stderr, words).includes(said), `${said}\nnot in\n${run.stderr}`);
    });
  }

  test('settings the module does not take', async () => {
    const refused = await page.evaluate(async () => {
      const depth = { width: 4, height: 4, data: new Uint8Array(16) };
      const tries = [
        { kind: 'pointillist' },
        { max_depth: '14' },
        { seed: -1 },
        { colour: 'red' },
        { dpi: 72.5 },
        { paper: 'a11' },
        { guides: 'left' },
      ];
      const results = [];
      for (const settings of tries)
        results.push(
          await dotforge.render(depth, settings).then(
            () => 'rendered',
            (e) => `${e.name}: ${e.message}`,
          ),
        );
      results.push(
        await dotforge.render({ width: 4, height: 4, data: new Uint8Array(15) }).then(
          () => 'rendered',
          (e) => `${e.name}: ${e.message}`,
        ),
      );
      return results;
    });
    assert.deepEqual(refused, [
      "RangeError: kind: \"pointillist\" is not one of 'fast-random-dot', 'random-dot-textured', 'textured', 'colored-dot'",
      'TypeError: max_depth: "14" is not a number of inches',
      'RangeError: seed: -1 is out of range (0 to 4294967295)',
      "TypeError: render() got an unexpected setting 'colour'",
      'TypeError: dpi: 72.5 is not a whole number',
      refused[5].startsWith('RangeError: paper: "a11" is not one of \'a5\'')
        ? refused[5]
        : 'paper names',
      "RangeError: guides: \"left\" is not one of true, false, 'top' or 'bottom'",
      'RangeError: depth.data holds 15 values; a 4 x 4 picture takes 16 (grey) or 64 (RGBA)',
    ]);
  });

  test('problems with the settings come with the picture, as the command line warns', async () => {
    const settings = { min_depth: 16, seed: 1 };
    const depth = served('sphere.png');
    const result = await renderInPage('single', depth, null, settings);
    const run = await runCli([
      'render',
      '-d',
      join(samples, 'sphere.png'),
      '-o',
      join(scratch.folder, 'warned.png'),
      ...cliArguments(settings),
    ]);
    assert.equal(run.code, 0, run.stderr);
    assert.ok(result.problems.length > 0);
    for (const problem of result.problems)
      assert.ok(
        inKeywords(run.stderr, words).includes(problem.message),
        `${problem.message}\nnot in\n${run.stderr}`,
      );
  });
});

describe('geometry', () => {
  test('gives what dotforge-cli geometry prints', async () => {
    for (const settings of [
      {},
      { kind: 'textured', oversampling: 3, dpi: 150, paper: 'a5', guides: 'bottom' },
      { separation: 400 },
    ]) {
      const run = await runCli(['geometry', ...cliArguments(settings)]);
      assert.equal(run.code, 0, run.stderr);
      const expected = JSON.parse(run.stdout);
      for (const warning of expected.Warnings) warning.Message = inKeywords(warning.Message, words);
      const report = await page.evaluate((s) => dotforge.geometry(s), settings);
      assert.deepEqual(report, expected);
    }
  });
});

describe('encodePng', () => {
  test('writes a PNG file that holds the pixels and the DPI', async () => {
    const bytes = await page.evaluate(async () => {
      const image = {
        width: 3,
        height: 2,
        data: new Uint8ClampedArray([
          255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255, 250, 251, 252, 255, 9, 8, 7,
          255,
        ]),
      };
      return Array.from(await dotforge.encodePng(image, { dpi: 300 }));
    });
    const png = readPng(Buffer.from(bytes));
    assert.deepEqual([png.width, png.height], [3, 2]);
    assert.deepEqual(Array.from(png.data.slice(12, 16)), [1, 2, 3, 255]);
    // 300 DPI, as the command line's files state it.
    assert.equal(png.pixelsPerMetre, 11811);
    const refused = await page.evaluate(() =>
      dotforge
        .encodePng({ width: 1, height: 1, data: new Uint8Array(4) }, { dpi: 0 })
        .catch((e) => e.name),
    );
    assert.equal(refused, 'RangeError');
  });
});

// The first render is one that takes seconds, so that the newer one always comes while it runs.
describe('the worker', () => {
  test('a newer render stops the one in progress', async () => {
    const outcome = await page.evaluate(async () => {
      const depth = { width: 2400, height: 2400, data: new Uint8Array(2400 * 2400) };
      const results = [];
      for (const build of ['single', 'threads']) {
        dotforge.configure({ build });
        const first = dotforge.render(depth, {
          kind: 'textured',
          oversampling: 8,
          texture: { width: 64, height: 64, data: new Uint8Array(64 * 64) },
          large: true,
          width: 2400,
          height: 2400,
          seed: 1,
        });
        await new Promise((r) => setTimeout(r, 50));
        const second = dotforge.render(depth, { width: 10, height: 10, seed: 1 });
        results.push(
          await first.then(
            () => 'finished',
            (e) => e.name,
          ),
        );
        results.push((await second).image.width);
      }
      return results;
    });
    assert.deepEqual(outcome, ['AbortError', 10, 'AbortError', 10]);
  });

  test('on a page that is not cross-origin isolated: the single build, a newer render still stops the one in progress', async () => {
    const plain = await openModulePage(server.url, { isolated: false });
    try {
      const outcome = await plain.page.evaluate(async () => {
        const chosen = dotforge.configure();
        const depth = { width: 2400, height: 2400, data: new Uint8Array(2400 * 2400) };
        const first = dotforge.render(depth, {
          kind: 'textured',
          oversampling: 8,
          texture: { width: 64, height: 64, data: new Uint8Array(64 * 64) },
          large: true,
          width: 2400,
          height: 2400,
          seed: 1,
        });
        const report = dotforge.geometry({ dpi: 100 });
        await new Promise((r) => setTimeout(r, 50));
        const second = dotforge.render(depth, { width: 10, height: 10, seed: 1 });
        return [
          chosen,
          await first.then(
            () => 'finished',
            (e) => e.name,
          ),
          (await report).DPI,
          (await second).image.width,
        ];
      });
      assert.deepEqual(outcome, [{ build: 'single', canShare: false }, 'AbortError', 100, 10]);
    } finally {
      await plain.browser.close();
    }
  });
});

// A render whose signal aborts, in every way the worker can be stopped: told between rows where
// memory is shared (both builds on the isolated page), ended and started again elsewhere.
describe('a request whose signal aborts', () => {
  const pages = [
    { name: 'cross-origin isolated', isolated: true, builds: ['single', 'threads'] },
    { name: 'not cross-origin isolated', isolated: false, builds: ['single'] },
  ];
  for (const { name, isolated, builds } of pages)
    test(`a render is refused and the next one answered, ${name}`, async () => {
      const opened = isolated ? { page } : await openModulePage(server.url, { isolated: false });
      try {
        const outcome = await opened.page.evaluate(async (builds) => {
          const depth = { width: 2400, height: 2400, data: new Uint8Array(2400 * 2400) };
          const texture = { width: 64, height: 64, data: new Uint8Array(64 * 64) };
          const large = {
            kind: 'textured',
            oversampling: 8,
            texture,
            large: true,
            width: 2400,
            height: 2400,
            seed: 1,
          };
          const small = { width: 10, height: 10, seed: 1 };
          const named = (promise) =>
            promise.then(
              () => 'finished',
              (e) => e.name,
            );
          const results = [];
          for (const build of builds) {
            dotforge.configure({ build });
            const controller = new AbortController();
            const first = dotforge.render(depth, { ...large, signal: controller.signal });
            const report = dotforge.geometry({ dpi: 100 });
            controller.abort();
            // Aborted before it went: refused, though what the module checks itself comes first.
            const late = dotforge.render(depth, { ...small, signal: controller.signal });
            const refused = dotforge.render(null, { ...small, signal: controller.signal });
            const next = await dotforge.render(depth, small);
            results.push([
              await named(first),
              await named(late),
              await named(refused),
              (await report).DPI,
              next.image.width,
            ]);
          }
          return results;
        }, builds);
        assert.deepEqual(
          outcome,
          builds.map(() => ['AbortError', 'AbortError', 'TypeError', 100, 10]),
        );
      } finally {
        if (!isolated) await opened.browser.close();
      }
    });

  test('a depth picture of a text is refused, and the next one made', async () => {
    const outcome = await page.evaluate(async () => {
      const controller = new AbortController();
      const options = { width: 200, height: 100, signal: controller.signal };
      const stopped = dotforge.depthFromText('DOT', options);
      controller.abort();
      const first = await stopped.then(
        () => 'finished',
        (e) => e.name,
      );
      const next = await dotforge.depthFromText('DOT', { width: 200, height: 100 });
      return [first, next.width, next.data.some((value) => value > 0)];
    });
    assert.deepEqual(outcome, ['AbortError', 200, true]);
  });
});

describe('a picture handed back (reuse)', () => {
  test('is written over with the next picture, which is the one a plain render gives', async () => {
    const outcome = await page.evaluate(async () => {
      const depth = {
        width: 300,
        height: 200,
        data: new Uint8Array(300 * 200).map((_, i) => i % 251),
      };
      const results = [];
      for (const build of ['single', 'threads']) {
        dotforge.configure({ build });
        const plain = await dotforge.render(depth, { seed: 2 });
        const first = await dotforge.render(depth, { seed: 1 });
        const second = await dotforge.render(depth, { seed: 2, reuse: first.image });
        const same = (await pixelDigest(second.image)) === (await pixelDigest(plain.image));
        // Another size: the picture comes in new memory.
        const small = await dotforge.render(depth, {
          seed: 2,
          width: 100,
          height: 80,
          reuse: second.image,
        });
        const again = await dotforge.render(depth, { seed: 2, reuse: first.image }).then(
          () => 'rendered',
          (e) => e.name,
        );
        results.push({
          same,
          handedBack: [first.image.data.length, second.image.data.length],
          small: [small.image.width, small.image.data.length],
          again,
          depthKept: depth.data.length === 60000 && depth.data[1000] === 1000 % 251,
        });
      }
      return results;
    });
    const expected = {
      same: true,
      handedBack: [0, 0],
      small: [100, 100 * 80 * 4],
      again: 'TypeError',
      depthKept: true,
    };
    assert.deepEqual(outcome, [expected, expected]);
  });
});

describe('reveal gives what dotforge-cli reveal gives', () => {
  // With the settings the picture was made with (levels) and without (relative depth).
  for (const settings of [{ dpi: 72 }, {}]) {
    test(Object.keys(settings).length ? 'settings given' : 'settings found', async () => {
      const stereogram = join(scratch.folder, 'to-reveal.png');
      let run = await runCli([
        'render',
        '-q',
        '-d',
        join(samples, 'torus.png'),
        '-o',
        stereogram,
        '--seed',
        '9',
      ]);
      assert.equal(run.code, 0, run.stderr);
      const files = ['depth', 'confidence', 'overlay'].map((name) =>
        join(scratch.folder, `revealed-${name}.png`),
      );
      run = await runCli([
        'reveal',
        stereogram,
        '-o',
        files[0],
        '--confidence',
        files[1],
        '--overlay',
        files[2],
        ...cliArguments(settings),
      ]);
      assert.equal(run.code, 0, run.stderr);
      const expected = files.map((file) => pixelDigest(readPng(readFileSync(file))));
      const picture = readPng(readFileSync(stereogram));
      const url = server.put('to-reveal.rgba', Buffer.from(picture.data));
      for (const build of ['single', 'threads']) {
        const found = await page.evaluate(
          async ({ build, url, width, height, settings }) => {
            dotforge.configure({ build });
            const data = new Uint8Array(await (await fetch(url)).arrayBuffer());
            const result = await dotforge.reveal({ width, height, data }, settings);
            const rgba = (grey) => {
              const data = new Uint8Array(grey.data.length * 4);
              grey.data.forEach((v, i) => data.set([v, v, v, 255], i * 4));
              return { width: grey.width, height: grey.height, data };
            };
            return {
              digests: [
                await pixelDigest(rgba(result.depth)),
                await pixelDigest(rgba(result.confidence)),
                await pixelDigest(result.overlay),
              ],
              patternWidth: result.pattern_width,
            };
          },
          { build, url, width: picture.width, height: picture.height, settings },
        );
        assert.deepEqual(found.digests, expected, build);
        assert.match(
          run.stdout + run.stderr,
          new RegExp(`pattern width: ${found.patternWidth.toFixed(1)} pixels`),
        );
      }
    });
  }
});
