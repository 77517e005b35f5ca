// Command-line options of one subcommand: "--name value", "--name=value" and
// flags, mixed freely with positional arguments; "--" ends the options.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

enum class OptionKind {
  kFlag,      // --name
  kValue,     // --name VALUE or --name=VALUE, at most once
  kRepeated,  // a value, given any number of times; every value is kept
};

// What an option's value is, so that shell completion offers the right
// things: nothing for free text, files, folders or one of a few words.
enum class OptionValue { kText, kFile, kFolder, kChoice };

struct OptionSpec {
  const char* name;  // without the leading "--"
  OptionKind kind;
  // What the error for a missing value says the option needs; "a value"
  // when null.
  const char* missingValue = nullptr;
  OptionValue value = OptionValue::kText;
  // The words a kChoice value is one of, separated by spaces.
  const char* choices = nullptr;

  bool TakesValue() const { return kind != OptionKind::kFlag; }
};

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // flags hold an empty value
  // Every value of a repeating option, in command-line order.
  std::map<std::string, std::vector<std::string>> repeated;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
  // The option's value, or null when it was not given.
  const std::string* Get(const std::string& name) const;
  // The values of a repeating option, in order; empty when not given.
  std::vector<std::string> All(const std::string& name) const;
};

// Returns false with one line in error for an unknown option, a missing value
// or an option given twice that does not repeat.
bool ParseOptions(const std::vector<std::string>& args, std::span<const OptionSpec> known,
                  ParsedArgs& out, std::string& error);

// True when the arguments ask for help (--help or -h before any "--").
bool WantsHelp(const std::vector<std::string>& args);
