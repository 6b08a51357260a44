#!/usr/bin/env bash
# quillmoth prove on a two-level scene: a replay passes only when it reaches the next level's
# respawn point (the last level: the ending) without a death; bad arguments exit 2.
set -u
exe="$1"
root="$2"
scene="$root/tests/cli/support/prove_scene.json"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

echo '{"events": [{"frame": 0, "axis": "MoveRL", "value": 1}]}' > "$tmp/right.json"
echo '{"events": [{"frame": 0, "axis": "MoveRL", "value": -1}]}' > "$tmp/left.json"
echo '{"events": []}' > "$tmp/still.json"

# level, script, extra options, exit status, what the output says
while IFS='|' read -r level script extra status expected; do
  out="$("$exe" prove --scene "$scene" --level "$level" --input "$tmp/$script" $extra 2>&1)"
  got=$?
  [ "$got" -eq "$status" ] || fail "level $level $script $extra: exit $got, not $status: $out"
  echo "$out" | grep -Eq -- "$expected" || fail "level $level $script $extra: no '$expected' in: $out"
done <<'CASES'
0|right.json||0|reaches level 1's respawn point in frame [0-9]+ .* without dying; 2 runs alike
0|left.json||1|dies in frame [0-9]+ at x -?[0-9.]+ .*death: trigger: Level 1/Thorns.*before reaching level 1's respawn point
0|still.json||1|never reaches level 1's respawn point in 600 frames; it ends at x 3.00
0|right.json|--frames 20|1|never reaches level 1's respawn point in 20 frames
1|right.json||1|never reaches the ending
5|right.json||2|the scene has no level 5 \(its levels are 0 to 1\)
0|right.json|--goal moon|2|--goal needs level, ending or auto
0|right.json|--runs 0|2|--runs needs a whole number from 1 to 10
0|missing.json||2|missing.json: cannot open file
CASES

out="$("$exe" prove --scene "$scene" --level 0 2>&1)"
[ $? -eq 2 ] && echo "$out" | grep -q "prove needs --level N and --input" || fail "no --input: $out"
out="$("$exe" prove --scene 0 --level 0 --input "$tmp/right.json" 2>&1)"
[ $? -eq 2 ] && echo "$out" | grep -q "no level switcher" || fail "scene without levels: $out"

[ $fails -eq 0 ] && echo "all prove checks passed"
exit $fails
