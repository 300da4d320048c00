#!/usr/bin/env bash
# Times one whole headless arena match (eleven snakes, the spawner's feed and power-ups piling up)
# played by autoplay on a single core, and reports simulated seconds per wall second and the peak
# memory of the run.
#   tools/bench_arena.sh [path/to/gobble] [seconds]
# GOBBLE_BENCH_PREFS="KEY TYPE VALUE;..." stores values first (a damaged profile, for instance
# "snakeInitialLevel int 2147483647;coin float 500").
# The match lasts 80 s of game time plus the offers' pauses and the menu; 100 s covers it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GOBBLE="${1:-$ROOT/build/gobble}"
SECONDS_TO_PLAY="${2:-100}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
if [[ -n "${GOBBLE_BENCH_PREFS:-}" ]]; then
  IFS=';' read -ra ENTRIES <<<"$GOBBLE_BENCH_PREFS"
  for entry in "${ENTRIES[@]}"; do
    read -ra kv <<<"$entry"
    "$GOBBLE" --data-dir "$DATA" prefs set "${kv[@]}" >/dev/null
  done
fi
PIN=()
if command -v taskset >/dev/null 2>&1; then PIN=(taskset -c "${GOBBLE_BENCH_CPU:-0}"); fi
out="$("${PIN[@]}" "$GOBBLE" --headless --autoplay --scene arena --seed 1 --seconds "$SECONDS_TO_PLAY" \
  --data-dir "$DATA" --log "$DATA/log.txt" 2>"$DATA/err.txt")"
echo "$out"
rate="$(sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p' <<<"$out")"
memory="$(sed -n 's/.*peak memory \([0-9]*\) MiB.*/\1/p' <<<"$out")"
coin="$("$GOBBLE" --data-dir "$DATA" prefs get coin 2>/dev/null || echo "?")"
best="$("$GOBBLE" --data-dir "$DATA" prefs get bestScore 2>/dev/null || echo "?")"
over="no"
grep -q "Game Over!" "$DATA/log.txt" && over="yes"
echo "arena match, 11 snakes, one core: ${rate}x real time (simulated s per wall s), peak memory ${memory} MiB"
echo "match over: ${over}, coin ${coin}, bestScore ${best}"
