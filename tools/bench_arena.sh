#!/usr/bin/env bash
# Times one whole headless arena match (eleven snakes, the spawner's feed and power-ups piling up)
# played by autoplay on a single core, and reports simulated seconds per wall second and the peak
# memory of the run.
#   tools/bench_arena.sh [path/to/gobble] [seconds]
# GOBBLE_BENCH_PREFS="KEY TYPE VALUE;..." stores values first (a damaged profile, for instance
# "snakeInitialLevel int 2147483647;coin float 500").
# GOBBLE_BENCH_RUNS=N plays the match N times and reports the median rate.
# GOBBLE_BENCH_BASE=path/to/other/gobble plays each run with that binary too, interleaved, and says
# whether both ended the match alike (same log of events, coin and bestScore).
# GOBBLE_BENCH_CPU picks the core (default 0).
# The match lasts 80 s of game time plus the offers' pauses and the menu; 100 s covers it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GOBBLE="${1:-$ROOT/build/gobble}"
SECONDS_TO_PLAY="${2:-100}"
RUNS="${GOBBLE_BENCH_RUNS:-1}"
BASE="${GOBBLE_BENCH_BASE:-}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PIN=()
if command -v taskset >/dev/null 2>&1; then PIN=(taskset -c "${GOBBLE_BENCH_CPU:-0}"); fi

# Plays one match with binary $1; sets out, rate, memory, coin, best, over and ending (a digest of
# the match's log with the data folder's name taken out, plus coin and bestScore).
play() {
  local bin="$1" data
  data="$(mktemp -d "$WORK/run.XXXXXX")"
  if [[ -n "${GOBBLE_BENCH_PREFS:-}" ]]; then
    IFS=';' read -ra ENTRIES <<<"$GOBBLE_BENCH_PREFS"
    for entry in "${ENTRIES[@]}"; do
      read -ra kv <<<"$entry"
      "$bin" --data-dir "$data" prefs set "${kv[@]}" >/dev/null
    done
  fi
  out="$("${PIN[@]}" "$bin" --headless --autoplay --scene arena --seed 1 --seconds "$SECONDS_TO_PLAY" \
    --data-dir "$data" --log "$data/log.txt" 2>"$data/err.txt")"
  rate="$(sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p' <<<"$out")"
  memory="$(sed -n 's/.*peak memory \([0-9]*\) MiB.*/\1/p' <<<"$out")"
  coin="$("$bin" --data-dir "$data" prefs get coin 2>/dev/null || echo "?")"
  best="$("$bin" --data-dir "$data" prefs get bestScore 2>/dev/null || echo "?")"
  over="no"
  grep -q "Game Over!" "$data/log.txt" && over="yes"
  ending="$({ sed "s#$data##g" "$data/log.txt"; echo "$coin $best"; } | cksum)"
  rm -rf "$data"
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

rates=()
baseRates=()
alike="yes"
for ((i = 1; i <= RUNS; ++i)); do
  if [[ -n "$BASE" ]]; then
    play "$BASE"
    baseRates+=("$rate")
    baseEnding="$ending"
  fi
  play "$GOBBLE"
  rates+=("$rate")
  if [[ -n "$BASE" && "$ending" != "$baseEnding" ]]; then alike="no"; fi
done

if ((RUNS == 1)); then
  echo "$out"
  echo "arena match, 11 snakes, one core: ${rate}x real time (simulated s per wall s), peak memory ${memory} MiB"
else
  echo "runs: ${rates[*]}"
  echo "arena match, 11 snakes, one core: $(median "${rates[@]}")x real time (median of ${RUNS}), peak memory ${memory} MiB"
fi
echo "match over: ${over}, coin ${coin}, bestScore ${best}"
if [[ -n "$BASE" ]]; then
  echo "base runs: ${baseRates[*]}"
  echo "base $BASE: $(median "${baseRates[@]}")x real time; same match end as the base: ${alike}"
fi
