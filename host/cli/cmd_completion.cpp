// lumora completion: shell completion scripts written from the command
// table itself (commands, their options and actions, the field names of
// 'set' and the icon names of its icon fields), so that a script made by
// this lumora completes exactly what this lumora takes.
#include <cstdio>
#include <string>
#include <vector>

#include "extension/settings_fields.h"
#include "host/cli/command.h"
#include "host/plugin/icon_names.h"
#include "host/text/closest_names.h"

namespace {

// What a positional argument of a command's usage completes to.
enum class ArgumentKind { kFile, kCommand, kShell, kIcon, kLibrary, kField, kAction };

struct Argument {
  ArgumentKind kind;
  bool repeats;
};

constexpr const char* kLibraries[] = {"'Font Awesome'", "'Material Icons'",
                                      "'Glyphicons Halflings'"};

// The positional arguments as the table's usage names them: "PROJECT
// FIELD=VALUE..." is a file, then fields.
std::vector<Argument> ArgumentsOf(const Command& command) {
  std::vector<Argument> arguments;
  std::string words = command.arguments;
  size_t start = 0;
  while (start < words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    std::string word = words.substr(start, end - start);
    start = end + 1;
    const bool repeats = word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0;
    std::string name;
    for (char c : word) {
      if (c != '[' && c != ']' && c != '.') name += c;
    }
    ArgumentKind kind = ArgumentKind::kFile;
    if (name == "COMMAND") kind = ArgumentKind::kCommand;
    if (name == "SHELL") kind = ArgumentKind::kShell;
    if (name == "NAME") kind = ArgumentKind::kIcon;
    if (name == "LIBRARY") kind = ArgumentKind::kLibrary;
    if (name == "FIELD=VALUE") kind = ArgumentKind::kField;
    if (name == "ACTION") kind = ArgumentKind::kAction;
    arguments.push_back({kind, repeats});
  }
  return arguments;
}

const char* KindWord(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kCommand:
      return "command";
    case ArgumentKind::kShell:
      return "shell";
    case ArgumentKind::kIcon:
      return "icon";
    case ArgumentKind::kLibrary:
      return "library";
    case ArgumentKind::kField:
      return "field";
    case ArgumentKind::kAction:
      return "action";
    case ArgumentKind::kFile:
      break;
  }
  return "file";
}

// Names a shell variable may carry: the commands' names are plain words.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

struct CompletionData {
  std::vector<std::string> commands;
  std::vector<std::string> fields;      // every field 'set' takes
  std::vector<std::string> iconFields;  // those whose values are icon names
  std::vector<std::string> icons;
};

std::vector<std::string> OptionNames(const Command& command, bool valuesOnly) {
  std::vector<std::string> names;
  for (const OptionSpec& option : command.options) {
    if (!valuesOnly || option.TakesValue()) names.push_back(std::string("--") + option.name);
  }
  return names;
}

// The data of the bash function: one variable per list, per command.
void PrintBashData(const CompletionData& data) {
  std::printf("_lumora_commands='%s'\n", Joined(data.commands).c_str());
  std::printf("_lumora_fields='%s'\n", Joined(data.fields).c_str());
  std::printf("_lumora_icon_fields='%s'\n", Joined(data.iconFields).c_str());
  std::printf("_lumora_icons='%s'\n", Joined(data.icons).c_str());
  std::printf("_lumora_shells='bash zsh fish'\n");
  std::printf("_lumora_libraries=(");
  for (const char* library : kLibraries) std::printf(" %s", library);
  std::printf(" )\n");
  for (const Command* command : Commands()) {
    std::printf("_lumora_options_%s='%s --help'\n", command->name,
                Joined(OptionNames(*command, false)).c_str());
    std::printf("_lumora_values_%s='%s'\n", command->name,
                Joined(OptionNames(*command, true)).c_str());
    std::string kinds;
    for (const Argument& argument : ArgumentsOf(*command)) {
      kinds += std::string(kinds.empty() ? "" : " ") + KindWord(argument.kind) +
               (argument.repeats ? "..." : "");
    }
    std::printf("_lumora_arguments_%s='%s'\n", command->name, kinds.c_str());
    std::vector<std::string> actions;
    for (const CommandAction& action : command->actions) actions.push_back(action.name);
    std::printf("_lumora_actions_%s='%s'\n", command->name, Joined(actions).c_str());
  }
}

