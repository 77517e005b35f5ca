#!/usr/bin/env bash
# End-to-end tests of the lumora command on real project files.
#   e2e_test.sh GROUP LUMORA FAKE_PLUGIN
# GROUP is one of: help info plugin new show set page track damaged lock
# relock strays limits special.
# Every check compares what lumora prints, its exit status and, for a command
# that must fail, that the project file is byte for byte unchanged.
set -uo pipefail
group=$1
lumora=$2
fake_plugin=$3
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

lacks() {
  ! grep -qF -- "$2" "$1" || fail "did not expect '$2' in $1 of the last command"
}

# unchanged_by STATUS ARGS...: the command fails with STATUS and leaves the
# project (the first argument after the command name) as it was.
unchanged_by() {
  local want=$1
  local project=$3
  shift
  cp "$project" before
  run "$want" "$@"
  cmp -s before "$project" || fail "lumora $* changed $project"
  ls "$project".tmp-* >/dev/null 2>&1 && fail "lumora $* left a temporary file behind"
}

# craft IN OUT EDIT...: a project that lumora would not write (see e2e_project.py)
craft() {
  python3 "$here/e2e_project.py" "$@" || fail "could not craft $2"
}

reseal() {  # reseal FILE: rewrites the checksum after a deliberate change
  python3 - "$1" <<'PY'
import sys, zlib
p = sys.argv[1]
b = open(p, "rb").read()[:-4]
open(p, "wb").write(b + zlib.crc32(b).to_bytes(4, "little"))
PY
}

case "$group" in
help)
  run 0 --help
  for c in info new show set track page help; do has out "  $c "; done
  run 0 set --help
  has out "usage: lumora set PROJECT FIELD=VALUE..."
  run 0 track p.lum list --help
  has out "lumora track PROJECT move N up|down"
  run 2
  run 2 frobnicate
  has err "unknown command 'frobnicate'"
  run 2 --bogus info
  run 2 info extra
  # help says what --help says, and needs no plug-in to say it.
  "$lumora" --help >general
  run 0 help
  cmp -s out general || fail "lumora help differs from lumora --help"
  has out "  track       list, add, import and edit the playlist"
  "$lumora" track --help >usage
  run 0 --plugin "$work/missing.cvx64" help track
  cmp -s out usage || fail "lumora help track differs from lumora track --help"
  run 2 help frobnicate
  has err "unknown command 'frobnicate'"
  run 2 help set page
  ;;
info)
  run 0 info
  has out "description     Bottom player is an audio player with playlist."
  has out "toolbar text    Lumora"
  has out "version         11"
  has out "minimum size    280 x 120"
  has out "display mode    3"
  has out "font library    (none)"
  has out "toolbar bitmap  16 x 16, 24 bits per pixel"
  ;;
plugin)
  run 1 --plugin "$work/missing.cvx64" info
  has err "missing.cvx64: no such file"
  echo "not a library" >fake.cvx64
  run 1 --plugin fake.cvx64 info
  has err "cannot load plug-in fake.cvx64"
  run 1 --plugin "$fake_plugin" info
  has err "export DeleteExtensionObject is missing"
  LUMORA_PLUGIN="$work/from-env.cvx64" run 1 info
  has err "from-env.cvx64"
  # --plugin wins over the variable.
  LUMORA_PLUGIN="$work/from-env.cvx64" run 0 --plugin "$(dirname "$lumora")/Lumora.cvx64" info
  ;;
