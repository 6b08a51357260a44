#!/usr/bin/env bash
# The menu in the window, in Chinese and in English: the home panel and the options panel
# show their texts in the player's language. Compares the regions where the texts are
# (light pixels there, and different pictures in the two languages) and a region without
# text (the same picture in both).
# Arguments: the quillmoth executable and the source directory.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_env.sh"

cat > "$out/options.json" <<'JSON'
{"events": [{"frame": 575, "key": "down", "down": true}, {"frame": 577, "key": "down", "down": false},
            {"frame": 585, "key": "down", "down": true}, {"frame": 587, "key": "down", "down": false},
            {"frame": 595, "key": "return", "down": true}, {"frame": 597, "key": "return", "down": false}]}
JSON

for lang in 1 0; do
    dir="$out/settings-$lang"
    mkdir -p "$dir"
    echo "{\"floats\": {\"version\": 1.4}, \"ints\": {\"language\": $lang}}" > "$dir/settings.json"
    echo '{"player": {"id": "local", "name": "Tester", "signedIn": true}, "achievements": []}' > "$dir/profile.json"
    run "$exe" --screenshot "$out/home-$lang.png" --frames 620 --settings-dir "$dir" >/dev/null
    run "$exe" --screenshot "$out/options-$lang.png" --frames 640 --settings-dir "$dir" --input "$out/options.json" >/dev/null
done

region() { "$exe" --png-region "$1" "$2" "$3" "$4" "$5"; }
light() { region "$@" | sed 's/light=\([0-9]*\).*/\1/'; }
hash() { region "$@" | sed 's/.*hash=//'; }

fail() { echo "menu screenshots: $*"; exit 1; }

# Text regions: the home title, the start button, the options title, the graphics button.
check_text() {
    local picture="$1" what="$2"; shift 2
    for lang in 1 0; do
        n="$(light "$out/$picture-$lang.png" "$@")"
        [ "$n" -ge 60 ] || fail "$what shows no text in language $lang ($n light pixels)"
    done
    [ "$(hash "$out/$picture-1.png" "$@")" != "$(hash "$out/$picture-0.png" "$@")" ] ||
        fail "$what reads the same in Chinese and English"
}
check_text home "the home title" 200 85 880 90
check_text home "the start button" 460 265 360 50
check_text options "the options title" 200 120 880 60
check_text options "the graphics button" 460 225 360 50

# No text: the lower left corner of the home panel looks the same in both languages.
[ "$(hash "$out/home-1.png" 10 600 300 100)" = "$(hash "$out/home-0.png" 10 600 300 100)" ] ||
    fail "the corner without text differs between the languages"
echo "menu screenshots passed"
