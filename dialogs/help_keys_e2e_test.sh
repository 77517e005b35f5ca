#!/usr/bin/env bash
# Help and the keys of the Track dialog through lumora edit on a real X
# server (Xvfb), real key presses (xdotool): F1 opens the manual on both
# pages and in the Track dialog, where Ctrl+Enter is OK even from a button;
# what the desktop's opener prints stays out of lumora's output; with no
# opener at all, Help says so in a message box.
#   help_keys_e2e_test.sh LUMORA
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
lumora=$(realpath "$1")
host=$(cd "$(dirname "$0")/../host/e2e" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e/e2e_lib.sh
source "$host/e2e_lib.sh"
# shellcheck source=host/e2e/xvfb_lib.sh
source "$host/xvfb_lib.sh"

manual="file://$(dirname "$lumora")/Lumora.pdf"
run 0 new p.lum

# Dialogs that open from a key press take a moment longer to show.
step_pause=0.3

# A stand-in opener that notes what it was asked to open and talks on both
# of its outputs, as openers do when they find no viewer.
mkdir -p bin empty
# shellcheck disable=SC2016 # the script's own $1, not ours
printf '#!/bin/sh\necho "$1" >>"%s/opened"\necho opener-stdout\necho opener-stderr >&2\n' \
  "$work" >bin/xdg-open
chmod +x bin/xdg-open

# F1 on the Tracks page, on the Settings page and in the Track dialog; then
# a track typed in, Ctrl+Enter from the Browse button, Ctrl+Enter in the
# sheet.
edit_cmd=(env PATH="$work/bin:$PATH" "$lumora" edit p.lum)
edit 0 F1 ctrl+Tab F1 ctrl+Prior alt+a @Track F1 =/music/keys.mp3 Tab Tab =keys.png Tab \
  ctrl+Return @Lumora ctrl+Return
has out "saved p.lum"
"$lumora" track p.lum list >tracks
has tracks "   media  /music/keys.mp3"
has tracks "   cover  keys.png"
[ "$(grep -cxF "$manual" opened 2>/dev/null)" = 3 ] ||
  fail "expected the manual opened 3 times ($manual); got: $(cat opened 2>/dev/null)"
if grep -q opener- out err; then fail "the opener's output reached lumora's: $(cat out err)"; fi

# With no opener on PATH, Help and F1 show a message; OK on it leaves the
# sheet or dialog as it was.
cp p.lum before
edit_cmd=(env PATH="$work/empty" "$lumora" edit p.lum)
edit 0 F1 @Help Return @Lumora alt+a @Track F1 @Help Return @Track Escape @Lumora Escape
cmp -s before p.lum || fail "Help without an opener changed the project"
has out "p.lum unchanged"
[ -s err ] && fail "lumora wrote on stderr: $(cat err)"

finish help_keys_e2e
