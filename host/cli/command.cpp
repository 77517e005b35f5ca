#include "host/cli/command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::vector<const Command*>& Registry() {
  static std::vector<const Command*> commands;
  return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(const Command& command) {
  auto& commands = Registry();
  auto at =
      std::upper_bound(commands.begin(), commands.end(), &command,
                       [](const Command* a, const Command* b) { return a->order < b->order; });
  commands.insert(at, &command);
}

const std::vector<const Command*>& Commands() { return Registry(); }

const Command* FindCommand(const std::string& name) {
  for (const Command* command : Registry()) {
    if (name == command->name) return command;
  }
  return nullptr;
}

void PrintGeneralHelp() {
  std::printf(
      "usage: lumora [--plugin PATH] COMMAND [ARGS...]\n"
      "\n"
      "A host for the Lumora plug-in: it loads Lumora.cvx64 (from --plugin PATH,\n"
      "else $LUMORA_PLUGIN, else the folder of this program) and keeps projects\n"
      "of player objects.\n"
      "\n"
      "commands:\n");
  for (const Command* command : Commands()) {
    std::printf("  %-10s %s\n", command->name, command->summary);
  }
  std::printf(
      "\n"
      "'lumora help COMMAND' or 'lumora COMMAND --help' describes one command.\n"
      "Exit status: 0 success, 1 bad input (a missing, damaged or refused file\n"
      "or value), 2 usage error. A command that changes a project locks it\n"
      "through PROJECT.lock beside it and waits up to 5 s for another command\n"
      "to finish with it.\n");
}

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "lumora: %s\n", message.c_str());
  return status;
}

int UsageError(const CommandContext& context, const std::string& message) {
  std::fprintf(stderr, "lumora %s: %s (see 'lumora %s --help')\n", context.command.name,
               message.c_str(), context.command.name);
  return kExitUsage;
}
