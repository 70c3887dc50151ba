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
    bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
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

// RGBA from a grey or RGBA picture.
export function rgbaOf(picture) {
  if (picture.data.length === 4 * picture.width * picture.height) return new Uint8ClampedArray(picture.data.buffer, picture.data.byteOffset, picture.data.length);
  const rgba = new Uint8ClampedArray(4 * picture.width * picture.height);
  for (let i = 0; i < picture.data.length; ++i) {
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = picture.data[i];
    rgba[4 * i + 3] = 255;
  }
  return rgba;
}

export function drawPicture(canvas, picture) {
  if (!picture) return;
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas.getContext('2d').putImageData(new ImageData(rgbaOf(picture), picture.width, picture.height), 0, 0);
}