new)
  run 0 new p.lum
  has out "created p.lum with player object lumora1"
  unchanged_by 1 new p.lum
  has err "p.lum already exists (use --force to replace it)"
  "$lumora" track p.lum remove --all >/dev/null
  run 0 new p.lum --force
  "$lumora" track p.lum list >out
  has out "5. Elegant Simplicity"
  run 1 new "$work/no/such/folder/p.lum"
  has err "cannot write"
  mkdir folder.lum
  run 1 new folder.lum --force
  run 2 new
  run 2 new a.lum b.lum
  # --empty starts a project for the user's own tracks; publish warns of a
  # playlist that holds nothing but the sample tracks, and only of that.
  run 0 new own.lum --empty
  has out "created own.lum with player object lumora1 (0 tracks)"
  "$lumora" show own.lum >out
  has out "  playlist (0 tracks)"
  run 0 publish p.lum site --dry-run
  has err "lumora: warning: lumora1 plays only the sample tracks of a new project"
  "$lumora" track p.lum remove 1 2 >/dev/null
  run 0 publish p.lum site --dry-run
  has err "plays only the sample tracks"
  "$lumora" track p.lum add --media https://example.org/mine.mp3 >/dev/null
  "$lumora" track own.lum add --media https://example.org/mine.mp3 >/dev/null
  for project in p.lum own.lum; do
    run 0 publish "$project" site --dry-run
    lacks err "sample tracks"
  done
  ;;
show)
  "$lumora" new p.lum >/dev/null
  run 0 show p.lum
  has out "title        Lumora demo"
  has out "breakpoints  768 480"
  has out "js|js mp3|media"
  has out "object lumora1"
  has out "    objectId           1"
  has out "    fontName           Inter"
  has out "    shellColor         #070812"
  has out "    glassOpacity       173"
  has out "    iconLibrary        Font Awesome"
  has out "  playlist (5 tracks)"
  has out "    1. Midnight Drive | "
  has out "    -1     10|24|0|0|42|0  (base layout)"
  run 0 show p.lum --json
  has out '"elementId": "lumora1"'
  has out '"glassOpacity": 173'
  has out '"shellColor": "#070812"'
  has out '"title": "Midnight Drive"'
  has out '"-1": "10|24|0|0|42|0"'
  python3 -c 'import json,sys; d=json.load(open("out")); assert d["objects"][0]["settings"]["fontSize"] == 10' ||
    fail "show --json is not the expected JSON"
  run 2 show
  run 2 show p.lum --yaml
  ;;
