// What the module's JavaScript calls in the emscripten module: the engine's bindings
// (web/bindings/*.cpp) and the scene rasteriser's C functions with emscripten's helpers.
import type { Picture, RgbaImage } from '../module/dotforge.js';

/** An answer of the engine's bindings: what was asked for, or the reason it was refused. */
export type Answer<T> = T & { error?: { name: string; message: string } };

export interface Engine {
  render(
    depth: Picture,
    texture: Picture | null,
    settings: Record<string, unknown>,
    shouldStop: (() => boolean) | undefined,
    into: Uint8ClampedArray | null,
  ): Answer<{ image?: RgbaImage; stopped?: boolean }>;
  geometry(
    depth: Picture | null,
    texture: Picture | null,
    settings: Record<string, unknown>,
  ): Answer<{}>;
  reveal(
    picture: Picture,
    settings: Record<string, unknown>,
  ): Answer<{ depth: Picture; confidence: Picture; overlay: Picture }>;
  pngDensity(dpi: number): Answer<{ pixelsPerMetre: number }>;

  HEAPU8: Uint8Array;
  wasmMemory?: WebAssembly.Memory;
  asm?: { memory?: WebAssembly.Memory };
  UTF8ToString?: (at: number) => string;
  _dotforge_scene_describe(): number;
  _dotforge_scene_alloc(bytes: number): number;
  _dotforge_scene_free(at: number): void;
  _dotforge_scene_error(): number;
  _dotforge_scene_keep_model(
    vertices: number,
    vertexCount: number,
    triangles: number,
    triangleCount: number,
  ): number;
  _dotforge_scene_model_depth(
    up: number,
    width: number,
    height: number,
    yaw: number,
    pitch: number,
    roll: number,
    fill: number,
    fov: number,
    base: number,
    supersample: number,
  ): number;
  _dotforge_scene_text_relief(
    ink: number,
    width: number,
    height: number,
    round: number,
    base: number,
  ): number;
}
