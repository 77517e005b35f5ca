/*
 * Two ways of reaching files through folder descriptors. Locate turns a path into a descriptor and
 * a name for the caller's fstatat, remembering per folder what earlier calls found.
 * CFoldersBeneath is used in order: Open builds the chain of descriptors, the caller works on the
 * leaf through the last one, then RemoveEmptied walks the chain back up. Both hold their
 * descriptors until destruction.
 */
#include "host/publish/folder_descriptors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

CFolderDescriptors::~CFolderDescriptors() {
  for (int descriptor : open_) close(descriptor);
}

// For "/a/b/x.jpg" the slash is at 4, so the folder is "/a/b" and the name "x.jpg". The returned
// name points into path.
FileLocation CFolderDescriptors::Locate(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/x" stays whole as well: its folder is the root, one step anyway.
  if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
    return {AT_FDCWD, path.c_str()};
  }
  const std::string_view folder(path.data(), slash);
  // Files of one folder mostly come one after the other.
  if (folder != lastFolder_ || lastDescriptor_ < 0) {
    // A negative lastDescriptor_ brings even the same folder back here, so the second file finds
    // kSeenOnce and opens it. A failed open stores -1, which differs from kSeenOnce and so is not
    // tried again.
    auto [entry, added] = folders_.try_emplace(folder, kSeenOnce);
    if (!added && entry->second == kSeenOnce) {
      // O_PATH: the folder is only looked through, never read.
      entry->second = open(std::string(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (entry->second >= 0) open_.push_back(entry->second);
    }
    lastFolder_ = entry->first;
    lastDescriptor_ = entry->second;
  }
  // Covers both negative values, kSeenOnce (-2) and a failed open (-1).
  if (lastDescriptor_ < 0) return {AT_FDCWD, path.c_str()};
  return {lastDescriptor_, path.c_str() + slash + 1};
}

CFoldersBeneath::~CFoldersBeneath() {
  for (int descriptor : folders_) close(descriptor);
}

bool CFoldersBeneath::Open(const std::string& base, const std::string& relative) {
  const int top = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return false;
  // Stored before the next step, so that the destructor closes what was opened when a later folder
  // fails.
  folders_.push_back(top);
  size_t start = 0;
  for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
    std::string name = relative.substr(start, slash - start);
    const int next =
        openat(folders_.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return false;
    folders_.push_back(next);
    // names_[i] belongs to folders_[i + 1]: "a/b/f" gives base, a, b in folders_, a, b in names_
    // and "f" as the leaf.
    names_.push_back(std::move(name));
  }
  leaf_ = relative.substr(start);
  return !leaf_.empty();
}

void CFoldersBeneath::RemoveEmptied() {
  for (size_t i = names_.size(); i > 0; --i) {
    struct stat opened;
    struct stat named;
    const int parent = folders_[i - 1];
    const char* name = names_[i - 1].c_str();
    // Device and inode must match those of the open descriptor, or the name now leads to another
    // folder. AT_REMOVEDIR fails on a folder that still holds something, and its parents cannot be
    // empty then, so the walk stops.
    if (fstat(folders_[i], &opened) != 0 ||
        fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino || unlinkat(parent, name, AT_REMOVEDIR) != 0) {
      return;
    }
  }
}
