// lumora: a substitute host that loads the Lumora plug-in as a site builder
// would and keeps projects of player objects. The commands are in
// host/cli/cmd_*.cpp; this file finds the plug-in and dispatches.
#include <new>
#include <string>
#include <vector>

#include "host/cli/command.h"
#include "host/cli/terminate_handler.h"
#include "host/plugin/plugin.h"
#include "host/text/options.h"

namespace {

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string plugin_path;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      PrintGeneralHelp();
      return kExitOk;
    }
    if (arg == "--version" || arg == "-V") {
      PrintVersion();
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
  if (!command) {
    return Fail(kExitUsage, "unknown command '" + args[i] + "'" + CommandSuggestion(args[i]) +
                                " (see 'lumora --help')");
  }
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  if (WantsHelp(rest)) {
    PrintCommandHelp(*command);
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

}  // namespace

int main(int argc, char** argv) {
  InstallTerminateHandler();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Unwinding has run every destructor: temporary files are gone and the
    // project is as it was.
    return Fail(kExitBadInput, "out of memory");
  }
}
