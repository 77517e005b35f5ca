#!/usr/bin/env bash
# End to end: the habits of command-line tools that lumora follows, as a
# table of cases each run against the built program and the real plug-in.
#   cli_e2e_test.sh GROUP LUMORA
# GROUP is one of: cases json move add completion.
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

"$lumora" new p.lum >/dev/null || fail "lumora new failed"

case "$group" in
cases)
  # STATUS | ARGUMENTS (split at spaces) | what stdout or stderr holds
  while IFS='|' read -r status args stream text; do
    [ -n "$status" ] || continue
    # shellcheck disable=SC2086
    run "$status" $args
    has "$stream" "$text"
  done <<'CASES'
0|--version|out|Lumora 1.1.0
0|version|out|Lumora 1.1.0
2|version extra|err|takes no arguments
0|help version|out|usage: lumora version
2|hlep|err|unknown command 'hlep'; did you mean help?
2|help trak|err|unknown command 'trak'; did you mean track?
2|verison|err|did you mean version?
2|page p.lum --titel T|err|unknown option --titel; did you mean --title?
2|publish p.lum site --dryrun|err|did you mean --dry-run?
2|track p.lum ad|err|unknown action 'ad'; did you mean add?
2|set p.lum accentcolor=#fff|err|unknown field 'accentcolor'; did you mean accentColor
2|set p.lum playIcon=plya|err|did you mean play,
2|set p.lum accentColor=reddish|err|accentColor expects a colour as #RRGGBB, #RGB or a CSS colour name
2|set p.lum accentColor=#ff|err|expects a colour
0|set p.lum accentColor=#f80|out|accentColor = #FF8800
0|set p.lum accentColor=#7dd3fc|out|accentColor = #7DD3FC
0|set p.lum accentColor=CornflowerBlue|out|accentColor = #6495ED
0|set p.lum textColor=white|out|textColor = #FFFFFF
0|set p.lum mutedColor=darkslategrey|out|mutedColor = #4F4F4F
2|icons NoSuchLibrary|err|no icon library is named 'NoSuchLibrary'
2|icon nosuchicon|err|no Font Awesome icon is named 'nosuchicon'
1|show nosuch.lum|err|cannot open nosuch.lum
2|completion tcsh|err|knows bash, zsh and fish, not 'tcsh'
2|track p.lum list --to 2|err|--to belongs to track move
2|track p.lum move 1 up --to 2|err|track move expects a track number and up, down or --to M
1|track p.lum move 1 --to 9|err|--to: no track 9 (the playlist has 5 tracks)
CASES
  ;;
json)
  # Every --json output is one document of the shape 'show --json' gives.
  "$lumora" page p.lum --description "Songs & more" >/dev/null
  "$lumora" track p.lum list --json >tracks.json || fail "track list --json failed"
  "$lumora" page p.lum --json >page.json || fail "page --json failed"
  "$lumora" show p.lum --json >show.json || fail "show --json failed"
  python3 - "$work/p.lum" <<'PY' || fail "the JSON outputs do not fit their schema"
import json, sys
project = sys.argv[1]
def check(value, schema, where):
    if isinstance(schema, dict):
        assert isinstance(value, dict), where
        assert set(value) == set(schema), f"{where}: members {sorted(value)}"
        for key, sub in schema.items():
            check(value[key], sub, f"{where}.{key}")
    elif isinstance(schema, list):
        assert isinstance(value, list), where
        for i, item in enumerate(value):
            check(item, schema[0], f"{where}[{i}]")
    else:
        assert isinstance(value, schema), f"{where}: {value!r} is no {schema.__name__}"
track = {"media": str, "title": str, "artist": str, "cover": str, "genre": str}
page = {"title": str, "description": str, "siteUrl": str, "shareImage": str,
        "breakpoints": [int], "publishRules": [str]}
tracks = json.load(open("tracks.json"))
check(tracks, {"file": str, "elementId": str, "tracks": [track]}, "track list")
shown = json.load(open("show.json"))
paged = json.load(open("page.json"))
check(paged, {"file": str, "page": page}, "page")
assert paged["page"] == shown["page"], "page --json differs from show --json"
assert paged["page"]["description"] == "Songs & more"
assert tracks["tracks"] == shown["objects"][0]["tracks"], "track list differs from show"
assert tracks["elementId"] == shown["objects"][0]["elementId"]
assert len(tracks["tracks"]) == 5
PY
  ;;
