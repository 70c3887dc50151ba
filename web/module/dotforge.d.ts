// Types of the dotforge module (dotforge.mjs).

/** ImageData, or grey (width*height values) or RGBA (width*height*4 values) pixels. */
export interface Picture {
  width: number;
  height: number;
  data: Uint8Array | Uint8ClampedArray;
}

/** An RGBA picture as ImageData holds it. */
export interface RgbaImage {
  width: number;
  height: number;
  data: Uint8ClampedArray;
}

/** One value a pixel. */
export interface GreyImage {
  width: number;
  height: number;
  data: Uint8Array;
}

// Written by web/tools/write-types.mjs from the settings description: begin
/** The settings, by the Python module's keyword names; null or undefined keeps the engine's value. */
export interface Settings {
  /** Large size limit, for prints: width and height up to 65535 each and 268435456 pixels in all, instead of the classic 1024 x 800 */
  large?: boolean | null;
  /** For viewing cross-eyed: near and far swap, as if every depth value v were 255 - v */
  cross_eyed?: boolean | null;
  /** Kind of stereogram (default fast-random-dot) */
  kind?: 'fast-random-dot' | 'random-dot-textured' | 'textured' | 'colored-dot' | null;
  /** Random jitter added to every separation (default none) */
  blur?: 'none' | 'light' | 'medium' | 'heavy' | null;
  /** Black-and-white dots: N+1 in 100 new dots are black; 1..99, clamped (default 50) */
  dot_intensity?: number | null;
  /** Random dots in black and white or in colour (default bw) */
  dot_color?: 'bw' | 'rgb' | null;
  /** Columns computed per output pixel by the textured kinds; 1..8, clamped; always 1 for fast-random-dot and colored-dot (default 1) */
  oversampling?: number | null;
  /** Viewing distance in front of the picture, inches (default 14) */
  observ_distance?: number | null;
  /** Distance of the far plane (black) behind the picture, inches (default 14) */
  max_depth?: number | null;
  /** Distance behind the picture that white approaches, inches (default 7) */
  min_depth?: number | null;
  /** Output pixels per inch; below 10 gives 10. Written before the width and height: when larger than the width or height in force then (the initial 800 x 600, grown to a larger depth picture's size; colored-dot: the depth picture's size), it becomes half that side, which ends below 10 for a side under 20 pixels (default 72) */
  dpi?: number | null;
  /** Output height in pixels; 1..800, below 1 gives 600; up to 65535 under the large size limit (default 600, or the depth picture's height when taller, within the limit; a taller depth picture is cropped around its centre; colored-dot: the depth picture's height) */
  height?: number | null;
  /** Output width in pixels; 1..1024, below 1 gives 600; up to 65535 under the large size limit (default 800, or the depth picture's width when wider, within the limit; a wider depth picture is cropped around its centre; colored-dot: the depth picture's width) */
  width?: number | null;
  /** Pattern width at the far plane, from 1 to below 2.5 x DPI; sets the far depth to match, and the near depth to 5 inches less when it would lie beyond (default: from the distances, 90) */
  separation?: number | null;
  /** A sheet, e.g. 'a4' or 'letter:landscape'; in place of width and height. */
  paper?: string | null;
  /** Random generator state at the start, 0..4294967295; the same inputs and seed give the same file (default: from the clock) */
  seed?: number | null;
  /** Add a white band of DPI/4 rows with two black dots, as far apart as the far plane repeats, to converge on: above the picture, or below with guides=bottom */
  guides?: boolean | 'top' | 'bottom' | null;
  /** Scale the depth picture, keeping its shape, to the largest size that fits the output (smooth filter); without it, it is centred as it is */
  fit?: boolean | null;
  /** textured: scale the texture so that its width is the pattern width that the distances and DPI give (pixels), its height in proportion */
  scale_texture?: boolean | null;
  /** Rows rendered at once (threaded build): by default one fewer than the cores (1 to 7), leaving one to the page; 0 takes every worker. */
  threads?: number | null;
}
// Written by web/tools/write-types.mjs from the settings description: end

export interface Problem {
  kind: string;
  severity: 'warning' | 'note';
  message: string;
}

export interface RenderResult {
  image: RgbaImage;
  /** The DPI the picture is meant to be printed at. */
  dpi: number;
  /** Sizes the engine cut down, in words. */
  notes: string[];
  /** Why the picture may not be viewable. */
  problems: Problem[];
}

export interface RevealResult {
  depth: GreyImage;
  confidence: GreyImage;
  overlay: RgbaImage;
  pattern_width: number;
  unexplained: number;
  levels_from_settings: boolean;
  min_separation: number;
  max_separation: number;
}