set)
  "$lumora" new p.lum >/dev/null
  run 0 set p.lum glassOpacity=300 shellColor=#7dd3fc "queueTitle=Next up" iconSize=10 borderRadius=500
  has out "glassOpacity = 255 (limited from 300)"
  has out "shellColor = #7DD3FC"
  has out "queueTitle = Next up"
  has out "iconSize = 28 (limited from 10)"
  has out "borderRadius = 500"
  "$lumora" show p.lum >out
  has out "    glassOpacity       255"
  has out "    queueTitle         Next up"
  has out "    -1     10|24|0|0|28|0  (base layout)"
  run 0 set p.lum --breakpoint 768 fontSize=14
  "$lumora" show p.lum >out
  has out "    768    14|24|0|0|28|0"
  has out "    -1     10|24|0|0|28|0  (base layout)"
  # The base layout is edited from its own entry, not from the last one.
  run 0 set p.lum dockPadding=30
  "$lumora" show p.lum >out
  has out "    -1     10|30|0|0|28|0  (base layout)"
  ln -s p.lum link.lum
  run 0 set link.lum glassBlur=7
  [ -L link.lum ] || fail "set replaced the symbolic link instead of its file"
  "$lumora" show p.lum >out
  has out "    glassBlur          7"
  unchanged_by 2 set p.lum glassBlur=5 bogusField=1
  has err "unknown field 'bogusField'"
  unchanged_by 2 set p.lum iconSize=12px
  has err "iconSize expects a whole number, not '12px'"
  unchanged_by 2 set p.lum iconSize=
  unchanged_by 2 set p.lum iconSize=99999999999
  unchanged_by 2 set p.lum shellColor=reddish
  has err "shellColor expects a colour as #RRGGBB, #RGB or a CSS colour name"
  unchanged_by 2 set p.lum shellColor=#12345
  unchanged_by 2 set p.lum iconLibrary=Other
  has err "field 'iconLibrary' cannot be set"
  unchanged_by 2 set p.lum fontSize=1 fontSize=2
  unchanged_by 2 set p.lum "$(printf 'fontName=\xff')"
  unchanged_by 2 set p.lum
  unchanged_by 2 set p.lum glassBlur
  unchanged_by 2 set p.lum glassBlur=1 --breakpoint wide
  unchanged_by 1 set p.lum glassBlur=1 --object lumora9
  # An icon no table holds would publish a blank button: refused, with the
  # nearest names; the whole command then changes nothing.
  unchanged_by 2 set p.lum glassBlur=9 playIcon=plya
  has err "playIcon: no Font Awesome icon is named 'plya' (did you mean play, plug or plus?"
  unchanged_by 2 set p.lum muteIcon=Volume-Off
  has err "did you mean volume-off,"
  unchanged_by 2 set p.lum nextIcon=
  run 0 set p.lum playIcon=play-circle
  has out "playIcon = play-circle"
  # A font size the Settings page does not list is kept, with a warning.
  run 0 set p.lum fontSize=17
  has out "fontSize = 17"
  has err "warning: fontSize 17 is kept, but the Settings page offers only 6, 7, 8,"
  run 0 set p.lum fontSize=18
  [ ! -s err ] || fail "fontSize 18 gave a warning: $(cat err)"
  # Values for a width the page has no breakpoint for would never be
  # published: kept, with a warning; a width no breakpoint can have is a
  # usage error.
  run 0 set p.lum --breakpoint 768 fontSize=12
  [ ! -s err ] || fail "the page's own breakpoint gave a warning: $(cat err)"
  run 0 set p.lum --breakpoint 900 fontSize=12
  has err "lumora: warning: the page has no breakpoint 900 (it has 768 480; see 'lumora page')"
  # The warning comes before anything changes: a command that then fails
  # on a value, or a sheet that cannot open, has already said it.
  cp p.lum before
  "$lumora" set p.lum --breakpoint 900 iconSize=12px >out 2>err
  [ $? -eq 2 ] || fail "a bad value with --breakpoint 900 did not exit 2"
  head -1 err | grep -qF "warning: the page has no breakpoint 900" ||
    fail "no warning before the set failed: $(cat err)"
  cmp -s before p.lum || fail "a refused set changed the project"
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$lumora" edit p.lum --breakpoint 900 \
    >out 2>err
  [ $? -eq 1 ] || fail "edit without a display did not exit 1"
  head -1 err | grep -qF "warning: the page has no breakpoint 900" ||
    fail "no warning before the sheet would open: $(cat err)"
  for width in 0 -5 10001; do
    unchanged_by 2 set p.lum fontSize=12 --breakpoint "$width"
    has err "--breakpoint expects a width from 1 to 10000 pixels, not '$width'"
  done
  # A glass thinner than the texts need is kept, and published at the
  # least opacity at which they read, with a note that says so; colours
  # that would not read on any glass are kept, with a warning that names
  # both and the ratio; a command that sets no colour repeats nothing.
  run 0 set p.lum glassOpacity=10
  has out "glassOpacity = 10"
  [ "$(cat err)" = "lumora: note: glassOpacity 10 is raised to 211 so that mutedColor stays readable on a light page" ] ||
    fail "no note of the raised glass, or more: $(cat err)"
  run 0 set p.lum glassOpacity=215
  [ ! -s err ] || fail "a glass above the floor gave a note: $(cat err)"
  run 0 set p.lum glassOpacity=60 textColor=#FFFFFF mutedColor=#FFFFFF accentColor=#FFFFFF
  [ "$(cat err)" = "lumora: note: glassOpacity 60 is raised to 152 so that textColor stays readable on a light page" ] ||
    fail "white texts have a floor of their own: $(cat err)"
  run 0 set p.lum textColor=#F8F8FF mutedColor=#707070 accentColor=#7DD3FC
  has out "mutedColor = #707070"
  has err "lumora: note: glassOpacity 60 is raised to 188 so that accentColor stays readable on a light page"
  has err "lumora: warning: mutedColor #707070 reads 1.51:1 on the glass #53545E (glassColor #161826), below 4.5:1"
  run 0 set p.lum glassBlur=3
  [ ! -s err ] || fail "a setting of no colour warned again: $(cat err)"
  ;;
