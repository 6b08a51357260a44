#!/usr/bin/env bash
# quillmoth map: a two-level scene drawn as text shows its ground, thorns, start, respawn
# point and goal where they lie; every level of the game scene renders as a PNG; bad
# arguments and unwritable files exit 2.
set -u
exe="$1"
root="$2"
scene="$root/tests/cli/support/prove_scene.json"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

"$exe" map --scene "$scene" --level 0 --out "$tmp/map.txt" --scale 1 > "$tmp/out.txt" || fail "text map exit $?"
grep -q "54 x 11" "$tmp/out.txt" || fail "text map size: $(cat "$tmp/out.txt")"
# x -7..47, y 8 down to -3: the floor's top row is y -1..0 (row 8), the start at (3, 1),
# the thorns at x -2.5..-1.5, the respawn points at x 2..4 and 22..24.
expected='  ##################################################  '
[ "$(sed -n 9p "$tmp/map.txt")" = "$expected" ] || fail "floor row: '$(sed -n 9p "$tmp/map.txt")'"
[ "$(sed -n 8p "$tmp/map.txt")" = '    ^^   RS                   GG                      ' ] ||
  fail "start row: '$(sed -n 8p "$tmp/map.txt")'"

"$exe" map --scene "$scene" --level 0 --out "$tmp/map.png" > /dev/null || fail "png map exit $?"
head -c 8 "$tmp/map.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "not a PNG"

levels=$(ls "$root"/content/levels/level_*.json 2>/dev/null | wc -l)
for ((n = 0; n < levels; n++)); do
  "$exe" map --scene 1 --level "$n" --out "$tmp/level_$n.png" > /dev/null || fail "game level $n does not map"
done

while IFS='|' read -r args expected; do
  out="$("$exe" map --scene "$scene" $args 2>&1)"
  [ $? -eq 2 ] || fail "map $args should exit 2: $out"
  echo "$out" | grep -q -- "$expected" || fail "map $args: no '$expected' in: $out"
done <<CASES
--level 5 --out $tmp/x.png|the scene has no level 5
--level -1 --out $tmp/x.png|a new game has no level to map
--level 0 --out $tmp/x.bmp|needs a .png or .txt file
--level 0 --out $tmp/x.png --scale 0|--scale needs cells a unit
--level 0|map needs --level N and --out
--level 0 --out $tmp/map.txt/x.txt|cannot write
--level 0 --out $tmp/map.txt/x.png|cannot write
CASES

[ $fails -eq 0 ] && echo "all map checks passed ($levels game levels)"
exit $fails
