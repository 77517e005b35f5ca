/*
 * Turns EXT=FOLDER options into "extension|folder" strings and finds the folder for a file name.
 * AddPublishRule checks a rule and stores it in the caller's vector with its case as typed;
 * RuleFolderFor lowers both sides when it reads. Both split a rule with Field, which relies on the
 * checks keeping '|' out of the two halves.
 */
#include "host/publish_rules.h"

#include <algorithm>

#include "platform/cstring.h"

namespace {

// Lower case as the object folds it, so that both agree on every folder.
std::string Lower(std::string_view text) {
  CString folded = CString::FromUtf8(text);
  return folded.MakeLower().ToUtf8();
}

// Drops n bars from the front and returns the text up to the next: for "mp3|audio", 0 gives "mp3",
// 1 gives "audio" and 2 gives nothing. The result points into the caller's text, which must
// outlive it.
std::string_view Field(std::string_view rule, int n) {
  for (int i = 0; i < n; ++i) {
    size_t bar = rule.find('|');
    if (bar == std::string_view::npos) return {};
    rule.remove_prefix(bar + 1);
  }
  return rule.substr(0, rule.find('|'));
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool AddPublishRule(std::vector<std::string>& rules, std::string_view option, std::string& error) {
  size_t equals = option.find('=');
  if (equals == std::string_view::npos) {
    error = "rule '" + std::string(option) + "' is not EXT=FOLDER";
    return false;
  }
  std::string extension(option.substr(0, equals));
  std::string folder(option.substr(equals + 1));
  // One leading dot is forgiven, so ".mp3" is stored as "mp3"; "tar.gz" still holds a dot and is
  // refused below.
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  if (extension.empty() || extension.find_first_of(".|/\\ ") != std::string::npos) {
    error = "rule '" + std::string(option) + "' needs a file extension such as mp3";
    return false;
  }
  if (folder.find('|') != std::string::npos) {
    error = "rule folder '" + folder + "' must not contain '|'";
    return false;
  }
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  if (!folder.empty() && IsSeparator(folder[0])) {
    error = "rule folder '" + folder + "' must be relative to the publish folder";
    return false;
  }
  // ".." anywhere would leave the publish folder.
  std::string padded = "/" + folder + "/";
  // With one kind of separator and a slash at both ends, a single search finds a segment anywhere:
  // "a\.." becomes "/a/../", while "a..b" does not match.
  std::replace(padded.begin(), padded.end(), '\\', '/');
  if (padded.find("/../") != std::string::npos || padded.find("/./") != std::string::npos) {
    error = "rule folder '" + folder + "' must stay inside the publish folder";
    return false;
  }
  const std::string key = Lower(extension);
  // Old rules go only after every check has passed, so a refused option leaves the list as it was.
  rules.erase(std::remove_if(rules.begin(), rules.end(),
                             [&](const std::string& r) { return Lower(Field(r, 0)) == key; }),
              rules.end());
  rules.push_back(extension + "|" + folder);
  return true;
}

std::string FileNameOfPath(std::string_view path) {
  size_t last = path.find_last_of("/\\");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string RuleFolderFor(const std::vector<std::string>& rules, std::string_view file) {
  const std::string name = FileNameOfPath(file);
  // Only the last dot counts: "a.tar.gz" is looked up as "gz".
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = Lower(std::string_view(name).substr(dot));
  extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
  std::string folder;
  for (const std::string& rule : rules) {
    std::string lower = Lower(rule);
    // No break here: a later match overwrites an earlier one, which makes the last rule win.
    if (Field(lower, 0) == extension) folder = std::string(Field(lower, 1));
  }
  return folder;
}