page)
  "$lumora" new p.lum >/dev/null
  run 0 page p.lum
  has out "title        Lumora demo"
  has out "breakpoints  768 480"
  run 0 page p.lum --title "My own music" --breakpoints 480,1200,768 --rule ogg=audio/ogg \
    --rule .FLAC=lossless --remove-rule js
  has out "title        My own music"
  has out "breakpoints  1200 768 480"
  has out "svg|images ogg|audio/ogg FLAC|lossless"
  lacks out "js|js"
  "$lumora" show p.lum >out
  has out "title        My own music"
  has out "breakpoints  1200 768 480"
  has out "FLAC|lossless"
  "$lumora" show p.lum --json >out
  has out '"title": "My own music"'
  run 0 page p.lum --breakpoints ""
  has out "breakpoints  (none)"
  # Every refusal leaves the project as it was.
  unchanged_by 2 page p.lum --title T --breakpoints 800,wide
  has err "--breakpoints expects widths from 1 to 10000 pixels"
  unchanged_by 2 page p.lum --breakpoints 0
  unchanged_by 2 page p.lum --breakpoints 800,800
  has err "names 800 twice"
  unchanged_by 2 page p.lum --rule ogg=../outside
  has err "must be plain folder names inside the publish folder"
  unchanged_by 2 page p.lum --rule ogg=/abs
  # A browser drops spaces at either end of an address, and no file system
  # takes a name of more than 255 bytes: refused here, not at publish.
  for folder in " audio" "audio " "audio /" "a/ b "; do
    unchanged_by 2 page p.lum --rule "ogg=$folder"
    has err "must not start or end with a space"
  done
  has err "rule folder 'a/ b ' must not"
  long=$(printf 'n%.0s' {1..256})
  unchanged_by 2 page p.lum --rule "ogg=audio/$long"
  has err "rule folder 'audio/$long' has a name longer than 255 bytes"
  run 0 page p.lum --rule "ogg=audio/${long:1}" --rule "flac=my music"
  has out "ogg|audio/${long:1}"
  unchanged_by 2 page p.lum --rule noequals
  unchanged_by 1 page p.lum --remove-rule js
  has err "has no publish rule for js"
  unchanged_by 2 page p.lum --title "$(printf 'two\nlines')"
  unchanged_by 2 page p.lum --rule ogg=a --remove-rule OGG
  unchanged_by 2 page p.lum --colour red
  run 2 page
  ;;
track)
  "$lumora" new p.lum >/dev/null
  run 0 track p.lum list
  has out "1. Midnight Drive | Nova Lanes | Night"
  has out "5. Elegant Simplicity | "
  run 0 track p.lum add --media /music/song.mp3 --title "Song" --artist "Ann" --genre Rock
  has out "added track 6; the playlist has 6 tracks"
  run 0 track p.lum edit 6 --cover https://example.org/c.jpg --title "Song 2"
  "$lumora" track p.lum list >out
  has out "6. Song 2 | Ann | Rock"
  has out "   cover  https://example.org/c.jpg"
  run 0 track p.lum move 6 up
  "$lumora" track p.lum list >out
  has out "5. Song 2 | Ann | Rock"
  run 0 track p.lum remove 1 3 3
  has out "removed 2 tracks; the playlist has 4 tracks"
  "$lumora" track p.lum list >out
  has out "1. Soft Focus | "
  has out "3. Song 2 | Ann | Rock"
  unchanged_by 2 track p.lum add --media a.mp3 --title "A|B"
  has err "--title must not contain '|'"
  unchanged_by 2 track p.lum edit 1 --genre "x|y"
  unchanged_by 1 track p.lum move 1 up
  has err "track 1 is already the first"
  unchanged_by 1 track p.lum move 4 down
  unchanged_by 1 track p.lum remove 9
  has err "no track 9 (the playlist has 4 tracks)"
  unchanged_by 2 track p.lum remove 1 two
  unchanged_by 2 track p.lum edit 1 --media ""
  unchanged_by 2 track p.lum add --title "No media"
  unchanged_by 2 track p.lum edit 1
  unchanged_by 2 track p.lum remove
  unchanged_by 2 track p.lum remove 1 --all
  unchanged_by 2 track p.lum move 1 sideways
  unchanged_by 2 track p.lum shuffle
  run 0 track p.lum remove --all
  has out "removed 4 tracks; the playlist has 0 tracks"
  run 0 track p.lum list
  has out "(no tracks)"
  unchanged_by 1 track p.lum move 1 up
  has err "the playlist is empty"
  # An empty playlist stays empty: the sample tracks do not come back.
  run 0 show p.lum
  has out "  playlist (0 tracks)"
  ;;
