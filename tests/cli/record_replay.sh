#!/usr/bin/env bash
# Record and replay in the window under a virtual X display: a replay writes the same trace
# as sim with the same script; a session recorded while a script drives it replays in sim
# exactly as it played; bad options and files are refused with status 2 before a window opens.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_env.sh"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# Runs, a held jump, a tap of the space key inside one frame's reach, a turn and a stop.
cat > "$out/play.json" <<'JSON'
{"events": [
  {"frame": 5, "axis": "MoveRL", "value": 1},
  {"frame": 40, "button": "Jump", "down": true},
  {"frame": 52, "button": "Jump", "down": false},
  {"frame": 90, "axis": "MoveRL", "value": -1},
  {"frame": 100, "key": "space", "down": true},
  {"frame": 101, "key": "space", "down": false},
  {"frame": 120, "axis": "MoveRL", "value": 0}
]}
JSON
game=(--scene 1 --level 0 --frames 150)

"$exe" sim "${game[@]}" --input "$out/play.json" --trace "$out/sim.jsonl" --settings-dir "$out/s1" 2>/dev/null
run "$exe" --replay "$out/play.json" "${game[@]}" --trace "$out/replay.jsonl" --settings-dir "$out/s2" >/dev/null
[ "$(wc -l < "$out/sim.jsonl")" -eq 125 ] || fail "sim wrote $(wc -l < "$out/sim.jsonl") lines, expected 125"
cmp -s "$out/sim.jsonl" "$out/replay.jsonl" || fail "the window's replay differs from sim: $(cmp "$out/sim.jsonl" "$out/replay.jsonl")"

run "$exe" --record "$out/rec.json" --input "$out/play.json" "${game[@]}" --settings-dir "$out/s3" > "$out/rec.txt"
grep -q "recorded 150 frames" "$out/rec.txt" || fail "no recording line: $(cat "$out/rec.txt")"
"$exe" sim "${game[@]}" --input "$out/rec.json" --trace "$out/rec.jsonl" --settings-dir "$out/s4" 2>/dev/null ||
  fail "sim refused the recording: $(cat "$out/rec.json")"
cmp -s "$out/sim.jsonl" "$out/rec.jsonl" || fail "the recording does not replay as played: $(cat "$out/rec.json")"

# Refused before any window opens.
echo '{"events": [{"frame": 0, "axis": "MoveRL", "vaule": 1}]}' > "$out/bad.json"
check() {  # expected message, then the arguments
  local expected="$1"
  shift
  local msg status=0
  msg="$("$exe" "$@" 2>&1)" || status=$?
  [ "$status" -eq 2 ] || fail "$* exit status $status, expected 2"
  grep -qF -- "$expected" <<<"$msg" || fail "$*: message '$msg', expected '$expected'"
}
check "--record needs a file" --record
check "--record and --replay cannot go together" --record "$out/a.json" --replay "$out/play.json"
check "leave out --input" --replay "$out/play.json" --input "$out/play.json"
check "leave out --size" --replay "$out/play.json" --size 640x360
check "$out/missing.json" --replay "$out/missing.json"
check "$out/bad.json: /events/0/vaule: unknown key" --replay "$out/bad.json"
check "cannot write the recording $out/no/such/dir/r.json" --record "$out/no/such/dir/r.json"

[ $fails -eq 0 ] && echo "record and replay checks passed"
exit $fails
