// settings.mjs, which scripts/build-web writes beside the module from the engine's description.
declare const description: typeof import('./dotforge.js').settings;
export default description;
