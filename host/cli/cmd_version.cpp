// lumora version (and lumora --version): the program's version, as the
// manual's title carries it.
#include <cstdio>

#include "host/cli/command.h"

namespace {

int RunVersion(CommandContext& context, const std::vector<std::string>& args) {
  if (!args.empty()) return UsageError(context, "takes no arguments");
  PrintVersion();
  return kExitOk;
}

}  // namespace

extern const Command kVersionCommand{
    .name = "version",
    .summary = "print the version of lumora",
    .arguments = "",
    .help =
        "usage: lumora version\n"
        "\n"
        "Prints the version of lumora, as 'lumora --version' does.\n",
    .handler = RunVersion,
    .needsPlugin = false,
};
