#!/usr/bin/env bash
# End-to-end: a landing shows dust at the character's feet. The character drops onto a dark
# floor in front of a fixed camera; the frame a few frames after it touches down is compared
# with the same run whose landing burst emits nothing: the pictures differ only around the
# feet, where many pixels are brighter.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
src="$2"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_env.sh"

cat > "$out/drop.json" <<'JSON'
{"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
   "components": [{"type": "Camera", "orthographicSize": 4, "backgroundColor": [0.02, 0.02, 0.05, 1]}]},
  {"name": "Floor", "layer": "Level", "position": [0, -0.5], "scale": [40, 1, 1],
   "components": [{"type": "BoxCollider"}, {"type": "BoxVisual", "style": "Plain", "color": [0.06, 0.06, 0.1, 1]}]},
  {"prefab": "prefabs/player.json", "position": [0, 5]},
  {"name": "theManager", "components": [
    {"type": "theManager", "controll": {"ref": "theManager", "component": "Controll"}},
    {"type": "Controll", "JoystickScript": {"ref": "theManager", "component": "OnScreenJoystick"}},
    {"type": "OnScreenJoystick"},
    {"type": "DebugStartPlay"}]}
]}
JSON

# The same content, but the landing burst emits no particles.
cp -r "$src/content" "$out/plain"
sed -i 's/"m_EmissionCount": 14}/"m_EmissionCount": 0}/' "$out/plain/prefabs/player.json"
grep -q '"m_EmissionCount": 0}' "$out/plain/prefabs/player.json" || { echo "the landing burst was not found"; exit 1; }

# The landing: the first grounded step of the fall; its frame (60 frames, 50 steps a second).
"$exe" sim --scene "$out/drop.json" --frames 60 --trace "$out/trace.jsonl" --settings-dir "$out/settings" >/dev/null
step="$(grep -m 1 -n '"grounded":true' "$out/trace.jsonl" | cut -d: -f1 || true)"
[ -n "$step" ] && [ "$step" -gt 5 ] || { echo "the character did not fall and land (step '$step')"; exit 1; }
frame=$(( (step * 6 + 4) / 5 + 6 ))

run "$exe" --screenshot "$out/dust.png" --frames "$frame" --scene "$out/drop.json"
QUILLMOTH_CONTENT_DIR="$out/plain" run "$exe" --screenshot "$out/plain.png" --frames "$frame" --scene "$out/drop.json"
"$exe" --check-png "$out/dust.png" 1280 720

# The feet stand at world (0, 0): on screen (640, 540) at 90 pixels a unit.
read -r _ _ inside _ _ outside < <("$exe" --diff-png "$out/dust.png" "$out/plain.png" 460 420 360 140 | tr -d ',')
echo "landing at step $step, frame $frame: $inside pixels brighter around the feet, $outside differing elsewhere"
[ "$inside" -ge 150 ] || { echo "too little dust around the feet"; exit 1; }
[ "$outside" -le 20 ] || { echo "the pictures differ away from the feet"; exit 1; }
echo "landing dust screenshot check passed"
