// Pictures in and out of the page: files decoded to their exact bytes, grey or RGBA pictures
// drawn on canvases.

export class PictureError extends Error {
  constructor(name) {
    super(`${name} is not a picture`);
    this.name = 'PictureError';
    this.fileName = name;
  }
}

// The file's pixels as stored, with no colour management or alpha premultiplication, so that they
// are the bytes the command line reads.
export async function decodePicture(blob, name = blob.name ?? '') {
  let bitmap;
  try {
    bitmap = await createImageBitmap(blob, {
      colorSpaceConversion: 'none',
      premultiplyAlpha: 'none',
    });
  } catch {
    throw new PictureError(name);
  }
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const image = context.getImageData(0, 0, canvas.width, canvas.height);
  return { width: image.width, height: image.height, data: image.data };
}

// RGBA from a grey or RGBA picture; a grey one is written into `into` where it has the size.
export function rgbaOf(picture, into = null) {
  if (picture.data.length === 4 * picture.width * picture.height)
    return new Uint8ClampedArray(picture.data.buffer, picture.data.byteOffset, picture.data.length);
  const length = 4 * picture.width * picture.height;
  const rgba = into?.length === length ? into : new Uint8ClampedArray(length);
  for (let i = 0; i < picture.data.length; ++i) {
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = picture.data[i];
    rgba[4 * i + 3] = 255;
  }
  return rgba;
}

// Each canvas's memory for grey pictures, kept from one picture to the next: a model turning
// draws a new depth picture many times a second, and a new buffer of megabytes is slow to fill.
const greyDrawn = new WeakMap();

export function drawPicture(canvas, picture) {
  if (!picture) return;
  if (canvas.width !== picture.width) canvas.width = picture.width;
  if (canvas.height !== picture.height) canvas.height = picture.height;
  const rgba = rgbaOf(picture, greyDrawn.get(canvas));
  if (rgba.buffer !== picture.data.buffer) greyDrawn.set(canvas, rgba);
  canvas.getContext('2d').putImageData(new ImageData(rgba, picture.width, picture.height), 0, 0);
}