move)
  # STARTING ORDER is 1..5 by title; N TO M gives the order after.
  while read -r from to order; do
    "$lumora" track p.lum remove --all >/dev/null
    for n in 1 2 3 4 5; do "$lumora" track p.lum add --media "https://x/$n.mp3" --title "t$n" >/dev/null; done
    run 0 track p.lum move "$from" --to "$to"
    has out "moved track $from to $to; the playlist has 5 tracks"
    got=$("$lumora" track p.lum list --json | python3 -c \
      'import json,sys; print(" ".join(t["title"][1:] for t in json.load(sys.stdin)["tracks"]))')
    [ "$got" = "$order" ] || fail "move $from --to $to gave $got, expected $order"
  done <<'MOVES'
1 5 2 3 4 5 1
5 1 5 1 2 3 4
2 4 1 3 4 2 5
4 2 1 4 2 3 5
3 3 1 2 3 4 5
MOVES
  ;;
add)
  # Files as arguments are read as import reads them: tags, and the path
  # relative to the project; the field options replace what the tags say.
  command -v sox >/dev/null || { echo "sox is missing"; exit 77; }
  mkdir music
  sox -q -n -r 8000 -c 1 music/one.wav synth 0.2 sine 440
  sox -q -n -r 8000 -c 1 music/two.wav synth 0.2 sine 660
  "$lumora" track p.lum remove --all >/dev/null
  run 0 track p.lum add music/one.wav music/two.wav
  has out "added 2 tracks; the playlist has 2 tracks"
  run 0 track p.lum add music/one.wav --title "Once more" --genre Calm
  has out "added 1 track; the playlist has 3 tracks"
  "$lumora" track p.lum list --json >list.json
  python3 - <<'PY' || fail "positional add stored: $(cat list.json)"
import json
t = json.load(open("list.json"))["tracks"]
assert [x["media"] for x in t] == ["music/one.wav", "music/two.wav", "music/one.wav"], t
assert t[0]["title"] == "one" and t[2]["title"] == "Once more" and t[2]["genre"] == "Calm", t
PY
  cp p.lum before
  run 2 track p.lum add music/one.wav --media music/two.wav
  has err "track add takes media files or --media, not both"
  run 1 track p.lum add music/missing.wav
  cmp -s before p.lum || fail "a refused add changed the project"
  run 2 track p.lum add
  has err "track add needs media files or --media"
  ;;
completion)
  "$lumora" completion bash >lumora.bash || fail "completion bash failed"
  # complete WORDS...: the replies of the bash function for the command line
  # WORDS, the last one being completed, split as bash splits it.
  complete_words() {
    bash -c 'source ./lumora.bash
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _lumora; printf "%s\n" "${COMPREPLY[@]}"' lumora "$@" 2>&1
  }
  expect() {  # expect WORD "WORDS..." : a reply is WORD
    local want=$1
    shift
    complete_words "$@" >replies
    grep -qxF -- "$want" replies || fail "completing '$*' gave $(tr '\n' ' ' <replies), not $want"
  }
  expect publish lumora pub
  expect completion lumora compl
  expect --dry-run lumora publish p.lum site --dr
  expect --title lumora page p.lum --ti
  expect --to lumora track p.lum move 1 --t
  expect accentColor= lumora set p.lum acc
  expect move lumora track p.lum mo
  expect version lumora help vers
  expect zsh lumora completion z
  # An icon field's value, as bash splits "playIcon=pl" at the '='.
  expect play lumora set p.lum playIcon = pl
  expect play-circle lumora set p.lum playIcon = play-c
  expect playIcon=play lumora set p.lum playIcon=pl
  # Project files, and no field names where a file belongs.
  expect p.lum lumora show p.
  complete_words lumora set p. >replies
  grep -qxF accentColor= replies && fail "a field name was offered for the project"
  [ "$(wc -l <replies)" -ge 1 ] || fail "no project file offered"
  # The script stays in step with the table: a command it lists is one
  # lumora knows.
  for c in $(bash -c 'source ./lumora.bash; echo $_lumora_commands'); do
    "$lumora" help "$c" >/dev/null || fail "completion lists '$c', which lumora does not know"
  done
  if command -v zsh >/dev/null; then
    "$lumora" completion zsh >_lumora
    zsh -n _lumora || fail "the zsh script does not parse"
    zsh -c 'autoload -U compinit && compinit -u && source ./_lumora && whence -w _lumora' \
      >/dev/null 2>&1 || fail "the zsh script does not load"
  fi
  if command -v fish >/dev/null; then
    "$lumora" completion fish >lumora.fish
    fish -n lumora.fish || fail "the fish script does not parse"
    fish -c 'source lumora.fish; complete -C "lumora pub"' | grep -q '^publish' ||
      fail "fish does not complete a command"
  fi
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac

finish "group $group"
