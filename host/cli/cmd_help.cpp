// lumora help: the same texts as --help, for those who type it as a word.
#include <cstdio>

#include "host/cli/command.h"

namespace {

// Shows the same help texts as the --help switches: the general list when no word follows, or one
// command's text when FindCommand knows the word. An unknown word fails with the usage exit status
// and may carry a suggestion.
int RunHelp(CommandContext& context, const std::vector<std::string>& args) {
  if (args.empty()) {
    PrintGeneralHelp();
    return kExitOk;
  }
  if (args.size() > 1) return UsageError(context, "expects at most one COMMAND");
  const Command* command = FindCommand(args[0]);
  if (!command) {
    return Fail(kExitUsage, "unknown command '" + args[0] + "'" + CommandSuggestion(args[0]) +
                                " (see 'lumora help')");
  }
  PrintCommandHelp(*command);
  return kExitOk;
}

}  // namespace

// RunHelp uses the context only to report a usage error and never touches its plugin, so the
// command can be marked as not needing one.
extern const Command kHelpCommand{
    .name = "help",
    .summary = "describe lumora or one of its commands",
    .arguments = "[COMMAND]",
    .help =
        "usage: lumora help [COMMAND]\n"
        "\n"
        "Without COMMAND, lists the commands as 'lumora --help' does; with\n"
        "it, describes that command as 'lumora COMMAND --help' does.\n",
    .handler = RunHelp,
    .needsPlugin = false,
};
