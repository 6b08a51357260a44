#!/usr/bin/env bash
# End-to-end: the window opens on the sample scene under a virtual X display, renders,
# and saves a screenshot that is a real picture of the expected size.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The display stack (D-Bus, the GL driver) keeps allocations for the life of the process;
# in sanitizer builds they are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

run() {
    if [ -n "${DISPLAY:-}" ] && [ -z "${QM_FORCE_XVFB:-}" ]; then
        "$@"
    else
        command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (install xvfb and xauth)"; exit 1; }
        xvfb-run -a -s "-screen 0 1280x720x24" "$@"
    fi
}

# Software GL is enough; force it so a headless machine never looks for a GPU.
export LIBGL_ALWAYS_SOFTWARE=1
export QUILLMOTH_SETTINGS_DIR="$out/settings"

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
