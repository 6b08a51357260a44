#!/usr/bin/env bash
# quillmoth solve on a two-level scene: the search finds a script for level 0 that prove
# accepts, with either backend; an unreachable goal ends at the limits with exit 1; bad
# arguments exit 2 before any search.
set -u
exe="$1"
root="$2"
scene="$root/tests/cli/support/prove_scene.json"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

for backend in fork replay; do
  out="$("$exe" solve --scene "$scene" --level 0 --out "$tmp/$backend.json" --seconds 120 --backend $backend 2>&1)"
  [ $? -eq 0 ] || fail "solve ($backend) exit status: $out"
  echo "$out" | grep -q "sim reaches level 1's respawn point in frame [0-9]* .* without dying; wrote" ||
    fail "solve ($backend) output: $out"
  "$exe" prove --scene "$scene" --level 0 --input "$tmp/$backend.json" > /dev/null ||
    fail "prove does not accept what solve ($backend) wrote: $(cat "$tmp/$backend.json")"
done

# Level 1 is the last: its goal is the ending, which this scene does not have.
out="$("$exe" solve --scene "$scene" --level 1 --out "$tmp/none.json" --max-states 40 2>&1)"
[ $? -eq 1 ] || fail "unreachable goal should exit 1: $out"
echo "$out" | grep -q "no way found within the state limit (40)" || fail "unreachable goal output: $out"
[ ! -e "$tmp/none.json" ] || fail "a failed search leaves its output file behind"

while IFS='|' read -r args expected; do
  out="$("$exe" solve --scene "$scene" $args 2>&1)"
  [ $? -eq 2 ] || fail "solve $args should exit 2: $out"
  echo "$out" | grep -q -- "$expected" || fail "solve $args: no '$expected' in: $out"
done <<CASES
--level 0|solve needs --level N and --out FILE
--level 9 --out $tmp/x.json|has no level 9
--level 0 --out $tmp/x.json --seconds 0|--seconds needs a time limit
--level 0 --out $tmp/x.json --jobs 0|--jobs needs a whole number from 1 to 64
--level 0 --out $tmp/x.json --backend threads|--backend needs fork or replay
--level 0 --out $tmp/x.json --max-states 1e12|--max-states needs a whole number
--level 0 --out $tmp/x.json --goal moon|--goal needs level, ending or auto
--level 0 --out $tmp/none.json/x.json|cannot write
CASES

[ $fails -eq 0 ] && echo "all solve checks passed"
exit $fails
