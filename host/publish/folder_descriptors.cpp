#include "host/publish/folder_descriptors.h"

#include <unistd.h>

#include <string>

CFolderDescriptors::~CFolderDescriptors() {
  for (int descriptor : open_) close(descriptor);
}

FileLocation CFolderDescriptors::Locate(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/x" stays whole as well: its folder is the root, one step anyway.
  if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
    return {AT_FDCWD, path.c_str()};
  }
  const std::string_view folder(path.data(), slash);
  // Files of one folder mostly come one after the other.
  if (folder != lastFolder_ || lastDescriptor_ < 0) {
    auto [entry, added] = folders_.try_emplace(folder, kSeenOnce);
    if (!added && entry->second == kSeenOnce) {
      // O_PATH: the folder is only looked through, never read.
      entry->second = open(std::string(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (entry->second >= 0) open_.push_back(entry->second);
    }
    lastFolder_ = entry->first;
    lastDescriptor_ = entry->second;
  }
  if (lastDescriptor_ < 0) return {AT_FDCWD, path.c_str()};
  return {lastDescriptor_, path.c_str() + slash + 1};
}
