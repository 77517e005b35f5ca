// What the shell completion scripts complete, read from the command table:
// each command's options with what their values are, its positional
// arguments by kind, its actions, and the names 'set' and 'icons' take.
// Each shell's script (completion_bash.cpp, completion_zsh.cpp,
// completion_fish.cpp) writes these as data for one function of its own.
#pragma once

#include <string>
#include <vector>

#include "host/cli/command.h"

struct CompletionData {
  std::vector<std::string> commands;
  std::vector<std::string> fields;      // every field 'set' takes
  std::vector<std::string> iconFields;  // those whose values are icon names
  std::vector<std::string> icons;
  std::vector<std::string> libraries;  // the icon libraries built in; names have spaces
};

// "project field...": the kinds of a command's positional arguments as the
// scripts name them (project, file, folder, command, shell, icon, library,
// field, action), "..." marking one that repeats.
std::string ArgumentKinds(const Command& command);

// "--help --json --object": every option a command takes, --help last.
std::string OptionNames(const Command& command);

// "--object=text --svg=file --media-quality=words:standard,frugal,original":
// the options that take a value, each with what its value is (text, file,
// folder, or words: and the words it is one of).
std::string ValueOptions(const Command& command);

// The options lumora itself takes before a command, in the same two forms.
constexpr char kGlobalOptionNames[] = "--help --version --plugin";
constexpr char kGlobalValueOptions[] = "--plugin=file";

// The words joined by single spaces.
std::string Joined(const std::vector<std::string>& words);

void WriteBashCompletion(const CompletionData& data);
void WriteZshCompletion(const CompletionData& data);
void WriteFishCompletion(const CompletionData& data);
