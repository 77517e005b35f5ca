#!/usr/bin/env bash
# End to end: the completion scripts of 'lumora completion SHELL' in the
# real shells, typed into an interactive shell under tmux: what a Tab
# inserts on the command line, and what a listing of candidates shows.
#   completion_e2e_test.sh SHELL LUMORA
# SHELL is bash (bash-completion loading the script from the user's
# completions folder), zsh (the script sourced from .zshrc), zsh-fpath (the
# script as _lumora in a folder of fpath, autoloaded) or fish (the script in
# fish's completions folder).
set -uo pipefail
variant=$1
shell=${variant%-fpath}
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

for tool in tmux "$shell"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# A music folder as users have them: a folder with a space and an accent, a
# project with its lock and a save on its way beside it.
mkdir -p bin "Léa Fournier/Live at Noël" site
ln -s "$lumora" bin/lumora
"$lumora" new p.lumora >/dev/null || fail "lumora new failed"
touch p.lumora.lock p.lumora.tmp-AbC123 "Léa Fournier/live set.lumora" cover.png

"$lumora" completion "$shell" >"script.$shell" || fail "lumora completion $shell failed"
# Each shell starts from this folder's own start-up file alone, and finds
# the script where the completion command's help says to put it.
case $variant in
bash)
  [ -f /usr/share/bash-completion/bash_completion ] ||
    { echo "bash-completion is missing"; exit 77; }
  mkdir -p bash-completion/completions
  cp script.bash bash-completion/completions/lumora
  cat >rc <<RC
PS1='$ '
BASH_COMPLETION_USER_DIR="$work/bash-completion"
source /usr/share/bash-completion/bash_completion
RC
  start=(bash --noprofile --rcfile "$work/rc" -i)
  ;;
zsh | zsh-fpath)
  mkdir -p zdot/functions
  cp script.zsh zdot/functions/_lumora
  {
    echo "PS1='$ '"
    [ "$variant" = zsh-fpath ] && echo "fpath=(\"$work/zdot/functions\" \$fpath)"
    echo "autoload -U compinit && compinit -u -d \"$work/zdot/compdump\""
    [ "$variant" = zsh ] && echo "source \"$work/script.zsh\""
  } >zdot/.zshrc
  start=(env ZDOTDIR="$work/zdot" zsh -i)
  ;;
fish)
  mkdir -p fishconf/fish/completions
  cp script.fish fishconf/fish/completions/lumora.fish
  cat >fishconf/fish/config.fish <<RC
function fish_prompt; echo '$ '; end
function fish_greeting; end
RC
  start=(env XDG_CONFIG_HOME="$work/fishconf" XDG_DATA_HOME="$work/fishdata" fish -i)
  ;;
*)
  echo "unknown shell $variant" >&2
  exit 2
  ;;
esac

session=lumora-completion-$variant-$$
tmux -L "$session" -f /dev/null new-session -d -s main -x 200 -y 50 -c "$work" \
  env -i HOME="$work" TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  PATH="$work/bin:/usr/bin:/bin" "${start[@]}" || { fail "tmux did not start"; exit 1; }
trap 'tmux -L "$session" kill-server 2>/dev/null; keep_or_remove' EXIT

screen() { tmux -L "$session" capture-pane -t main -p; }
# The line being edited: the last line that starts with the prompt.
edited_line() { screen | grep '^\$\( \|$\)' | tail -n 1 | sed 's/ *$//'; }
# wait_for TEXT: until the screen shows TEXT (a fixed string, less the
# spaces at its end, which the screen does not keep), at most 10 s.
wait_for() {
  local n text=$1
  while [ "${text% }" != "$text" ]; do text=${text% }; done
  for n in $(seq 100); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}
wait_for '$' || fail "the $shell prompt did not appear: $(screen)"

# settle: until the screen has stopped changing (a completion can take a
# while on a loaded machine), at most 10 s.
settle() {
  local last='' now n
  for n in $(seq 50); do
    now=$(screen)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
}

