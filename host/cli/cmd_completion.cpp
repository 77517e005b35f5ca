// lumora completion: shell completion scripts written from the command
// table itself (commands, their options with what their values are, their
// arguments and actions, the field names of 'set' and the icon names of its
// icon fields), so that a script made by this lumora completes exactly what
// this lumora takes. Each shell's script is in completion_SHELL.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "extension/settings_fields.h"
#include "host/cli/command.h"
#include "host/cli/completion_model.h"
#include "host/plugin/icon_names.h"
#include "host/text/closest_names.h"

namespace {

int RunCompletion(CommandContext& context, const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(context, "expects one SHELL: bash, zsh or fish");
  const std::string& shell = args[0];
  CompletionData data;
  data.libraries = {"Font Awesome", "Material Icons", "Glyphicons Halflings"};
  for (const Command* command : Commands()) data.commands.push_back(command->name);
  for (const SettingsField& field : SettingsFields()) {
    if (!field.editable) continue;
    data.fields.push_back(field.name);
    if (field.control == SettingControl::kIconList) data.iconFields.push_back(field.name);
  }
  std::string error;
  if (!FontAwesomeIconNames(context.plugin, data.icons, error)) return Fail(kExitBadInput, error);
  if (shell == "bash") {
    WriteBashCompletion(data);
  } else if (shell == "zsh") {
    WriteZshCompletion(data);
  } else if (shell == "fish") {
    WriteFishCompletion(data);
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
        "actions, the values of options that take one of a few words\n"
        "(--media-quality), the field names of 'lumora set' (and Font Awesome names\n"
        "for its icon fields), icon library names, and file and folder names in\n"
        "that shell, quoted as the shell needs (a project's PROJECT.lock and\n"
        "PROJECT.tmp-XXXXXX files are not offered as projects). It is written from\n"
        "this lumora's own command table, so it completes what this lumora takes.\n"
        "To install it:\n"
        "\n"
        "  bash   lumora completion bash >~/.local/share/bash-completion/completions/lumora\n"
        "  zsh    lumora completion zsh >~/.zfunc/_lumora, with ~/.zfunc in fpath\n"
        "         before compinit (or: source <(lumora completion zsh))\n"
        "  fish   lumora completion fish >~/.config/fish/completions/lumora.fish\n",
    .handler = RunCompletion,
};
