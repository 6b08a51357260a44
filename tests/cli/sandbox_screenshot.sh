#!/usr/bin/env bash
# End-to-end: the sandbox under a virtual X display with the character running right and
# jumping; the frame saved mid-jump is a real picture, not one colour. The same input run
# headless confirms that the character is in the air and rising at that frame.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_env.sh"

# Run right from frame 30, press jump at frame 60: frame 72 is 12 frames into the jump.
cat > "$out/jump.json" <<'JSON'
{"events": [
  {"frame": 30, "axis": "MoveRL", "value": 1},
  {"frame": 60, "button": "Jump", "down": true},
  {"frame": 75, "button": "Jump", "down": false}
]}
JSON

run "$exe" --screenshot "$out/jump.png" --frames 72 --scene scenes/sandbox.json --input "$out/jump.json" --overlay
"$exe" --check-png "$out/jump.png" 1280 720

"$exe" sim --scene scenes/sandbox.json --frames 72 --input "$out/jump.json" --trace "$out/trace.jsonl" \
    --settings-dir "$out/settings" >/dev/null
last="$(tail -n 1 "$out/trace.jsonl")"
case "$last" in
    *'"grounded":false'*) ;;
    *) echo "the character is not in the air at the screenshot's frame: $last"; exit 1 ;;
esac
vy="$(sed -E 's/.*"vel":\[[^,]*,([^]]*)\].*/\1/' <<<"$last")"
awk -v vy="$vy" 'BEGIN { exit !(vy > 0) }' || { echo "the character is not rising (vertical velocity $vy)"; exit 1; }
echo "sandbox screenshot check passed"
