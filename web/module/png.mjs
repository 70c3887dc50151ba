// @ts-check
// A PNG file from an RGBA picture: 8-bit RGB (RGBA where any pixel is not opaque), unfiltered
// rows deflated by the browser's CompressionStream, a pHYs chunk stating the density.

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** @param {Uint8Array} bytes */
function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** @param {string} type @param {Uint8Array} data */
function chunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

/** @param {number} width @param {number} height @param {number} colourType */
function header(width, height, colourType) {
  const data = new Uint8Array(13);
  const view = new DataView(data.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  data[8] = 8; // bits per channel
  data[9] = colourType; // 2: RGB, 6: RGBA
  return data; // deflate, adaptive filters, no interlace: all 0
}

/** @param {number} pixelsPerMetre */
function density(pixelsPerMetre) {
  const data = new Uint8Array(9);
  const view = new DataView(data.buffer);
  view.setUint32(0, pixelsPerMetre);
  view.setUint32(4, pixelsPerMetre);
  data[8] = 1; // the unit is the metre
  return data;
}

// Each row after its filter byte (0: none).
/** @param {import('./dotforge.js').Picture} image @param {3 | 4} channels */
function rows(image, channels) {
  const { width, height, data } = image;
  const stride = width * channels + 1;
  const out = new Uint8Array(stride * height);
  for (let y = 0, from = 0; y < height; y++) {
    let to = y * stride + 1;
    if (channels === 4) {
      out.set(data.subarray(from, from + width * 4), to);
      from += width * 4;
      continue;
    }
    for (let x = 0; x < width; x++, from += 4, to += 3) {
      out[to] = data[from];
      out[to + 1] = data[from + 1];
      out[to + 2] = data[from + 2];
    }
  }
  return out;
}

/** @param {Uint8Array<ArrayBuffer>} bytes */
async function deflated(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/** @param {ArrayLike<number>} data */
function opaque(data) {
  for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) return false;
  return true;
}

// The PNG file's bytes; pixelsPerMetre 0 leaves the density out.
/** @param {import('./dotforge.js').Picture} image @param {number} pixelsPerMetre */
export async function pngBytes(image, pixelsPerMetre) {
  const channels = opaque(image.data) ? 3 : 4;
  const parts = [
    Uint8Array.of(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a),
    chunk('IHDR', header(image.width, image.height, channels === 3 ? 2 : 6)),
  ];
  if (pixelsPerMetre > 0) parts.push(chunk('pHYs', density(pixelsPerMetre)));
  parts.push(
    chunk('IDAT', await deflated(rows(image, channels))),
    chunk('IEND', new Uint8Array(0)),
  );
  const file = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    file.set(part, at);
    at += part.length;
  }
  return file;
}
