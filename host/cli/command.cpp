/*
 * Looks up commands, actions and options by name, prints the help texts and reports errors in one
 * form. The tables behind Commands() drive the lookups, the listing and the suggestions, so a new
 * row shows up in them without a change here. Help and version go to standard output and errors to
 * standard error, which keeps piped output free of messages. The error functions hand back an exit
 * status for a handler to return.
 */
#include "host/cli/command.h"

#include <cstdio>

#include "host/cli/font_folders.h"
#include "host/text/closest_names.h"

const Command* FindCommand(const std::string& name) {
  for (const Command* command : Commands()) {
    if (name == command->name) return command;
  }
  return nullptr;
}

const CommandAction* FindAction(const Command& command, const std::string& name) {
  for (const CommandAction& action : command.actions) {
    if (name == action.name) return &action;
  }
  return nullptr;
}

bool TakesOption(std::span<const OptionSpec> options, const std::string& name) {
  for (const OptionSpec& option : options) {
    // name is a std::string, so this compares the text and not the two pointers.
    if (name == option.name) return true;
  }
  return false;
}

void PrintGeneralHelp() {
  std::printf(
      "usage: lumora [--plugin PATH] COMMAND [ARGS...]\n"
      "       lumora -V|--version\n"
      "\n"
      "A host for the Lumora plug-in: it loads Lumora.cvx64 (from --plugin PATH,\n"
      "else $LUMORA_PLUGIN, else the folder of this program) and keeps projects\n"
      "of player objects.\n"
      "\n"
      "commands:\n");
  for (const Command* command : Commands()) {
    // Names are padded to 11 columns to line up the summaries; a longer one would push its own
    // summary to the right.
    std::printf("  %-11s %s\n", command->name, command->summary);
  }
  std::printf(
      "\n"
      "'lumora help COMMAND' or 'lumora COMMAND --help' describes one command.\n"
      "A command that changes a project locks it through PROJECT.lock beside it\n"
      "and waits up to 5 s for another command to finish with it. Every command\n"
      "ends with one of these statuses, and says why on standard error:\n"
      "\n"
      "exit status:\n"
      "  0   success\n"
      "  1   the command line is right but the work fails: a file is missing,\n"
      "      damaged or refused, a project lacks what is named (no track 9, no\n"
      "      rule for .ogg), a file cannot be written, or publish could not copy\n"
      "      a file (unless --allow-missing)\n"
      "  2   a usage error: an unknown command, option, action, field or name, a\n"
      "      missing or extra argument, or a value an option or field does not\n"
      "      take (--media-quality hi, --breakpoints abc, accentColor=reddish)\n");
}

void PrintVersion() { std::printf("Lumora %s\n", LUMORA_VERSION); }

std::string CommandSuggestion(const std::string& typed) {
  std::vector<std::string> names;
  for (const Command* command : Commands()) names.push_back(command->name);
  std::string text = DidYouMean(typed, names);
  // The empty text goes back without the "; ", so a caller can append the result to its message
  // unchecked.
  return text.empty() ? text : "; " + text;
}

void PrintCommandHelp(const Command& command) {
  std::fputs(command.help, stdout);
  // This one option stands for the whole group of font folder options: a command that lists it
  // gets the shared lines.
  if (TakesOption(command.options, kFontAwesomeFolderOption.name)) {
    std::fputs(kFontFolderOptionsHelp, stdout);
  }
}

bool ParseCommandLine(const CommandContext& context, const std::vector<std::string>& args,
                      ParsedArgs& parsed) {
  std::string error;
  if (ParseOptions(args, context.command.options, parsed, error)) return true;
  // Already reported here, so a caller returns kExitUsage without a message of its own.
  UsageError(context, error);
  return false;
}

// Returns the status it was given, so that a caller can report and leave in one statement.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "lumora: %s\n", message.c_str());
  return status;
}

int UsageError(const CommandContext& context, const std::string& message) {
  std::fprintf(stderr, "lumora %s: %s (see 'lumora %s --help')\n", context.command.name,
               message.c_str(), context.command.name);
  return kExitUsage;
}
