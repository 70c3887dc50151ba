// The page against dotforge-cli: the same pictures for the same inputs, plain messages for bad
// input with what was loaded kept, and a page that answers while a large picture renders.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { canvasPng, cli, compareCanvas, openBrowser, samples, settled } from './browser.mjs';

let browser;
let scratch;
before(async () => {
  browser = await openBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'dotforge-page-'));
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function cliPicture(args, name) {
  const output = join(scratch, `${name}.png`);
  execFileSync(cli, ['render', ...args, '-o', output, '--quiet'], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  return readFileSync(output);
}

const sample = (name) => join(samples, name);

// The page's address and the command line's arguments for the same picture; the page always
// passes its seed, so the command line is given it too.
const cases = [
  {
    name: 'fast random dots',
    query: '?depth=torus.png&seed=7',
    args: ['-d', sample('torus.png'), '--seed', '7'],
  },
  {
    name: 'random dots textured, oversampled, with guides',
    query: '?depth=pyramid.png&kind=random-dot-textured&oversampling=4&guides=1&seed=3',
    args: [
      '-d',
      sample('pyramid.png'),
      '--kind',
      'random-dot-textured',
      '--oversampling',
      '4',
      '--guides',
      '--seed',
      '3',
    ],
  },
  {
    name: 'textured, cross-eyed',
    query: '?depth=waves.png&kind=textured&texture=stone.png&cross_eyed=1',
    args: [
      '-d',
      sample('waves.png'),
      '--kind',
      'textured',
      '-t',
      sample('stone.png'),
      '--cross-eyed',
      '--seed',
      '1',
    ],
  },
  {
    name: 'coloured dots, rgb',
    query: '?depth=sphere.png&kind=colored-dot&texture=sphere-colors.png&seed=11',
    args: [
      '-d',
      sample('sphere.png'),
      '--kind',
      'colored-dot',
      '-t',
      sample('sphere-colors.png'),
      '--seed',
      '11',
    ],
  },
  {
    name: 'paper size with DPI, fitted',
    query: '?depth=lettering.png&paper=a5&dpi=120&fit=1&blur=light&seed=5',
    args: [
      '-d',
      sample('lettering.png'),
      '--paper',
      'a5',
      '--dpi',
      '120',
      '--fit',
      '--blur',
      'light',
      '--seed',
      '5',
    ],
  },
  {
    name: 'a glTF model, turned',
    query:
      '?source=model&model=trefoil.glb&yaw=20&pitch=-15&kind=textured&texture=stone.png&oversampling=4&seed=2',
    args: [
      '--model',
      sample('trefoil.glb'),
      '--yaw',
      '20',
      '--pitch',
      '-15',
      '--kind',
      'textured',
      '-t',
      sample('stone.png'),
      '--oversampling',
      '4',
      '--seed',
      '2',
    ],
  },
  {
    name: 'a 3MF model (Z up), sized',
    query: '?source=model&model=pawn.3mf&pitch=15&width=500&height=400&fov=40&seed=4',
    args: [
      '--model',
      sample('pawn.3mf'),
      '--pitch',
      '15',
      '--width',
      '500',
      '--height',
      '400',
      '--fov',
      '40',
      '--seed',
      '4',
    ],
  },
  {
    name: 'an OFF relief',
    query: '?source=model&model=relief.off&pitch=25&fill=1.2&base=0&seed=9',
    args: [
      '--model',
      sample('relief.off'),
      '--pitch',
      '25',
      '--fill',
      '1.2',
      '--base',
      '0',
      '--seed',
      '9',
    ],
  },
];

describe("the page makes the command line's pictures", () => {
  for (const { name, query, args } of cases)
    test(name, async () => {
      const page = await browser.page(query);
      await settled(page);
      assert.equal(
        await page.locator('#message').isHidden(),
        true,
        await page.textContent('#message'),
      );
      const result = await compareCanvas(
        page,
        '#result',
        cliPicture(args, name.replace(/\W+/g, '-')),
      );
      assert.deepEqual(page.errors, []);
      await page.close();
      assert.equal(result.differing, 0, JSON.stringify(result));
    });

  // The browser's fonts are not the command line's, so the page's own depth picture of the text
  // goes to the command line.
  test('a text, round', async () => {
    const page = await browser.page(
      '?source=text&text=DOT%5CnFORGE&profile=round&kind=random-dot-textured&oversampling=2&seed=8',
    );
    await settled(page);
    const depthFile = join(scratch, 'text-depth.png');
    writeFileSync(depthFile, await canvasPng(page, '#depth'));
    const expected = cliPicture(
      ['-d', depthFile, '--kind', 'random-dot-textured', '--oversampling', '2', '--seed', '8'],
      'text',
    );
    const result = await compareCanvas(page, '#result', expected);
    await page.close();
    assert.equal(result.differing, 0, JSON.stringify(result));
  });
});

// Dragging draws many pictures into memory handed back from the ones before; where the drag stops,
// the picture is still the command line's for the angle it stopped at.
test("a model dragged round comes to rest at the command line's picture", async () => {
  const page = await browser.page('?source=model&model=pawn.stl&seed=3');
  await settled(page);
  await page.evaluate(async () => {
    const canvas = document.querySelector('#result');
    const pointer = (type, x) =>
      canvas.dispatchEvent(
        new PointerEvent(type, { pointerId: 3, clientX: x, clientY: 50, bubbles: true }),
      );
    const rendered = () =>
      new Promise((done) => document.addEventListener('dotforge:rendered', done, { once: true }));
    pointer('pointerdown', 0);
    for (let step = 1; step <= 6; ++step) {
      const drawn = rendered();
      pointer('pointermove', 10 * step);
      await drawn;
    }
    pointer('pointerup', 60);
  });
  await settled(page);
  assert.equal(await page.inputValue('#view-yaw'), '30');
  const result = await compareCanvas(
    page,
    '#result',
    cliPicture(['--model', sample('pawn.stl'), '--yaw', '30', '--seed', '3'], 'dragged'),
  );
  assert.deepEqual(page.errors, []);
  await page.close();
  assert.equal(result.differing, 0, JSON.stringify(result));
});

// A stereogram dropped on the reveal box comes back as the command line's reveal gives it.
test('reveal of a dropped stereogram, with the settings it was made with', async () => {
  const stereogram = cliPicture(
    ['-d', sample('pyramid.png'), '--dpi', '100', '--seed', '6'],
    'to-reveal',
  );
  const stereogramFile = join(scratch, 'to-reveal.png');
  const revealedFile = join(scratch, 'revealed.png');
  execFileSync(cli, ['reveal', stereogramFile, '--dpi', '100', '-o', revealedFile], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const page = await browser.page('?depth=pyramid.png&dpi=100');
  await settled(page);
  await page.check('#reveal-settings');
  await page.setInputFiles('#reveal-file', {
    name: 'to-reveal.png',
    mimeType: 'image/png',
    buffer: stereogram,
  });
  await page.waitForFunction(() => document.querySelector('#revealed').width > 1);
  const result = await compareCanvas(page, '#revealed', readFileSync(revealedFile));
  await page.close();
  assert.equal(result.differing, 0, JSON.stringify(result));
});

async function pixelsOf(page) {
  return (await canvasPng(page, '#result')).toString('base64');
}

describe('bad input gets a plain message and keeps what was loaded', () => {
  const bad = [
    {
      name: 'a file that is not a picture',
      input: '#depth-file',
      file: {
        name: 'notes.png',
        mimeType: 'image/png',
        buffer: Buffer.from('not a picture at all'),
      },
      says: /notes\.png.*not a picture/,
    },
    {
      name: 'a broken glTF model',
      source: 'model',
      input: '#model-file',
      file: {
        name: 'broken.glb',
        mimeType: 'model/gltf-binary',
        buffer: Buffer.from('glTF\u0002\u0000\u0000\u0000garbage'),
      },
      says: /broken\.glb.*cannot be used/,
    },
    {
      name: 'an empty STL model',
      source: 'model',
      input: '#model-file',
      file: { name: 'empty.stl', mimeType: 'model/stl', buffer: Buffer.alloc(0) },
      says: /empty\.stl.*empty/,
    },
    {
      name: 'an OBJ without faces',
      source: 'model',
      input: '#model-file',
      file: {
        name: 'points.obj',
        mimeType: 'text/plain',
        buffer: Buffer.from('v 0 0 0\nv 1 0 0\n'),
      },
      says: /points\.obj.*no triangles/,
    },
  ];
  for (const { name, source, input, file, says } of bad)
    test(name, async () => {
      const page = await browser.page(
        source === 'model' ? '?source=model&model=pawn.stl' : '?depth=torus.png',
      );
      await settled(page);
      const before = await pixelsOf(page);
      await page.setInputFiles(input, file);
      await page.waitForSelector('#message:not([hidden])');
      assert.match(await page.textContent('#message'), says);
      // A setting changed afterwards still renders from what was loaded before.
      await page.fill('#setting-dot_intensity', '30');
      await settled(page);
      assert.notEqual(await pixelsOf(page), before, 'no new picture from what was loaded');
      await page.fill('#setting-dot_intensity', '');
      await settled(page);
      assert.equal(await pixelsOf(page), before);
      await page.close();
    });

  test('impossible settings', async () => {
    const page = await browser.page('?depth=torus.png');
    await settled(page);
    const before = await pixelsOf(page);
    await page.fill('#setting-max_depth', '0');
    await page.waitForSelector('#message:not([hidden])');
    assert.match(await page.textContent('#message'), /cannot make a picture.*max[-_ ]depth/i);
    assert.equal(await pixelsOf(page), before);
    await page.fill('#setting-max_depth', '');
    await page.waitForSelector('#message', { state: 'hidden' });
    await page.close();
  });
});

test('the page answers input while a 4000 x 4000 picture renders', async () => {
  const page = await browser.page(
    '?depth=torus.png&large=1&kind=random-dot-textured&oversampling=8',
  );
  await settled(page);
  await page.fill('#setting-width', '4000');
  await page.fill('#setting-height', '4000');
  await page.waitForFunction(() => document.querySelector('#status').textContent.endsWith('…'));
  // While it runs, a click and typing reach the page and change it at once.
  const started = Date.now();
  await page.click('#guides');
  await page.fill('#seed', '12345');
  const answered = await page.evaluate(() => ({
    guides: document.querySelector('#guides').checked,
    seed: document.querySelector('#seed').value,
    busy: document.querySelector('#status').textContent.endsWith('…'),
  }));
  const took = Date.now() - started;
  assert.deepEqual(
    answered,
    { guides: true, seed: '12345', busy: true },
    `answered after ${took} ms`,
  );
  await page.close();
});

test("in Spanish, every setting is explained in Spanish around the engine's own numbers", async () => {
  const page = await browser.page('?depth=torus.png&lang=es');
  await settled(page);
  const shown = await page.evaluate(async () => {
    const { settings } = await import('/dotforge.mjs');
    return settings.settings.map((rule) => ({
      rule,
      help: document.querySelector(`#setting-${rule.name}-help`).textContent,
    }));
  });
  for (const { rule, help } of shown) {
    assert.match(help, /Valor inicial: /, rule.name);
    assert.doesNotMatch(help, /default|clamped|pixels|inches/, rule.name);
    if (rule.range?.high)
      assert.ok(
        help.includes(`De ${rule.range.low} a ${rule.range.high}`),
        `${rule.name}: ${help}`,
      );
  }
  assert.ok(
    shown.some(({ rule }) => rule.range?.largeHigh),
    'the description gives the large limits',
  );
  await page.close();
});
