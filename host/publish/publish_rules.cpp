/*
 * Adds, checks and looks up publish rules, which stay plain "extension|folder" strings and are cut
 * apart again on each use. A command-line option and a project's rule list both go through
 * CheckRuleFolder, so one set of folder rules holds for both. The lookup by file name does no
 * checking of its own and relies on that having happened. No state is kept between calls; a
 * refusal returns false with one message in error.
 */
#include "host/publish/publish_rules.h"

#include <algorithm>
#include <cstdio>

#include "platform/cstring.h"

namespace {

// Lower case as the object folds it, so that both agree on every folder.
std::string Lower(std::string_view text) {
  CString folded = CString::FromUtf8(text);
  return folded.MakeLower().ToUtf8();
}

// Counts from 0: field 1 of "mp3|media" is "media". A missing field reads as empty, so a rule
// without a bar has the empty folder. The result points into the rule's own text, which must
// outlive it.
std::string_view Field(std::string_view rule, int n) {
  for (int i = 0; i < n; ++i) {
    size_t bar = rule.find('|');
    if (bar == std::string_view::npos) return {};
    rule.remove_prefix(bar + 1);
  }
  return rule.substr(0, rule.find('|'));
}

// The longest file name the file systems we publish to take.
constexpr size_t kMaxNameBytes = 255;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsValidUtf8(std::string_view text) {
  // Valid UTF-8 survives the round trip byte for byte.
  return CString::FromUtf8(text).ToUtf8() == text;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Unsigned, because where char is signed a byte such as 0xC3 would be negative, pass the test
    // for control characters and break up accented names.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

bool CheckRuleFolder(std::string_view folder, std::string& error) {
  const std::string quoted = "rule folder '" + Printable(folder) + "'";
  if (!IsValidUtf8(folder)) {
    error = quoted + " is not valid UTF-8";
    return false;
  }
  // Going byte by byte is enough: in UTF-8, already checked above, no byte of a multi-byte
  // character falls in the ASCII range.
  for (char c : folder) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("\"'<>`|:#?%").find(c) != std::string_view::npos) {
      error = quoted + " must not contain '" + Printable(std::string(1, c)) +
              "': use letters, digits, spaces and '-', '_', '.', '&'";
      return false;
    }
  }
  // Must come before the tests below, which read the first and last character.
  if (folder.empty()) return true;
  if (IsSeparator(folder[0])) {
    error = quoted + " must be relative to the publish folder";
    return false;
  }
  if (folder.front() == ' ' || folder.back() == ' ') {
    error = quoted + " must not start or end with a space: a browser drops it from the address";
    return false;
  }
  size_t start = 0;
  // With "<=" a trailing separator still yields a last, empty segment: for "a/" the second round
  // starts at 2, the size, and is refused.
  while (start <= folder.size()) {
    size_t end = start;
    while (end < folder.size() && !IsSeparator(folder[end])) ++end;
    const std::string_view segment = folder.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") {
      error = quoted +
              " must be plain folder names inside the publish folder (no empty, '.' or "
              "'..' part)";
      return false;
    }
    // Written in lower case, which may take more bytes than the name given.
    if (segment.size() > kMaxNameBytes || Lower(segment).size() > kMaxNameBytes) {
      error = quoted + " has a name longer than " + std::to_string(kMaxNameBytes) + " bytes";
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool CheckPublishRules(const std::vector<std::string>& rules, std::string& error) {
  for (const std::string& rule : rules) {
    std::string reason;
    if (!CheckRuleFolder(Field(rule, 1), reason)) {
      error = "publish rule '" + Printable(rule) + "': " + reason;
      return false;
    }
  }
  return true;
}

bool AddPublishRule(std::vector<std::string>& rules, std::string_view option, std::string& error) {
  if (!IsValidUtf8(option)) {
    error = "rule '" + Printable(option) + "' is not valid UTF-8";
    return false;
  }
  // Splits at the first "=", so "mp3=a=b" gives the folder "a=b".
  size_t equals = option.find('=');
  if (equals == std::string_view::npos) {
    error = "rule '" + std::string(option) + "' is not EXT=FOLDER";
    return false;
  }
  std::string extension(option.substr(0, equals));
  std::string folder(option.substr(equals + 1));
  // Drops one dot only: ".mp3" becomes "mp3", while "..mp3" is refused below.
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  if (extension.empty() || extension.find_first_of(".|/\\ ") != std::string::npos) {
    error = "rule '" + std::string(option) + "' needs a file extension such as mp3";
    return false;
  }
  // "media/" names the same folder as "media"; an absolute "/" stays refused.
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  // Checked before the list is touched, so a refused option leaves the existing rules in place.
  if (!CheckRuleFolder(folder, error)) return false;
  const std::string key = Lower(extension);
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
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = Lower(std::string_view(name).substr(dot));
  extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
  std::string folder;
  // No early exit, so that the last matching rule wins.
  for (const std::string& rule : rules) {
    // The whole rule is folded, so "MP3|Audio" yields "audio". The folder is copied out below
    // because this string ends with each round.
    std::string lower = Lower(rule);
    if (Field(lower, 0) == extension) folder = std::string(Field(lower, 1));
  }
  return folder;
}
