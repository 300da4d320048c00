#!/usr/bin/env bash
# Times one whole headless city match on the largest map (map 0, downtown) with 8 holes (the team
# mode always has 8), played by autoplay, and reports simulated seconds per wall second.
#   tools/bench_match.sh [--map4x] [--seed N] [path/to/gobble] [seconds]
# The game's random numbers are seeded (11 unless --seed says otherwise), so runs play alike and
# their times compare. --map4x plays on downtown laid out four times over (two by two, twice as wide and as deep: four
# times the streets, blocks and objects), to see how the cost grows with the map.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MAP4X=0
SEED=11
while [[ $# -gt 0 ]]; do
  case "$1" in
    --map4x) MAP4X=1 && shift ;;
    --seed) SEED="$2" && shift 2 ;;
    *) break ;;
  esac
done
GOBBLE="${1:-$ROOT/build/gobble}"
SECONDS_TO_PLAY="${2:-140}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

if [[ "$MAP4X" == 1 ]]; then
  # The game's content with map 0 replaced by its two-by-two tiling.
  SOURCE="${GOBBLE_DATA:-$ROOT/data}"
  cp -r "$SOURCE" "$DATA/content"
  python3 - "$SOURCE/maps/map0.json" "$DATA/content/maps/map0.json" <<'EOF'
import json, sys

src = json.load(open(sys.argv[1]))
w, d = src["size"]
grid = src["grid"]
xs, zs = grid["x"], grid["z"]
out = dict(src)
out["name"] = src["name"] + " x4"
out["size"] = [w * 2, d * 2]
# Tile (tx, tz) is the map moved by (tx * w / 2, tz * d / 2) with tx, tz in {-1, 1}; the cells that
# meet at the seams merge into one.
out["grid"] = dict(grid)
out["grid"].pop("extent", None)  # the whole map, as the tiles' grids span theirs
out["grid"]["x"] = [x - w / 2 for x in xs] + [x + w / 2 for x in xs]
out["grid"]["z"] = [z - d / 2 for z in zs] + [z + d / 2 for z in zs]
nx, nz = len(xs), len(zs)


def index(i, n, t):
    # Cell i of n + 1 of a tile, in the tiled grid of 2n + 1 cells.
    return i if t < 0 else i + n


cells = {}
for key, fill in grid.get("cells", {}).items():
    i, j = (int(v) for v in key.split(","))
    for tx in (-1, 1):
        for tz in (-1, 1):
            cells.setdefault("%d,%d" % (index(i, nx, tx), index(j, nz, tz)), fill)
out["grid"]["cells"] = cells
out["blocks"] = []
out["spawns"] = []
for tx in (-1, 1):
    for tz in (-1, 1):
        ox, oz = tx * w / 2, tz * d / 2
        for b in src.get("blocks", []):
            x0, z0, x1, z1 = b["rect"]
            out["blocks"].append(dict(b, rect=[x0 + ox, z0 + oz, x1 + ox, z1 + oz]))
# As many spawn points as the map has (the holes' colours go by spawn point), dealt over the tiles.
tiles = [(-1, -1), (1, 1), (1, -1), (-1, 1)]
for k, (x, z) in enumerate(src["spawns"]):
    tx, tz = tiles[k % 4]
    out["spawns"].append([x + tx * w / 2, z + tz * d / 2])
out["roads"] = []
for r in src.get("roads", []):
    for tx in (-1, 1):
        for tz in (-1, 1):
            ox, oz = tx * w / 2, tz * d / 2
            out["roads"].append(dict(r, a=[r["a"][0] + ox, r["a"][1] + oz], b=[r["b"][0] + ox, r["b"][1] + oz]))
json.dump(out, open(sys.argv[2], "w"), indent=1)
EOF
  export GOBBLE_DATA="$DATA/content"
fi

"$GOBBLE" --data-dir "$DATA" prefs set mapIndexSelect int 0 >/dev/null
out="$("$GOBBLE" --headless --autoplay --scene city --mode 3 --seconds "$SECONDS_TO_PLAY" --seed "$SEED" --data-dir "$DATA" 2>"$DATA/log.txt")"
echo "$out"
done_count="$("$GOBBLE" --data-dir "$DATA" prefs get gameDoneCount 2>/dev/null || echo 0)"
rate="$(sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p' <<<"$out")"
label="map 0"
[[ "$MAP4X" == 1 ]] && label="map 0 tiled two by two (4x the objects)"
echo "city match, $label, 8 holes: ${rate}x real time (simulated s per wall s), matches finished: ${done_count}"
