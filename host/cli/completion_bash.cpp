// The bash completion script: the command table as shell variables and one
// function that reads them. It needs no bash-completion package, and works
// beside it.
#include <cstdio>

#include "host/cli/completion_model.h"

namespace {

void PrintData(const CompletionData& data) {
  std::printf("_lumora_commands='%s'\n", Joined(data.commands).c_str());
  std::printf("_lumora_fields='%s'\n", Joined(data.fields).c_str());
  std::printf("_lumora_icon_fields='%s'\n", Joined(data.iconFields).c_str());
  std::printf("_lumora_icons='%s'\n", Joined(data.icons).c_str());
  std::printf("_lumora_shells='bash zsh fish'\n");
  std::printf("_lumora_libraries=(");
  for (const std::string& library : data.libraries) std::printf(" '%s'", library.c_str());
  std::printf(" )\n");
  std::printf("_lumora_options_='%s'\n_lumora_values_='%s'\n", kGlobalOptionNames,
              kGlobalValueOptions);
  for (const Command* command : Commands()) {
    std::printf("_lumora_options_%s='%s'\n", command->name, OptionNames(*command).c_str());
    std::printf("_lumora_values_%s='%s'\n", command->name, ValueOptions(*command).c_str());
    std::printf("_lumora_arguments_%s='%s'\n", command->name, ArgumentKinds(*command).c_str());
    std::vector<std::string> actions;
    for (const CommandAction& action : command->actions) actions.push_back(action.name);
    std::printf("_lumora_actions_%s='%s'\n", command->name, Joined(actions).c_str());
  }
}

// The function reads COMP_WORDS as bash splits them: with '=' among the
// word breaks (the default), "accentColor=#fff" is three words. File names
// are completed by compgen from the word with its quoting taken off, and
// bash's filenames option quotes what is inserted and ends a folder with
// '/'.
constexpr char kFunctions[] = R"BASH(
# The word as the shell will read it, for the quoting a user types while
# completing: backslashes, and quotes, closed or still open.
_lumora_unquoted() {
  local word=$1 out='' c i quote=''
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=''; else out+=$c; fi
    elif [[ $c == \\ ]]; then
      i=$((i + 1))
      out+=${word:i:1}
    elif [[ $c == "$quote" ]]; then
      quote=''
    elif [[ -z $quote && ( $c == '"' || $c == "'" ) ]]; then
      quote=$c
    else
      out+=$c
    fi
  done
  printf '%s' "$out"
}

# What OPTION's value is (text, file, folder, words:A,B) by the list VALUES.
_lumora_value_kind() {
  local entry
  for entry in $2; do
    if [[ ${entry%%=*} == "$1" ]]; then printf '%s' "${entry#*=}"; return; fi
  done
}

# Files, folders, or projects (files less the locks and saves on their way
# that lumora writes beside a project), for the word cur.
_lumora_files() {
  local unquoted
  unquoted=$(_lumora_unquoted "$cur")
  compopt -o filenames 2>/dev/null
  if [[ $1 == folder ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$unquoted")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$unquoted")
  fi
  if [[ $1 == project ]]; then
    local kept=() name
    for name in "${COMPREPLY[@]}"; do
      case $name in *.lock | *.tmp-??????) ;; *) kept+=("$name") ;; esac
    done
    COMPREPLY=("${kept[@]}")
  fi
}

# COMPREPLY for the word cur, by what it is: a KIND of _lumora_arguments_*
# or of _lumora_values_*.
_lumora_complete_kind() {
  local kind=${1%...} name unquoted
  case $kind in
    project | file | folder) _lumora_files "$kind" ;;
    words:*) local choices=${kind#words:}
      mapfile -t COMPREPLY < <(compgen -W "${choices//,/ }" -- "$cur") ;;
    command) mapfile -t COMPREPLY < <(compgen -W "$_lumora_commands" -- "$cur") ;;
    shell) mapfile -t COMPREPLY < <(compgen -W "$_lumora_shells" -- "$cur") ;;
    icon) mapfile -t COMPREPLY < <(compgen -W "$_lumora_icons" -- "$cur") ;;
    action) local actions=_lumora_actions_$cmd
      mapfile -t COMPREPLY < <(compgen -W "${!actions}" -- "$cur") ;;
    library)
      # Names with spaces: bash quotes them as it does file names.
      unquoted=$(_lumora_unquoted "$cur")
      COMPREPLY=()
      for name in "${_lumora_libraries[@]}"; do
        [[ $name == "$unquoted"* ]] && COMPREPLY+=("$name")
      done
      compopt -o filenames 2>/dev/null ;;
    field)
      mapfile -t COMPREPLY < <(compgen -S = -W "$_lumora_fields" -- "$cur")
      compopt -o nospace 2>/dev/null ;;
    *) COMPREPLY=() ;;  # free text: nothing to offer
  esac
}

