#!/usr/bin/env bash
# The headless runner and the content checker, driven from outside as a user would.
set -u
exe="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# sim runs the sample scene, one trace line per physics step, steps counting from 1.
"$exe" sim --scene scenes/sample.json --frames 5 --frame-dt 0.02 --trace "$tmp/t.jsonl" \
  --settings-dir "$tmp/settings" --log "$tmp/log.txt" || fail "sim exit status $?"
[ "$(wc -l < "$tmp/t.jsonl")" -eq 5 ] || fail "expected 5 trace lines"
head -n 1 "$tmp/t.jsonl" | grep -q '"step":1' || fail "first step is not 1"
grep -q '"step":5,"time":0.1[,}]' "$tmp/t.jsonl" || fail "step 5 should be at time 0.1: $(tail -n1 "$tmp/t.jsonl")"

# Frames at 1/60 s: 60 frames are 1.0 s, 50 physics steps.
"$exe" sim --scene 0 --frames 60 --trace "$tmp/t60.jsonl" --settings-dir "$tmp/settings" || fail "sim by index"
[ "$(wc -l < "$tmp/t60.jsonl")" -eq 50 ] || fail "expected 50 steps in 60 frames"

# An input script is validated before the run.
echo '{"events": [{"frame": 0, "axis": "MoveRL", "value": 1}, {"frame": 1, "wiggle": 1}]}' > "$tmp/bad_input.json"
msg="$("$exe" sim --scene scenes/sample.json --input "$tmp/bad_input.json" --settings-dir "$tmp/settings" 2>&1)"
[ $? -eq 2 ] || fail "bad input script should exit 2"
echo "$msg" | grep -q "/events/1: unknown event" || fail "bad input message: $msg"

# Bad arguments: exit 2 with one line.
msg="$("$exe" sim --frames many 2>&1)"; [ $? -eq 2 ] || fail "bad --frames should exit 2"
[ "$(echo "$msg" | wc -l)" -eq 1 ] || fail "bad argument message is not one line: $msg"
"$exe" frobnicate > /dev/null 2>&1; [ $? -eq 2 ] || fail "unknown command should exit 2"
"$exe" sim --scene scenes/missing.json --settings-dir "$tmp/settings" > /dev/null 2>&1; [ $? -eq 2 ] || fail "missing scene should exit 2"
"$exe" --help | grep -q "usage: quillmoth" || fail "--help"

# check: the shipped content is clean; a broken file is named with the JSON path.
"$exe" check > "$tmp/check.txt" 2>&1 || fail "shipped content has problems: $(cat "$tmp/check.txt")"
cat > "$tmp/broken.json" <<'JSON'
{"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": "big"}]}]}
JSON
out="$("$exe" check "$tmp/broken.json" 2>&1)"
[ $? -eq 2 ] || fail "check of a broken file should exit 2"
echo "$out" | grep -q "broken.json: /objects/0/components/0/size: expected \[x, y, z\]" || fail "check message: $out"
echo '{"objects": [' > "$tmp/malformed.json"
out="$("$exe" check "$tmp/malformed.json" 2>&1)"; [ $? -eq 2 ] || fail "malformed JSON should exit 2"
echo "$out" | grep -q "malformed.json: /objects/0: malformed JSON" || fail "malformed message: $out"

[ $fails -eq 0 ] && echo "all command-line checks passed"
exit $fails
