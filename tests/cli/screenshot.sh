#!/usr/bin/env bash
# End-to-end: the window opens on the sample scene under a virtual X display, renders,
# and saves a screenshot that is a real picture of the expected size.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_env.sh"

run "$exe" --screenshot "$out/sample.png" --frames 30 --scene scenes/sample.json
"$exe" --check-png "$out/sample.png" 1280 720

# A phone-sized window gives a picture of that size too.
run "$exe" --screenshot "$out/phone.png" --frames 10 --size 640x360
"$exe" --check-png "$out/phone.png" 640 360

# Bad arguments are refused with status 2.
set +e
"$exe" --screenshot "$out/x.png" >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || { echo "expected status 2 without --frames, got $status"; exit 1; }
echo "screenshot check passed"
