// Wildcard file search in one folder, the way a Windows folder search behaves:
// the name part of the pattern matches without regard to case and the
// matches come back in name order. Both "\" and "/" separate the folder from
// the name part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cstring.h"

struct CFileFindMatch {
  // The pattern's folder part exactly as given, followed by the file name.
  CString path;
  CString name;
  bool isDirectory = false;
};

// Every entry of the pattern's folder whose name matches the pattern's last
// component ("*" any run of characters, "?" one character; "*.*" matches every
// name). A missing or unreadable folder gives no matches. Entries are ordered
// by their upper-cased names, then by their exact names.
std::vector<CFileFindMatch> FindMatchingFiles(const CString& pattern);

// True when the name matches the wildcard pattern without regard to case.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

// The path as the file system takes it: "\" becomes "/", then UTF-8.
std::string DiskPath(const CString& path);
