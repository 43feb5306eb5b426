#!/usr/bin/env bash
# Cuts the two DejaVu fonts down to the characters the game can show: printable ASCII, Latin-1,
# the punctuation and symbols in its texts, and every character of its content files.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
mkdir -p "$out"
chars="$out/chars.txt"
{
    python3 -c 'print("".join(chr(c) for c in range(0x20, 0x7f)) + "".join(chr(c) for c in range(0xa0, 0x100)) + "\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2190\u2192\u2191\u2193\u2605\u2606\u2713\u2715\u00d7\u20ac")'
    cat "$root"/assets/data/*.json
    grep -rhoP '"(?:[^"\\]|\\.)*"' "$root/game" "$root/engine" "$root/app" 2>/dev/null || true
} >"$chars"
for font in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "/usr/share/fonts/truetype/dejavu/$font.ttf" --text-file="$chars" \
        --output-file="$out/$font.ttf.tmp" --layout-features='*' --no-hinting --drop-tables+=FFTM
    mv "$out/$font.ttf.tmp" "$out/$font.ttf"
done
