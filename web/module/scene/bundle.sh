#!/usr/bin/env bash
# Bundles the model and text depth code with the pinned three.js loaders into DIST/scene, so that
# the page and the module load them from their own site. Usage: web/module/scene/bundle.sh DIST
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$1
if [ ! -x "$here/node_modules/.bin/esbuild" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p "$dist/scene"
# The worker's import of the WebAssembly module stays a file of its own beside the bundle; the
# model loaders go into a chunk of their own, loaded with the first model.
"$here/node_modules/.bin/esbuild" "$here/depth.mjs" "$here/sceneWorker.mjs" --bundle --splitting --format=esm \
    --minify --legal-comments=eof --external:../dotforge-single.js --outdir="$dist/scene" \
    --out-extension:.js=.mjs --log-level=warning
