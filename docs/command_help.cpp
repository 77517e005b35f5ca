/*
 * Cuts a help text into groups of lines at its blank lines, then lets the first line of each group
 * decide how the group is read: as usage forms, as a list with or without a label above it, or as
 * a paragraph. The groups are views into the caller's text, while the result owns its strings, so
 * the text has to live only until ParseHelp returns. The two functions at the end shape parsed
 * parts into table rows and wrapped lines.
 */
#include "docs/command_help.h"

#include <algorithm>
#include <cstddef>

namespace docs {
namespace {

// The result is a view into s. A carriage return is dropped at the end only, where a CRLF text
// leaves one once it is split at the newline.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

size_t Indent(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

void Append(std::string& to, std::string_view more) {
  if (more.empty()) return;
  if (!to.empty()) to += ' ';
  to += more;
}

void ReadUsage(const std::vector<std::string_view>& group, HelpText& out) {
  for (std::string_view line : group) {
    line = Trim(line);
    if (line.starts_with("usage:")) line = Trim(line.substr(6));
    // The first line becomes a form whatever it starts with, since Append needs a last form to
    // extend.
    if (line.starts_with("lumora") || out.usages.empty())
      out.usages.emplace_back(line);
    else
      Append(out.usages.back(), line);
  }
}

// "  TERM   text" starts an entry at the group's smallest indent; the term ends
// at the first run of two spaces. Deeper lines continue the entry's text.
void ReadEntries(const std::vector<std::string_view>& group, HelpText& out) {
  size_t base = std::string_view::npos;
  for (std::string_view line : group) base = std::min(base, Indent(line));
  for (std::string_view line : group) {
    if (Indent(line) > base && !out.entries.empty()) {
      Append(out.entries.back().text, Trim(line));
      continue;
    }
    std::string_view rest = Trim(line);
    // Without a double space the whole line is the term, and the text stays empty until a deeper
    // line fills it.
    size_t gap = rest.find("  ");
    HelpEntry entry;
    entry.term = Trim(rest.substr(0, gap));
    if (gap != std::string_view::npos) entry.text = Trim(rest.substr(gap));
    out.entries.push_back(std::move(entry));
  }
}

}  // namespace

HelpText ParseHelp(std::string_view help) {
  // One empty group to begin with keeps back() valid for the first line. A run of blank lines
  // opens at most one new group.
  std::vector<std::vector<std::string_view>> groups(1);
  size_t start = 0;
  while (start < help.size()) {
    size_t end = help.find('\n', start);
    if (end == std::string_view::npos) end = help.size();
    std::string_view line = help.substr(start, end - start);
    if (Trim(line).empty()) {
      if (!groups.back().empty()) groups.emplace_back();
    } else {
      groups.back().push_back(line);
    }
    start = end + 1;
  }
  HelpText out;
  for (std::vector<std::string_view>& group : groups) {
    if (group.empty()) continue;
    std::string_view first = group.front();
    if (Indent(first) == 0 && first.starts_with("usage:")) {
      ReadUsage(group, out);
      continue;
    }
    if (Indent(first) == 0 && Trim(first).ends_with(":") && group.size() > 1 &&
        Indent(group[1]) > 0) {
      const bool statuses = Trim(first) == "exit status:";
      group.erase(group.begin());
      // Read again because first still views the erased label, whose zero indent would turn the
      // list into a paragraph.
      first = group.front();
      if (statuses) {
        HelpText table;
        ReadEntries(group, table);
        out.exitStatuses.insert(out.exitStatuses.end(), table.entries.begin(), table.entries.end());
        continue;
      }
    }
    if (Indent(first) > 0) {
      ReadEntries(group, out);
    } else {
      std::string paragraph;
      for (std::string_view line : group) Append(paragraph, Trim(line));
      out.paragraphs.push_back(std::move(paragraph));
    }
  }
  return out;
}

std::vector<std::vector<std::string>> ExitStatusRows(const HostHelp& help) {
  std::vector<std::vector<std::string>> rows = {{"Status", "Meaning"}};
  for (const HelpEntry& entry : help.main.exitStatuses) rows.push_back({entry.term, entry.text});
  return rows;
}

std::string WrapUsage(std::string_view usage, size_t columns) {
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  for (char c : usage) {
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    // A space inside brackets stays in the word, so "[--rule EXT=FOLDER]..." is one word and is
    // not split.
    if (c == ' ' && depth == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  // "lumora publish " puts the arguments of every further line under the first.
  const size_t indent = words.size() > 2 ? words[0].size() + words[1].size() + 2 : 4;
  std::string out, line;
  bool fresh = true;  // the line holds no word yet (only its indent)
  for (const std::string& w : words) {
    // The 1 is the space before the word. A word that ends exactly at columns still fits, and a
    // fresh line takes its word whatever its length.
    if (!fresh && line.size() + 1 + w.size() > columns) {
      out += line + "\n";
      line.assign(indent, ' ');
      fresh = true;
    }
    if (!fresh) line += ' ';
    line += w;
    fresh = false;
  }
  return out + line;
}

}  // namespace docs
