#!/usr/bin/env bash
# make web: the game for the browser, as a static folder build/web/ (the page, the
# program's .js and .wasm, the asset pack in downloads by picture density) that any
# static web server can host. Installs the tool chain from Debian, builds the libraries once (build_deps.sh),
# then the game; every emscripten step runs with the network cut off.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$WEB_ROOT"

bash tools/setup.sh web
bash tools/web/build_deps.sh
[ -f build/assets/manifest.tsv ] || { echo "web: no asset pack in build/assets (make assets builds it)"; exit 1; }

BUILD=build/web-cmake
OUT=build/web
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  em emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPLUMTALLY_WEB_PREFIX="$PREFIX" -DPLUMTALLY_TESTS=OFF -DPLUMTALLY_BENCH=OFF >/dev/null
fi
em cmake --build "$BUILD" -j "$WEB_JOBS" --target plumtally

mkdir -p "$OUT"
cp "$BUILD/plumtally.js" "$BUILD/plumtally.wasm" "$OUT/"
# The pack as three downloads, each with its table of contents in its .js (split_pack.py):
# pack.data what every screen needs, pack1x.data the 1x pictures that have a 2x twin,
# pack2x.data the 2x pictures. The page fetches pack.data and one of the other two, by
# the screen's density. Build leftovers stay out, as in the installed pack.
stamp="$OUT/.pack-stamp"
if [ ! -f "$OUT/pack2x.data" ] || [ ! -f "$OUT/pack1x.data" ] || [ build/assets/manifest.tsv -nt "$stamp" ] || [ tools/web/split_pack.py -nt "$stamp" ]; then
  python3 tools/web/split_pack.py build/assets build/web-pack
  for part in base 1x 2x; do
    name=pack$([ $part = base ] || echo $part)
    em python3 /usr/share/emscripten/tools/file_packager.py "$OUT/$name.data" --preload "build/web-pack/$part@/pack" \
      --js-output="$OUT/$name.js" >/dev/null
  done
  rm -rf build/web-pack
  touch "$stamp"
fi
cp tools/web/page/index.html tools/web/page/app.js tools/web/page/manifest.webmanifest "$OUT/"
# The wide Chinese font a typed name may need (fetched by the page only then), from
# Debian's fonts-lxgw-wenkai, which tools/setup.sh installs, with its licence.
mkdir -p "$OUT/fonts"
cp /usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf "$OUT/fonts/wide.ttf"
cp /usr/share/doc/fonts-lxgw-wenkai/copyright "$OUT/fonts/wide-LICENSE.txt"
cp build/assets/icon_64.png build/assets/icon_128.png build/assets/icon_256.png build/assets/icon.svg "$OUT/"
version=$(cat "$OUT/plumtally.wasm" "$OUT/plumtally.js" "$OUT/pack.js" "$OUT/pack1x.js" "$OUT/pack2x.js" "$OUT/app.js" "$OUT/index.html" | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" tools/web/page/sw.js > "$OUT/sw.js"
echo "web: built $OUT (version $version)"
