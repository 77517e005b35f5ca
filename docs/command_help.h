// The host's command reference, read from its own --help texts so that the
// manual and the man page can never describe options the program lacks.
//
// A help text is groups of lines between blank lines:
//   "usage: lumora ..." and the lines under it   the usage forms; a line that
//                                                does not start with "lumora"
//                                                continues the form above it
//   a line ending in ":" atop indented lines     a label ("options:"), dropped;
//                                                under "exit status:" the
//                                                lines are the status table
//   indented lines                               a list: "  TERM   description",
//                                                deeper lines continue it
//   anything else                                a paragraph
#ifndef LUMORA_DOCS_COMMAND_HELP_H_
#define LUMORA_DOCS_COMMAND_HELP_H_

#include <string>
#include <string_view>
#include <vector>

namespace docs {

struct HelpEntry {
  std::string term;  // "--force", "info"
  std::string text;  // its description, lines joined
  bool operator==(const HelpEntry&) const = default;
};

struct HelpText {
  std::vector<std::string> usages;      // "lumora new PROJECT [--force]"
  std::vector<std::string> paragraphs;  // in order
  std::vector<HelpEntry> entries;       // options, or the commands of the main help
  std::vector<HelpEntry> exitStatuses;  // "0" and what it means, from "exit status:"
};

HelpText ParseHelp(std::string_view help);

struct CommandHelp {
  std::string name;     // "new"
  std::string summary;  // its line in the main help
  HelpText help;
};

struct HostHelp {
  HelpText main;  // lumora --help
  std::vector<CommandHelp> commands;
};

// The exit status table of the main help as table rows, "Status" and
// "Meaning" first.
std::vector<std::vector<std::string>> ExitStatusRows(const HostHelp& help);

// A usage form broken into lines of at most columns characters where it can
// be: between words and optional groups, never inside a "[...]" group, the
// lines after the first indented under the command's first argument.
std::string WrapUsage(std::string_view usage, size_t columns);

}  // namespace docs

#endif  // LUMORA_DOCS_COMMAND_HELP_H_
