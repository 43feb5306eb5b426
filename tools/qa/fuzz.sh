#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang (address and undefined sanitizers too)
# into OUT and runs each for SECONDS on a copy of its seeds in tests/fuzz/corpus/NAME. A crash
# leaves its input in OUT/crashes. Usage: fuzz.sh OUT SECONDS [JOBS].
# Last line: {"targets":N,"executions":E,"crashes":C,"perTarget":{...}}.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1" seconds="$2" jobs="${3:-4}"
mkdir -p "$out/obj" "$out/crashes"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -I"$root" -DMIXCUP_SOURCE_DIR="\"$root\"" $(pkg-config --cflags sdl2 nlohmann_json))
libs=($(pkg-config --libs sdl2))
# The decoders and what they need, nothing of the window, the sound or the scene.
sources=(engine/storage/preference_file.cpp engine/storage/preferences.cpp
  engine/storage/data_folder.cpp engine/storage/folder_lock.cpp game/state/encrypt_helper.cpp
  game/state/save_records.cpp game/state/content_loader.cpp)
objects=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  objects+=("$obj")
  if [ ! -f "$obj" ] || [ "$root/$src" -nt "$obj" ]; then
    echo "clang++ $src" >&2
    clang++ "${flags[@]}" -c "$root/$src" -o "$obj" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fi
done
wait
total=0 crashes=0 per=""
for target in "$root"/tests/fuzz/*_fuzz.cpp; do
  name="$(basename "${target%_fuzz.cpp}")"
  clang++ "${flags[@]/fuzzer-no-link/fuzzer}" "$target" "${objects[@]}" "${libs[@]}" \
    -o "$out/$name" || exit 1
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
echo "{\"targets\":$(ls "$root"/tests/fuzz/*_fuzz.cpp | wc -l),\"executions\":$total,\"crashes\":$crashes,\"perTarget\":{$per}}"
[ "$crashes" -eq 0 ]
