// @ts-check
// The ink of a text as the browser's fonts draw it, laid out as the command line lays out its
// FreeType glyphs: lines at the font's own spacing, each centred on the widest by its ink, the
// ink box of all of them scaled to fill x the picture in each direction and centred. Runs wherever
// an OffscreenCanvas exists (the page's thread or a worker).

const referenceSize = 200; // pixels: large enough that measures are not rounded coarsely

/** @param {OffscreenCanvasRenderingContext2D} context @param {string} line */
function lineInk(context, line) {
  const m = context.measureText(line);
  return {
    left: -m.actualBoundingBoxLeft,
    right: m.actualBoundingBoxRight,
    ascent: m.actualBoundingBoxAscent,
    descent: m.actualBoundingBoxDescent,
    spacing: m.fontBoundingBoxAscent + m.fontBoundingBoxDescent,
  };
}

/** @param {{ family?: string, weight?: string }} font @param {number} size */
function fontOf(font, size) {
  return `${font.weight ?? 'bold'} ${size}px ${font.family ?? 'DejaVu Sans, sans-serif'}`;
}

// Tabs and other control characters would draw as the font's missing-glyph box.
/** @param {string} text */
export function textLines(text) {
  return text
    .replace(/\\n/g, '\n')
    .split('\n')
    .map((line) => line.replace(/[\u0000-\u001f\u007f]/g, ''));
}

// { width, height, data } with one coverage value 0..255 a pixel, or null when the text shows no
// ink at all.
/**
 * @param {string} text @param {number} width @param {number} height
 * @param {{ fill?: number, font?: { family?: string, weight?: string } }} [options]
 */
export function textCoverage(text, width, height, { fill = 0.9, font = {} } = {}) {
  const lines = textLines(text);
  const measure = /** @type {OffscreenCanvasRenderingContext2D} */ (
    new OffscreenCanvas(1, 1).getContext('2d')
  );
  measure.font = fontOf(font, referenceSize);
  const inks = lines.map((line) => (line.trim() === '' ? null : lineInk(measure, line)));
  const spacing = inks.find((ink) => ink)?.spacing ?? referenceSize;
  let widest = 0;
  for (const ink of inks) if (ink) widest = Math.max(widest, ink.right - ink.left);
  if (widest === 0) return null;
  // The block's ink box, y down from the first baseline.
  let top = Infinity;
  let bottom = -Infinity;
  inks.forEach((ink, i) => {
    if (!ink) return;
    top = Math.min(top, i * spacing - ink.ascent);
    bottom = Math.max(bottom, i * spacing + ink.descent);
  });
  const scale = Math.min((fill * width) / widest, (fill * height) / (bottom - top));
  const canvas = new OffscreenCanvas(width, height);
  const context = /** @type {OffscreenCanvasRenderingContext2D} */ (
    canvas.getContext('2d', { willReadFrequently: true })
  );
  context.font = fontOf(font, referenceSize * scale);
  context.fillStyle = '#fff';
  const x0 = width / 2 - (scale * widest) / 2;
  const y0 = height / 2 - (scale * (top + bottom)) / 2;
  inks.forEach((ink, i) => {
    if (!ink) return;
    const shift = (widest - (ink.right - ink.left)) / 2 - ink.left;
    context.fillText(lines[i], x0 + scale * shift, y0 + scale * i * spacing);
  });
  const rgba = context.getImageData(0, 0, width, height).data;
  const data = new Uint8Array(width * height);
  let any = false;
  for (let i = 0; i < data.length; ++i) {
    data[i] = rgba[4 * i + 3];
    any ||= data[i] !== 0;
  }
  return any ? { width, height, data } : null;
}
