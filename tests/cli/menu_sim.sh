#!/usr/bin/env bash
# `sim --scene 0` runs the menu headless through scene loads: the splash, Home, a new game
# in the game scene, the pause panel (time scale 0), back to the menu's Home. The trace
# shows it in its "scene", "panel", "focus" and "timeScale" fields.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "menu sim: $*"; exit 1; }

mkdir -p "$tmp/settings"
echo '{"player": {"id": "local", "name": "Tester", "signedIn": true}, "achievements": []}' > "$tmp/settings/profile.json"
cat > "$tmp/input.json" <<'JSON'
{"events": [
  {"frame": 560, "key": "return", "down": true}, {"frame": 562, "key": "return", "down": false},
  {"frame": 800, "key": "escape", "down": true}, {"frame": 802, "key": "escape", "down": false},
  {"frame": 830, "pointer": [640, 460], "down": true}, {"frame": 832, "pointer": [640, 460], "down": false}
]}
JSON
"$exe" sim --scene 0 --frames 1100 --input "$tmp/input.json" --trace "$tmp/trace.jsonl" \
    --settings-dir "$tmp/settings" --log "$tmp/log.txt" || fail "the run failed"
t="$tmp/trace.jsonl"
grep '"scene":0' "$t" | grep '"focus":"Menu/Home/Start"' >/dev/null || fail "Home never had the focus on Start"
# A new game opens with the sky flight, before any level is current.
grep '"scene":1' "$t" | grep '"panel":""' | grep '"sky":"opening"' >/dev/null || fail "the new game never started in the game scene"
grep '"panel":"GamePanel"' "$t" | grep '"timeScale":0.0' >/dev/null || fail "the pause panel never stopped the game"
tail -n 1 "$t" | grep '"scene":0' | grep '"panel":"Home"' >/dev/null || fail "the main menu button did not lead back Home"
echo "menu sim passed"
