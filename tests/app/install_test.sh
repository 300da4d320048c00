#!/usr/bin/env bash
# Installs the current build into a temporary prefix, moves the installed copy elsewhere and plays a
# short headless city match from it, with no GOBBLE_DATA and the working folder outside the source
# tree: the copy must stand on its own. Usage: install_test.sh BUILD_DIR
set -u
BUILD="$1"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fails=0
fail() {
  echo "FAIL $*"
  fails=$((fails + 1))
}

cmake --install "$BUILD" --prefix "$TMP/prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
for f in bin/gobble share/gobble/maps/map0.json share/gobble/maps/map3.json share/gobble/users.json \
  share/applications/gobble.desktop share/icons/hicolor/48x48/apps/gobble.png \
  share/icons/hicolor/256x256/apps/gobble.png; do
  [[ -s "$TMP/prefix/$f" ]] || fail "not installed: $f"
done
[[ "$(head -c 8 "$TMP/prefix/share/icons/hicolor/256x256/apps/gobble.png" | od -An -tx1 | tr -d ' ')" == \
  89504e470d0a1a0a ]] || fail "the icon is not a PNG"
grep -qx 'Exec=gobble' "$TMP/prefix/share/applications/gobble.desktop" || fail "desktop entry Exec"
grep -qx 'Icon=gobble' "$TMP/prefix/share/applications/gobble.desktop" || fail "desktop entry Icon"

# Moved after installing: nothing may point back to the prefix, the build or the source tree.
mv "$TMP/prefix" "$TMP/moved"
G="$TMP/moved/bin/gobble"
mkdir "$TMP/cwd" "$TMP/data"
cd "$TMP/cwd"
run() { env -u GOBBLE_DATA "$@"; }

# Its content is the installed copy's own: without it the game stops and says where it looked.
mv "$TMP/moved/share/gobble/users.json" "$TMP/users.json"
err="$(run "$G" --headless --frames 5 --data-dir "$TMP/data" 2>&1 >/dev/null)"
status=$?
[[ $status -eq 5 ]] || fail "missing bot names: status $status"
[[ "$err" == *"users.json is missing (looked for $TMP/moved/share/gobble/users.json)"* ]] ||
  fail "missing bot names message: [$err]"
mv "$TMP/users.json" "$TMP/moved/share/gobble/users.json"

out="$(run "$G" --headless --autoplay --scene city --seed 4 --length-index 3 --seconds 140 --data-dir "$TMP/data" 2>&1)"
status=$?
[[ $status -eq 0 ]] || fail "installed city match: status $status: $out"
best="$(run "$G" --data-dir "$TMP/data" prefs get 0-bestScore-0 2>/dev/null || echo 0)"
awk -v b="$best" 'BEGIN {exit !(b > 0)}' || fail "the installed copy's match scored [$best]"

# The executable alone finds no content and lists the places it tried.
mkdir "$TMP/lone"
cp "$G" "$TMP/lone/gobble"
err="$(run "$TMP/lone/gobble" --headless --frames 5 --data-dir "$TMP/data" 2>&1 >/dev/null)"
status=$?
[[ $status -eq 5 ]] || fail "lone executable: status $status"
[[ "$err" == *"content folder was not found"*"$TMP/share/gobble (installed copy)"*"$TMP/lone/data"* ]] ||
  fail "lone executable message: [$err]"

[[ $fails -eq 0 ]] && echo "the installed copy plays on its own (best score $best)"
exit $fails
