// Looking at many files in a few folders: each folder is opened once and the
// files are looked at by their names in it, so that the kernel walks one
// name instead of the whole path for each file. With ten thousand files the
// walk is most of the cost of a stat call.
#pragma once

#include <fcntl.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A file to look at with fstatat: the descriptor of its folder and its name
// there, or AT_FDCWD and the whole path.
struct FileLocation {
  int folder = AT_FDCWD;
  const char* name = nullptr;
};

class CFolderDescriptors {
 public:
  CFolderDescriptors() = default;
  ~CFolderDescriptors();
  CFolderDescriptors(const CFolderDescriptors&) = delete;
  CFolderDescriptors& operator=(const CFolderDescriptors&) = delete;

  // Where to look for path, which must stay as it is while the location is
  // used. A folder is opened the second time one of its files is asked for
  // (a folder of one file would cost a call more); until then, and for a
  // path without a folder or a name, or a folder that cannot be opened, the
  // location is the whole path. Not for use by several threads at once.
  FileLocation Locate(const std::string& path);

 private:
  static constexpr int kSeenOnce = -2;

  // Keyed by views into the paths asked for: they stay as they are.
  std::unordered_map<std::string_view, int> folders_;  // descriptor, kSeenOnce or -1
  std::string_view lastFolder_;                        // the folder asked for last
  int lastDescriptor_ = -1;
  std::vector<int> open_;
};
