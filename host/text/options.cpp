/*
 * Sorts a subcommand's arguments into positionals and option values, checked against the caller's
 * table of OptionSpec. ParseOptions goes once from left to right and stops at the first mistake,
 * so after a failure out may be partly filled. Get and All read the maps it fills.
 */
#include "host/text/options.h"

#include "host/text/closest_names.h"

const std::string* ParsedArgs::Get(const std::string& name) const {
  auto it = values.find(name);
  return it == values.end() ? nullptr : &it->second;
}

// Reads only what repeating options stored; a kValue option gives an empty list here even when it
// was given.
std::vector<std::string> ParsedArgs::All(const std::string& name) const {
  auto it = repeated.find(name);
  return it == repeated.end() ? std::vector<std::string>() : it->second;
}

namespace {

// "; did you mean --title?" for a mistyped option, else "".
std::string Suggestion(const std::string& typed, std::span<const OptionSpec> known) {
  std::vector<std::string> names;
  for (const OptionSpec& option : known) names.push_back(option.name);
  std::string text = DidYouMean(typed, names, "--");
  return text.empty() ? text : "; " + text;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, std::span<const OptionSpec> known,
                  ParsedArgs& out, std::string& error) {
  out = ParsedArgs();
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are positional too.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      out.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg[1] != '-') {
      // The suggestion is sought without the dash, so "-title" can still lead to "--title".
      error = "unknown option " + arg + Suggestion(arg.substr(1), known);
      return false;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool inline_value = false;
    // Cut at the first '=' only: "--rule=ogg=b" gives the name "rule" and the value "ogg=b".
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    const OptionSpec* option = nullptr;
    for (const OptionSpec& s : known) {
      if (name == s.name) option = &s;
    }
    if (!option) {
      error = "unknown option --" + name + Suggestion(name, known);
      return false;
    }
    if (option->TakesValue() && !inline_value) {
      if (i + 1 >= args.size()) {
        error = "option --" + name + " needs " +
                (option->missingValue ? option->missingValue : "a value");
        return false;
      }
      // The next argument is taken whatever it looks like, so "-1" can be a value; advancing i
      // keeps it from being read again as an argument.
      value = args[++i];
    } else if (!option->TakesValue() && inline_value) {
      error = "option --" + name + " takes no value";
      return false;
    }
    const bool repeats = option->kind == OptionKind::kRepeated;
    if (repeats) out.repeated[name].push_back(value);
    // Tested before values is written, so it sees only an earlier occurrence. Repeating options
    // are stored there as well, which makes Has work for them and Get return the last value.
    if (out.Has(name) && !repeats) {
      error = "option --" + name + " given twice";
      return false;
    }
    out.values[name] = value;
  }
  return true;
}

// Looks at the raw arguments without knowing the options, so "--title --help" also counts as
// asking for help.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}