// The function reads COMP_WORDS as bash splits them: with '=' among the
// word breaks (the default), "accentColor=#fff" is three words.
constexpr char kBashFunction[] = R"BASH(
_lumora() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local i=1 cmd='' word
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
    if [[ $prev == --plugin ]]; then COMPREPLY=($(compgen -f -- "$cur")); return; fi
    COMPREPLY=($(compgen -W "$_lumora_commands --help --version --plugin" -- "$cur"))
    return
  fi
  case " $_lumora_commands " in *" $cmd "*) ;; *) return ;; esac
  local options_var=_lumora_options_$cmd values_var=_lumora_values_$cmd
  local arguments_var=_lumora_arguments_$cmd actions_var=_lumora_actions_$cmd
  # FIELD=VALUE as one word or as bash's three: the field and the value.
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
          COMPREPLY=($(compgen -P "$field=" -W "$_lumora_icons" -- "$value"))
        else
          COMPREPLY=($(compgen -W "$_lumora_icons" -- "$value"))
        fi ;;
    esac
    return
  fi
  if [[ -n $field ]]; then prev=$field; cur=$value; fi
  case " ${!values_var} " in
    *" $prev "*) COMPREPLY=($(compgen -f -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "${!options_var}" -- "$cur"))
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
      -*) case " ${!values_var} " in *" $word "*)
            [[ ${COMP_WORDS[i+1]} == = ]] || skip=1 ;; esac ;;
      *) [[ ${COMP_WORDS[i+1]} == = ]] || position=$((position + 1)) ;;
    esac
  done
  local kinds=(${!arguments_var}) kind
  if [ "$position" -lt "${#kinds[@]}" ]; then
    kind=${kinds[position]}
  elif [[ ${kinds[${#kinds[@]}-1]} == *... ]]; then
    kind=${kinds[${#kinds[@]}-1]}
  fi
  # An action takes files or numbers after it.
  if [[ $position -gt 1 && ${kinds[1]} == action ]]; then kind=file; fi
  case ${kind%...} in
    command) COMPREPLY=($(compgen -W "$_lumora_commands" -- "$cur")) ;;
    shell) COMPREPLY=($(compgen -W "$_lumora_shells" -- "$cur")) ;;
    icon) COMPREPLY=($(compgen -W "$_lumora_icons" -- "$cur")) ;;
    library) local IFS=$'\n'; COMPREPLY=($(compgen -W "$(printf '%q\n' "${_lumora_libraries[@]}")" -- "$cur")) ;;
    action) COMPREPLY=($(compgen -W "${!actions_var}" -- "$cur")) ;;
    field)
      COMPREPLY=($(compgen -S = -W "$_lumora_fields" -- "$cur"))
      type compopt >/dev/null 2>&1 && compopt -o nospace ;;
    file) COMPREPLY=($(compgen -f -- "$cur")) ;;
  esac
}
complete -o default -F _lumora lumora
)BASH";

void PrintBash(const CompletionData& data) {
  std::printf(
      "# bash completion for lumora, written by 'lumora completion bash' from its own\n"
      "# command table: source it from ~/.bashrc, or save it as\n"
      "# ~/.local/share/bash-completion/completions/lumora.\n");
  PrintBashData(data);
  std::fputs(kBashFunction, stdout);
}

// zsh runs the same function through its bash completion layer.
void PrintZsh(const CompletionData& data) {
  std::printf(
      "#compdef lumora\n"
      "# zsh completion for lumora, written by 'lumora completion zsh' from its own\n"
      "# command table: source it from ~/.zshrc after compinit.\n"
      "autoload -U +X bashcompinit && bashcompinit\n");
  PrintBashData(data);
  std::fputs(kBashFunction, stdout);
}

// Text in fish's single quotes, where only a quote and a backslash need one.
std::string FishQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

