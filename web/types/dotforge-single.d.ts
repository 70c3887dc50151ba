// The single-threaded WebAssembly build's factory, which emscripten writes beside the module
// (scripts/build-web); the threaded build's has the same shape.
import type { Engine } from './engine.js';

declare function create(options?: { dotforgeHelpers?: number }): Promise<Engine>;
export default create;
