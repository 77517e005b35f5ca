// The host's subcommands: a table of {name, help, handler}. A command lives
// in its own file host/cli/cmd_NAME.cpp (the build picks up every such file) and
// adds itself to the table with one line, LUMORA_COMMAND(kSomeCommand), so
// commands never touch each other.
//
// Listing order: info 10, new 20, show 30, set 40, track 50; later commands
// take the next free tens (icon 60, page 65, publish 70, preview 80,
// edit 90, help 100).
#pragma once

#include <string>
#include <vector>

#include "host/plugin/plugin.h"

// Exit statuses of every command.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

struct CommandContext {
  const Plugin& plugin;
  const struct Command& command;
};

struct Command {
  const char* name;
  const char* summary;  // one line for "lumora --help"
  const char* usage;    // the full text of "lumora NAME --help"
  // The arguments after the command name; returns the exit status.
  int (*handler)(CommandContext& context, const std::vector<std::string>& args);
  // Place in the "lumora --help" listing, lowest first.
  int order;
  // False for a command that never touches the plug-in (help), so that it
  // works where the plug-in is missing or broken.
  bool needsPlugin = true;
};

// Every registered command, in listing order.
const std::vector<const Command*>& Commands();
const Command* FindCommand(const std::string& name);

struct CommandRegistration {
  explicit CommandRegistration(const Command& command);
};

#define LUMORA_COMMAND(command) \
  static const CommandRegistration command##Registration { command }

// The text of "lumora --help": what the program is and every command.
void PrintGeneralHelp();

// Writes "lumora: message" to standard error and returns status.
int Fail(int status, const std::string& message);
// A usage error: the message and a pointer to the command's help.
int UsageError(const CommandContext& context, const std::string& message);
