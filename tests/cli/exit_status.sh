#!/usr/bin/env bash
# Failures must end with a message and a non-zero status, never as a crash or as success:
# arguments no type can hold, unreadable scenes, a missing content folder, output that
# cannot be written.
set -u
exe="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
settings=(--settings-dir "$tmp/settings")

# expect STATUS MESSAGE-PART -- COMMAND...: the status and a message naming the fault.
expect() {
    local status="$1" part="$2"
    shift 3
    local err
    err="$("$@" 2>&1)"
    local got=$?
    [ "$got" -eq "$status" ] || fail "$* exited $got, expected $status ($err)"
    echo "$err" | grep -qF -- "$part" || fail "$*: message lacks '$part': $err"
}

echo '{"objects": [' > "$tmp/unparseable.json"
echo '{"objects": [{"name": "A", "colour": 1}]}' > "$tmp/warns.json"

expect 2 "no scene with build index 99999999999" -- "$exe" sim --scene 99999999999 "${settings[@]}"
expect 2 "no scene with build index 7" -- "$exe" sim --scene 7 "${settings[@]}"
expect 2 "--frames needs a whole number" -- "$exe" sim --scene 0 --frames 1e300
expect 2 "--frames needs a whole number" -- "$exe" sim --scene 0 --frames 2.5
expect 2 "--frame-dt needs seconds" -- "$exe" sim --scene 0 --frame-dt nan
expect 2 "--size needs WIDTHxHEIGHT" -- "$exe" --size 99999999999x720
# An unparseable scene is a failure even without --strict; a scene with problems runs.
expect 2 "unparseable.json: /objects/0: malformed JSON" -- "$exe" sim --scene "$tmp/unparseable.json" --frames 1 "${settings[@]}"
"$exe" sim --scene "$tmp/warns.json" --frames 1 "${settings[@]}" 2>/dev/null || fail "a scene with problems should run"
# Checking nothing is not success.
expect 2 "not a content folder" -- env QUILLMOTH_CONTENT_DIR="$tmp/nowhere" "$exe" check
# A trace, log or output that cannot be written (a full disk).
if [ -w /dev/full ]; then
    expect 2 "cannot write trace file /dev/full: No space left on device" -- \
        "$exe" sim --scene 0 --frames 30 --trace /dev/full "${settings[@]}"
    expect 2 "cannot write log file /dev/full" -- "$exe" sim --scene "$tmp/warns.json" --frames 1 --log /dev/full "${settings[@]}"
    err="$("$exe" check 2>&1 >/dev/full)"; [ $? -eq 2 ] || fail "check into a full disk should exit 2"
    echo "$err" | grep -q "cannot write the output" || fail "full-disk output message: $err"
fi

[ $fails -eq 0 ] && echo "all exit-status checks passed"
exit $fails
