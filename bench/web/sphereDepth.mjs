// The web benchmarks' depth picture: a sphere before a plane, the same in node and in the page.
export function sphereDepth(width, height) {
  const data = new Uint8Array(width * height);
  const radius = 0.4 * height;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const dx = x - width / 2;
      const dy = y - height / 2;
      const inside = radius * radius - dx * dx - dy * dy;
      data[y * width + x] = inside > 0 ? Math.round(64 + (191 * Math.sqrt(inside)) / radius) : 32;
    }
  return { width, height, data };
}
