// lumora: a substitute host that loads the Lumora plug-in as a site builder
// would and keeps projects of player objects. The commands are in
// host/cmd_*.cpp; this file finds the plug-in and dispatches.
#include <cstdio>
#include <string>
#include <vector>

#include "host/command.h"
#include "host/options.h"
#include "host/plugin.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string plugin_path;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      PrintGeneralHelp();
      return kExitOk;
    }
    if (arg == "--plugin") {
      if (i + 1 >= args.size()) return Fail(kExitUsage, "option --plugin needs a path");
      plugin_path = args[++i];
    } else if (arg.rfind("--plugin=", 0) == 0) {
      plugin_path = arg.substr(9);
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail(kExitUsage, "unknown option " + arg + " (see 'lumora --help')");
    } else {
      break;
    }
  }
  if (i == args.size()) return Fail(kExitUsage, "no command given (see 'lumora --help')");
  const Command* command = FindCommand(args[i]);
  if (!command) return Fail(kExitUsage, "unknown command '" + args[i] + "' (see 'lumora --help')");
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  if (WantsHelp(rest)) {
    std::fputs(command->usage, stdout);
    return kExitOk;
  }
  Plugin plugin;
  std::string error;
  if (command->needsPlugin && !plugin.Load(Plugin::Locate(plugin_path), error)) {
    return Fail(kExitBadInput, error);
  }
  CommandContext context{plugin, *command};
  return command->handler(context, rest);
}