damaged)
  "$lumora" new good.lum >/dev/null
  size=$(stat -c %s good.lum)
  for length in 0 1 8 12 20 $((size / 2)) $((size - 5)) $((size - 1)); do
    head -c "$length" good.lum >cut.lum
    for cmd in "show cut.lum" "set cut.lum glassBlur=3" "track cut.lum add --media a.mp3"; do
      # shellcheck disable=SC2086
      unchanged_by 1 $cmd
    done
  done
  head -c "$((size - 1))" good.lum >cut.lum
  run 1 show cut.lum
  has err "cut.lum: the project file is damaged or truncated"
  printf '<!doctype html>\n<p>not a project</p>\n' >foreign.lum
  unchanged_by 1 show foreign.lum
  has err "foreign.lum: not a Lumora project file"
  cp good.lum magic.lum
  printf 'X' | dd of=magic.lum bs=1 seek=0 conv=notrunc status=none
  unchanged_by 1 set magic.lum glassBlur=3
  has err "not a Lumora project file"
  cp good.lum flipped.lum
  printf 'Z' | dd of=flipped.lum bs=1 seek=$((size / 2)) conv=notrunc status=none
  unchanged_by 1 track flipped.lum remove --all
  has err "checksum mismatch"
  # A sealed file whose record was cut short: the length prefix holds, but
  # Serialize runs out of bytes.
  python3 - good.lum record.lum <<'PY'
import sys, zlib
b = bytearray(open(sys.argv[1], "rb").read()[:-4])
page_length = int.from_bytes(b[12:16], "little")
at = 16 + page_length + 4            # the first object
id_length = b[at + 3]                # FF FE FF n, then n UTF-16 units
at += 4 + 2 * id_length
record_length = int.from_bytes(b[at:at + 4], "little")
b[at:at + 4] = (record_length - 10).to_bytes(4, "little")
del b[len(b) - 10:]
open(sys.argv[2], "wb").write(bytes(b) + zlib.crc32(bytes(b)).to_bytes(4, "little"))
PY
  unchanged_by 1 show record.lum
  has err "record.lum: object lumora1: the object's record ends early"
  unchanged_by 1 set record.lum glassBlur=3
  # And one with bytes after the record's last field.
  python3 - good.lum longer.lum <<'PY'
import sys, zlib
b = bytearray(open(sys.argv[1], "rb").read()[:-4])
page_length = int.from_bytes(b[12:16], "little")
at = 16 + page_length + 4
at += 4 + 2 * b[at + 3]
record_length = int.from_bytes(b[at:at + 4], "little")
b[at:at + 4] = (record_length + 3).to_bytes(4, "little")
b += b"\x01\x02\x03"
open(sys.argv[2], "wb").write(bytes(b) + zlib.crc32(bytes(b)).to_bytes(4, "little"))
PY
  unchanged_by 1 track longer.lum add --media a.mp3
  has err "longer.lum: object lumora1: the object's record has 3 bytes left over"
  run 1 show "$work/absent.lum"
  has err "cannot open"
  mkdir dir.lum
  run 1 show dir.lum
  ;;
