#!/usr/bin/env bash
# End to end: every command of the command table against the rules all of
# them keep, walked from what lumora itself lists ('lumora --help' for the
# commands, the completion data for each command's options).
#   command_table_e2e_test.sh GROUP LUMORA
# GROUP is one of:
#   exit  the exit status rule: 0 success, 1 the work fails, 2 a usage error
#   help  each command's help names exactly the options the table gives it
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

# The commands as 'lumora --help' lists them.
mapfile -t commands < <("$lumora" --help | sed -n '/^commands:/,/^$/s/^  \([a-z]\+\) .*/\1/p')
[ "${#commands[@]}" -ge 10 ] || fail "'lumora --help' lists ${#commands[@]} commands"
# The table's options of each command, from the data of the bash script.
"$lumora" completion bash >table.bash || fail "lumora completion bash failed"
table() { bash -c 'source ./table.bash; v=_lumora_$1_$2; echo ${!v}' table "$@"; }

# A project of two tracks of the user's own (the sample tracks would add a
# warning to each publish).
"$lumora" new p.lum --empty >/dev/null || fail "lumora new failed"
for n in 1 2; do
  "$lumora" track p.lum add --media "https://example.org/$n.mp3" >/dev/null || fail "track add failed"
done

case "$group" in
exit)
  # COMMAND|STATUS|ARGUMENTS (split at spaces), or COMMAND|STATUS|- why
  # that command has no case of that status. Each command needs a case or a
  # reason for each of 0, 1 and 2.
  cases=$(cat <<'CASES'
info|0|info
info|1|--plugin nosuch.cvx64 info
info|2|info extra
new|0|new q.lum
new|0|new q.lum --force
new|1|new p.lum
new|2|new
show|0|show p.lum --json
show|1|show nosuch.lum
show|2|show p.lum q.lum
set|0|set p.lum accentColor=#f80
set|1|set nosuch.lum accentColor=#f80
set|2|set p.lum accentcolor=#fff
set|2|set p.lum accentColor=reddish
set|2|set p.lum glassOpacity=lots
set|2|set p.lum playIcon=plya
set|2|set p.lum accentColor
track|0|track p.lum list
track|0|track p.lum move 1 --to 2
track|1|track nosuch.lum list
track|1|track p.lum move 1 --to 9
track|1|track p.lum edit 9 --title T
track|2|track p.lum move one up
track|2|track p.lum edit 1 --title a|b
track|2|track p.lum edit 1 --media=
track|2|track p.lum ad
track|2|track p.lum list --to 2
icon|0|icon play
icon|1|icon play --svg nosuch/play.svg
icon|2|icon nosuchicon
icons|0|icons Material\ Icons
icons|1|icons --font-awesome-folder nosuch
icons|2|icons NoSuchLibrary
page|0|page p.lum --breakpoints 900,600
page|1|page nosuch.lum
page|1|page p.lum --remove-rule xyz
page|2|page p.lum --breakpoints abc
page|2|page p.lum --breakpoints 0
page|2|page p.lum --rule mp3
publish|0|publish p.lum site --dry-run
publish|0|publish p.lum site --quiet
publish|1|publish nosuch.lum site
publish|1|publish p.lum site --page-template nosuch.html
publish|2|publish p.lum site --media-quality hi
publish|2|publish p.lum site --loudness loud
publish|2|publish p.lum site --rule mp3
preview|0|preview p.lum out.png --size 200x100
preview|1|preview nosuch.lum out.png
preview|2|preview p.lum out.png --size 0x0
preview|2|preview p.lum
edit|0|- the property sheet needs a display: the edit end-to-end test opens it
edit|1|edit nosuch.lum
edit|2|edit p.lum --breakpoint abc
completion|0|completion fish
completion|1|--plugin nosuch.cvx64 completion bash
completion|2|completion tcsh
help|0|help publish
help|1|- it reads no file: it only prints
help|2|help nosuch
version|0|version
version|0|-V
version|1|- it reads no file: it only prints
version|2|version extra
CASES
  )
  while IFS='|' read -r command status args; do
    if [[ $args == "- "* ]]; then continue; fi
    # "Material\ Icons" is one argument.
    read -ra words <<<"${args//\\ /@SP@}"
    words=("${words[@]//@SP@/ }")
    run "$status" "${words[@]}"
  done <<<"$cases"
  for command in "${commands[@]}"; do
    for status in 0 1 2; do
      grep -q "^$command|$status|" <<<"$cases" ||
        fail "no case of status $status for '$command' (add one, or '- why' there is none)"
    done
    # Whatever the command, a usage error of the parser: an unknown option,
    # and each value option without its value.
    run 2 "$command" --no-such-option
    for entry in $(table values "$command"); do
      run 2 "$command" "${entry%%=*}"
    done
    # Each word an option's value is one of is taken, and no other.
    first=$(grep -m 1 "^$command|0|" <<<"$cases" | cut -d'|' -f3)
    for entry in $(table values "$command"); do
      [[ ${entry#*=} == words:* ]] || continue
      choices=${entry#*=words:}
      for choice in ${choices//,/ }; do
        # shellcheck disable=SC2086
        run 0 $first "${entry%%=*}" "$choice"
      done
      # shellcheck disable=SC2086
      run 2 $first "${entry%%=*}" no-such-choice
    done
  done
  # The program's own options and commands.
  run 0 -V
  has out "Lumora "
  run 2 nosuch
  run 2 --nosuch
  run 2
  run 2 --plugin
  "$lumora" --help >help.txt
  has help.txt "exit status:"
  ;;
help)
  for command in "${commands[@]}"; do
    "$lumora" "$command" --help >help.txt || fail "lumora $command --help failed"
    # The options the help lists ("  --name ..." lines) and those its usage
    # lines name, each against the table's.
    listed=$(grep -o '^ \+--[a-z-]\+' help.txt | tr -d ' ' | sort -u)
    used=$(sed -n '1,/^$/p' help.txt | grep -o -- '--[a-z-]\+' | sort -u)
    known=$(table options "$command" | tr ' ' '\n' | grep -vx -- --help | sort -u)
    for option in $known; do
      grep -qx -- "$option" <<<"$listed" ||
        fail "lumora $command --help does not describe $option, which the command takes"
    done
    for option in $listed $used; do
      grep -qx -- "$option" <<<"$known" ||
        fail "lumora $command --help names $option, which the command does not take"
    done
  done
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac

finish "group $group"
