// three.js ships no typings (they are a package of their own, which the model loaders do not
// need): its loaders are used untyped.
declare module 'three';
declare module 'three/examples/jsm/loaders/*';
