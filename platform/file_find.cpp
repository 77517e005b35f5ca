/*
 * Lists the entries of one folder whose names fit a wildcard. The search splits the pattern at its
 * last separator, reads the folder part from disk, and compares upper-cased names with the
 * upper-cased wildcard. Hits are gathered with their upper-cased names as sort keys, sorted, and
 * returned without the keys.
 */
#include "platform/file_find.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

CString Upper(std::u16string_view text) {
  CString upper{std::u16string(text)};
  upper.MakeUpper();
  return upper;
}

// Iterative matching with one back-tracking point for the last "*": linear
// in practice and never recursive, whatever the pattern holds.
bool MatchUpper(std::u16string_view pattern, std::u16string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      // Lets the last star take one more character and tries again from just after it. For "*AB"
      // against "AAB", the first A fits but the second is not B, so matching resumes at the second
      // A and succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
  // Without this shortcut the dot would be literal and a name such as "noextension" would not
  // match.
  if (pattern == u"*.*") return true;
  return MatchUpper(Upper(pattern).view(), Upper(name).view());
}

std::string DiskPath(const CString& path) {
  CString disk(path);
  disk.Replace(u'\\', u'/');
  return disk.ToUtf8();
}

std::vector<CFileFindMatch> FindMatchingFiles(const CString& pattern) {
  std::vector<CFileFindMatch> matches;
  int slash = pattern.ReverseFind(u'/');
  int backslash = pattern.ReverseFind(u'\\');
  // Both searches give -1 when there is no separator; the folder is then empty and Mid(0) takes
  // the whole pattern.
  int split = std::max(slash, backslash);
  CString folder = split < 0 ? CString() : pattern.Left(split + 1);
  CString wildcard = pattern.Mid(split + 1);
  if (wildcard.IsEmpty()) return matches;

  namespace fs = std::filesystem;
  std::error_code error;
  fs::path diskFolder = folder.IsEmpty() ? fs::path(".") : fs::path(DiskPath(folder));
  fs::directory_iterator it(diskFolder, error);
  if (error) return matches;
  // MatchUpper does not know the special meaning of "*.*", so it is turned into "*" here.
  CString upperWildcard = wildcard == u"*.*" ? CString(u"*") : Upper(wildcard.view());
  std::vector<std::pair<CString, CFileFindMatch>> found;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    // A read error midway ends the listing but keeps the matches found so far.
    if (error) break;
    CString name = CString::FromUtf8(it->path().filename().string());
    CString upperName = Upper(name.view());
    if (!MatchUpper(upperWildcard.view(), upperName.view())) continue;
    std::error_code statError;
    bool isDirectory = it->is_directory(statError);
    found.push_back({upperName, CFileFindMatch{folder + name, name, isDirectory}});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // The exact name breaks ties, so "A.ttf" and "a.ttf" in one folder come out in a fixed order.
    if (a.first != b.first) return a.first < b.first;
    return a.second.name < b.second.name;
  });
  matches.reserve(found.size());
  for (auto& entry : found) matches.push_back(std::move(entry.second));
  return matches;
}
