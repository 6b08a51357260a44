#!/usr/bin/env bash
# The game scene run from outside: --level picks where play starts, progress goes to the
# settings directory, a bad level number is refused.
set -u
exe="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

"$exe" sim --scene 1 --level 2 --frames 30 --trace "$tmp/t.jsonl" --log "$tmp/log.txt" --settings-dir "$tmp/s" \
  --strict || fail "sim --level 2 exit status $?"
tail -n 1 "$tmp/t.jsonl" | grep -q '"level":2' || fail "play did not start at level 2: $(tail -n 1 "$tmp/t.jsonl")"
tail -n 1 "$tmp/t.jsonl" | grep -q '"nowlevel":2' || fail "nowlevel not stored"
grep -q '^info: SetIndex: 2$' "$tmp/log.txt" || fail "no SetIndex line: $(cat "$tmp/log.txt")"
grep -q '"nowlevel"' "$tmp/s/settings.json" || fail "progress not in the settings directory"

for bad in 31 -2 one 1.5; do
  msg="$("$exe" sim --scene 1 --level "$bad" --settings-dir "$tmp/s" 2>&1)"
  [ $? -eq 2 ] || fail "--level $bad should exit 2"
  echo "$msg" | grep -q -- "--level needs a level number from -1 to 30" || fail "--level $bad message: $msg"
done

[ $fails -eq 0 ] && echo "all level-flow command-line checks passed"
exit $fails
