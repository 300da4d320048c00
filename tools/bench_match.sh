#!/usr/bin/env bash
# Times one whole headless city match on the largest map (map 0, downtown) with 8 holes (the team
# mode always has 8), played by autoplay, and reports simulated seconds per wall second.
#   tools/bench_match.sh [path/to/gobble] [seconds]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GOBBLE="${1:-$ROOT/build/gobble}"
SECONDS_TO_PLAY="${2:-140}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
"$GOBBLE" --data-dir "$DATA" prefs set mapIndexSelect int 0 >/dev/null
out="$("$GOBBLE" --headless --autoplay --scene city --mode 3 --seconds "$SECONDS_TO_PLAY" --data-dir "$DATA" 2>"$DATA/log.txt")"
echo "$out"
done_count="$("$GOBBLE" --data-dir "$DATA" prefs get gameDoneCount 2>/dev/null || echo 0)"
rate="$(sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p' <<<"$out")"
echo "city match, map 0, 8 holes: ${rate}x real time (simulated s per wall s), matches finished: ${done_count}"