void PrintFish(const CompletionData& data) {
  std::printf(
      "# fish completion for lumora, written by 'lumora completion fish' from its own\n"
      "# command table: save it as ~/.config/fish/completions/lumora.fish.\n"
      "complete -c lumora -n __fish_use_subcommand -l help -d 'describe lumora'\n"
      "complete -c lumora -n __fish_use_subcommand -l version -d 'print the version'\n"
      "complete -c lumora -n __fish_use_subcommand -l plugin -r -d 'the plug-in file'\n");
  for (const Command* command : Commands()) {
    std::printf("complete -c lumora -f -n __fish_use_subcommand -a %s -d %s\n", command->name,
                FishQuoted(command->summary).c_str());
    for (const OptionSpec& option : command->options) {
      std::printf("complete -c lumora -n '__fish_seen_subcommand_from %s' -l %s%s\n", command->name,
                  option.name, option.TakesValue() ? " -r" : "");
    }
    const std::vector<Argument> arguments = ArgumentsOf(*command);
    const char* seen = command->name;
    for (size_t i = 0; i < arguments.size(); ++i) {
      // The words that complete this argument, as fish's -a takes them.
      std::string words;
      switch (arguments[i].kind) {
        case ArgumentKind::kCommand:
          words = Joined(data.commands);
          break;
        case ArgumentKind::kShell:
          words = "bash zsh fish";
          break;
        case ArgumentKind::kIcon:
          words = Joined(data.icons);
          break;
        case ArgumentKind::kLibrary:
          for (const char* library : kLibraries)
            words += std::string(words.empty() ? "" : " ") + "\\" + library;
          break;
        case ArgumentKind::kField:
          words = "(__lumora_set_values)";
          break;
        case ArgumentKind::kAction:
          for (const CommandAction& action : command->actions)
            words += std::string(words.empty() ? "" : " ") + action.name;
          break;
        case ArgumentKind::kFile:
          continue;
      }
      // The argument's place: the command line so far has the program, the
      // command and the arguments before it.
      std::printf(
          "complete -c lumora -f -n '__fish_seen_subcommand_from %s; and __lumora_position %s%zu' "
          "-a %s\n",
          seen, arguments[i].repeats ? "-ge " : "-eq ", i + 2, FishQuoted(words).c_str());
    }
  }
  std::printf(
      "function __lumora_position\n"
      "  set -l words (commandline -opc)\n"
      "  set -l count 0\n"
      "  for word in $words\n"
      "    string match -q -- '-*' $word; or set count (math $count + 1)\n"
      "  end\n"
      "  test $count $argv[1] $argv[2]\n"
      "end\n"
      "function __lumora_set_values\n"
      "  set -l token (commandline -ct)\n"
      "  set -l field (string split -m 1 = -- $token)[1]\n"
      "  if string match -q -- '*=*' $token; and contains -- $field %s\n"
      "    printf '%%s=%%s\\n' $field %s\n"
      "  else\n"
      "    printf '%%s=\\n' %s\n"
      "  end\n"
      "end\n",
      Joined(data.iconFields).c_str(), Joined(data.icons).c_str(), Joined(data.fields).c_str());
}

int RunCompletion(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(context, "expects one SHELL: bash, zsh or fish");
  const std::string& shell = args[0];
  CompletionData data;
  for (const Command* command : Commands()) data.commands.push_back(command->name);
  for (const SettingsField& field : SettingsFields()) {
    if (!field.editable) continue;
    data.fields.push_back(field.name);
    if (field.control == SettingControl::kIconList) data.iconFields.push_back(field.name);
  }
  std::string error;
  if (!FontAwesomeIconNames(context.plugin, data.icons, error)) return Fail(kExitBadInput, error);
  if (shell == "bash") {
    PrintBash(data);
  } else if (shell == "zsh") {
    PrintZsh(data);
  } else if (shell == "fish") {
    PrintFish(data);
  } else {
    std::string suggestion = DidYouMean(shell, {"bash", "zsh", "fish"});
    return UsageError(context, "knows bash, zsh and fish, not '" + shell + "'" +
                                   (suggestion.empty() ? "" : "; " + suggestion));
  }
  return kExitOk;
}

}  // namespace

extern const Command kCompletionCommand{
    .name = "completion",
    .summary = "print a shell completion script",
    .arguments = "SHELL",
    .help =
        "usage: lumora completion bash|zsh|fish\n"
        "\n"
        "Prints a script that completes lumora's commands, their options and\n"
        "actions, the field names of 'lumora set' (and Font Awesome names for its\n"
        "icon fields) and file names in that shell. It is written from this\n"
        "lumora's own command table, so it completes what this lumora takes. To\n"
        "install it:\n"
        "\n"
        "  bash   lumora completion bash >~/.local/share/bash-completion/completions/lumora\n"
        "  zsh    lumora completion zsh >~/.zfunc/_lumora, with ~/.zfunc in fpath\n"
        "         before compinit (or: source <(lumora completion zsh))\n"
        "  fish   lumora completion fish >~/.config/fish/completions/lumora.fish\n",
    .handler = RunCompletion,
};
