#!/usr/bin/env bash
# The bot for LEVELS levels in the sanitized build: zero sanitizer reports, and resident memory,
# sampled every 50 levels, staying flat. Usage: soak.sh BINARY LEVELS [SEED].
# Last line: {"levels","passed","rssFirstMb","rssLastMb","rssPeakMb","rssEvery50Mb","sanitizerReports"}.
set -uo pipefail
binary="$1" levels="$2" seed="${3:-1}"
dir="$(mktemp -d "${TMPDIR:-/tmp}/mixcup_soak.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan.supp}" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "$binary" --headless --seed "$seed" --data-dir "$dir/data" --autoplay "$levels" \
  >"$dir/out" 2>"$dir/err"
code=$?
reports=$(grep -c 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$dir/err")
tail -1 "$dir/out" | python3 -c '
import json, sys
code, reports = int(sys.argv[1]), int(sys.argv[2])
try:
    f = json.loads(sys.stdin.read())
except ValueError:
    f = {"autoplay": "no figures"}
rss = [k / 1024 for k in f.get("residentKb", [])] or [0]
ok = code == 0 and reports == 0 and f.get("autoplay") == "ok"
# Flat: the last sample within a quarter (and 64 MiB) of the first after warm-up.
base = rss[1] if len(rss) > 2 else rss[0]
flat = rss[-1] <= base * 1.25 + 64
print(json.dumps({"soak": "ok" if ok and flat else "failed", "levels": f.get("levelsPlayed"),
                  "passed": f.get("levelsPassed"), "exit": code, "sanitizerReports": reports,
                  "rssFirstMb": round(rss[0], 1), "rssLastMb": round(rss[-1], 1),
                  "rssPeakMb": round(max(rss), 1), "samples": len(rss),
                  "rssEvery50Mb": [round(r) for r in rss],
                  "wallSeconds": f.get("wallSeconds"), "failure": f.get("failure")}))
sys.exit(0 if ok and flat else 1)' "$code" "$reports" || { grep -m5 'ERROR\|runtime error' "$dir/err" >&2; exit 1; }
