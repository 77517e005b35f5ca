/*
 * Walks each wanted folder from the base downwards, making a missing segment and checking one that
 * lstat finds before going deeper. A link is judged by its resolved target against the resolved
 * base, so one that stays inside is followed. The first failure ends the call, and folders made
 * before it remain.
 */
#include "host/publish/folders_below.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/publish/publish_plan.h"

namespace fs = std::filesystem;

bool PrepareFoldersBelow(const fs::path& base, const std::vector<fs::path>& folders,
                         const char* advice, std::string& error) {
  std::error_code ec;
  const fs::path realBase = fs::canonical(base, ec);
  if (ec) {
    error = "cannot open folder " + base.string();
    return false;
  }
  for (const fs::path& folder : folders) {
    fs::path path = base;
    for (const fs::path& segment : folder) {
      path /= segment;
      struct stat info;
      // lstat looks at the entry itself; stat would follow a link and report its target, and the
      // S_ISLNK test below would never hold.
      if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT && mkdir(path.c_str(), 0777) == 0) continue;
        if (errno == EEXIST) continue;  // made meanwhile by someone else
        error = "cannot create folder " + path.string() + ": " + std::strerror(errno);
        return false;
      }
      if (S_ISLNK(info.st_mode)) {
        const fs::path target = fs::canonical(path, ec);
        if (ec || !IsInside(realBase, target)) {
          error = "folder " + path.string() + " is a symbolic link leading outside " +
                  base.string() + ": " + advice;
          return false;
        }
        if (!fs::is_directory(target, ec)) {
          error = "cannot create folder " + path.string() + ": it is a link to a file";
          return false;
        }
      } else if (!S_ISDIR(info.st_mode)) {
        error = "cannot create folder " + path.string() + ": a file of that name is in the way";
        return false;
      }
    }
  }
  return true;
}
