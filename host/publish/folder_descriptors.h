// Files looked at or removed by descriptors of their folders.
//
// CFolderDescriptors, for looking at many files in a few folders: each
// folder is opened once and the files are looked at by their names in it,
// so that the kernel walks one name instead of the whole path for each
// file. With ten thousand files the walk is most of the cost of a stat call.
//
// CFoldersBeneath, for removing a file below a base folder: each folder on
// the way is opened by its name in the one before, never through a link, so
// that what is done through the descriptors stays in the folders checked,
// whatever is renamed or linked in their place meanwhile.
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

class CFoldersBeneath {
 public:
  CFoldersBeneath() = default;
  ~CFoldersBeneath();
  CFoldersBeneath(const CFoldersBeneath&) = delete;
  CFoldersBeneath& operator=(const CFoldersBeneath&) = delete;

  // Opens base (through a link, as given) and the folders of relative, a
  // path of plain names with '/'; false when one of them is missing, a link
  // or no folder.
  bool Open(const std::string& base, const std::string& relative);
  // The descriptor of the file's folder and its name there.
  int folder() const { return folders_.back(); }
  const char* name() const { return leaf_.c_str(); }
  // Removes the folders the file was in, from its own up to base (not
  // base), while each is empty and still where it was opened.
  void RemoveEmptied();

 private:
  std::vector<int> folders_;        // base first
  std::vector<std::string> names_;  // of each folder after base, in the one before
  std::string leaf_;
};
