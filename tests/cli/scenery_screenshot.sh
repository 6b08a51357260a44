#!/usr/bin/env bash
# End-to-end: every frame is dressed. In the sandbox, at the start of a level of each
# setting, and under a camera held over a level away from the character, the lower third of the picture (where the ground reaches down to
# the frame's edge, or the backdrop shows through a pit) is never a bare band of one colour:
# no colour covers half of it. Before the ground was drawn down, the sandbox's lower third
# was three quarters one dark colour.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
src="$2"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_env.sh"

# The share (in percent) of the lower third of a 1280 x 720 picture in its most common colour.
flat_share() {
    "$exe" --flat-png "$1" 0 480 1280 240 | awk '{ print int($(NF - 2) * 100 / $NF) }'
}
check() {
    local name="$1" share
    "$exe" --check-png "$out/$name.png" 1280 720 >/dev/null
    share="$(flat_share "$out/$name.png")"
    echo "$name: the lower third is $share% its most common colour"
    [ "$share" -lt 50 ] || { echo "$name: the lower third is a bare band"; exit 1; }
}

run "$exe" --screenshot "$out/sandbox.png" --frames 30 --scene scenes/sandbox.json
check sandbox

# Level starts of the forest (level 1), the caves (level 11) and, when the game has it, the
# night canopy (level 21).
for level in 0 10 20; do
    file="$(printf '%s/content/levels/level_%02d.json' "$src" $((level + 1)))"
    [ -f "$file" ] || continue
    run "$exe" --screenshot "$out/level$level.png" --frames 60 --scene 1 --level "$level"
    check "level$level"
done

# A camera held over level 1 at x 42, with no character: whatever lies there (ground, steps,
# a pit), the ground or the backdrop fills the view to the frame's edge.
cat > "$out/held.json" <<'JSON'
{"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [42, 2, -10],
   "components": [{"type": "Camera", "orthographicSize": 8, "backgroundColor": [0.08, 0.08, 0.14, 1]}]},
  {"name": "Setting: forest"},
  {"name": "Scenery", "position": [0, 0, 30], "components": [{"type": "SceneryBackdrop"}, {"type": "SceneryDressing"}]},
  {"prefab": "levels/level_01.json", "name": "Level 1"}
]}
JSON
run "$exe" --screenshot "$out/held.png" --frames 3 --scene "$out/held.json"
check held
echo "scenery screenshot check passed"
