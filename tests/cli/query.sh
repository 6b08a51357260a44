#!/usr/bin/env bash
# quillmoth query, driven from outside on a small scene of its own.
set -u
exe="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
[ -f "$src/content/project.json" ] || fail "no project file under $src"

# Floor top at y = 0; a crate on it at x = 3; a water trigger at x = -5; a ball in the
# air; a deck under a parent; a block on the "Ignore Raycast" layer.
cat > "$tmp/scene.json" <<'JSON'
{"objects": [
  {"name": "Floor", "layer": "Level", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [20, 1, 4]}]},
  {"name": "Crate", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Water", "layer": "Water", "position": [-5, 0.5, 0],
   "components": [{"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": true}]},
  {"name": "Ball", "position": [0, 3, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
  {"name": "Platform", "position": [6, 2, 0],
   "children": [{"name": "Deck", "components": [{"type": "BoxCollider", "size": [2, 0.5, 2]}]}]},
  {"name": "Ghost", "layer": "Ignore Raycast", "position": [-2, 0.5, 0], "components": [{"type": "BoxCollider"}]}
]}
JSON

ask() { "$exe" query --scene "$tmp/scene.json" --query "$1"; }
expect() {  # expect QUERY OUTPUT
    local out
    out="$(ask "$1" 2>"$tmp/err")"
    local status=$?
    [ $status -eq 0 ] || fail "$1: exit $status: $(cat "$tmp/err")"
    [ "$out" = "$2" ] || fail "$1"$'\n  got:  '"$out"$'\n  want: '"$2"
}

expect '{"type": "raycast", "origin": [3, 5, 0], "direction": [0, -1, 0]}' \
  '[{"point":[3.0,1.0,0.0],"normal":[0.0,1.0,0.0],"distance":4.0,"collider":"Crate"}]'
expect '{"type": "raycast", "origin": [6, 5, 0], "direction": [0, -1], "distance": 10}' \
  '[{"point":[6.0,2.25,0.0],"normal":[0.0,1.0,0.0],"distance":2.75,"collider":"Platform/Deck"}]'
expect '{"type": "raycast", "origin": [3, 5, 0], "direction": [0, -1, 0], "distance": 3.5}' '[]'
# All hits in creation order; mask by layer names or number.
expect '{"type": "raycastAll", "origin": [3, 5, 0], "direction": [0, -1, 0]}' \
  '[{"point":[3.0,0.0,0.0],"normal":[0.0,1.0,0.0],"distance":5.0,"collider":"Floor"},{"point":[3.0,1.0,0.0],"normal":[0.0,1.0,0.0],"distance":4.0,"collider":"Crate"}]'
expect '{"type": "raycastAll", "origin": [3, 5, 0], "direction": [0, -1, 0], "mask": ["Level"]}' \
  '[{"point":[3.0,0.0,0.0],"normal":[0.0,1.0,0.0],"distance":5.0,"collider":"Floor"}]'
expect '{"type": "raycastAll", "origin": [3, 5, 0], "direction": [0, -1, 0], "mask": ["Default", "Water"]}' \
  '[{"point":[3.0,1.0,0.0],"normal":[0.0,1.0,0.0],"distance":4.0,"collider":"Crate"}]'
expect '{"type": "raycastAll", "origin": [-2, 5, 0], "direction": [0, -1, 0], "mask": 256}' \
  '[{"point":[-2.0,0.0,0.0],"normal":[0.0,1.0,0.0],"distance":5.0,"collider":"Floor"}]'
expect '{"type": "sphereCastAll", "origin": [0, 6, 0], "radius": 0.5, "direction": [0, -1, 0], "distance": 10}' \
  '[{"point":[0.0,0.0,0.0],"normal":[0.0,1.0,0.0],"distance":5.5,"collider":"Floor"},{"point":[0.0,3.5,0.0],"normal":[0.0,1.0,0.0],"distance":2.0,"collider":"Ball"}]'
expect '{"type": "capsuleCastAll", "p1": [3, 3, 0], "p2": [3, 4, 0], "radius": 0.5, "direction": [0, -1, 0], "distance": 5, "mask": ["Default"]}' \
  '[{"point":[3.0,1.0,0.0],"normal":[0.0,1.0,0.0],"distance":1.5,"collider":"Crate"}]'
# A ball already overlapping the crate's side: distance 0, normal against the motion.
expect '{"type": "sphereCastAll", "origin": [3.9, 0.5, 0], "radius": 0.5, "direction": [-1, 0, 0], "distance": 1, "mask": ["Default"]}' \
  '[{"point":[3.5,0.5,0.0],"normal":[1.0,0.0,0.0],"distance":0.0,"collider":"Crate"}]'
