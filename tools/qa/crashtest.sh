#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while the bot plays, restarting on the same data
# folder each time. After every kill a fresh run reads the folder back: nothing may need
# recovery, the level may never go back, and no unlocked cup or lid may be lost.
# Usage: crashtest.sh BINARY KILLS [SEED]. Last line: {"kills":N,"losses":L,...}; exit 1 on a loss.
set -uo pipefail
binary="$1" kills="$2" seed="${3:-1}"
dir="$(mktemp -d "${TMPDIR:-/tmp}/mixcup_crashtest.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
RANDOM=$seed
losses=0 level=1 unlocks="" restarts=0

# The saved progress as one line: level, coins, keys, unlocked cup ids, unlocked lid ids.
read_back() {
  printf '%s\n' '{"do":"step","frames":2}' '{"do":"state"}' '{"do":"quit"}' |
    "$binary" --headless --seed 1 --data-dir "$data" --control - 2>"$dir/check.err" |
    sed -n 2p | python3 -c '
import json, sys
s = json.load(sys.stdin)
cups = ",".join(str(c["id"]) for c in s["listCup"] if c["isUnlocked"])
lids = ",".join(str(l["id"]) for l in s["listLid"] if l["isUnlocked"])
print(s["level"], s["coins"], s["numberKey"], cups + "/" + lids)'
}

for ((k = 1; k <= kills; k++)); do
  "$binary" --headless --seed $((seed * 100000 + k)) --data-dir "$data" --autoplay 100000 \
    >/dev/null 2>"$dir/bot.err" &
  pid=$!
  # Anywhere from start-up to a few levels in (the bot plays about three levels a second).
  sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
  [ $((RANDOM % 3)) -eq 0 ] && sleep 1
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  restarts=$((restarts + 1))
  if ! now="$(read_back)" || [ -z "$now" ]; then
    echo "kill $k: the folder did not load: $(tail -3 "$dir/check.err")" >&2
    losses=$((losses + 1)); continue
  fi
  read -r nlevel ncoins nkeys nunlocks <<<"$now"
  if grep -q 'saved data "\|is damaged' "$dir/check.err"; then
    echo "kill $k: recovery was needed: $(grep 'saved data "\|is damaged' "$dir/check.err" | head -2)" >&2
    losses=$((losses + 1))
  fi
  if [ "$nlevel" -lt "$level" ]; then
    echo "kill $k: level went back from $level to $nlevel" >&2
    losses=$((losses + 1))
  fi
  if [ -n "$unlocks" ]; then
    old_cups="${unlocks%/*}" old_lids="${unlocks#*/}" new_cups="${nunlocks%/*}" new_lids="${nunlocks#*/}"
    for id in ${old_cups//,/ }; do [[ ",$new_cups," == *",$id,"* ]] || { echo "kill $k: cup $id lost" >&2; losses=$((losses + 1)); }; done
    for id in ${old_lids//,/ }; do [[ ",$new_lids," == *",$id,"* ]] || { echo "kill $k: lid $id lost" >&2; losses=$((losses + 1)); }; done
  fi
  level=$nlevel unlocks=$nunlocks
  if [ $((nkeys)) -lt 0 ] || [ $((nkeys)) -gt 3 ] || [ $((ncoins)) -lt 0 ]; then
    echo "kill $k: impossible counters: coins $ncoins, keys $nkeys" >&2
    losses=$((losses + 1))
  fi
done
echo "{\"kills\":$restarts,\"losses\":$losses,\"level\":$level,\"unlocked\":\"$unlocks\"}"
[ "$losses" -eq 0 ]
