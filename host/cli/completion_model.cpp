/*
 * Turns the command table's usage text and option specs into flat, space-separated strings that
 * the shell scripts split again. Because the space is the separator, no single entry may contain
 * one. The positional arguments go through KindOf, the options are spelled with their dashes, and
 * Joined puts each list together.
 */
#include "host/cli/completion_model.h"

namespace {

// What an argument of the usage completes to, by the name the usage gives
// it; any other name is a file.
const char* KindOf(const std::string& name) {
  struct Named {
    const char* name;
    const char* kind;
  };
  static constexpr Named kKinds[] = {
      {"PROJECT", "project"},   {"OUTDIR", "folder"}, {"COMMAND", "command"},
      {"SHELL", "shell"},       {"NAME", "icon"},     {"LIBRARY", "library"},
      {"FIELD=VALUE", "field"}, {"ACTION", "action"},
  };
  for (const Named& known : kKinds) {
    if (name == known.name) return known.kind;
  }
  return "file";
}

}  // namespace

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string ArgumentKinds(const Command& command) {
  std::vector<std::string> kinds;
  const std::string words = command.arguments;
  size_t start = 0;
  while (start < words.size()) {
    size_t end = words.find(' ', start);
    // The last word has no space after it. In "PROJECT FIELD=VALUE..." the first word ends at 7
    // and the second at 22, which moves start to 23 and ends the loop.
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(start, end - start);
    start = end + 1;
    // Tested on the raw word, before the dots are stripped, so the dots must be its last
    // characters. A doubled space in the usage would give an empty word, which counts as a file
    // and shifts the kinds after it.
    const bool repeats = word.ends_with("...");
    std::string name;
    for (char c : word) {
      if (c != '[' && c != ']' && c != '.') name += c;
    }
    // "OUT.png" keeps its dot: it is a file either way.
    kinds.push_back(std::string(KindOf(name)) + (repeats ? "..." : ""));
  }
  return Joined(kinds);
}

std::string OptionNames(const Command& command) {
  std::vector<std::string> names;
  for (const OptionSpec& option : command.options) names.push_back(std::string("--") + option.name);
  // Added for each command because Run in main.cpp answers it before any handler is called.
  names.push_back("--help");
  return Joined(names);
}

std::string ValueOptions(const Command& command) {
  std::vector<std::string> words;
  for (const OptionSpec& option : command.options) {
    // Flags are left out: an option missing from this list tells the scripts that the next word is
    // not its value.
    if (!option.TakesValue()) continue;
    std::string word = std::string("--") + option.name + "=";
    switch (option.value) {
      case OptionValue::kText:
        word += "text";
        break;
      case OptionValue::kFile:
        word += "file";
        break;
      case OptionValue::kFolder:
        word += "folder";
        break;
      case OptionValue::kChoice:
        word += "words:";
        // Commas replace the spaces between choices so that the entry stays one word; null choices
        // leave "words:" with nothing after it.
        for (const char* c = option.choices; c && *c; ++c) word += *c == ' ' ? ',' : *c;
        break;
    }
    words.push_back(word);
  }
  return Joined(words);
}
