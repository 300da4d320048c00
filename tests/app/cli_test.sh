#!/usr/bin/env bash
# Runs the gobble executable the way its README describes and checks what comes out.
set -u
GOBBLE="$1"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
fails=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1: expected [$2], got [$3]"
    fails=$((fails + 1))
  fi
}
status() { "$@" >/dev/null 2>&1; echo $?; }

out="$("$GOBBLE" --headless --seconds 2 --data-dir "$DIR" 2>/dev/null)"
check "headless status" 0 $?
[[ "$out" =~ ^simulated\ 2\.0\ s\ in\ [0-9.]+\ s\ \([0-9.]+x\ real\ time\),\ peak\ memory\ [0-9]+\ MiB$ ]] ||
  { echo "FAIL headless line: [$out]"; fails=$((fails + 1)); }
out="$("$GOBBLE" --headless --frames 30 --data-dir "$DIR" 2>/dev/null)"
[[ "$out" == "simulated 0.5 s in "* ]] || { echo "FAIL frames line: [$out]"; fails=$((fails + 1)); }

# --graphics is remembered for later runs; --stats closes a headless run with the frame line.
G="$DIR/graphics"
mkdir -p "$G"
out="$("$GOBBLE" --headless --frames 3 --graphics low --stats --data-dir "$G" 2>/dev/null)"
check "graphics stored" low "$("$GOBBLE" --data-dir "$G" prefs get graphics)"
[[ "$out" == *$'\n'"frame "*" ms ("*"draw calls: shadow 0,"*"quality low (headless: nothing drawn)" ]] ||
  { echo "FAIL headless stats line: [$out]"; fails=$((fails + 1)); }
"$GOBBLE" --headless --frames 1 --data-dir "$G" >/dev/null 2>&1
check "graphics kept without the option" low "$("$GOBBLE" --data-dir "$G" prefs get graphics)"
check "bad graphics refused" 2 "$(status "$GOBBLE" --headless --graphics ultra --data-dir "$G")"

# Exit statuses: 2 for a wrong command line, before anything is played or written.
while IFS='|' read -r name args; do
  eval "set -- $args"
  check "$name" 2 "$(status "$GOBBLE" --headless --data-dir "$DIR" "$@")"
done <<'TABLE'
unknown option|--bogus
unknown scene|--scene nowhere
empty scene|--scene ""
unknown platform|--platform amiga
bad seconds|--seconds soon
seconds nan|--seconds nan
seconds infinite|--seconds inf
screenshot moment infinite|--at -inf
negative seed|--seed -5
negative frames|--frames -1
empty log file|--log ""
TABLE
check "report into a missing folder" 2 "$(status "$GOBBLE" --headless --frames 1 --report "$DIR/no/such/r.json")"
check "report onto a folder" 2 "$(status "$GOBBLE" --headless --frames 1 --report "$DIR")"
err="$("$GOBBLE" --headless --frames 1 --report "$DIR/no/r.json" 2>&1 >/dev/null)"
[[ "$err" == *"--report"*"does not exist"* ]] || { echo "FAIL report message: [$err]"; fails=$((fails + 1)); }
check "empty data folder" 2 "$(status "$GOBBLE" --headless --data-dir "")"
"$GOBBLE" --headless --seed -5 2>&1 | grep -q 'whole number from 0 to 4294967295' ||
  { echo "FAIL the seed message does not state its rule"; fails=$((fails + 1)); }

# 5: the content is missing; the message names the file and where it looked, and nothing is played.
mkdir -p "$DIR/nocontent"
err="$(GOBBLE_DATA="$DIR/nocontent" "$GOBBLE" --headless --seconds 5 --data-dir "$DIR" 2>&1 >/dev/null)"
check "content missing" 5 "$(GOBBLE_DATA="$DIR/nocontent" status "$GOBBLE" --headless --seconds 5 --data-dir "$DIR")"
[[ "$err" == *"maps/map0.json is missing (looked for $DIR/nocontent/maps/map0.json)"* ]] ||
  { echo "FAIL content message: [$err]"; fails=$((fails + 1)); }

# 4: the run played but its progress could not be saved (here a folder blocks the store's journal);
# it says what was lost. A prefs command that cannot write says so once.
B="$DIR/blocked"
mkdir -p "$B"
"$GOBBLE" --data-dir "$B" prefs set kept int 1 >/dev/null
mkdir "$B/settings.db-journal"
err="$("$GOBBLE" --headless --frames 5 --data-dir "$B" 2>&1 >/dev/null)"
check "progress not saved" 4 "$(status "$GOBBLE" --headless --frames 5 --data-dir "$B")"
[[ "$err" == *"could not be saved to $B/settings.db; lost the changes to "* ]] ||
  { echo "FAIL lost-progress message: [$err]"; fails=$((fails + 1)); }
err="$("$GOBBLE" --data-dir "$B" prefs set kept int 2 2>&1 >/dev/null)"
check "failed prefs set" 1 "$(status "$GOBBLE" --data-dir "$B" prefs set kept int 2)"
check "failed prefs set reports once" 1 "$(printf '%s\n' "$err" | wc -l)"
rmdir "$B/settings.db-journal"
check "value kept after the failed set" 1 "$("$GOBBLE" --data-dir "$B" prefs get kept)"
check "windowed without display" 0 "$(DISPLAY= WAYLAND_DISPLAY= status "$GOBBLE" --data-dir "$DIR")"

