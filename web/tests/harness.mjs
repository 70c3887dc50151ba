// What the web module's tests share: a local server with the cross-origin isolation headers,
// headless Chromium through playwright-core, dotforge-cli runs and a PNG reader for its files.
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';

export const dist = resolve(process.env.DOTFORGE_WEB_DIST ?? 'build/web/dist');
export const cli = process.env.DOTFORGE_CLI ?? 'build/cli/dotforge-cli';
export const samples = resolve(process.env.DOTFORGE_SAMPLES ?? 'samples');
export const chromiumPath = process.env.DOTFORGE_CHROMIUM ?? '/usr/bin/chromium';

const types = { '.mjs': 'text/javascript', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves the module and, under /fixtures/, pictures the tests put there as raw RGBA bytes.
export async function startServer() {
  const fixtures = new Map();
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    const path = decodeURIComponent(url.pathname);
    // ?plain: a page as any static server serves it, not cross-origin isolated.
    const headers = url.searchParams.has('plain')
      ? {}
      : {
          'Cross-Origin-Opener-Policy': 'same-origin',
          'Cross-Origin-Embedder-Policy': 'require-corp',
        };
    let body = fixtures.get(path);
    if (!body) {
      const file = normalize(join(dist, path === '/' ? 'index.html' : path));
      try {
        if (!file.startsWith(dist)) throw new Error('outside');
        body = readFileSync(file);
        headers['Content-Type'] = types[extname(file)] ?? 'text/html';
      } catch {
        response.writeHead(404, headers).end();
        return;
      }
    }
    response.writeHead(200, headers).end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    put(name, bytes) {
      fixtures.set(`/fixtures/${name}`, bytes);
      return `/fixtures/${name}`;
    },
    close: () => new Promise((done) => server.close(done)),
  };
}

export async function openModulePage(serverUrl, { isolated = true } = {}) {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const page = await browser.newPage();
  // A page of the server's origin, cross-origin isolated unless asked otherwise; the module is
  // imported into it.
  await page.goto(`${serverUrl}/settings.mjs${isolated ? '' : '?plain'}`);
  await page.evaluate(async () => {
    window.dotforge = await import('/dotforge.mjs');
  });
  return { browser, page };
}

// dotforge-cli with these arguments; resolves to { code, stdout, stderr }.
export async function runCli(args) {
  try {
    const { stdout, stderr } = await promisify(execFile)(cli, args, { maxBuffer: 1 << 26 });
    return { code: 0, stdout, stderr };
  } catch (error) {
    if (typeof error.code !== 'number') throw error;
    return { code: error.code, stdout: error.stdout, stderr: error.stderr };
  }
}

export function scratchFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'dotforge-web-'));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Rows of 1, 2 or 4 bits a pixel as a byte a pixel (grey levels spread to 0..255).
function unpacked(raw, width, height, bits, colourType) {
  if (bits === 8) return raw;
  const stride = Math.ceil((width * bits) / 8);
  const out = Buffer.alloc(width * height);
  const scale = colourType === 0 ? 255 / ((1 << bits) - 1) : 1;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const bit = x * bits;
      const byte = raw[y * stride + (bit >> 3)];
      out[y * width + x] = ((byte >> (8 - bits - (bit & 7))) & ((1 << bits) - 1)) * scale;
    }
  return out;
}

function unfiltered(data, width, height, channels, bits = 8) {
  const stride = Math.ceil((width * channels * bits) / 8);
  // The filters work on whole pixels, or whole bytes below 8 bits.
  channels = Math.max(1, (channels * bits) >> 3);
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const type = data[y * (stride + 1)];
    const row = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const at = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[at + x - channels] : 0;
      const b = y > 0 ? out[at - stride + x] : 0;
      const c = x >= channels && y > 0 ? out[at - stride + x - channels] : 0;
      let predicted = 0;
      if (type === 1) predicted = a;
      else if (type === 2) predicted = b;
      else if (type === 3) predicted = (a + b) >> 1;
      else if (type === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[at + x] = (row[x] + predicted) & 0xff;
    }
  }
  return out;
}