export interface SettingDescription {
  name: string;
  key: string;
  property: string;
  type: 'choice' | 'whole' | 'distance' | 'flag';
  unit: string;
  choices: string[];
  initial: string;
  /** Whole settings with a fixed range: what a value below `low` becomes, and the upper end
   *  under the large size limit; `high` is null where there is no upper end. */
  range: { low: number; high: number | null; belowLow: number; largeHigh: number | null } | null;
  description: string;
}

/** The engine's description of its settings, in the order it writes them. */
/** An operation's option beside the engine's settings: a run's (seed, paper...) or a model's. */
export interface OptionDescription {
  name: string;
  type: 'flag' | 'whole' | 'real' | 'choice' | 'text';
  unit: string;
  choices: string[];
  /** The choice a bare flag (true) stands for, or ''. */
  bareChoice: string;
  initial: string;
  range: { low: number; high: number; lowIncluded: boolean } | null;
  description: string;
  /** The window's and the page's label, where they have one. */
  spanishLabel: string;
}

export const settings: {
  settings: SettingDescription[];
  papers: string[];
  runSettings: string[];
  maxThreads: number;
  runOptions: OptionDescription[];
  sceneOptions: OptionDescription[];
  /** The kinds in the window's order: their captions and what each needs besides the depth. */
  kinds: { name: string; caption: string; spanishCaption: string; needs: string }[];
};

/** Every call takes a signal: once it aborts, the call is refused with an Error named AbortError. */
export interface Stoppable {
  signal?: AbortSignal | null;
}

/**
 * `reuse`: an image an earlier render gave that the caller is done with (drawn, say). The new
 * picture is written into its memory where it has the size; its data is emptied at once, as its
 * buffer goes to the module's worker. A page that renders again and again saves a new buffer of
 * megabytes a picture.
 */
export function render(
  depth: Picture,
  options?: Settings & Stoppable & { texture?: Picture | null; reuse?: RgbaImage | null },
): Promise<RenderResult>;

/** What `dotforge-cli geometry` prints, with its keys (Width, Height, DPI, ..., Warnings). */
export function geometry(
  options?: Settings & Stoppable & { depth?: Picture | null; texture?: Picture | null },
): Promise<Record<string, unknown>>;

export function reveal(
  stereogram: Picture,
  settings?: Omit<Settings, 'seed' | 'guides'> & Stoppable,
): Promise<RevealResult>;

/** The bytes of a PNG file, stating the DPI where given. */
export function encodePng(
  image: Picture,
  options?: { dpi?: number } & Stoppable,
): Promise<Uint8Array>;

export function configure(options?: { build?: 'single' | 'threads' }): {
  build: 'single' | 'threads';
  canShare: boolean;
};

/** A model's triangles as the module reads them (three.js's loaders; our own reader for OFF). */
export interface Mesh {
  vertices: Float32Array; // x, y, z a vertex
  triangles: Uint32Array; // three vertex indices a triangle
  up: 'x' | 'y' | 'z'; // the file kind's up axis: z for STL and 3MF, y for the others
}

/** Where the model stands before the camera, as `dotforge-cli depth --model` takes it. */
export interface ModelView extends Stoppable {
  width?: number; // pixels, 800 if not given
  height?: number; // pixels, 600 if not given
  yaw?: number; // degrees, about the vertical axis, first
  pitch?: number; // degrees, about the horizontal axis, second
  roll?: number; // degrees, about the viewing axis, last
  fill?: number; // the bounding sphere's diameter over the smaller side, (0, 2]
  fov?: number; // vertical field of view in degrees, 1..170; 0 or none: orthographic
  base?: number; // grey of the farthest visible point, 0..255
  supersample?: number; // samples a pixel along each side, 1..8
  up?: 'x' | 'y' | 'z';
  /** A depth picture an earlier call gave that the caller is done with: the new one is written into its memory. */
  reuse?: Picture | null;
}

/** A grey depth picture, one byte a pixel, the same bytes as `dotforge-cli depth` for the model. */
export function depthFromModel(
  model: File | { bytes: ArrayBuffer | Uint8Array; name: string } | Mesh,
  options?: ModelView,
): Promise<Picture>;

/** A text in the browser's fonts, laid out as `dotforge-cli depth --text` lays it out. */
export function depthFromText(
  text: string,
  options?: Stoppable & {
    width?: number;
    height?: number;
    profile?: 'flat' | 'round';
    fill?: number;
    base?: number;
    font?: { family?: string; weight?: string }; // CSS; 'DejaVu Sans, sans-serif' bold if not given
  },
): Promise<Picture>;
