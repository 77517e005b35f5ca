#!/usr/bin/env bash
# The Settings page end to end: lumora edit on a real X server (Xvfb), real
# key presses (xdotool) change a colour through the colour popup, an icon, a
# label and a number, and press OK; the saved record and the republished
# stylesheet must hold the changes and nothing else.
#   settings_page_e2e_test.sh LUMORA
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
lumora=$1
host=$(cd "$(dirname "$0")/../host/e2e" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e/e2e_lib.sh
source "$host/e2e_lib.sh"
# shellcheck source=host/e2e/xvfb_lib.sh
source "$host/xvfb_lib.sh"

run 0 new p.lum
# The same changes made with lumora set, to compare the published files with.
run 0 new expected.lum
run 0 set expected.lum shellColor=#FF0000 borderRadius=24 playIcon=play-circle \
  "queueTitle=Up next tonight"

# The keys, in the page's tab order from the font list: size list, border
# radius, dock padding, icon size, the six colour pickers, glass opacity,
# the eight icon lists (play first) and the label edits (queue title first).
timeout 60 "$lumora" edit p.lum >out 2>err &
pid=$!
focus Lumora
keys() {
  xdotool key --delay 60 "$@"
  sleep 0.2
}
keys ctrl+Tab                      # the Settings page, the focus in the font list
keys Tab Tab ctrl+a                # border radius
xdotool type --delay 30 24
keys Tab Tab Tab                   # past dock padding and icon size to "Base / contrast:"
keys space                         # the colour popup
keys Down Down                     # "More Colors...", then Black
keys Down Down Down Down Right Right Right Right Right  # row 4, column 5: Red
keys Return                        # accepted
keys Tab Tab Tab Tab Tab Tab Tab   # past the other pickers and glass opacity to "Play icon:"
keys Down                          # play becomes play-circle
keys Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a  # past the other icon lists to "Queue Title:"
xdotool type --delay 30 'Up next tonight'
keys Return                        # OK
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "lumora edit exited $status; stderr: $(cat err)"
has out "saved p.lum"

"$lumora" show p.lum >show
has show "    shellColor         #FF0000"
has show "    borderRadius       24"
has show "    playIcon           play-circle"
has show "    queueTitle         Up next tonight"
# What the keys passed over stays as it was.
has show "    glassColor         #161826"
has show "    glassOpacity       173"
has show "    pauseIcon          pause"
has show "    fontName           Inter"
has show "    fontSize           10"

"$lumora" publish p.lum after --quiet 2>/dev/null || fail "publish after the edit failed"
"$lumora" publish expected.lum expected --quiet 2>/dev/null || fail "publish of the reference failed"
has after/style.css "--bg: #FF0000;"
has after/style.css "--radius: 24px;"
has after/index.html "Up next tonight"
# Byte for byte what the same four changes made without the sheet publish.
cmp -s expected/style.css after/style.css ||
  fail "stylesheets differ: $(diff expected/style.css after/style.css | head -n 8)"
cmp -s expected/index.html after/index.html ||
  fail "pages differ: $(diff expected/index.html after/index.html | head -n 8)"

finish settings_page_e2e
