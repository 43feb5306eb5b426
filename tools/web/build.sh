#!/usr/bin/env bash
# `make web`: the browser build in build-web/ (index.html, mixcup.js, mixcup.wasm, mixcup.data).
# Installs what is missing, builds the libraries once (cached outside the clone), subsets the
# fonts, then builds the game with emscripten.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${WEB_BUILD:-$root/build-web}"
export NODE_PATH=/usr/share/nodejs  # emscripten's acorn lives there
export JOBS="${JOBS:-4}"

bash "$root/tools/install-deps.sh"
bash "$root/tools/install-deps.sh" "$root/tools/web/debian-packages.txt"
prefix="$(bash "$root/tools/web/build-libs.sh" | tail -1)"
fonts="$out/fonts"
if [ ! -f "$fonts/DejaVuSans-Bold.ttf" ] ||
    [ -n "$(find "$root/assets/data" "$root/game" "$root/engine" "$root/app" "$root/platform" \
        "$root/tools/web/subset-fonts.sh" "$root/tools/web/font-chars.py" -newer "$fonts/DejaVuSans-Bold.ttf")" ]; then
    bash "$root/tools/web/subset-fonts.sh" "$fonts"
fi
# Libraries built anew land in a new prefix: the old configuration would still point at the old.
if [ "$(cat "$out/.libs-prefix" 2>/dev/null)" != "$prefix" ]; then
    rm -f "$out/CMakeCache.txt"
    mkdir -p "$out" && echo "$prefix" >"$out/.libs-prefix"
fi
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DMIXCUP_WEB_PREFIX="$prefix" \
    -DMIXCUP_WEB_FONTS="$fonts" >/dev/null
cmake --build "$out" -j "$JOBS"
ls -l "$out"/index.html "$out"/mixcup.js "$out"/mixcup.wasm "$out"/mixcup.data "$out"/mixcup-synth.js \
    "$out"/mixcup-synth.wasm