# type_tab TEXT [TABS]: a fresh line holding TEXT, then Tab, or TABS. The
# line is emptied by keys, not by an interrupt, which would also stop a
# completion still running.
type_tab() {
  local n
  settle
  tmux -L "$session" send-keys -t main C-e C-u C-l
  for n in $(seq 50); do
    [ "$(edited_line)" = '$' ] && break
    sleep 0.2
  done
  tmux -L "$session" send-keys -t main -l -- "$1"
  wait_for "$1" || fail "the typed '$1' did not appear: $(screen)"
  # shellcheck disable=SC2086
  tmux -L "$session" send-keys -t main ${2:-Tab}
  sleep 0.2
  settle
}

# same_words LINE LINE: both lines are the same words to the shell, however
# each quotes them.
same_words() {
  python3 -c 'import shlex, sys; sys.exit(shlex.split(sys.argv[1]) != shlex.split(sys.argv[2]))' \
    "$1" "$2" 2>/dev/null
}

# inserts TEXT LINE: Tab after TEXT makes the edited line LINE, or a line
# the shell reads as the same words.
inserts() {
  type_tab "$1"
  local got n
  # A completion slower than the settling (a loaded machine) has up to 5 s.
  for n in $(seq 25); do
    got=$(edited_line)
    if [ "$got" = "\$ $2" ] || same_words "${got#\$ }" "$2"; then return 0; fi
    sleep 0.2
  done
  fail "$shell: Tab after '$1' gave '$got', expected '\$ $2'"
}

# lists TEXT WORD...: Tab after TEXT shows each WORD among the candidates.
lists() {
  local typed=$1 word
  shift
  # bash lists on the second Tab when the candidates share no longer prefix.
  if [ "$shell" = bash ]; then type_tab "$typed" "Tab Tab"; else type_tab "$typed"; fi
  for word in "$@"; do
    wait_for "$word" || fail "$shell: Tab after '$typed' did not show '$word': $(screen)"
  done
}

# omits WORD: the screen of the last Tab does not show WORD.
omits() {
  screen | grep -qF -- "$1" && fail "$shell: the candidates show '$1': $(screen)"
}

# TEXT TYPED | THE LINE A TAB MAKES OF IT [| IN BASH, WHEN IT DIFFERS]
while IFS='|' read -r typed line bash_line; do
  [ "$shell" = bash ] && [ -n "$bash_line" ] && line=$bash_line
  [ -n "$typed" ] && inserts "$typed" "$line"
done <<'INSERTS'
lumora pub|lumora publish
lumora show Lé|lumora show Léa\ Fournier/
lumora show ~/Lé|lumora show ~/Léa\ Fournier/
lumora show "Léa F|lumora show "Léa Fournier/|lumora show "Léa Fournier"/
lumora show "Léa Fournier"/li|lumora show "Léa Fournier"/live\ set.lumora
lumora show Léa\ Fournier/li|lumora show Léa\ Fournier/live\ set.lumora
lumora show Léa\ Fournier/Li|lumora show Léa\ Fournier/Live\ at\ Noël/
lumora show p.|lumora show p.lumora
lumora publish p.lumora si|lumora publish p.lumora site/
lumora publish p.lumora site --cache Lé|lumora publish p.lumora site --cache Léa\ Fournier/
lumora publish p.lumora site --media-quality fr|lumora publish p.lumora site --media-quality frugal
lumora publish p.lumora site --dry|lumora publish p.lumora site --dry-run
lumora icons Mat|lumora icons Material\ Icons
lumora set p.lumora accentC|lumora set p.lumora accentColor=
lumora set p.lumora playIcon=play-c|lumora set p.lumora playIcon=play-circle
lumora track p.lumora mo|lumora track p.lumora move
lumora completion fi|lumora completion fish
lumora help vers|lumora help version
INSERTS

lists "lumora publish p.lumora site --media-quality " standard frugal original
omits cover.png
lists "lumora icons " "Font Awesome" "Material Icons" "Glyphicons Halflings"
omits cover.png
lists "lumora show p" p.lumora
omits p.lumora.lock
omits tmp-AbC123

finish "completion in $variant"
