// The host's subcommands as one table (host/cli/command_table.cpp): a row
// per command with its name, summary, arguments, options with their kinds,
// actions, help text and handler. A command's row lives beside its handler
// in host/cli/cmd_NAME.cpp; the table lists the rows in the order of the
// "lumora --help" listing. The help texts, the man page (written from them),
// option parsing and anything that completes or suggests names read it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/plugin/plugin.h"
#include "host/text/options.h"

// Exit statuses of every command, as "lumora --help" tells them: the work
// failed (a file, a project, a write) is kExitBadInput; a command line that
// is wrong in itself (an unknown name, a missing or extra argument, a value
// an option or field does not take) is kExitUsage.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

struct CommandContext {
  const Plugin& plugin;
  const struct Command& command;
};

// One action of a command that takes an action word after its first
// argument ("lumora track PROJECT move N up|down").
struct CommandAction {
  const char* name;       // "move"
  const char* arguments;  // what follows it, as the usage shows it: "N up|down"
  // The command's options this action takes, besides those every action
  // takes.
  std::span<const OptionSpec> options = {};
  // Whether the arguments after the action word fit; else argumentsError
  // is the usage error.
  bool (*argumentsFit)(const ParsedArgs& parsed, std::span<const std::string> arguments);
  const char* argumentsError;
  // Runs the action once the command line is checked; returns the exit
  // status.
  int (*run)(CommandContext& context, const ParsedArgs& parsed);
};

struct Command {
  const char* name;
  const char* summary;    // one line for "lumora --help"
  const char* arguments;  // the positional arguments: "PROJECT OUTDIR"
  std::span<const OptionSpec> options = {};
  std::span<const CommandAction> actions = {};  // empty for a command without actions
  // The text of "lumora NAME --help", less the lines of the shared font
  // folder options, which follow it when the command takes them.
  const char* help;
  // The arguments after the command name; returns the exit status.
  int (*handler)(CommandContext& context, const std::vector<std::string>& args);
  // False for a command that never touches the plug-in (help), so that it
  // works where the plug-in is missing or broken.
  bool needsPlugin = true;
};

// Every command, in listing order.
std::span<const Command* const> Commands();
const Command* FindCommand(const std::string& name);
const CommandAction* FindAction(const Command& command, const std::string& name);

// Whether the command, or the action, takes the option.
bool TakesOption(std::span<const OptionSpec> options, const std::string& name);

// The text of "lumora --help": what the program is and every command.
void PrintGeneralHelp();
// "Lumora 1.0": what "lumora --version" prints.
void PrintVersion();
// "; did you mean help?" for a mistyped command name, else "".
std::string CommandSuggestion(const std::string& typed);
// The text of "lumora NAME --help".
void PrintCommandHelp(const Command& command);

// Reads args with the command's options; false after reporting the usage
// error.
bool ParseCommandLine(const CommandContext& context, const std::vector<std::string>& args,
                      ParsedArgs& parsed);

// Writes "lumora: message" to standard error and returns status.
int Fail(int status, const std::string& message);
// A usage error: the message and a pointer to the command's help.
int UsageError(const CommandContext& context, const std::string& message);
