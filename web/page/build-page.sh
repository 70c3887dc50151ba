#!/usr/bin/env bash
# Puts the page into DIST beside the module: its files, the model and text depth code bundled with
# the pinned three.js loaders, and the sample pictures and models the page offers.
# Usage: web/page/build-page.sh DIST
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dist=$1
mkdir -p "$dist/samples"
cp "$here"/index.html "$here"/*.mjs "$here"/*.css "$dist"/
# The depth code's sources (and their node_modules) give way to the bundle.
rm -rf "$dist/scene"
"$root/web/module/scene/bundle.sh" "$dist"
cp "$root"/samples/{torus,pyramid,sphere,waves,lettering,stone,mosaic,sphere-colors}.png "$dist/samples/"
cp "$root"/samples/{trefoil.glb,trefoil.obj,pawn.stl,pawn.3mf,relief.ply,relief.off} "$dist/samples/"
