#!/usr/bin/env bash
# lumora edit on a real X server (Xvfb), driven by real key presses
# (xdotool), as a user at the desktop would press them.
#   edit_e2e_test.sh LUMORA
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
lumora=$1
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e/e2e_lib.sh
source "$here/e2e_lib.sh"
# shellcheck source=host/e2e/xvfb_lib.sh
source "$here/xvfb_lib.sh"


edit_cmd=("$lumora" edit p.lum)

titles() { "$lumora" track p.lum list | sed -n 's/^[0-9]*\. \([^|]*\) |.*/\1/p' | tr '\n' ',' ; }

run 0 new p.lum
cp p.lum before

# Esc, and Cancel after changes, leave the file byte for byte as it was.
edit 0 Escape
cmp -s before p.lum || fail "Esc changed the project"
has out "p.lum unchanged"
edit 0 alt+m Tab Tab Tab Tab Tab Tab Tab Tab Return
cmp -s before p.lum || fail "Cancel after Remove All changed the project"

# The first arrow selects the first row, Alt+D moves it down, Enter is OK.
edit 0 Down alt+d Return
has out "saved p.lum"
[ "$(titles)" = "Soft Focus,Midnight Drive,The Most Elegant Girl in the World,A Thousand Elegant Things,Elegant Simplicity," ] ||
  fail "Move Down gave $(titles)"

# Add through its mnemonic: the focus starts in Filename, Tab follows the
# template, Enter is the Track dialog's OK and Ctrl+Enter the sheet's.
edit 0 alt+a @Track =/music/new.mp3 Tab Tab =new.png Tab Tab =New Tab =Someone Tab =Energy \
  Return @Lumora ctrl+Return
"$lumora" track p.lum list >list
has list "6. New | Someone | Energy"
has list "   media  /music/new.mp3"
has list "   cover  new.png"

# Alt+E edits the selected row; Ctrl+Enter presses OK even from a button.
edit 0 End alt+e @Track Tab Tab Tab Tab ctrl+a =Renamed Return @Lumora alt+u ctrl+Return
"$lumora" track p.lum list >list
has list "5. Renamed | Someone | Energy"

# Ctrl+Tab shows the Settings page, where the Tracks page's mnemonics do
# nothing; Ctrl+Page Up comes back, Ctrl+Page Down and Ctrl+Shift+Tab too.
cp p.lum before
edit 0 ctrl+Tab alt+m ctrl+Return
cmp -s before p.lum || fail "Alt+M reached the hidden Tracks page"
edit 0 ctrl+Next ctrl+Prior ctrl+Next ctrl+shift+Tab alt+m ctrl+Return
[ "$("$lumora" track p.lum list)" = "(no tracks)" ] || fail "Remove All did not empty the playlist: $(titles)"

# The sheet works from the project's folder wherever lumora runs: the Track
# dialog's Browse starts there, so a bare name picked in it lands beside the
# project; and Help still finds the manual beside a plug-in named by a
# relative path. A stand-in xdg-open records what the desktop was asked to
# open.
mkdir -p sub bin
"$lumora" new sub/p.lum >/dev/null
"$lumora" track sub/p.lum remove --all >/dev/null
# shellcheck disable=SC2016 # the script's own $1, not ours
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$work" >bin/xdg-open
chmod +x bin/xdg-open
plugin=$(realpath --relative-to=. "$(dirname "$lumora")/Lumora.cvx64")
edit_cmd=(env PATH="$work/bin:$PATH" "$lumora" --plugin "$plugin" edit sub/p.lum)
edit 0 alt+a @Track Tab Return @Open =picked.mp3 Return @Track shift+Tab Return \
  @Lumora alt+m Tab Tab Tab Tab Tab Tab Tab Tab Tab space Escape
"$lumora" track sub/p.lum list >list
cmp -s list - <<<"(no tracks)" || fail "Escape after Help saved the project: $(cat list)"
has opened "file://$(dirname "$(realpath "$lumora")")/Lumora.pdf"
edit 0 alt+a @Track Tab Return @Open =picked.mp3 Return @Track shift+Tab Return @Lumora Return
"$lumora" track sub/p.lum list >list
has list "   media  $work/sub/picked.mp3"
edit_cmd=("$lumora" edit p.lum)

# A lock file removed while the sheet is open lets another command change
# the project at once; OK then writes nothing over that change and keeps
# the sheet's result beside the project, so that neither is lost.
"$lumora" track p.lum add --media kept.mp3 --title Kept >/dev/null
rm -f p.edited.lum
edit 1 '!rm p.lum.lock' \
  '!"$lumora" track p.lum add --media meanwhile.mp3 --title Meanwhile >meanwhile.out 2>&1' \
  @Lumora alt+m ctrl+Return
has meanwhile.out "added track"
has err "lumora: not saving p.lum: its lock file p.lum.lock was removed or replaced"
has err "; the sheet's changes are kept in p.edited.lum"
[ "$(wc -l <err)" -eq 1 ] || fail "expected one line on stderr, got: $(cat err)"
"$lumora" track p.lum list >list
has list "2. Meanwhile"
[ "$("$lumora" track p.edited.lum list)" = "(no tracks)" ] ||
  fail "the kept sheet's result is not the emptied playlist"
# A second refusal keeps its result under a name of its own.
edit 1 '!touch -d 2001-01-01 p.lum' @Lumora alt+m ctrl+Return
has err "lumora: not saving p.lum: it changed since this command read it"
has err "the sheet's changes are kept in p.edited-2.lum"
has list "2. Meanwhile"
cmp -s list <("$lumora" track p.lum list) || fail "a refused save changed p.lum"

# Without a display: one line, status 1, the file untouched.
cp p.lum before
DISPLAY= "$lumora" edit p.lum >out 2>err
[ $? -eq 1 ] || fail "lumora edit without a display did not exit 1"
[ "$(wc -l <err)" -eq 1 ] || fail "expected one line on stderr, got: $(cat err)"
has err "lumora: cannot open the property sheet: no display"
cmp -s before p.lum || fail "lumora edit without a display changed the project"
run 2 edit
run 0 edit --help
has out "usage: lumora edit PROJECT"

finish edit_e2e