// An 8-bit, non-interlaced PNG file (grey, RGB, palette or RGBA) as { width, height, data
// (RGBA), pixelsPerMetre }.
export function readPng(bytes) {
  let at = 8;
  let width,
    height,
    bits,
    colourType,
    palette,
    pixelsPerMetre = 0;
  const compressed = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      bits = data[8];
      colourType = data[9];
      if ((bits !== 8 && colourType !== 0 && colourType !== 3) || data[12] !== 0)
        throw new Error('only 8-bit or grey or palette, non-interlaced PNG files');
    } else if (type === 'PLTE') palette = data;
    else if (type === 'pHYs' && data[8] === 1) pixelsPerMetre = data.readUInt32BE(0);
    else if (type === 'IDAT') compressed.push(data);
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 6: 4 }[colourType];
  const raw = unpacked(
    unfiltered(inflateSync(Buffer.concat(compressed)), width, height, channels, bits),
    width,
    height,
    bits,
    colourType,
  );
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    let r,
      g,
      b,
      a = 255;
    if (colourType === 0) r = g = b = raw[i];
    else if (colourType === 3) [r, g, b] = palette.subarray(raw[i] * 3, raw[i] * 3 + 3);
    else [r, g, b] = raw.subarray(i * channels, i * channels + 3);
    if (colourType === 6) a = raw[i * 4 + 3];
    rgba.set([r, g, b, a], i * 4);
  }
  return { width, height, data: rgba, pixelsPerMetre };
}

// SHA-256 of the red, green and blue values, as the page works it out (pixelDigest in the page).
export function pixelDigest(image) {
  const rgb = Buffer.alloc(image.width * image.height * 3);
  for (let i = 0, j = 0; i < image.data.length; i += 4, j += 3) {
    rgb[j] = image.data[i];
    rgb[j + 1] = image.data[i + 1];
    rgb[j + 2] = image.data[i + 2];
  }
  return createHash('sha256').update(rgb).digest('hex');
}

// The same, defined in the page.
export const pagePixelDigest = `window.pixelDigest = async (image) => {
    const rgb = new Uint8Array(image.width * image.height * 3);
    for (let i = 0, j = 0; i < image.data.length; i += 4, j += 3) {
        rgb[j] = image.data[i]; rgb[j + 1] = image.data[i + 1]; rgb[j + 2] = image.data[i + 2];
    }
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', rgb));
    return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
};`;

// A setting by its keyword as the command line spells it: max_depth: 14 -> --max-depth 14.
export function cliArguments(settings) {
  const args = [];
  for (const [name, value] of Object.entries(settings)) {
    const option = `--${name.replaceAll('_', '-')}`;
    if (name === 'guides') args.push(value === 'bottom' ? '--guides=bottom' : '--guides');
    else if (value === true) args.push(option);
    else args.push(option, String(value));
  }
  return args;
}

// The command line's words for settings, in the keywords' spelling: "--max-depth 14" reads
// "max_depth=14" and "-t" "texture", as the module (and Python) words them. `words` are the
// names a setting's value can be (the choices and the papers), beside numbers.
export function inKeywords(text, words) {
  const names = words.map((w) => w.replace(/[-:]/g, '\\$&')).join('|');
  const value = new RegExp(`--([a-z][a-z-]*) (-?[0-9][0-9.]*|'[^']*'|(?:${names})\\b)`, 'g');
  return text
    .replace(value, (_, name, given) => `${name.replaceAll('-', '_')}=${given}`)
    .replace(/--([a-z][a-z-]*)/g, (_, name) => name.replaceAll('-', '_'))
    .replace(/(^|\s)-t\b/g, '$1texture')
    .replace(/(^|\s)-d\b/g, '$1depth');
}