P=("$GOBBLE" --data-dir "$DIR" prefs)
"${P[@]}" set Coins int 250 >/dev/null
"${P[@]}" set eatFactor float 0.15 >/dev/null
"${P[@]}" set nick string '游客 "1"' >/dev/null
check "get int" 250 "$("${P[@]}" get Coins)"
check "get float" 0.15 "$("${P[@]}" get eatFactor)"
check "get string" '游客 "1"' "$("${P[@]}" get nick)"
check "list" '{"key":"nick","type":"string","value":"游客 \"1\""}' "$("${P[@]}" list | grep '"nick"')"
check "missing key" 1 "$(status "${P[@]}" get nothing)"
check "bad int" 2 "$(status "${P[@]}" set Coins int lots)"
"${P[@]}" delete Coins >/dev/null
check "deleted" 1 "$(status "${P[@]}" get Coins)"
[[ -s "$DIR/settings.db" ]] || { echo "FAIL no settings.db in the data folder"; fails=$((fails + 1)); }

# A headless run ends with the store saved: a value set by the game survives; a foreign file is moved aside.
echo "not a database" >"$DIR/settings.db"
"$GOBBLE" --headless --frames 1 --data-dir "$DIR" >/dev/null 2>&1
check "corrupt file run" 0 $?
ls "$DIR"/settings.db.corrupt-* >/dev/null 2>&1 || { echo "FAIL corrupt file not moved aside"; fails=$((fails + 1)); }

# SIGTERM ends a run cleanly, with its closing line, and what was saved stays.
"$GOBBLE" --data-dir "$DIR" prefs set kept int 7 >/dev/null
"$GOBBLE" --headless --data-dir "$DIR" >"$DIR/term.out" 2>/dev/null &
pid=$!
sleep 0.5
kill -TERM $pid
wait $pid
check "terminated status" 0 $?
grep -q '^simulated ' "$DIR/term.out" || { echo "FAIL no closing line after SIGTERM"; fails=$((fails + 1)); }
check "kept after SIGTERM" 7 "$("${P[@]}" get kept)"

# The arena plays itself to the end of a match: the payout and the best score land in the profile.
A="$DIR/arena"
mkdir -p "$A"
"$GOBBLE" --headless --autoplay --scene arena --seed 3 --seconds 100 --data-dir "$A" >/dev/null 2>&1
check "arena autoplay run" 0 $?
coin="$("$GOBBLE" --data-dir "$A" prefs get coin 2>/dev/null || echo 0)"
best="$("$GOBBLE" --data-dir "$A" prefs get bestScore 2>/dev/null || echo 0)"
[[ "$coin" -gt 5001 && "$best" -gt 1 ]] ||
  { echo "FAIL arena autoplay left coin [$coin] and bestScore [$best]"; fails=$((fails + 1)); }

# With a display, the window opens, draws and writes the requested screenshot.
if [[ -n "${DISPLAY:-}" ]]; then
  "$GOBBLE" --scene showcase --screenshot "$DIR/shot.png" --at 1 --data-dir "$DIR" >/dev/null 2>&1
  check "screenshot run" 0 $?
  [[ -s "$DIR/shot.png" ]] || { echo "FAIL no screenshot written"; fails=$((fails + 1)); }
  # Missing content is shown in the window instead of an empty city.
  check "windowed without content" 5 \
    "$(GOBBLE_DATA="$DIR/nocontent" status "$GOBBLE" --screenshot "$DIR/missing.png" --at 0.2 --data-dir "$DIR")"
  [[ -s "$DIR/missing.png" ]] || { echo "FAIL no window shown for missing content"; fails=$((fails + 1)); }
elif [[ -n "${GOBBLE_REQUIRE_DISPLAY:-}" ]]; then
  echo "FAIL a display was promised but DISPLAY is empty"; fails=$((fails + 1))
fi
# An input script: a press that cannot reach its widget ends the run with status 3, the progress saved.
S="$DIR/script"
mkdir -p "$S"
printf '# buy Speed\n0.5 press 商店\n1 press SpeedButton\n1.5 press NoSuchButton\n' >"$S/buy.txt"
"$GOBBLE" --data-dir "$S" prefs set Coins int 150 >/dev/null
check "failed script status" 3 "$(status "$GOBBLE" --headless --scene city --seconds 2 --data-dir "$S" --script "$S/buy.txt")"
check "script bought" 1 "$("$GOBBLE" --data-dir "$S" prefs get SpeedLevel)"
check "script paid" 50 "$("$GOBBLE" --data-dir "$S" prefs get Coins)"
printf '1 hop Play\n' >"$S/bad.txt"
check "broken script" 2 "$(status "$GOBBLE" --headless --script "$S/bad.txt" --data-dir "$S")"
check "record headless" 2 "$(status "$GOBBLE" --headless --record "$S/rec.txt" --data-dir "$S")"

check "screenshot with headless" 2 "$(status "$GOBBLE" --headless --screenshot "$DIR/x.png")"

[[ $fails -eq 0 ]] && echo "all command-line checks passed"
exit $fails