lock)
  "$lumora" new p.lum >/dev/null
  # Simultaneous edits each read, change and write the whole file; without
  # the lock most of them overwrite each other's track.
  pids=()
  for i in $(seq 1 40); do
    "$lumora" track p.lum add --media "m$i.mp3" --title "Concurrent $i" >/dev/null 2>"add$i.err" &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
  [ "$failed" -eq 0 ] || fail "$failed concurrent track add runs failed: $(cat add*.err)"
  "$lumora" track p.lum list >out
  arrived=$(grep -c '\. Concurrent [0-9]* |' out)
  [ "$arrived" -eq 40 ] || fail "$arrived of 40 concurrent tracks arrived"
  # A holder that does not let go: the command waits, then gives up.
  python3 -c '
import fcntl, sys, time
f = open(sys.argv[1], "a")
fcntl.flock(f, fcntl.LOCK_EX)
open("held", "w").close()
time.sleep(60)' p.lum.lock &
  holder=$!
  for _ in $(seq 1 100); do [ -e held ] && break; sleep 0.05; done
  started=$(date +%s)
  unchanged_by 1 track p.lum add --media late.mp3
  has err "p.lum is being changed by another command (still locked after 5 s); try again"
  [ $(($(date +%s) - started)) -ge 4 ] || fail "track add gave up without waiting"
  unchanged_by 1 new p.lum --force
  run 0 show p.lum  # readers need no lock
  kill "$holder"
  wait "$holder" 2>/dev/null
  run 0 track p.lum add --media late.mp3
  # A lock file planted as a link or a FIFO is neither followed nor waited for.
  ln -s elsewhere q.lum.lock
  run 1 new q.lum
  has err "cannot lock q.lum"
  [ -e elsewhere ] && fail "new followed the planted lock link"
  [ -e q.lum ] && fail "new wrote q.lum without its lock"
  "$lumora" new r.lum >/dev/null
  rm r.lum.lock
  mkfifo r.lum.lock
  unchanged_by 1 track r.lum add --media a.mp3
  has err "r.lum.lock is not a regular file"
  # Through a symbolic link the lock is taken beside the file it leads to.
  ln -s p.lum link.lum
  run 0 track link.lum add --media via-link.mp3
  [ -e link.lum.lock ] && fail "the lock was taken beside the link, not its file"
  ;;
relock)
  : >a.mp3
  # paused ARGS...: starts lumora ARGS, stopped (through its test hook) once
  # it has read the project it will save.
  paused() {
    LUMORA_TEST_HOOK=stop:project-read "$lumora" "$@" >paused.out 2>paused.err &
    paused_pid=$!
    for _ in $(seq 1 200); do
      grep -q '^State:.*T' "/proc/$paused_pid/status" 2>/dev/null && return
      sleep 0.05
    done
    fail "lumora $* did not stop after reading the project"
  }
  # A command that read the project saves only over the file it read, and
  # only while the lock file is the one it locked; else it writes nothing
  # and the other change stays. Each row: what happens meanwhile, and what
  # the paused command then says (empty: it saves).
  while IFS='|' read -r meanwhile said; do
    rm -f p.lum p.lum.lock
    "$lumora" new p.lum >/dev/null
    paused set p.lum glassBlur=7
    eval "$meanwhile"
    kill -CONT "$paused_pid"
    wait "$paused_pid"
    status=$?
    "$lumora" show p.lum >shown 2>&1
    if [ -z "$said" ]; then
      [ "$status" -eq 0 ] || fail "after '$meanwhile' set failed: $(cat paused.err)"
      grep -q '^ *glassBlur  *7$' shown || fail "after '$meanwhile' set did not save: $(cat shown)"
      continue
    fi
    [ "$status" -eq 1 ] || fail "after '$meanwhile' set exited $status, expected 1"
    has paused.err "lumora: not saving p.lum: $said; nothing was written over it"
    [ "$(wc -l <paused.err)" -eq 1 ] || fail "expected one line on stderr: $(cat paused.err)"
    grep -q '^ *glassBlur  *7$' shown && fail "after '$meanwhile' set wrote over the other change"
  done <<'ROWS'