_lumora() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local i=1 cmd='' word kind
  COMPREPLY=()
  while [ "$i" -lt "$COMP_CWORD" ]; do
    word=${COMP_WORDS[i]}
    case $word in
      --plugin) i=$((i + 2)); continue ;;
      -*) ;;
      *) cmd=$word; break ;;
    esac
    i=$((i + 1))
  done
  if [ -z "$cmd" ]; then
    kind=$(_lumora_value_kind "$prev" "$_lumora_values_")
    if [ -n "$kind" ]; then _lumora_complete_kind "$kind"; return; fi
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "$_lumora_options_" -- "$cur")
    else
      _lumora_complete_kind command
    fi
    return
  fi
  case " $_lumora_commands " in *" $cmd "*) ;; *) return ;; esac
  local options_var=_lumora_options_$cmd values_var=_lumora_values_$cmd
  local arguments_var=_lumora_arguments_$cmd
  # FIELD=VALUE or --option=VALUE as one word or as bash's three.
  local field='' value=''
  if [[ $cur == *=* ]]; then
    field=${cur%%=*}; value=${cur#*=}
  elif [[ $cur == = ]]; then
    field=$prev
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    field=${COMP_WORDS[COMP_CWORD-2]}; value=$cur
  fi
  if [[ -n $field && $field != -* ]]; then
    case " $_lumora_icon_fields " in
      *" $field "*)
        if [[ $cur == *=* ]]; then
          mapfile -t COMPREPLY < <(compgen -P "$field=" -W "$_lumora_icons" -- "$value")
        else
          mapfile -t COMPREPLY < <(compgen -W "$_lumora_icons" -- "$value")
        fi ;;
    esac
    return
  fi
  if [[ -n $field ]]; then
    prev=$field; cur=$value
    [[ $cur == *=* ]] && return  # "--cache=x" as one word: left to the user
  fi
  kind=$(_lumora_value_kind "$prev" "${!values_var}")
  if [ -n "$kind" ]; then _lumora_complete_kind "$kind"; return; fi
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${!options_var}" -- "$cur")
    return
  fi
  # Which positional argument this is: options and their values left out.
  local position=0 skip=0
  for ((i = i + 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [ "$skip" -gt 0 ]; then skip=$((skip - 1)); continue; fi
    case $word in
      =) skip=1 ;;
      --*=*) ;;
      -*) [ -n "$(_lumora_value_kind "$word" "${!values_var}")" ] &&
            [[ ${COMP_WORDS[i+1]} != = ]] && skip=1 ;;
      *) [[ ${COMP_WORDS[i+1]} == = ]] || position=$((position + 1)) ;;
    esac
  done
  local kinds=(${!arguments_var})
  kind=''
  if [ "$position" -lt "${#kinds[@]}" ]; then
    kind=${kinds[position]}
  elif [[ ${kinds[${#kinds[@]}-1]} == *... ]]; then
    kind=${kinds[${#kinds[@]}-1]}
  fi
  # An action takes files or numbers after it.
  if [[ $position -gt 1 && ${kinds[1]} == action ]]; then kind=file; fi
  _lumora_complete_kind "$kind"
}
complete -F _lumora lumora
)BASH";

}  // namespace

void WriteBashCompletion(const CompletionData& data) {
  std::printf(
      "# bash completion for lumora, written by 'lumora completion bash' from its own\n"
      "# command table: source it from ~/.bashrc, or save it as\n"
      "# ~/.local/share/bash-completion/completions/lumora.\n");
  PrintData(data);
  std::fputs(kFunctions, stdout);
}
