#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, SDL2_ttf, SDL2_image, freetype,
# Box2D) for WebAssembly from Debian's source packages, into a prefix cached outside the clone.
# Prints the prefix on its last line. Later runs with the same emscripten and the same build
# steps (comments aside) reuse it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH=/usr/share/nodejs  # emscripten's acorn lives there
jobs="${JOBS:-4}"

emcc_version="$(emcc -dumpversion)"
key="$(grep -v '^\s*#' "$0" | sha256sum | cut -c1-12)-emcc$emcc_version"
cache="${MIXCUP_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/mixcup-web}"
prefix="$cache/libs-$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial" "$work/src" "$prefix"

# A private deb-src list made from the machine's own apt sources: the system's configuration
# stays as it is and no host is named here.
sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$sources" ]; then
    sed 's/^Types: *deb$/Types: deb-src/' "$sources" >"$work/deb-src.sources"
    apt_list=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts")
    mkdir -p "$work/parts" && mv "$work/deb-src.sources" "$work/parts/debian.sources"
else
    grep -E '^\s*deb\s' /etc/apt/sources.list | sed 's/^\s*deb\s/deb-src /' >"$work/deb-src.list"
    apt_list=(-o Dir::Etc::SourceList="$work/deb-src.list" -o Dir::Etc::SourceParts=/dev/null)
fi
apt_opts=("${apt_list[@]}" -o Dir::State::Lists="$work/lists" -o APT::Sandbox::User=root)
echo "web libs: fetching Debian sources" >&2
apt-get "${apt_opts[@]}" update -qq >&2
(cd "$work/src" && apt-get "${apt_opts[@]}" source -qq --download-only \
    libsdl2 libsdl2-mixer libsdl2-ttf libsdl2-image freetype box2d >&2)
(cd "$work/src" && for dsc in *.dsc; do dpkg-source -x --no-check "$dsc" >/dev/null; done)
ls "$work/src"/*.dsc | xargs -n1 basename >"$prefix/.sources"

src_of() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
build() {  # name source-dir cmake-options...
    local name="$1" src="$2"
    shift 2
    echo "web libs: building $name" >&2
    local start=$SECONDS
    emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$work/$name.log" 2>&1
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
    echo "web libs: $name in $((SECONDS - start)) s" >&2
}

build sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
build box2d "$(src_of box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
build freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
build sdl2-mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF
# stb decodes PNG inside the library; "vendored" keeps its installed config from asking for a
# system libpng (nothing vendored is built with the stb back end).
build sdl2-image "$(src_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