expect '{"type": "capsuleCast", "p1": [3, 3, 0], "p2": [3, 4, 0], "radius": 0.5, "direction": [0, -1, 0], "distance": 5}' 'true'
expect '{"type": "capsuleCast", "p1": [3, 3, 0], "p2": [3, 4, 0], "radius": 0.5, "direction": [0, 1, 0], "distance": 5}' 'false'
expect '{"type": "capsuleCast", "p1": [3, 3, 0], "p2": [3, 4, 0], "radius": 0.5, "direction": [0, -1, 0], "distance": 1.4}' 'false'
# Triggers: the project's rule leaves them out; "collide" takes them in.
expect '{"type": "checkCapsule", "p1": [-5, 1, 0], "p2": [-5, 2, 0], "radius": 0.3}' 'false'
expect '{"type": "checkCapsule", "p1": [-5, 1, 0], "p2": [-5, 2, 0], "radius": 0.3, "triggers": "collide"}' 'true'
expect '{"type": "checkCapsule", "p1": [-5, 1, 0], "p2": [-5, 2, 0], "radius": 0.3, "triggers": "ignore"}' 'false'
expect '{"type": "checkCapsule", "p1": [3, 1.1, 0], "p2": [3, 2, 0], "radius": 0.2}' 'true'
expect '{"type": "overlapSphere", "origin": [-5, 0.5, 0], "radius": 0.3}' '[]'
expect '{"type": "overlapSphere", "origin": [-5, 0.5, 0], "radius": 0.3, "triggers": "collide"}' '[{"collider":"Water"}]'
expect '{"type": "overlapSphere", "origin": [-3, 0.5, 0], "radius": 1.6, "triggers": "collide", "mask": "all"}' \
  '[{"collider":"Floor"},{"collider":"Water"},{"collider":"Ghost"}]'
expect '{"type": "raycastAll", "origin": [-5, 5, 0], "direction": [0, -1, 0], "triggers": "collide", "mask": ["Water"]}' \
  '[{"point":[-5.0,1.0,0.0],"normal":[0.0,1.0,0.0],"distance":4.0,"collider":"Water"}]'

# Bad queries: exit 2, one line on stderr, nothing on stdout.
bad() {  # bad QUERY EXPECTED-TEXT [SCENE]
    local out status
    out="$("$exe" query --scene "${3:-$tmp/scene.json}" --query "$1" 2>"$tmp/err")"
    status=$?
    [ $status -eq 2 ] || fail "$1: exit $status, expected 2"
    [ -z "$out" ] || fail "$1: printed on stdout: $out"
    [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "$1: message is not one line: $(cat "$tmp/err")"
    grep -qF -- "$2" "$tmp/err" || fail "$1: message '$(cat "$tmp/err")' lacks '$2'"
}
bad '{"type": "raycast", "origin": [0, 0, 0]' 'not valid JSON'
bad '[1, 2]' 'needs an object with a "type"'
bad '{"type": "rayCast", "origin": [0, 0, 0], "direction": [0, -1, 0]}' "unknown query type 'rayCast'"
bad '{"type": "raycast", "origin": [0, 0, 0]}' 'raycast needs "direction"'
bad '{"type": "sphereCastAll", "origin": [0, 0, 0], "direction": [0, -1, 0]}' 'sphereCastAll needs "radius"'
bad '{"type": "raycast", "origin": [0, 0, 0], "direction": [0, -1, 0], "mask": ["Nope"]}' "unknown layer 'Nope'"
bad '{"type": "raycast", "origin": [0, 0, 0], "direction": [0, -1, 0], "triggers": "maybe"}' '"triggers" must be'
bad '{"type": "raycast", "origin": [0, 0, 0], "direction": [0, -1, 0], "radious": 1}' 'unknown query key "radious"'
bad '{"type": "raycast", "origin": [0, "up", 0], "direction": [0, -1, 0]}' '"origin" must hold finite numbers'
bad '{"type": "raycast", "origin": [0, 0, 0], "direction": [0, -1, 0], "distance": 1e60}' '"distance" must be a finite number'
bad '{"type": "raycast", "origin": [0, 0, 0], "direction": [0, -1, 0]}' "cannot load scene" "$tmp/missing.json"
echo '{"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": "big"}]}]}' > "$tmp/broken.json"
bad '{"type": "raycast", "origin": [0, 0, 0], "direction": [0, -1, 0]}' "broken.json: /objects/0/components/0/radius" "$tmp/broken.json"
out="$("$exe" query --scene "$tmp/scene.json" 2>&1)"; [ $? -eq 2 ] || fail "missing --query should exit 2"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "missing --query message is not one line: $out"

[ $fails -eq 0 ] && echo "all query checks passed"
exit $fails
