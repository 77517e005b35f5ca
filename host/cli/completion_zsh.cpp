// The zsh completion script: the command table as zsh variables and one
// function that reads them with zsh's own completion (_files quotes what it
// inserts and ends a folder with '/').
#include <cstdio>

#include "host/cli/completion_model.h"

namespace {

// Text in zsh's single quotes: a quote is written as '\''.
std::string ZshQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A summary as _describe reads it after "name:": a colon needs a backslash.
std::string Described(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void PrintData(const CompletionData& data) {
  std::printf("typeset -g _lumora_commands=%s\n", ZshQuoted(Joined(data.commands)).c_str());
  std::printf("typeset -g _lumora_fields=%s\n", ZshQuoted(Joined(data.fields)).c_str());
  std::printf("typeset -g _lumora_icon_fields=%s\n", ZshQuoted(Joined(data.iconFields)).c_str());
  std::printf("typeset -g _lumora_icons=%s\n", ZshQuoted(Joined(data.icons)).c_str());
  std::printf("typeset -ga _lumora_libraries=(");
  for (const std::string& library : data.libraries) {
    std::printf(" %s", ZshQuoted(library).c_str());
  }
  std::printf(" )\n");
  std::printf("typeset -g _lumora_global_options='%s' _lumora_global_values='%s'\n",
              kGlobalOptionNames, kGlobalValueOptions);
  std::printf(
      "typeset -gA _lumora_summaries _lumora_options _lumora_values _lumora_arguments "
      "_lumora_actions\n");
  for (const Command* command : Commands()) {
    const char* name = command->name;
    std::printf("_lumora_summaries[%s]=%s\n", name, ZshQuoted(Described(command->summary)).c_str());
    std::printf("_lumora_options[%s]='%s'\n", name, OptionNames(*command).c_str());
    std::printf("_lumora_values[%s]='%s'\n", name, ValueOptions(*command).c_str());
    std::printf("_lumora_arguments[%s]='%s'\n", name, ArgumentKinds(*command).c_str());
    std::vector<std::string> actions;
    for (const CommandAction& action : command->actions) actions.push_back(action.name);
    std::printf("_lumora_actions[%s]='%s'\n", name, Joined(actions).c_str());
  }
}

constexpr char kFunctions[] = R"ZSH(
# What OPTION's value is (text, file, folder, words:A,B) by the list VALUES.
_lumora_value_kind() {
  local entry
  for entry in ${=2}; do
    if [[ ${entry%%=*} == "$1" ]]; then print -r -- "${entry#*=}"; return; fi
  done
}

# The completions of one kind of word (see _lumora_arguments and
# _lumora_values); a project is any file but the locks and saves on their
# way that lumora writes beside one.
_lumora_complete_kind() {
  local kind=${1%...} name
  local -a described
  case $kind in
    project) _files -F '(*.lock *.tmp-??????)' ;;
    file) _files ;;
    folder) _files -/ ;;
    words:*) compadd -- ${(s:,:)kind#words:} ;;
    command)
      for name in ${=_lumora_commands}; do described+=("$name:$_lumora_summaries[$name]"); done
      _describe -t commands 'lumora command' described ;;
    shell) compadd -- bash zsh fish ;;
    icon) compadd -- ${=_lumora_icons} ;;
    action) compadd -- ${=_lumora_actions[$cmd]} ;;
    # Listed as they read, inserted quoted.
    library) compadd -d _lumora_libraries -- "${_lumora_libraries[@]}" ;;
    field) compadd -S = -- ${=_lumora_fields} ;;
    *) return 1 ;;  # free text: nothing to offer
  esac
}

_lumora() {
  local cur=$words[CURRENT] prev=$words[CURRENT-1] cmd='' word kind field
  local -i i=2 position=0 skip=0
  while (( i < CURRENT )); do
    word=$words[i]
    case $word in
      --plugin) (( i += 2 )); continue ;;
      -*) ;;
      *) cmd=$word; break ;;
    esac
    (( i++ ))
  done
  if [[ -z $cmd ]]; then
    kind=$(_lumora_value_kind "$prev" "$_lumora_global_values")
    if [[ -n $kind ]]; then _lumora_complete_kind "$kind"; return; fi
    if [[ $cur == -* ]]; then compadd -- ${=_lumora_global_options}; return; fi
    _lumora_complete_kind command
    return
  fi
  (( ${+_lumora_arguments[$cmd]} )) || return 1
  # --option=VALUE and FIELD=VALUE: what follows the '='.
  if [[ $cur == *=* ]]; then
    field=${cur%%=*}
    if [[ $field == -* ]]; then
      kind=$(_lumora_value_kind "$field" "$_lumora_values[$cmd]")
      [[ -n $kind ]] || return 1
      compset -P '*='
      _lumora_complete_kind "$kind"
    elif (( ${${=_lumora_icon_fields}[(Ie)$field]} )); then
      compset -P '*='
      compadd -- ${=_lumora_icons}
    fi
    return
  fi
  kind=$(_lumora_value_kind "$prev" "$_lumora_values[$cmd]")
  if [[ -n $kind ]]; then _lumora_complete_kind "$kind"; return; fi
  if [[ $cur == -* ]]; then compadd -- ${=_lumora_options[$cmd]}; return; fi
  # Which positional argument this is: options and their values left out.
  for (( i = i + 1; i < CURRENT; i++ )); do
    word=$words[i]
    if (( skip )); then skip=0; continue; fi
    case $word in
      --*=*) ;;
      -*) [[ -n $(_lumora_value_kind "$word" "$_lumora_values[$cmd]") ]] && skip=1 ;;
      *) (( position++ )) ;;
    esac
  done
  local -a kinds=(${=_lumora_arguments[$cmd]})
  kind=''
  if (( position < $#kinds )); then
    kind=$kinds[position+1]
  elif [[ $kinds[-1] == *... ]]; then
    kind=$kinds[-1]
  fi
  # An action takes files or numbers after it.
  if (( position > 1 )) && [[ $kinds[2] == action ]]; then kind=file; fi
  _lumora_complete_kind "$kind"
}

# Autoloaded from fpath this file is the function's body; sourced, it
# registers the function.
if [[ $funcstack[1] == _lumora ]]; then _lumora "$@"; else compdef _lumora lumora; fi
)ZSH";

}  // namespace

void WriteZshCompletion(const CompletionData& data) {
  std::printf(
      "#compdef lumora\n"
      "# zsh completion for lumora, written by 'lumora completion zsh' from its own\n"
      "# command table: save it as _lumora in a folder of fpath before compinit, or\n"
      "# source it from ~/.zshrc after compinit.\n");
  PrintData(data);
  std::fputs(kFunctions, stdout);
}
