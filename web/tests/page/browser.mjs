// The page in headless Chromium for the tests and the benchmark: the built folder served on
// 127.0.0.1, the page opened at an address, its canvases read back.

import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from './server.mjs';

const repository = resolve(import.meta.dirname, '../../..');
// playwright-core is installed beside the web build's package.json (web/node_modules).
const playwright = await import(
  pathToFileURL(createRequire(resolve(repository, 'web/package.json')).resolve('playwright-core'))
    .href
);
const { chromium } = playwright.chromium ? playwright : playwright.default;
export const dist = process.env.DOTFORGE_WEB_DIST ?? resolve(repository, 'build/web/dist');
export const cli = process.env.DOTFORGE_CLI ?? resolve(repository, 'build/cli/dotforge-cli');
export const samples = resolve(repository, 'samples');

export async function openBrowser(options = {}) {
  const server = await serve(dist, options);
  const browser = await chromium.launch({
    executablePath: process.env.DOTFORGE_CHROMIUM ?? '/usr/bin/chromium',
  });
  return {
    server,
    browser,
    async page(query = '', viewport = { width: 1280, height: 1000 }) {
      const page = await browser.newPage({ viewport });
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`${server.url}/${query}`);
      await page.waitForSelector('body[data-ready=true]', { timeout: 60000 });
      page.errors = errors;
      return page;
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Waits until no render is running or waiting (the status says so in either language).
export async function settled(page) {
  await page.waitForFunction(
    () => !document.querySelector('#status').textContent.endsWith('…'),
    null,
    { timeout: 60000 },
  );
}

// A canvas's pixels as PNG bytes, encoded by the browser (lossless).
export async function canvasPng(page, selector) {
  const base64 = await page.evaluate(async (selector) => {
    const blob =
      (await document.querySelector(selector).convertToBlob?.()) ??
      (await new Promise((done) => document.querySelector(selector).toBlob(done, 'image/png')));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, selector);
  return Buffer.from(base64, 'base64');
}

// How the canvas differs from a PNG file's pixels, decoded by the browser without colour
// management: { width, height, differing } where differing counts pixels whose RGB differ.
export async function compareCanvas(page, selector, pngBytes) {
  return page.evaluate(
    async ([selector, base64]) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes]), {
        colorSpaceConversion: 'none',
        premultiplyAlpha: 'none',
      });
      const expected = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      expected.drawImage(bitmap, 0, 0);
      const want = expected.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const canvas = document.querySelector(selector);
      if (canvas.width !== bitmap.width || canvas.height !== bitmap.height)
        return {
          width: canvas.width,
          height: canvas.height,
          expected: [bitmap.width, bitmap.height],
          differing: -1,
        };
      const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let differing = 0;
      for (let i = 0; i < got.length; i += 4)
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2])
          ++differing;
      return { width: canvas.width, height: canvas.height, differing };
    },
    [selector, pngBytes.toString('base64')],
  );
}