"$lumora" show p.lum >/dev/null|
rm p.lum.lock && "$lumora" track p.lum add --media a.mp3 --title Meanwhile >/dev/null|its lock file p.lum.lock was removed or replaced while this command held it, so another command may have changed it
mv p.lum.lock old.lock && cp old.lock p.lum.lock|its lock file p.lum.lock was removed or replaced while this command held it, so another command may have changed it
"$lumora" new other.lum >/dev/null && cp other.lum p.lum|it changed since this command read it (another command or program wrote it)
touch -d '2001-01-01' p.lum|it changed since this command read it (another command or program wrote it)
rm p.lum|it was removed since this command read it
ROWS
  # The change made meanwhile is the one kept.
  rm -f p.lum p.lum.lock
  "$lumora" new p.lum >/dev/null
  paused track p.lum remove --all
  rm p.lum.lock
  run 0 track p.lum add --media a.mp3 --title Meanwhile
  kill -CONT "$paused_pid"
  wait "$paused_pid"
  run 0 track p.lum list
  has out "6. Meanwhile"
  [ -e p.lum ] || fail "a refused save removed the project"
  ;;
strays)
  # A save ended by SIGKILL (through the test hook, once its temporary file
  # is complete) leaves that file; the next save removes it, so killed saves
  # leave one at most.
  "$lumora" new p.lum >/dev/null
  for blur in 1 2 3; do
    # The inner shell reports the kill, to nowhere.
    bash -c 'LUMORA_TEST_HOOK=kill:project-written "$0" set p.lum glassBlur=$1; :' \
      "$lumora" "$blur" >/dev/null 2>&1
  done
  killed=(p.lum.tmp-??????)
  [ "${#killed[@]}" -eq 1 ] && [ -e "${killed[0]}" ] ||
    fail "three killed saves left ${killed[*]}, expected one temporary file"
  # Planted: two more that a killed save could have left, and names, kinds
  # and contents that are not provably a save's, which stay.
  head -c 5 p.lum >p.lum.tmp-Part01  # killed after its first bytes
  : >p.lum.tmp-Empty0                # killed before any
  echo "my notes" >p.lum.tmp-Notes1
  for name in p.lum.tmp-abc p.lum.tmp-abcdefg p.lum.tmp-ab.def p.lum.tmp-ab_def q.lum.tmp-Other1     p.lumtmp-abcdef; do
    cp p.lum "$name"
  done
  cp p.lum keep.lum
  ln -s keep.lum p.lum.tmp-Link01
  mkdir p.lum.tmp-Fold01
  kept=(p.lum.tmp-Notes1 p.lum.tmp-abc p.lum.tmp-abcdefg p.lum.tmp-ab.def p.lum.tmp-ab_def
    q.lum.tmp-Other1 p.lumtmp-abcdef p.lum.tmp-Link01 p.lum.tmp-Fold01 keep.lum)
  if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    cp p.lum p.lum.tmp-Nobody && chown nobody p.lum.tmp-Nobody
    kept+=(p.lum.tmp-Nobody)
  fi
  run 0 set p.lum glassBlur=9
  for name in "${killed[@]}" p.lum.tmp-Part01 p.lum.tmp-Empty0; do
    [ -e "$name" ] && fail "the next save left $name"
  done
  for name in "${kept[@]}"; do
    [ -e "$name" ] || [ -L "$name" ] || fail "the save removed $name, which is not its own"
  done
  ;;
