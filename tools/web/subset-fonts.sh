#!/usr/bin/env bash
# Cuts the two DejaVu fonts down to the characters the game can show (font-chars.py lists them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
mkdir -p "$out"
chars="$out/chars.txt"
python3 "$root/tools/web/font-chars.py" "$root" >"$chars"
for font in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "/usr/share/fonts/truetype/dejavu/$font.ttf" --text-file="$chars" \
        --output-file="$out/$font.ttf.tmp" --layout-features='*' --no-hinting --drop-tables+=FFTM
    mv "$out/$font.ttf.tmp" "$out/$font.ttf"
done
