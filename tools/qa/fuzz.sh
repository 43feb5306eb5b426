#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang (address and undefined sanitizers too)
# into OUT and runs each for SECONDS on a copy of its seeds in tests/fuzz/corpus/NAME. A crash
# leaves its input in OUT/crashes. Usage: fuzz.sh OUT SECONDS [JOBS] [GAME_BUILD] [TARGET...].
# Last line: {"targets":N,"executions":E,"crashes":C,"perTarget":{...}}.
#
# Most targets are their decoder alone, all of it instrumented. The targets in `own` below need
# the game around their decoder: only the files listed are instrumented (clang), the rest is
# linked from the libraries of the ordinary build in GAME_BUILD (default build/).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1" seconds="$2" jobs="${3:-4}" game_build="${4:-$root/build}"
shift $(($# < 4 ? $# : 4))
declare -A own=(
  [control_lines]="app/control_channel.cpp app/line_splitter.cpp"
  [clips]="engine/clips/clip_json.cpp engine/clips/clip.cpp engine/tween/ease.cpp"
  [settings]="game/simulation/liquid/liquid_settings.cpp game/ads/ads_settings.cpp engine/core/math.cpp"
)
game_libs=("$game_build/libapp.a" "$game_build/libgame.a" "$game_build/libengine.a"
  $(pkg-config --libs SDL2_mixer SDL2_ttf sdl2 librsvg-2.0 libpng box2d) -lpthread)
mkdir -p "$out/obj" "$out/crashes"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -I"$root" -DMIXCUP_SOURCE_DIR="\"$root\"" $(pkg-config --cflags sdl2 nlohmann_json))
libs=($(pkg-config --libs sdl2))
# The decoders and what they need, nothing of the window, the sound or the scene.
sources=(engine/storage/preference_file.cpp engine/storage/preferences.cpp
  engine/storage/data_folder.cpp engine/storage/folder_lock.cpp engine/storage/file_io.cpp
  engine/storage/write_behind.cpp game/state/encrypt_helper.cpp
  game/state/save_records.cpp game/state/content_loader.cpp)
# Object of a source, rebuilt when the source or any header of this checkout is newer.
object_of() { echo "$out/obj/$(echo "${1%.cpp}" | tr / _).o"; }
newest_header=$(find "$root/engine" "$root/game" "$root/app" -name '*.h' -newer "$out/obj" 2>/dev/null | head -1)
compile() {
  local obj
  obj="$(object_of "$1")"
  if [ ! -f "$obj" ] || [ "$root/$1" -nt "$obj" ] || [ -n "$newest_header" ]; then
    echo "clang++ $1" >&2
    clang++ "${flags[@]}" -c "$root/$1" -o "$obj" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fi
}
objects=()
for src in "${sources[@]}"; do
  compile "$src"
  objects+=("$(object_of "$src")")
done
for name in "${!own[@]}"; do
  for src in ${own[$name]}; do compile "$src"; done
done
wait
touch "$out/obj"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && for t in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "${t%_fuzz.cpp}")"); done
total=0 crashes=0 per=""
for name in "${targets[@]}"; do
  target="$root/tests/fuzz/${name}_fuzz.cpp"
  if [ -n "${own[$name]:-}" ]; then
    linked=()
    for src in ${own[$name]}; do linked+=("$(object_of "$src")"); done
    linked+=("${game_libs[@]}")
  else
    linked=("${objects[@]}" "${libs[@]}")
  fi
  clang++ "${flags[@]/fuzzer-no-link/fuzzer}" "$target" "${linked[@]}" -o "$out/$name" || exit 1
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/tests/fuzz/corpus/$name"/* "$corpus/" 2>/dev/null
  "$out/$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/crashes/$name-" -print_final_stats=1 >"$out/$name.log" 2>&1
  code=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$')
  total=$((total + ${runs:-0}))
  [ $code -ne 0 ] && { crashes=$((crashes + 1)); grep -m3 'ERROR\|runtime error\|deadly' "$out/$name.log" >&2; }
  per="$per${per:+,}\"$name\":{\"executions\":${runs:-0},\"exit\":$code}"
done
echo "{\"targets\":${#targets[@]},\"executions\":$total,\"crashes\":$crashes,\"perTarget\":{$per}}"
[ "$crashes" -eq 0 ]