limits)
  : >a.mp3  # a local file, so that adding it warns of nothing
  "$lumora" new base.lum >/dev/null
  # Each limit: the largest count is read, one more is refused.
  craft base.lum b100.lum breakpoints=100
  run 0 show b100.lum
  craft base.lum b101.lum breakpoints=101
  unchanged_by 1 show b101.lum
  has err "b101.lum: the project file holds 101 breakpoints (at most 100 per page)"
  craft base.lum o1001.lum objects=1001
  unchanged_by 1 track o1001.lum add --media a.mp3
  has err "o1001.lum: the project file holds 1001 objects (at most 1000 per project)"
  craft base.lum t100001.lum tracks=100001
  unchanged_by 1 show t100001.lum
  has err "t100001.lum: object lumora1: the object's record holds a list of more than 100000 entries"
  craft base.lum t2x60000.lum objects=2 tracks=60000
  unchanged_by 1 show t2x60000.lum
  has err "t2x60000.lum: object lumora2: 120000 tracks (at most 100000 per project)"
  craft base.lum e1001.lum entries=1001
  unchanged_by 1 set e1001.lum glassBlur=3
  has err "e1001.lum: object lumora1: 1001 breakpoint entries (at most 1000 per player)"
  # An edit never takes a project past a limit: the writer refuses what the
  # reader would refuse.
  craft base.lum t100000.lum tracks=100000
  run 0 set t100000.lum glassBlur=3
  unchanged_by 1 track t100000.lum add --media a.mp3
  has err "cannot save t100000.lum: it would hold 100001 tracks (at most 100000 per project)"
  craft base.lum e1000.lum entries=1000
  run 0 set e1000.lum --breakpoint 7 fontSize=12
  # A width the page lacks: warned of first, then refused.
  cp e1000.lum before
  "$lumora" set e1000.lum --breakpoint 5000 fontSize=12 >out 2>err
  [ $? -eq 1 ] || fail "a 1001st breakpoint entry was not refused"
  cmp -s before e1000.lum || fail "a refused set changed e1000.lum"
  has err "warning: the page has no breakpoint 5000"
  has err "cannot save e1000.lum: it would hold 1001 breakpoint entries (at most 1000 per player)"
  # An allocation that fails ends with a message and status 1, not an abort.
  # AddressSanitizer reserves more address space than such a limit allows and
  # ends the program on a failed new itself, so that build leaves this out.
  if [ -z "${LUMORA_SANITIZED:-}" ]; then
    printf 'LUMORAPJ' >huge.lum
    truncate -s 250M huge.lum
    lumora_cmd=(bash -c 'ulimit -v 180000; exec "$0" "$@"' "$lumora")
    unchanged_by 1 set huge.lum glassBlur=3
    has err "lumora: out of memory"
    lumora_cmd=("$lumora")
  fi
  ;;
special)
  : >a.mp3
  # A FIFO given as the project is refused at once, not waited on.
  mkfifo fifo.lum
  lumora_cmd=(timeout 10 "$lumora")
  for cmd in "show fifo.lum" "set fifo.lum glassBlur=3" "track fifo.lum add --media a.mp3"; do
    # shellcheck disable=SC2086
    run 1 $cmd
    has err "fifo.lum is not a regular file"
  done
  lumora_cmd=("$lumora")
  # A save that the file-size limit stops leaves the project and no
  # temporary file behind.
  "$lumora" new p.lum >/dev/null
  lumora_cmd=(bash -c 'ulimit -f 1; exec "$0" "$@"' "$lumora")
  unchanged_by 1 track p.lum add --media a.mp3
  has err "cannot write p.lum: File too large"
  lumora_cmd=("$lumora")
  # Control characters of a title reach the terminal shown, not sent.
  run 0 track p.lum add --media a.mp3 --title $'Evil\e]0;owned\a\e[2J'
  run 0 set p.lum $'queueTitle=Up\e[5mnext'
  has out 'queueTitle = Up\x1B[5mnext'
  craft p.lum c1.lum 'title=c1\x9b2J'
  for listing in "show p.lum" "track p.lum list" "show c1.lum" "show p.lum --json"; do
    # shellcheck disable=SC2086
    run 0 $listing
    if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]' out; then
      fail "lumora $listing printed raw control characters"
    fi
  done
  "$lumora" show p.lum >out
  has out 'Evil\x1B]0;owned\x07\x1B[2J'
  "$lumora" show c1.lum >out
  has out 'c1\u009B2J'
  "$lumora" show p.lum --json >out
  has out 'Evil\u001b]0;owned\u0007\u001b[2J'
  ;;
*)
  echo "e2e_test.sh: unknown group $group" >&2
  exit 2
  ;;
esac

finish "group $group"
