#!/usr/bin/env bash
# End-to-end tests of 'lumora icon' and 'lumora icons' with the real plug-in.
#   icon_e2e_test.sh LUMORA PLUGIN FONT_AWESOME_FILE
# FONT_AWESOME_FILE may be empty when the font is not installed; the checks
# that draw glyphs are then skipped.
set -uo pipefail
lumora=$1
plugin=$2
font=$3
lumora_cmd=("$lumora" --plugin "$plugin")
# shellcheck source=host/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

lines() {  # lines N: out has N lines
  [ "$(wc -l <out)" -eq "$1" ] || fail "expected $1 lines, got $(wc -l <out)"
}

first() {  # first TEXT: the first line of out is TEXT
  [ "$(head -n 1 out)" = "$1" ] || fail "expected first line '$1', got '$(head -n 1 out)'"
}

# Listings need no font file.
run 0 icons
lines 636
first "500px|f26e"
run 0 icons "Material Icons"
lines 932
first "3d rotation|e84d"
run 0 icons "GLYPHICONS halflings"
lines 260
[ ! -s err ] || fail "a built-in library gave a warning: $(cat err)"
# An unknown library is an unknown name like any other: status 1, nothing
# listed, the nearest library suggested.
run 2 icons "No Such Library"
[ ! -s out ] || fail "an unknown library listed: $(head -3 out)"
has err "lumora: no icon library is named 'No Such Library' (built in: Font Awesome,"
run 2 icons "Material Icon"
has err "did you mean Material Icons?"
mkdir -p lib/Stars lib/Empty
printf '{"icons": {"e006": {"name": "Star", "alias": "Favourite"}}}' >lib/Stars/stars.json
run 0 icons Stars --icon-library-folder lib
[ "$(cat out)" = "$(printf 'Star|e006\nFavourite|e006')" ] || fail "map file entries: $(cat out)"
run 0 icons Empty --icon-library-folder lib/
lines 94
[ ! -s err ] || fail "a library folder without a map file gave a warning: $(cat err)"
run 1 icons Stars --icon-library-folder missing
run 2 icons a b
run 2 icons --bogus

run 2 icon
run 2 icon play pause
mkdir nofont
run 1 icon play --font-awesome-folder nofont
run 1 icon play --font-awesome-folder missing

if [ -n "$font" ]; then
  folder=$(dirname "$font")
  run 0 icon play --font-awesome-folder "$folder"
  grep -q '^M[0-9]' out || fail "path data should start with M: $(head -c 80 out)"
  cp out play.txt
  run 0 icon play
  cmp -s out play.txt || fail "the font found by default draws play differently"
  run 2 icon Play --font-awesome-folder "$folder"
  grep -q "no Font Awesome icon is named 'Play'" err || fail "unknown name message: $(cat err)"
  grep -q "did you mean play, play-circle or youtube-play?" err || fail "no suggestion: $(cat err)"
  run 0 icon volume-up --font-awesome-folder "$folder" --svg volume.svg
  [ ! -s out ] || fail "--svg should print nothing"
  grep -q '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024" viewBox="0 0 1024 1024">' volume.svg ||
    fail "volume.svg lacks its svg element"
  grep -q '<path d="M' volume.svg || fail "volume.svg lacks its path"
  ls volume.svg.tmp-* >/dev/null 2>&1 && fail "a temporary file was left behind"
  run 1 icon play --font-awesome-folder "$folder" --svg missing/dir/play.svg
  # A damaged font file gives no outline and says so.
  mkdir damaged
  printf 'not a font' >damaged/fontawesome-webfont.ttf
  run 1 icon play --font-awesome-folder damaged
  grep -q "gave no outline" err || fail "damaged font message: $(cat err)"
fi

finish "icon e2e"
