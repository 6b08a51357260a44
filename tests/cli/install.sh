#!/usr/bin/env bash
# `cmake --install` lays the game out as a desktop expects, and the installed program finds
# its own content from wherever it is started: moved to another prefix too, or where
# QUILLMOTH_CONTENT_DIR says (and says so when that is wrong). Scene paths on the command
# line are read from the working directory first.
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$(realpath "$1")"
src="$(realpath "$2")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install: $*"; exit 1; }
export QUILLMOTH_SETTINGS_DIR="$tmp/settings"
unset QUILLMOTH_CONTENT_DIR

cmake --install "$(dirname "$exe")" --prefix "$tmp/prefix" >/dev/null
id=org.quillmoth.Quillmoth
for f in bin/quillmoth share/quillmoth/content/project.json share/quillmoth/content/scenes/menu.json \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/256x256/apps/$id.png; do
    [ -e "$tmp/prefix/$f" ] || fail "$f is not installed"
done
"$exe" --check-png "$tmp/prefix/share/icons/hicolor/256x256/apps/$id.png" 256 256 >/dev/null || fail "the icon is no picture"
grep -qx 'Exec=quillmoth' "$tmp/prefix/share/applications/$id.desktop" || fail "the desktop entry does not start quillmoth"
grep -qx "Icon=$id" "$tmp/prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$tmp/prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "the AppStream metadata is not valid"
fi

# The installed content is the one played: a broken scene put there is what check finds.
mv "$tmp/prefix" "$tmp/moved"
echo '{"objects": [' > "$tmp/moved/share/quillmoth/content/scenes/broken.json"
out="$(cd / && "$tmp/moved/bin/quillmoth" check 2>&1)" && fail "check passed over the installed broken scene"
echo "$out" | grep -q 'broken.json' || fail "check did not read the installed content: $out"
rm "$tmp/moved/share/quillmoth/content/scenes/broken.json"
(cd / && "$tmp/moved/bin/quillmoth" sim --scene 0 --frames 3 >/dev/null 2>&1) || fail "the moved install does not run the menu"

# A wrong QUILLMOTH_CONTENT_DIR is named, not replaced by another copy.
set +e
msg="$(QUILLMOTH_CONTENT_DIR="$tmp/nowhere" "$tmp/moved/bin/quillmoth" sim --scene 0 --frames 1 2>&1 >/dev/null)"
status=$?
set -e
[ "$status" = 2 ] || fail "a wrong QUILLMOTH_CONTENT_DIR gave status $status"
echo "$msg" | grep -q "QUILLMOTH_CONTENT_DIR is $tmp/nowhere" || fail "the message does not name the place: $msg"
QUILLMOTH_CONTENT_DIR="$src/content" "$tmp/moved/bin/quillmoth" sim --scene 2 --frames 2 >/dev/null 2>&1 ||
    fail "QUILLMOTH_CONTENT_DIR was not used"

# Scene paths: from the working directory first, else the content's; indexes stay indexes.
(cd "$src" && "$exe" sim --scene content/scenes/tutorial.json --frames 2 --trace "$tmp/a.jsonl" >/dev/null 2>&1) ||
    fail "a path from the working directory is not found"
grep -q '"scene":2' "$tmp/a.jsonl" || fail "the tutorial read from the working directory lost its build index"
mkdir -p "$tmp/work"
echo '{"objects": [{"name": "Here"}]}' > "$tmp/work/here.json"
(cd "$tmp/work" && "$exe" sim --scene here.json --frames 2 >/dev/null 2>&1) || fail "a scene in the working directory is not found"
(cd "$tmp/work" && "$exe" sim --scene scenes/sandbox.json --frames 2 >/dev/null 2>&1) || fail "a content path no longer works"
echo "install passed"
